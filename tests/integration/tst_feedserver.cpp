// Runs the sample feed server as a separate process and talks to it through a
// real QNetworkAccessManager, as the app does.

#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QSignalSpy>
#include <QStringList>
#include <QTest>
#include <QXmlStreamReader>

#include <algorithm>
#include <memory>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

// One generous limit for the server's start and exit and for each answer. It is spent in full only
// when something hangs.
constexpr int AnswerWaitMs = 20000;

// What the tests need from a reply, copied by value so that it outlives the reply object. The
// order of the fields matters, because fetch() fills them by position.
struct Result
{
    // Stays 0 when the connection ended before any HTTP status arrived; the dropped-connection
    // test relies on this.
    int status = 0;
    QNetworkReply::NetworkError error = QNetworkReply::NoError;
    QByteArray body;
    QByteArray contentType;
    QByteArray etag;
    QByteArray cacheControl;
};

// Every value percent-encoded, "+" included, as a careful client writes it.
QByteArray formEncoded(const QVariantMap &fields)
{
    // A QVariantMap iterates in key order, so the pairs come out sorted. With UDID "a+b/c د" and
    // PushType "Set MI" the result is PushType=Set%20MI&UDID=a%2Bb%2Fc%20%D8%AF.
    QByteArrayList pairs;
    for (auto field = fields.cbegin(); field != fields.cend(); ++field)
        pairs.append(QUrl::toPercentEncoding(field.key()) + '=' +
                     QUrl::toPercentEncoding(field.value().toString()));
    return pairs.join('&');
}

// Texts of the elements at `path` below the root, in document order; nothing
// when the document is not well-formed.
std::optional<QStringList> textsAt(const QByteArray &xml, const QString &path)
{
    QXmlStreamReader reader(xml);
    // The names of the elements open at the current position, the root first. It grows at a start
    // tag and shrinks at an end tag.
    QStringList open;
    QStringList texts;
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement()) {
            open.append(reader.name().toString());
            // mid(1) drops the root's name. For the path "weather/CurrentTemp" the stack holds the
            // root, weather and CurrentTemp at the moment of the match.
            if (open.mid(1).join(u'/') == path) {
                // This reads on to the matching end tag, so the branch below never sees that tag
                // and the name has to be taken off here. Without that, every later path would be
                // one level too deep.
                texts.append(reader.readElementText(QXmlStreamReader::IncludeChildElements));
                open.removeLast();
            }
        } else if (reader.isEndElement()) {
            open.removeLast();
        }
    }
    // An error also makes atEnd() true, so a broken or truncated document leaves the loop and is
    // told apart here. Texts gathered before the error are discarded.
    if (reader.hasError())
        return std::nullopt;
    // An empty list means a well-formed document without such an element, which several tests
    // expect, and differs from the nullopt above.
    return texts;
}

} // namespace

// One server process, started in initTestCase(), serves all the tests. They reach it through
// fetch() or send(), spoil its answers through control() and read back what it saw from its log.
// init() resets it before each data row, so a test can count log entries exactly.
class tst_FeedServer : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void endpoints_data();
    void endpoints();
    void paging_data();
    void paging();
    void pagesAreConsecutive_data();
    void pagesAreConsecutive();
    void faults_data();
    void faults();
    void slowAnswerLeavesOthersServed();
    void hostileFaults_data();
    void hostileFaults();
    void ruleForAFolder();
    void logRecordsRequests_data();
    void logRecordsRequests();
    void pictures_data();
    void pictures();

private:
    QJsonObject lastLogEntry();
    QNetworkReply *send(const QByteArray &method, const QString &path, const QVariantMap &params,
                        const QByteArray &ifNoneMatch = {});
    Result fetch(const QByteArray &method, const QString &path, const QVariantMap &params = {},
                 const QByteArray &ifNoneMatch = {});
    void control(const QString &command, const QVariantMap &params = {});

    QProcess m_server;
    QUrl m_base;
    // Shared by all tests, so connections kept alive by one request can be used again by the next.
    // It has no cache set, so each request really goes to the server.
    QNetworkAccessManager m_network;
};

