/*
 * Answers requests for the sample site by their path: feed documents, web pages, pictures, VOD and
 * YouTube pages. answer() picks the area by prefix and passes the rest of the path on. Feeds go
 * through a table of endpoints whose handlers read their input through Parameters and get a
 * document from DocumentBuilder; a noted parameter error replaces that document afterwards.
 * Whatever finds no target ends in a 404 page.
 */
#include "SiteRouter.h"

#include "SampleContent.h"

#include <QRegularExpression>
#include <QStringList>

#include <optional>

using namespace Qt::StringLiterals;

// Reads an endpoint's parameters. A parameter left out, or a paging value
// that is not a whole number of 0 or more, is the client's fault and turns
// the answer into a 400; an id that is not a number names nothing, like an
// unknown id.
class SiteRouter::Parameters
{
public:
    // Keeps a reference only, so the fields must outlive this object. feed() creates it for a
    // single request.
    explicit Parameters(const FormFields &fields) : m_fields(fields) {}

    QString required(const QString &name)
    {
        // Records the error but still returns a value, an empty string, so a handler runs to its
        // end without checking.
        if (!m_fields.contains(name))
            fail(u"missing parameter "_s + name);
        return m_fields.value(name);
    }

    qsizetype paging(const QString &name)
    {
        bool ok = false;
        // A missing parameter fails twice, first in required() and then in the conversion of the
        // empty string. fail() keeps the first message, so the client reads that the parameter is
        // missing.
        const qsizetype value = required(name).trimmed().toLongLong(&ok);
        if (!ok || value < 0) {
            fail(u"parameter "_s + name + u" must be a whole number of 0 or more"_s);
            return 0;
        }
        return value;
    }

    // Text such as "abc" becomes -1, an id that no article, video or category of SampleContent
    // has, and causes no error. Only a missing parameter does, through required().
    int id(const QString &name)
    {
        bool ok = false;
        const int value = required(name).trimmed().toInt(&ok);
        return ok ? value : -1;
    }

    const QString &error() const { return m_error; }

private:
    void fail(const QString &message)
    {
        if (m_error.isEmpty())
            m_error = message;
    }

    const FormFields &m_fields;
    QString m_error;
};

SiteRouter::SiteRouter(const SampleContent &content, const QString &baseLocation)
    : m_content(content), m_documents(content, baseLocation), m_pages(content, baseLocation)
{
    // The handlers keep a reference to this object's m_documents, so they stay usable only as long
    // as the router lives at the same place.
    const DocumentBuilder &docs = m_documents;
    m_endpoints = {
        {u"getHomePageV2.aspx"_s, "GET", [&docs](Parameters &) { return docs.home(); }},
        {u"getNews.aspx"_s, "POST",
         [&docs](Parameters &p) {
             // C++ does not fix the order in which the two arguments are evaluated, so if both are
             // bad either may be the one reported.
             return docs.latestNewsPage(p.paging(u"li"_s), p.paging(u"top"_s));
         }},
        {u"getCategoryNews.aspx"_s, "POST",
         [&docs](Parameters &p) {
             return docs.categoryNewsPage(p.id(u"CategoryId"_s), p.paging(u"LastIndex"_s));
         }},
        {u"getBreakingNews.aspx"_s, "GET", [&docs](Parameters &) { return docs.breakingNews(); }},
        {u"getCategoriesV2.aspx"_s, "GET", [&docs](Parameters &) { return docs.categories(); }},
        {u"getNewsDetails.aspx"_s, "GET",
         [&docs](Parameters &p) { return docs.article(p.id(u"NewsId"_s)); }},
        {u"getweather.aspx"_s, "GET", [&docs](Parameters &) { return docs.weather(); }},
        {u"getVideoHighlighted.aspx"_s, "GET",
         [&docs](Parameters &) { return docs.highlightedVideo(); }},
        {u"getVideoHighlighted.aspx"_s, "POST",
         [&docs](Parameters &p) { return docs.highlightedVideo(p.id(u"CatID"_s)); }},
        {u"getVideosCategoriesV2.aspx"_s, "GET",
         [&docs](Parameters &) { return docs.videoCategories(); }},
        {u"getCategoryVideosListingV2.aspx"_s, "POST",
         [&docs](Parameters &p) {
             return docs.categoryVideosPage(p.id(u"CatID"_s), p.paging(u"li"_s),
                                            p.paging(u"top"_s));
         }},
        {u"getVideoDetails.aspx"_s, "POST",
         [&docs](Parameters &p) { return docs.videoDetails(p.id(u"VideoID"_s)); }},
        {u"GetVideoDcontrols.aspx"_s, "POST",
         [&docs](Parameters &p) { return docs.videoCompanions(p.id(u"CatID"_s), p.id(u"VID"_s)); }},
        {u"SetDeviceForPushNotification.aspx"_s, "GET",
         [&docs](Parameters &p) {
             // The values are dropped; the calls serve only to turn a missing parameter into a
             // 400.
             for (const QString &name : {u"deviceID"_s, u"devicetype"_s, u"UDID"_s})
                 p.required(name);
             return docs.acknowledgement();
         }},
        {u"DeviceSettings.aspx"_s, "GET",
         [&docs](Parameters &p) {
             for (const QString &name : {u"UDID"_s, u"PushType"_s})
                 p.required(name);
             return docs.acknowledgement();
         }},
    };
}

