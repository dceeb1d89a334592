/*
 * Turns sample records into HTML fragments: paragraph text is escaped on the way in, picture
 * locations are inserted as given. Both builders return a bare run of paragraphs with no enclosing
 * page, so callers can embed the result or escape it again as XML text.
 */
#include "BodyHtml.h"

#include "SampleContent.h"

using namespace Qt::StringLiterals;

namespace {

QString paragraph(const QString &text)
{
    return u"<p>"_s + text.toHtmlEscaped() + u"</p>"_s;
}

// Some bodies write the tag in capitals, as old editors did, so readers that
// rewrite picture tags are exercised on both spellings.
QString picture(const QString &location, bool capitals)
{
    if (capitals)
        return u"<p><IMG SRC=\""_s + location + u"\" ALT=\"\"></p>"_s;
    return u"<p><img src=\""_s + location + u"\" alt=\"\" /></p>"_s;
}

} // namespace

namespace BodyHtml {

QString article(const NewsArticle &news, const SampleContent &content, const QString &siteLocation)
{
    const QStringList &paragraphs = news.paragraphs;
    // value(0) yields an empty string for an article without paragraphs, so an empty paragraph
    // still precedes the picture.
    QString html = paragraph(paragraphs.value(0));
    // Ids divisible by three get the capital spelling: 9 does, 10 does not.
    html += picture(siteLocation + u"newsimages/"_s + news.bodyPicture, news.id % 3 == 0);
    for (qsizetype i = 1; i < paragraphs.size(); ++i) {
        if (i == 2)
            html += u"<p><strong>"_s + paragraphs.at(i).toHtmlEscaped() + u"</strong></p>"_s;
        else
            html += paragraph(paragraphs.at(i));
    }
    // Without a matching related article the link paragraph is left out.
    if (const NewsArticle *related = content.article(news.relatedId)) {
        html += u"<p>اقرأ أيضا: <a href=\""_s + siteLocation + u"news/"_s +
                QString::number(related->id) + u"/\">"_s + related->title.toHtmlEscaped() +
                u"</a></p>"_s;
    }
    return html;
}

QString video(const Video &video, const QString &siteLocation)
{
    QString html;
    for (const QString &text : video.paragraphs)
        html += paragraph(text);
    html += picture(siteLocation + u"VideosImages/"_s + video.bodyPicture, video.id % 2 == 0);
    return html;
}

} // namespace BodyHtml