void tst_FeedServer::initTestCase()
{
    m_server.setProgram(QStringLiteral(FEED_SERVER_PATH));
    // Port 0 lets the system pick a free port, so the real one is known only from the line the
    // server prints. The last option asks the server to end when its input closes, which happens
    // when this process goes away.
    m_server.setArguments({u"--port"_s, u"0"_s, u"--exit-on-stdin-close"_s});
    // Keeps the server's messages out of the standard output, where the base location is read, and
    // shows them with the test's own errors.
    m_server.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_server.start();
    QVERIFY2(m_server.waitForStarted(), qPrintable(m_server.errorString()));
    // Output can arrive in pieces, so this waits for a whole line. If the server exits early,
    // waitForReadyRead() returns false and the test fails without using up the limit.
    while (!m_server.canReadLine())
        QVERIFY2(m_server.waitForReadyRead(AnswerWaitMs), "the server printed no base location");
    m_base = QUrl(QString::fromUtf8(m_server.readLine().trimmed()));
    // Checks the printed line in full, since any other first line of output would otherwise
    // surface as odd failures in every test.
    QCOMPARE(m_base.scheme(), u"http"_s);
    QCOMPARE(m_base.host(), u"127.0.0.1"_s);
    QCOMPARE(m_base.path(), u"/"_s);
    QVERIFY(m_base.port() > 0);
}

void tst_FeedServer::init()
{
    control(u"reset"_s);
}

void tst_FeedServer::cleanupTestCase()
{
    // On Unix this sends SIGTERM. The server has to catch it and leave with code 0, as a process
    // killed by the signal would be reported as a crash.
    m_server.terminate();
    QVERIFY(m_server.waitForFinished(AnswerWaitMs));
    QCOMPARE(m_server.exitStatus(), QProcess::NormalExit);
    QCOMPARE(m_server.exitCode(), 0);
}

// Starts a request and returns its reply, usually still unfinished; the caller owns it. The
// parameters travel in the query for GET and in a form body otherwise, encoded the same way.
QNetworkReply *tst_FeedServer::send(const QByteArray &method, const QString &path,
                                    const QVariantMap &params, const QByteArray &ifNoneMatch)
{
    QUrl url = m_base.resolved(QUrl(path));
    // The query is already encoded, and StrictMode takes it as it stands.
    if (method == "GET" && !params.isEmpty())
        url.setQuery(QString::fromLatin1(formEncoded(params)), QUrl::StrictMode);
    QNetworkRequest request(url);
    // Ends a reply that stops moving data for this long, so that a hanging answer finishes with an
    // error.
    request.setTransferTimeout(AnswerWaitMs);
    if (!ifNoneMatch.isEmpty())
        request.setRawHeader("If-None-Match", ifNoneMatch);
    if (method == "GET")
        return m_network.get(request);
    request.setHeader(QNetworkRequest::ContentTypeHeader, "application/x-www-form-urlencoded"_ba);
    return m_network.post(request, formEncoded(params));
}

Result tst_FeedServer::fetch(const QByteArray &method, const QString &path,
                             const QVariantMap &params, const QByteArray &ifNoneMatch)
{
    // The reply is deleted on return, after its parts have been copied into the result.
    std::unique_ptr<QNetworkReply> reply(send(method, path, params, ifNoneMatch));
    // A reply that is already finished will not signal again, and waiting for it would use up the
    // whole limit.
    if (!reply->isFinished()) {
        QSignalSpy finished(reply.get(), &QNetworkReply::finished);
        finished.wait(AnswerWaitMs);
    }
    return {reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(),
            reply->error(),
            reply->readAll(),
            reply->header(QNetworkRequest::ContentTypeHeader).toByteArray(),
            reply->rawHeader("ETag"),
            reply->rawHeader("Cache-Control")};
}

// Asks the server anew on each call, so it can be polled. Requests to the control paths are not
// logged themselves, or this would always find its own request.
QJsonObject tst_FeedServer::lastLogEntry()
{
    const QJsonArray log = QJsonDocument::fromJson(fetch("GET", u"_control/log"_s).body).array();
    return log.isEmpty() ? QJsonObject() : log.last().toObject();
}

// Sends a command to the server and expects status 200. A failed check marks the test as failed
// but returns only from this function.
void tst_FeedServer::control(const QString &command, const QVariantMap &params)
{
    const Result result = fetch("POST", u"_control/"_s + command, params);
    QVERIFY2(result.status == 200, result.body.constData());
}

