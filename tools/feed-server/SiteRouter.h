#pragma once

#include "DocumentBuilder.h"
#include "HtmlPages.h"
#include "HttpExchange.h"
#include "PictureGenerator.h"

#include <QList>

#include <functional>

class SampleContent;

// Answers every path below the base location except the control API: the
// feed endpoints, the news site, the maker's page and the video stand-ins.
class SiteRouter
{
public:
    SiteRouter(const SampleContent &content, const QString &baseLocation);
    Q_DISABLE_COPY_MOVE(SiteRouter)

    Answer answer(const IncomingRequest &request);

private:
    class Parameters;
    struct Endpoint
    {
        QString name;
        QByteArray method;
        std::function<QByteArray(Parameters &)> handler;
    };

    Answer feed(const IncomingRequest &request, const QString &name) const;
    Answer site(const IncomingRequest &request, const QString &rest);
    Answer vod(const QString &rest) const;
    PictureGenerator::Theme themeOf(const QString &folder, const QString &fileName) const;
    Answer notFound(const IncomingRequest &request) const;

    const SampleContent &m_content;
    DocumentBuilder m_documents;
    HtmlPages m_pages;
    PictureGenerator m_pictures;
    QList<Endpoint> m_endpoints;
};
