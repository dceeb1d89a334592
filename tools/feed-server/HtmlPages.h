#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

class SampleContent;

// The web pages that the app opens in a browser or a web view: the news
// site's own pages, the maker's page, and stand-ins for YouTube's embedded
// player and the VOD platform's stream.
class HtmlPages
{
public:
    HtmlPages(const SampleContent &content, const QString &baseLocation);

    QByteArray siteHome() const;
    std::optional<QByteArray> articlePage(int newsId) const;
    std::optional<QByteArray> videoPage(int videoId) const;
    QByteArray makerPage() const;
    QByteArray youtubeEmbed(const QString &youtubeId) const;
    std::optional<QByteArray> vodStream(const QString &vodId) const;
    QByteArray notFound(const QString &path) const;

private:
    const SampleContent &m_content;
    QString m_base;
    QString m_site;
};