// Each row names a request, the status it must give and the elements to look for below the root.
// Where the count is -1 the path leads to a leaf, because endpoints() then also wants text in the
// first match.
void tst_FeedServer::endpoints_data()
{
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QVariantMap>("params");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("items");
    QTest::addColumn<int>("count"); // -1: at least one

    const QString home = u"feeds/getHomePageV2.aspx"_s;
    QTest::addRow("home latest news")
        << "GET"_ba << home << QVariantMap() << 200 << u"lstLatestNews/latestnews"_s << 30;
    QTest::addRow("home top news")
        << "GET"_ba << home << QVariantMap() << 200 << u"lstTopNews/topnews/Title"_s << -1;
    QTest::addRow("home top videos")
        << "GET"_ba << home << QVariantMap() << 200 << u"lstTopVideos/TopVideo/Thumbnail"_s << -1;
    QTest::addRow("home weather") << "GET"_ba << home << QVariantMap() << 200
                                  << u"weather/CurrentTemp"_s << 1;
    QTest::addRow("latest-news page") << "POST"_ba << u"feeds/getNews.aspx"_s
                                      << QVariantMap{{u"li"_s, u"0"_s}, {u"top"_s, u"30"_s}} << 200
                                      << u"lstLatestNews/latestnews/PublishDate"_s << 30;
    QTest::addRow("category news")
        << "POST"_ba << u"feeds/getCategoryNews.aspx"_s
        << QVariantMap{{u"CategoryId"_s, u"1"_s}, {u"LastIndex"_s, u"0"_s}} << 200
        << u"lstCategoryNews/news/PublishTime"_s << 40;
    QTest::addRow("breaking news") << "GET"_ba << u"feeds/getBreakingNews.aspx"_s << QVariantMap()
                                   << 200 << u"lstTopBreakingNews/TopBreakingNews/NewsID"_s << -1;
    QTest::addRow("categories") << "GET"_ba << u"feeds/getCategoriesV2.aspx"_s << QVariantMap()
                                << 200 << u"lstCategory/category/SubCategories/SubCategory/id"_s
                                << -1;
    QTest::addRow("article") << "GET"_ba << u"feeds/getNewsDetails.aspx"_s
                             << QVariantMap{{u"NewsId"_s, u"1420"_s}} << 200
                             << u"lstNewsDetails/news/picturesgallery/GalleryItem/picture"_s << -1;
    // An id without an article is no error for the server: it answers 200 with a well-formed
    // document that lists nothing.
    QTest::addRow("unknown article")
        << "GET"_ba << u"feeds/getNewsDetails.aspx"_s << QVariantMap{{u"NewsId"_s, u"99999"_s}}
        << 200 << u"lstNewsDetails/news"_s << 0;
    QTest::addRow("weather") << "GET"_ba << u"feeds/getweather.aspx"_s << QVariantMap() << 200
                             << u"Weathers/City/cityID"_s << -1;
    QTest::addRow("highlighted video") << "GET"_ba << u"feeds/getVideoHighlighted.aspx"_s
                                       << QVariantMap() << 200 << u"HighlightedVideo/id"_s << 1;
    QTest::addRow("highlighted video of a category")
        << "POST"_ba << u"feeds/getVideoHighlighted.aspx"_s << QVariantMap{{u"CatID"_s, u"101"_s}}
        << 200 << u"HighlightedVideo/VideoType"_s << 1;
    QTest::addRow("video categories")
        << "GET"_ba << u"feeds/getVideosCategoriesV2.aspx"_s << QVariantMap() << 200
        << u"lstVideosCategory/Category/Videos/Video/id"_s << -1;
    QTest::addRow("category video listing")
        << "POST"_ba << u"feeds/getCategoryVideosListingV2.aspx"_s
        << QVariantMap{{u"li"_s, u"0"_s}, {u"top"_s, u"10"_s}, {u"CatID"_s, u"101"_s}} << 200
        << u"Videos/Video/Thumbnail"_s << 10;
    QTest::addRow("video details")
        << "POST"_ba << u"feeds/getVideoDetails.aspx"_s << QVariantMap{{u"VideoID"_s, u"2001"_s}}
        << 200 << u"HighlightedVideo/LongDescription"_s << 1;
    QTest::addRow("most viewed videos")
        << "POST"_ba << u"feeds/GetVideoDcontrols.aspx"_s
        << QVariantMap{{u"CatID"_s, u"101"_s}, {u"VID"_s, u"2001"_s}} << 200 << u"Videos/Video/id"_s
        << -1;
    // The same request as in the row above: one answer carries both lists, and each row looks at
    // one of them.
    QTest::addRow("related videos") << "POST"_ba << u"feeds/GetVideoDcontrols.aspx"_s
                                    << QVariantMap{{u"CatID"_s, u"101"_s}, {u"VID"_s, u"2001"_s}}
                                    << 200 << u"RelVideos/Video/id"_s << -1;
    QTest::addRow("device registration") << "GET"_ba << u"feeds/SetDeviceForPushNotification.aspx"_s
                                         << QVariantMap{{u"deviceID"_s, u"token"_s},
                                                        {u"devicetype"_s, u"Android"_s},
                                                        {u"UDID"_s, u"device-1"_s}}
                                         << 200 << u"Status"_s << 1;
    // The blank in "Set ALL" goes out as %20, so this row also needs the query to be decoded.
    QTest::addRow("device settings")
        << "GET"_ba << u"feeds/DeviceSettings.aspx"_s
        << QVariantMap{{u"UDID"_s, u"device-1"_s}, {u"PushType"_s, u"Set ALL"_s}} << 200
        << u"Status"_s << 1;
    QTest::addRow("VOD mobile feed")
        << "GET"_ba << u"vod/mobilefeed/772002"_s << QVariantMap() << 200 << u"iOSHighlink"_s << 1;

    // From here on the rows expect an error status. endpoints() stops after comparing it, so their
    // path and count are only placeholders.
    QTest::addRow("unknown endpoint")
        << "GET"_ba << u"feeds/getNothing.aspx"_s << QVariantMap() << 404 << QString() << 0;
    QTest::addRow("unknown path") << "GET"_ba << u"elsewhere"_s << QVariantMap() << 404 << QString()
                                  << 0;
    // The path exists, but the listing is served for POST only, so the answer is 405 and not 404.
    QTest::addRow("wrong method") << "GET"_ba << u"feeds/getNews.aspx"_s << QVariantMap() << 405
                                  << QString() << 0;
    // Only "top" is sent; without "li" the server refuses the request and does not assume the
    // first page.
    QTest::addRow("missing paging parameter")
        << "POST"_ba << u"feeds/getNews.aspx"_s << QVariantMap{{u"top"_s, u"30"_s}} << 400
        << QString() << 0;
}