// Expects the path without a leading slash. The numbers given to mid() are the prefix lengths and
// must change with the prefixes.
Answer SiteRouter::answer(const IncomingRequest &request)
{
    const QString &path = request.path;
    if (path.startsWith(u"feeds/"))
        return feed(request, path.mid(6));
    // For plain "site" the position 5 lies past the end, where mid() gives an empty string, so it
    // opens the home page just like "site/".
    if (path == u"site" || path.startsWith(u"site/"))
        return site(request, path.mid(5));
    if (path == u"maker" || path == u"maker/")
        return Answer::html(m_pages.makerPage());
    if (path.startsWith(u"vod/"))
        return vod(path.mid(4));
    if (path.startsWith(u"youtube/embed/"))
        return Answer::html(m_pages.youtubeEmbed(path.mid(14)));
    return notFound(request);
}

Answer SiteRouter::feed(const IncomingRequest &request, const QString &name) const
{
    QByteArrayList allowed;
    for (const Endpoint &endpoint : m_endpoints) {
        if (endpoint.name != name)
            continue;
        if (endpoint.method != request.method) {
            // The search goes on after a wrong method, because one name may be listed once per
            // method, as getVideoHighlighted.aspx is.
            allowed.append(endpoint.method);
            continue;
        }
        const bool post = endpoint.method == "POST";
        // Compares only the beginning, so a charset after the type is accepted. A request without
        // a content type passes as well.
        if (post && !request.contentType.startsWith("application/x-www-form-urlencoded") &&
            !request.contentType.isEmpty()) {
            return Answer::text(415, "form bodies must be application/x-www-form-urlencoded\n");
        }
        Parameters parameters(post ? request.form : request.query);
        // Errors are known only after the handler has read its parameters. With bad input it
        // therefore runs on the fallback values 0, -1 or an empty string, and its document is
        // thrown away.
        const QByteArray document = endpoint.handler(parameters);
        if (!parameters.error().isEmpty())
            return Answer::text(400, parameters.error().toUtf8() + '\n');
        return Answer::document(document);
    }
    // An empty list means that no endpoint has this name, hence 404. Otherwise the name exists
    // under other methods: a PUT to getVideoHighlighted.aspx gets 405 with "Allow: GET, POST".
    if (allowed.isEmpty())
        return notFound(request);
    Answer refused = Answer::text(405, "method not allowed\n");
    refused.headers.append({"Allow", allowed.join(", ")});
    return refused;
}

