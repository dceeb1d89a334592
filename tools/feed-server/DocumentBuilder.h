#pragma once

#include <QByteArray>
#include <QString>

class SampleContent;

// Builds the XML feed documents, UTF-8 encoded. Ids that the sample content
// does not know give documents with empty lists, as the site answers them.
class DocumentBuilder
{
public:
    static constexpr int CategoryPageSize = 40;
    static constexpr int HomeLatestCount = 30;

    // `baseLocation` is the server's base, ending in "/".
    DocumentBuilder(const SampleContent &content, const QString &baseLocation);

    QByteArray home() const;
    QByteArray latestNewsPage(qsizetype first, qsizetype count) const;
    QByteArray categoryNewsPage(int categoryId, qsizetype first) const;
    QByteArray breakingNews() const;
    QByteArray categories() const;
    QByteArray article(int newsId) const;
    QByteArray weather() const;
    // Without a category: the site's highlighted video.
    QByteArray highlightedVideo() const;
    QByteArray highlightedVideo(int categoryId) const;
    QByteArray videoCategories() const;
    QByteArray categoryVideosPage(int categoryId, qsizetype first, qsizetype count) const;
    QByteArray videoDetails(int videoId) const;
    QByteArray videoCompanions(int categoryId, int videoId) const;
    QByteArray acknowledgement() const;
    QByteArray vodMobileFeed(const QString &vodId) const;

private:
    const SampleContent &m_content;
    QString m_base;
    QString m_site;
};