void tst_FeedServer::endpoints()
{
    QFETCH(QByteArray, method);
    QFETCH(QString, path);
    QFETCH(QVariantMap, params);
    QFETCH(int, status);
    QFETCH(QString, items);
    QFETCH(int, count);

    const Result result = fetch(method, path, params);
    QCOMPARE(result.status, status);
    if (status != 200)
        return;
    QCOMPARE(result.contentType, "text/xml; charset=utf-8"_ba);
    const std::optional<QStringList> texts = textsAt(result.body, items);
    QVERIFY2(texts, "not well-formed XML");
    if (count < 0) {
        QVERIFY(!texts->isEmpty());
        // Elements that are present but empty would pass the check above, so the first text must
        // hold something. Rows with an exact count compare the number alone.
        QVERIFY(!texts->first().isEmpty());
    } else {
        QCOMPARE(texts->size(), count);
    }
}

// The rows walk up to and over the end of lists whose sizes follow from the numbers. In each of
// them the start value counts items, not pages.
void tst_FeedServer::paging_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QVariantMap>("params");
    QTest::addColumn<QString>("items");
    QTest::addColumn<int>("count");

    const QString news = u"feeds/getNews.aspx"_s;
    const QString latest = u"lstLatestNews/latestnews"_s;
    auto page = [](int li, int top) {
        return QVariantMap{{u"li"_s, QString::number(li)}, {u"top"_s, QString::number(top)}};
    };
    QTest::addRow("top is honoured") << news << page(0, 7) << latest << 7;
    // Starting at 400 with 30 asked for, 20 come back, so the list holds 420 items. The next row
    // starts at exactly 420 and gets none.
    QTest::addRow("last latest-news page is partial") << news << page(400, 30) << latest << 20;
    QTest::addRow("latest news past the end") << news << page(420, 30) << latest << 0;
    QTest::addRow("latest news far past the end") << news << page(10000, 30) << latest << 0;

    const QString category = u"feeds/getCategoryNews.aspx"_s;
    const QString categoryItems = u"lstCategoryNews/news"_s;
    auto categoryPage = [](int id, int lastIndex) {
        return QVariantMap{{u"CategoryId"_s, QString::number(id)},
                           {u"LastIndex"_s, QString::number(lastIndex)}};
    };
    // The request names no page size; the server gives up to 40. Of 120 items the third page, from
    // 80, is still full, and the one from 120 is empty.
    QTest::addRow("category of 120, third page")
        << category << categoryPage(1, 80) << categoryItems << 40;
    QTest::addRow("category of 120, past the end")
        << category << categoryPage(1, 120) << categoryItems << 0;
    // 50 items less the 40 of the first page leave 10.
    QTest::addRow("category of 50, second page")
        << category << categoryPage(21, 40) << categoryItems << 10;
    QTest::addRow("category of 10") << category << categoryPage(6, 0) << categoryItems << 10;
    QTest::addRow("category of 0") << category << categoryPage(7, 0) << categoryItems << 0;
    // Starting at 40 leaves 10, so the news of the sub-categories add up to 50 for the parent and
    // are paged as one list.
    QTest::addRow("parent lists its sub-categories' news")
        << category << categoryPage(3, 40) << categoryItems << 10;
    // An unknown id is answered like an empty category, with status 200 and no items.
    QTest::addRow("unknown category") << category << categoryPage(999, 0) << categoryItems << 0;

    const QString listing = u"feeds/getCategoryVideosListingV2.aspx"_s;
    auto videoPage = [](int id, int li) {
        return QVariantMap{
            {u"CatID"_s, QString::number(id)}, {u"li"_s, QString::number(li)}, {u"top"_s, u"10"_s}};
    };
    // Starting at 30 leaves 5, so the category holds 35 videos.
    QTest::addRow("video listing, last page")
        << listing << videoPage(101, 30) << u"Videos/Video"_s << 5;
    // 23 videos in pages of 10: the start values 10, 20 and 30 give 10, 3 and 0 items in these
    // three rows.
    QTest::addRow("video listing of 23, second page")
        << listing << videoPage(103, 10) << u"Videos/Video"_s << 10;
    QTest::addRow("video listing of 23, a short third page")
        << listing << videoPage(103, 20) << u"Videos/Video"_s << 3;
    QTest::addRow("video listing of 23, past the end")
        << listing << videoPage(103, 30) << u"Videos/Video"_s << 0;
    QTest::addRow("video category without videos")
        << listing << videoPage(105, 0) << u"Videos/Video"_s << 0;
    // Not a list, but the same rule: a category without videos gives a well-formed answer without
    // the element.
    QTest::addRow("highlighted video of an empty category")
        << u"feeds/getVideoHighlighted.aspx"_s << QVariantMap{{u"CatID"_s, u"105"_s}}
        << u"HighlightedVideo/id"_s << 0;
}