Answer SiteRouter::site(const IncomingRequest &request, const QString &rest)
{
    if (rest.isEmpty() || rest == u"default.aspx")
        return Answer::html(m_pages.siteHome());

    const QStringList parts = rest.split(u'/');
    // Pictures have exactly two parts, folder and file name. Other paths fall through to the page
    // checks below.
    if (parts.size() == 2 && PictureGenerator::isImageFolder(parts.at(0))) {
        const auto picture =
            m_pictures.picture(parts.at(0), parts.at(1), themeOf(parts.at(0), parts.at(1)));
        if (!picture)
            return notFound(request);
        Answer answer{200,
                      "image/png",
                      picture->png,
                      {{"ETag", picture->etag}, {"Cache-Control", "public, max-age=86400"}},
                      false};
        // The client already holds this picture, so the answer loses body and content type but
        // keeps ETag and Cache-Control.
        if (request.ifNoneMatch == picture->etag) {
            answer.status = 304;
            answer.contentType.clear();
            answer.body.clear();
        }
        return answer;
    }
    // news/<id>/<title>, the title possibly empty
    if (parts.size() >= 2 && parts.at(0) == u"news") {
        bool ok = false;
        // The page is looked up before ok is tested, so a non-numeric id asks for article 0 and ok
        // then discards the result. The title is not checked, and one that contains slashes still
        // works.
        if (const auto page = m_pages.articlePage(parts.at(1).toInt(&ok)); ok && page)
            return Answer::html(*page);
    }
    // videos/<id>/<title>/ar
    if (parts.size() == 4 && parts.at(0) == u"videos" && parts.at(3) == u"ar") {
        bool ok = false;
        if (const auto page = m_pages.videoPage(parts.at(1).toInt(&ok)); ok && page)
            return Answer::html(*page);
    }
    return notFound(request);
}

// Pictures named after an article or a video (n1420.png, g1420-2.png,
// vt2001.png) show a scene that suits its category.
PictureGenerator::Theme SiteRouter::themeOf(const QString &folder, const QString &fileName) const
{
    using Theme = PictureGenerator::Theme;
    // Takes the first run of digits after lower-case letters: g1420-2.png gives 1420, not 2. Names
    // of another shape get Theme::Any.
    static const QRegularExpression numbered(u"^[a-z]+(\\d+)"_s);
    const QRegularExpressionMatch match = numbered.match(fileName);
    if (!match.hasMatch())
        return Theme::Any;
    const int id = match.captured(1).toInt();

    if (folder == u"VideosImages") {
        const Video *video = m_content.video(id);
        // An unknown video counts as category 0 and ends in the default case.
        switch (video ? video->categoryId : 0) {
        case 101:
            return Theme::World;
        case 102:
            return Theme::Culture;
        case 103:
            return Theme::Sport;
        case 104:
            return Theme::Technology;
        default:
            return Theme::Any;
        }
    }
    // Folders other than VideosImages are looked up among the articles. Only the most specific
    // categories need a case, since articles do not carry the parents 2, 3 or 4.
    const NewsArticle *news = m_content.article(id);
    switch (news ? news->categoryId : 0) {
    case 1:
    case 6:
        return Theme::Local;
    case 21:
    case 22:
    case 23:
        return Theme::World;
    case 31:
    case 32:
        return Theme::Economy;
    case 41:
    case 42:
        return Theme::Sport;
    case 5:
        return Theme::Technology;
    case 8:
        return Theme::Culture;
    default:
        return Theme::Any;
    }
}

Answer SiteRouter::vod(const QString &rest) const
{
    if (rest.startsWith(u"mobilefeed/"))
        return Answer::document(m_documents.vodMobileFeed(rest.mid(11)));
    if (rest.startsWith(u"stream/")) {
        // An unknown stream gives no page and falls through to the 404 below, which puts the
        // prefix that answer() cut off back in front.
        if (const auto page = m_pages.vodStream(rest.mid(7)))
            return Answer::html(*page);
    }
    return Answer::html(m_pages.notFound(u"vod/"_s + rest), 404);
}

Answer SiteRouter::notFound(const IncomingRequest &request) const
{
    return Answer::html(m_pages.notFound(request.path), 404);
}
