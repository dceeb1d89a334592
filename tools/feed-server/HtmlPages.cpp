/*
 * Assembles complete HTML pages as strings from the sample content. The public methods build a
 * body and pass it to page(), which adds the shared head and style; the two players go through
 * playerPage() first. Links and pictures are absolute, made from the base location or its "site/"
 * folder. Methods that look up an id return nullopt when the content does not know it, which
 * leaves the answer to the caller. Nothing is cached, so each call builds its page anew.
 */
#include "HtmlPages.h"

#include "BodyHtml.h"
#include "SampleContent.h"

using namespace Qt::StringLiterals;

namespace {

// The title is escaped here, but the body goes in as markup, so plain text has to be escaped
// before it is put there. The direction is "rtl" unless given; the language stays "ar" either way.
QByteArray page(const QString &title, const QString &body, const QString &direction = u"rtl"_s)
{
    const QString html =
        u"<!DOCTYPE html>\n<html lang=\"ar\" dir=\""_s + direction +
        u"\"><head><meta charset=\"utf-8\">"
        u"<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">"
        u"<title>"_s +
        title.toHtmlEscaped() +
        u"</title><style>"
        u"body{font-family:'Noto Naskh Arabic','Noto Sans Arabic',sans-serif;margin:0;"
        u"background:#f4f4f4;color:#222}"
        u"header{background:#051F40;color:#fff;padding:12px 20px;font-size:22px}"
        u"main{max-width:780px;margin:0 auto;padding:16px;background:#fff}"
        u"img{max-width:100%;height:auto}a{color:#0b5cad;text-decoration:none}"
        u"ul.news{list-style:none;padding:0}ul.news li{display:flex;gap:12px;align-items:center;"
        u"border-bottom:1px solid #e2e2e2;padding:8px 0}ul.news img{width:120px}"
        u".meta{color:#777;font-size:14px}"
        u"</style></head><body>"_s +
        body + u"</body></html>\n"_s;
    return html.toUtf8();
}

// A page that shows plainly that it stands in for a player, with something
// that moves so that a screenshot or a person can tell it is playing.
QByteArray playerPage(const QString &title, const QString &label, const QString &id,
                      const QString &hue)
{
    // This style element stands in the body, after the one page() puts in the head, so its body
    // rule wins where both set the same property: the background is #111, not #f4f4f4. The hue is
    // written into the CSS twice, unescaped, and must be a plain number; "210" gives a gradient
    // between two blues.
    const QString body =
        u"<style>"
        u"body{background:#111;color:#fff;height:100vh;display:flex;flex-direction:column;"
        u"align-items:center;justify-content:center;overflow:hidden}"
        u".screen{position:relative;width:90vw;height:50vw;max-height:70vh;border-radius:8px;"
        u"background:linear-gradient(135deg,hsl("_s +
        hue + u",70%,25%),hsl("_s + hue +
        u",80%,45%));overflow:hidden}"
        u".ball{position:absolute;top:40%;width:12vw;height:12vw;max-width:90px;max-height:90px;"
        u"border-radius:50%;background:#fff;opacity:.85;animation:move 2.4s ease-in-out infinite "
        u"alternate}"
        u"@keyframes move{from{left:4%}to{left:80%}}"
        u".bar{position:absolute;bottom:0;left:0;height:6px;background:#e33;"
        u"animation:progress 20s linear infinite}"
        u"@keyframes progress{from{width:0}to{width:100%}}"
        u".label{font:bold 5vw sans-serif;margin:14px}.id{font:3.5vw monospace;color:#ccc}"
        u"</style><div class=\"label\">"_s +
        label.toHtmlEscaped() +
        u"</div><div class=\"screen\"><div class=\"ball\"></div>"
        u"<div class=\"bar\"></div></div><div class=\"id\">"_s +
        id.toHtmlEscaped() + u"</div>"_s;
    // Left to right, unlike the site's own pages.
    return page(title, body, u"ltr"_s);
}

} // namespace

HtmlPages::HtmlPages(const SampleContent &content, const QString &baseLocation)
    : m_content(content), m_base(baseLocation), m_site(baseLocation + u"site/"_s)
{}