void tst_FeedServer::paging()
{
    QFETCH(QString, path);
    QFETCH(QVariantMap, params);
    QFETCH(QString, items);
    QFETCH(int, count);

    // All rows go out as POST with the parameters in the form body.
    const Result result = fetch("POST", path, params);
    QCOMPARE(result.status, 200);
    const std::optional<QStringList> texts = textsAt(result.body, items);
    QVERIFY2(texts, "not well-formed XML");
    QCOMPARE(texts->size(), count);
}

// The rows hold only the fixed parameters; the test itself adds "li" and "top" for each page.
void tst_FeedServer::pagesAreConsecutive_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QVariantMap>("params");
    QTest::addColumn<QString>("ids");
    QTest::addColumn<int>("top");

    QTest::addRow("latest news") << u"feeds/getNews.aspx"_s << QVariantMap()
                                 << u"lstLatestNews/latestnews/Id"_s << 30;
    QTest::addRow("category videos")
        << u"feeds/getCategoryVideosListingV2.aspx"_s << QVariantMap{{u"CatID"_s, u"101"_s}}
        << u"Videos/Video/id"_s << 10;
}

// Two pages of `top` items, one after the other, are the first 2 × top items.
void tst_FeedServer::pagesAreConsecutive()
{
    QFETCH(QString, path);
    QFETCH(QVariantMap, params);
    QFETCH(QString, ids);
    QFETCH(int, top);

    auto idsOfPage = [&](int li, int size) {
        QVariantMap pageParams = params;
        pageParams.insert(u"li"_s, QString::number(li));
        pageParams.insert(u"top"_s, QString::number(size));
        // A malformed answer turns into an empty list here, which the size check below reports.
        return textsAt(fetch("POST", path, pageParams).body, ids).value_or(QStringList());
    };
    const QStringList whole = idsOfPage(0, 2 * top);
    // Without this check, empty answers throughout would compare as equal and pass.
    QCOMPARE(whole.size(), 2 * top);
    // For a top of 30 this joins the items from 0 and from 30 and compares them with the first 60.
    // An item skipped, repeated or moved at the border shows up as a difference.
    QCOMPARE(idsOfPage(0, top) + idsOfPage(top, top), whole);
}

// What the client must see while a fault lasts. Each row of faults_data() names one value, and
// faults() picks its checks by it.
enum class Expect
{
    Status500,
    Dropped,
    NotWellFormed,
    Windows1256
};

void tst_FeedServer::faults_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("failures"); // what the client sees of them
    QTest::addColumn<Expect>("expect");

    // The rule lasts for two answers, so two requests see status 500 and the third is answered
    // normally.
    QTest::addRow("500, twice") << u"500"_s << 2 << 2 << Expect::Status500;
    // QNetworkAccessManager resends a request once when its connection
    // closed before any answer, so the client sees one failure for two drops.
    QTest::addRow("dropped connection") << u"drop"_s << 2 << 1 << Expect::Dropped;
    QTest::addRow("malformed XML") << u"malformed"_s << 1 << 1 << Expect::NotWellFormed;
    QTest::addRow("windows-1256") << u"encoding1256"_s << 1 << 1 << Expect::Windows1256;
}

