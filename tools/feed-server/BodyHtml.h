#pragma once

#include <QString>

class SampleContent;
struct NewsArticle;
struct Video;

// The simple HTML of an article body or a video description, as the feed
// documents carry it and the site's pages show it. `siteLocation` ends in "/".
namespace BodyHtml {

QString article(const NewsArticle &news, const SampleContent &content, const QString &siteLocation);
QString video(const Video &video, const QString &siteLocation);

} // namespace BodyHtml