QByteArray HtmlPages::siteHome() const
{
    QString list;
    const QList<NewsArticle> &latest = m_content.latestNews();
    // At most 30 entries, in the order the content gives them; with 12 articles the list has 12,
    // with none it is empty. The template argument is spelled out because the literal and size()
    // differ in type.
    for (qsizetype i = 0; i < std::min<qsizetype>(30, latest.size()); ++i) {
        const NewsArticle &news = latest.at(i);
        list += u"<li><img src=\""_s + m_site + u"newsimages/"_s + news.thumbnail +
                u"\" alt=\"\"><div><a href=\""_s + m_site + u"news/"_s + QString::number(news.id) +
                u"/\">"_s + news.title.toHtmlEscaped() + u"</a><div class=\"meta\">"_s + news.date +
                u" | "_s + news.time + u"</div></div></li>"_s;
    }
    return page(u"الموقع الإخباري"_s,
                u"<header>الموقع الإخباري</header><main><h2>آخر الأخبار</h2><ul class=\"news\">"_s +
                    list + u"</ul></main>"_s);
}

std::optional<QByteArray> HtmlPages::articlePage(int newsId) const
{
    const NewsArticle *news = m_content.article(newsId);
    if (!news)
        return std::nullopt;
    // The first gallery picture is preferred, then the article's own picture; the two lie in
    // different folders. With neither, the text stays empty and the image paragraph below is left
    // out, so no broken image shows.
    const QString picture = !news->gallery.isEmpty()
                                ? m_site + u"GalleryImages/"_s + news->gallery.first()
                            : !news->picture.isEmpty() ? m_site + u"newsimages/"_s + news->picture
                                                       : QString();
    QString body = u"<header><a style=\"color:#fff\" href=\""_s + m_site +
                   u"default.aspx?fdt=1\">الموقع الإخباري</a></header><main><h1>"_s +
                   news->title.toHtmlEscaped() + u"</h1><div class=\"meta\">"_s +
                   m_content.categoryName(news->categoryId).toHtmlEscaped() + u" | "_s +
                   news->date + u" | "_s + news->time + u"</div>"_s;
    if (!picture.isEmpty())
        body += u"<p><img src=\""_s + picture + u"\" alt=\"\"></p>"_s;
    // Added without escaping, as it is already markup. The main element opened with the heading is
    // closed here.
    body += BodyHtml::article(*news, m_content, m_site) + u"</main>"_s;
    return page(news->title, body);
}

std::optional<QByteArray> HtmlPages::videoPage(int videoId) const
{
    const Video *video = m_content.video(videoId);
    if (!video)
        return std::nullopt;
    // Player pages lie directly below the base, not below "site/". Any kind other than Vod is
    // treated as a YouTube video, so its youtubeId must be filled in.
    const QString player = video->kind == Video::Kind::Vod
                               ? m_base + u"vod/stream/"_s + video->vodId
                               : m_base + u"youtube/embed/"_s + video->youtubeId;
    // The picture is a link to the player, so the video opens only when it is followed.
    const QString body = u"<header>فيديو</header><main><h1>"_s + video->name.toHtmlEscaped() +
                         u"</h1><div class=\"meta\">"_s + video->date + u" | "_s + video->time +
                         u"</div><p><a href=\""_s + player + u"\"><img src=\""_s + m_site +
                         u"VideosImages/"_s + video->picture + u"\" alt=\"\"></a></p>"_s +
                         BodyHtml::video(*video, m_site) + u"</main>"_s;
    return page(video->name, body);
}

QByteArray HtmlPages::makerPage() const
{
    return page(u"صانع التطبيق"_s,
                u"<header>صانع التطبيق</header><main><h1>تطبيقات للهواتف والأجهزة اللوحية</h1>"
                u"<p>هذه صفحة تجريبية تحل محل موقع الشركة التي صنعت التطبيق.</p>"
                u"<p dir=\"ltr\">Sample maker site: this page stands in for the web site of "
                u"the app's maker.</p></main>"_s);
}

QByteArray HtmlPages::youtubeEmbed(const QString &youtubeId) const
{
    // The id is not looked up, so any id gives a page. An empty one is replaced by a visible note,
    // as the id line would otherwise be blank.
    return playerPage(u"stand-in player"_s, u"stand-in player"_s,
                      youtubeId.isEmpty() ? u"(no video id)"_s : youtubeId, u"0"_s);
}

std::optional<QByteArray> HtmlPages::vodStream(const QString &vodId) const
{
    // Unlike youtubeEmbed(), this checks the id first, so an unknown stream can be told apart from
    // a playable one.
    if (!m_content.isVodId(vodId))
        return std::nullopt;
    return playerPage(m_content.vodTitle(vodId), u"stand-in VOD stream"_s, vodId, u"210"_s);
}

// Gives only the page; the status code has to be set by whoever sends it. The path is escaped, so
// "a<b" is shown as typed rather than read as a tag.
QByteArray HtmlPages::notFound(const QString &path) const
{
    return page(u"404"_s, u"<header>404</header><main><p>الصفحة غير موجودة</p><p dir=\"ltr\">"_s +
                              path.toHtmlEscaped() + u"</p></main>"_s);
}