void tst_FeedServer::faults()
{
    QFETCH(QString, mode);
    QFETCH(int, count);
    QFETCH(int, failures);
    QFETCH(Expect, expect);

    const QString path = u"feeds/getBreakingNews.aspx"_s;
    const QString items = u"lstTopBreakingNews/TopBreakingNews/Title"_s;
    // Fetched before the rule is set, so the later answers are compared with what the server
    // really holds.
    const std::optional<QStringList> reference = textsAt(fetch("GET", path).body, items);
    // The comparison of encodings below uses the first title, so the list must not be empty.
    QVERIFY(reference && !reference->isEmpty());

    control(u"fail"_s,
            {{u"path"_s, path}, {u"mode"_s, mode}, {u"count"_s, QString::number(count)}});
    // Another endpoint is not affected.
    QCOMPARE(fetch("GET", u"feeds/getCategoriesV2.aspx"_s).status, 200);

    for (int i = 0; i < failures; ++i) {
        const Result result = fetch("GET", path);
        switch (expect) {
        case Expect::Status500:
            QCOMPARE(result.status, 500);
            break;
        case Expect::Dropped:
            // No status line ever arrived, so the attribute is missing and reads as 0.
            QCOMPARE(result.status, 0);
            QCOMPARE(result.error, QNetworkReply::RemoteHostClosedError);
            break;
        case Expect::NotWellFormed:
            QCOMPARE(result.status, 200);
            // The status is 200 all the same; only parsing the body reveals this fault.
            QVERIFY(!textsAt(result.body, items));
            break;
        case Expect::Windows1256:
            QCOMPARE(result.status, 200);
            QVERIFY(result.body.startsWith(R"(<?xml version="1.0" encoding="windows-1256"?>)"));
            // Read as UTF-8 the title must not appear, which shows that the bytes themselves are
            // in the other encoding and not just the declaration.
            QVERIFY(!QString::fromUtf8(result.body).contains(reference->first()));
            // The XML reader follows the declared encoding, so the same texts have to come out as
            // from the normal answer.
            QCOMPARE(textsAt(result.body, items).value_or(QStringList()), *reference);
            break;
        }
    }

    // The rule is used up after its count, and the normal answer is back unchanged.
    const Result after = fetch("GET", path);
    QCOMPARE(after.status, 200);
    QCOMPARE(textsAt(after.body, items).value_or(QStringList()), *reference);

    const QJsonArray log = QJsonDocument::fromJson(fetch("GET", u"_control/log"_s).body).array();
    const auto faulted = std::count_if(log.begin(), log.end(), [&mode](const QJsonValue &entry) {
        return entry.toObject().value(u"fault").toString() == mode;
    });
    // The log holds every spoilt answer, also the one the client never saw: two for the dropped
    // connection, although the loop above met a single failure.
    QCOMPARE(faulted, count);
}

void tst_FeedServer::slowAnswerLeavesOthersServed()
{
    const QString home = u"feeds/getHomePageV2.aspx"_s;
    // 60 s is longer than any wait in this test, so the first answer cannot arrive by itself while
    // the second request is served.
    control(u"fail"_s, {{u"path"_s, home}, {u"mode"_s, u"slow"_s}, {u"delayMs"_s, u"60000"_s}});
    std::unique_ptr<QNetworkReply> waiting(send("GET", home, {}));
    QCOMPARE(fetch("GET", u"feeds/getBreakingNews.aspx"_s).status, 200);
    // The other request was answered while this one was still held back, so the server does not
    // handle requests strictly one after another.
    QVERIFY(!waiting->isFinished());
    waiting->abort();

    // The second rule uses a delay short enough to wait for, and shows that a late answer is still
    // complete, with all 30 news items.
    control(u"fail"_s, {{u"path"_s, home}, {u"mode"_s, u"slow"_s}, {u"delayMs"_s, u"20"_s}});
    const Result late = fetch("GET", home);
    QCOMPARE(late.status, 200);
    QCOMPARE(textsAt(late.body, u"lstLatestNews/latestnews/Id"_s).value_or(QStringList()).size(),
             30);
}

// Selects the checks in hostileFaults(). Endless and Oversized have to be aborted by the client,
// while the others finish by themselves.
enum class Hostile
{
    Endless,
    Oversized,
    Trickle,
    Redirect,
    Offsite
};

void tst_FeedServer::hostileFaults_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<Hostile>("expect");

    QTest::addRow("endless body") << u"endless"_s << Hostile::Endless;
    QTest::addRow("length over a gigabyte") << u"oversized"_s << Hostile::Oversized;
    QTest::addRow("trickle") << u"trickle"_s << Hostile::Trickle;
    QTest::addRow("redirect within the server") << u"redirect"_s << Hostile::Redirect;
    QTest::addRow("redirect offsite") << u"offsite"_s << Hostile::Offsite;
}

// Works on the reply directly and not through fetch(), because some of these answers must be
// examined while they are still running.
void tst_FeedServer::hostileFaults()
{
    QFETCH(QString, mode);
    QFETCH(Hostile, expect);

    const QString path = u"feeds/getBreakingNews.aspx"_s;
    const QByteArray reference = fetch("GET", path).body;
    QVERIFY(!reference.isEmpty());
    // A delay of 1 ms lets the trickle deliver its whole body within AnswerWaitMs. No count is
    // given, and the rule then spoils a single answer.
    control(u"fail"_s, {{u"path"_s, path}, {u"mode"_s, mode}, {u"delayMs"_s, u"1"_s}});
    // The query is there for the redirect rows, which check that it comes back in the Location
    // header still encoded.
    QNetworkRequest request(m_base.resolved(QUrl(path + u"?k=v%20w"_s)));
    // Leaves redirects to the test. By default the manager would follow them, and the 302 itself
    // would not be seen.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::ManualRedirectPolicy);
    std::unique_ptr<QNetworkReply> reply(m_network.get(request));
    const QString port = QString::number(m_base.port());

    switch (expect) {
    case Hostile::Endless:
        // The shift binds tighter than the comparison, so this waits for more than 4 MiB, or
        // 4194304 bytes. Nothing is read meanwhile, and the manager buffers it all.
        QTRY_VERIFY_WITH_TIMEOUT(reply->bytesAvailable() > 4 << 20, AnswerWaitMs);
        QVERIFY(!reply->isFinished());
        // Without a Content-Length the client cannot tell beforehand how much will come.
        QVERIFY(!reply->header(QNetworkRequest::ContentLengthHeader).isValid());
        // The body is the normal document over and over, so twice its length reads as two copies.
        QCOMPARE(reply->read(reference.size() * 2), reference + reference);
        reply->abort();
        // The server notices the abort only some time later, so its log is polled until the entry
        // is closed.
        QTRY_COMPARE(lastLogEntry().value(u"status").toString(), u"abandoned"_s);
        // More than 4 MiB had reached the client, so the server must have counted at least as
        // many.
        QVERIFY(lastLogEntry().value(u"bytes").toInteger() > 4 << 20);
        break;
    case Hostile::Oversized:
        QTRY_VERIFY_WITH_TIMEOUT(reply->header(QNetworkRequest::ContentLengthHeader).isValid(),
                                 AnswerWaitMs);
        // 1073741824 is 1 << 30, exactly 1 GiB. Only the length is announced, and no byte of the
        // body follows.
        QCOMPARE(reply->header(QNetworkRequest::ContentLengthHeader).toLongLong(), 1073741824);
        QCOMPARE(reply->bytesAvailable(), 0);
        reply->abort();
        QTRY_COMPARE(lastLogEntry().value(u"status").toString(), u"abandoned"_s);
        QCOMPARE(lastLogEntry().value(u"bytes").toInteger(), 0);
        break;
    case Hostile::Trickle:
        QTRY_VERIFY_WITH_TIMEOUT(reply->isFinished(), AnswerWaitMs);
        QCOMPARE(reply->error(), QNetworkReply::NoError);
        // A trickled answer is complete and correct; it is only slow.
        QCOMPARE(reply->readAll(), reference);
        QTRY_COMPARE(lastLogEntry().value(u"status").toInt(), 200);
        QCOMPARE(lastLogEntry().value(u"bytes").toInteger(), reference.size());
        break;
    case Hostile::Redirect:
    case Hostile::Offsite:
        QTRY_VERIFY_WITH_TIMEOUT(reply->isFinished(), AnswerWaitMs);
        QCOMPARE(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 302);
        QCOMPARE(QString::fromLatin1(reply->rawHeader("Location")),
                 (expect == Hostile::Redirect ? u"http://127.0.0.1:"_s : u"http://0.0.0.0:"_s) +
                     port + u"/feeds/getBreakingNews.aspx?k=v%20w"_s);
        break;
    }
    // Has to come before the next fetch, which adds an entry of its own to the log.
    QCOMPARE(lastLogEntry().value(u"fault").toString(), mode);
    // The rule was spent on one answer, so the same path gives the original body again.
    QCOMPARE(fetch("GET", path).body, reference);
}

// Follows two rules that overlap: one for a folder, good for two answers, and one for a single
// picture in it. The order of the requests matters, since each one uses up part of a rule.
void tst_FeedServer::ruleForAFolder()
{
    control(u"fail"_s,
            {{u"path"_s, u"site/newsimages/*"_s}, {u"mode"_s, u"500"_s}, {u"count"_s, u"2"_s}});
    control(u"fail"_s, {{u"path"_s, u"site/newsimages/n1419.png"_s}, {u"mode"_s, u"offsite"_s}});

    // Another folder under the same site is not touched by the rule.
    QCOMPARE(fetch("GET", u"site/GalleryImages/g1420-1.png"_s).status, 200);
    // Uses the first of the folder's two failures.
    QCOMPARE(fetch("GET", u"site/newsimages/n1420.png"_s).status, 500);
    QNetworkRequest exact(m_base.resolved(QUrl(u"site/newsimages/n1419.png"_s)));
    exact.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                       QNetworkRequest::ManualRedirectPolicy);
    std::unique_ptr<QNetworkReply> redirected(m_network.get(exact));
    QTRY_VERIFY_WITH_TIMEOUT(redirected->isFinished(), AnswerWaitMs);
    // Both rules match this picture, and the one with its exact path wins.
    QCOMPARE(redirected->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 302);
    // The second failure of the folder. Had the redirected picture used it up, this would be 200.
    QCOMPARE(fetch("GET", u"site/newsimages/t1420.png"_s).status, 500);
    // Both failures are spent, so the picture that failed at first is now served.
    QCOMPARE(fetch("GET", u"site/newsimages/n1420.png"_s).status, 200);
}

void tst_FeedServer::logRecordsRequests_data()
{
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QVariantMap>("params");

    QTest::addRow("form body") << "POST"_ba << u"feeds/getCategoryNews.aspx"_s
                               << QVariantMap{{u"CategoryId"_s, u"12"_s},
                                              {u"LastIndex"_s, u"40"_s}};
    // The plus goes out as %2B and the blank as %20. The log must give back both characters, and
    // the slash and the Arabic letter, exactly as they were.
    QTest::addRow("query with blanks, plus and Arabic")
        << "GET"_ba << u"feeds/DeviceSettings.aspx"_s
        << QVariantMap{{u"UDID"_s, u"a+b/c د"_s}, {u"PushType"_s, u"Set MI"_s}};
}

void tst_FeedServer::logRecordsRequests()
{
    QFETCH(QByteArray, method);
    QFETCH(QString, path);
    QFETCH(QVariantMap, params);

    QCOMPARE(fetch(method, path, params).status, 200);
    const QJsonArray log = QJsonDocument::fromJson(fetch("GET", u"_control/log"_s).body).array();
    // One entry only: neither the reset in init() nor the request for the log is recorded.
    QCOMPARE(log.size(), 1);
    const QJsonObject entry = log.first().toObject();
    QCOMPARE(entry.value(u"method").toString(), QString::fromLatin1(method));
    QCOMPARE(entry.value(u"path").toString(), path);
    QCOMPARE(entry.value(u"status").toInt(), 200);
    // The values are strings in the map and have to be strings in the log too; a number 12 would
    // not equal "12".
    const QJsonObject expected = QJsonObject::fromVariantMap(params);
    QCOMPARE(entry.value(method == "GET" ? u"query" : u"body").toObject(), expected);

    // "since" asks for entries after the given number. The only entry carries that number itself,
    // so none is left.
    const qint64 seq = entry.value(u"seq").toInteger();
    const Result newer = fetch("GET", u"_control/log"_s, {{u"since"_s, QString::number(seq)}});
    QCOMPARE(QJsonDocument::fromJson(newer.body).array().size(), 0);
}

void tst_FeedServer::pictures_data()
{
    QTest::addColumn<QString>("path");

    QTest::addRow("news picture") << u"site/newsimages/n1420.png"_s;
    QTest::addRow("thumbnail") << u"site/newsimages/t1420.png"_s;
    QTest::addRow("gallery slide") << u"site/GalleryImages/g1420-1.png"_s;
    QTest::addRow("video thumbnail") << u"site/VideosImages/vt2001.png"_s;
    QTest::addRow("weather icon") << u"site/weatherstateimages/partly-cloudy.png"_s;
}

void tst_FeedServer::pictures()
{
    QFETCH(QString, path);

    const Result first = fetch("GET", path);
    QCOMPARE(first.status, 200);
    QCOMPARE(first.contentType, "image/png"_ba);
    // 86400 seconds are one day.
    QVERIFY(first.cacheControl.contains("max-age=86400"));
    QVERIFY(!first.etag.isEmpty());
    QImage picture;
    // Decoding the body shows that it is a real PNG and not just labelled as one.
    QVERIFY(picture.loadFromData(first.body, "PNG"));
    QVERIFY(picture.width() > 0 && picture.height() > 0);

    // A second request must give the same bytes, as a tag that stands for the content is of use
    // only if the content stays the same.
    QCOMPARE(fetch("GET", path).body, first.body);
    // Sending the tag back as If-None-Match must give 304, which tells the client that its copy is
    // still current. The manager has no cache, so the status reaches the test unchanged.
    QCOMPARE(fetch("GET", path, {}, first.etag).status, 304);
}

// QImage needs no GUI application, so a core application with its event loop is enough and the
// test runs without a display.
QTEST_GUILESS_MAIN(tst_FeedServer)

#include "tst_feedserver.moc"
