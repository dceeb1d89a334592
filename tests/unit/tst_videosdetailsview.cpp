/*
 * Runs the video page inside the real shell while a scripted transport answers its requests and a
 * fake clock moves time. Opening the page sends a details request, its answer sends a lists
 * request, and the answer to that ends the loading. The fixture owns the fakes and the shell,
 * reads its scripted answers at the moment of each send, and logs the page's sends with their
 * virtual time. A test therefore sets the answers first, opens the page, advances the clock and
 * only then looks at the page, the log or the fakes. The helpers at the top build the XML answers
 * and take form bodies and rich text apart for comparison.
 */
#include "Components/HighlightedVideoBlock.h"
#include "Components/InlineVideoPlayback.h"
#include "Components/PopupPair.h"
#include "Components/VideoItemOpener.h"
#include "Components/loaderPopup.h"
#include "DovrelNewsMobileApp.h"
#include "FakeServices.h"
#include "feed/FeedListModel.h"
#include "views/VideosDetailsView.h"

#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QUrlQuery>

using namespace Qt::Literals::StringLiterals;

namespace {

// The comparison with these paths is case sensitive, and the two differ in the case of their first
// letter. A request spelled otherwise gets a failure from the fixture and does not enter its log.
constexpr auto DetailsPath = "/getVideoDetails.aspx"_L1;
constexpr auto ListsPath = "/GetVideoDcontrols.aspx"_L1;

// The id, name and category are put into the XML unescaped, so a value with "<" or "&" would break
// the document. The description sits in a CDATA section and may hold markup, but not "]]>".
struct Video
{
    QByteArray id = "42";
    QByteArray name = "فيضانات في الجنوب";
    // Written as given; absent when null.
    QByteArray categoryId = "5";
    QByteArray description = "<p>وصف الفيديو</p>";
};

// The picture and the YouTube id are derived from the id: 42 gives big42.jpg and yt42, and the
// playback test expects yt42 in the address it loads.
QByteArray details(const Video &v)
{
    QByteArray category;
    // Null and empty differ here: QByteArray() leaves the element out, while QByteArray("") writes
    // an empty CategoryID element. The request tests need both cases.
    if (!v.categoryId.isNull())
        category = "<CategoryID>" + v.categoryId + "</CategoryID>";
    return "<VideoDetails><HighlightedVideo><id>" + v.id + "</id><Name>" + v.name +
           "</Name><Picture>big" + v.id +
           ".jpg</Picture><PublishingDate>2026-12-20</"
           "PublishingDate><PublishingTime>09:15</PublishingTime>" +
           category + "<LongDescription><![CDATA[" + v.description +
           "]]></LongDescription><VideoType>1</VideoType><YoutubeVideoID>yt" + v.id +
           "</YoutubeVideoID><ItworksId>77</ItworksId></HighlightedVideo></VideoDetails>";
}

// Ids run from first to first + count - 1, and a count of 0 gives nothing. The last digit of the
// id completes the day, so 203 is dated 2026-12-13 and each id yields a valid date from the 10th
// to the 19th.
QByteArray videoItems(int first, int count)
{
    QByteArray items;
    for (int id = first; id < first + count; ++id) {
        const QByteArray n = QByteArray::number(id);
        items += "<Video><id>" + n + "</id><Thumbnail>t" + n + ".jpg</Thumbnail><Name>فيديو " + n +
                 "</Name><PublishingDate>2026-12-1" + n.right(1) + "</PublishingDate></Video>";
    }
    return items;
}

// -1 leaves the list's element out.
QByteArray lists(int mostViewed, int related)
{
    QByteArray doc = "<VideoControls>";
    // A count of 0 still writes the element, only empty, which is a different document from one
    // without it. The ids start at 100 here and at 200 for the related videos, so a test can tell
    // from an id which list it came from.
    if (mostViewed >= 0)
        doc += "<Videos>" + videoItems(100, mostViewed) + "</Videos>";
    if (related >= 0)
        doc += "<RelVideos>" + videoItems(200, related) + "</RelVideos>";
    return doc + "</VideoControls>";
}

// Splits the body at "&" and "=" before decoding, so an escaped "&" stays inside its value.
// QUrlQuery leaves "+" as it is, so a blank sent as "+" would not compare equal to a blank. Of a
// repeated name only the last value is kept.
QMap<QString, QString> formFields(const HttpRequest &request)
{
    QMap<QString, QString> fields;
    const QUrlQuery form(QString::fromUtf8(request.body));
    for (const auto &[name, value] : form.queryItems(QUrl::FullyDecoded))
        fields.insert(name, value);
    return fields;
}

// The widths of the pictures of a rich text, and the locations they name.
QList<std::pair<QString, qreal>> pictures(const QString &richText)
{
    QTextDocument document;
    document.setHtml(richText);
    QList<std::pair<QString, qreal>> found;
    // An image in a QTextDocument is a character whose format carries the location and the width,
    // so it is found by walking the fragments of each block. The order of the result is the order
    // in the text.
    for (QTextBlock b = document.begin(); b.isValid(); b = b.next()) {
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            if (format.isImageFormat())
                found.append({format.toImageFormat().name(), format.toImageFormat().width()});
        }
    }
    return found;
}

} // namespace

// The video page's logic against a scripted feed server on virtual time.
class TestVideosDetailsView : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs the slot with the suffix _data first and then the test once for each row, so
    // the two names must stay in step.
    void detailsThenLists_data();
    void detailsThenLists();
    void loadingEndsWithTheLists();
    void nothingReloadsThePageOnTop();
    void requestMethodsAndFields_data();
    void requestMethodsAndFields();
    void listsFillTheirGroups_data();
    void listsFillTheirGroups();
    void shareLinkHasTheFixedNamePart_data();
    void shareLinkHasTheFixedNamePart();
    void descriptionFollowsTheBodyRules_data();
    void descriptionFollowsTheBodyRules();
    void descriptionLinksOpenOnlyWebPages_data();
    void descriptionLinksOpenOnlyWebPages();
    void aVideoOfAListOpensItsPageOnTop_data();
    void aVideoOfAListOpensItsPageOnTop();
    void lateAnswersAfterLeaving_data();
    void lateAnswersAfterLeaving();
    void playStopsWhenTheScreenIsLeft_data();
    void playStopsWhenTheScreenIsLeft();

private:
    // Holds everything one test row needs, and each row builds its own, so no counter, log or
    // screen carries over to the next.
    struct Fixture
    {
        explicit Fixture(int latencyMs = 0)
        {
            // The lambda runs when a request is sent, not when its answer arrives latencyMs later.
            // It reads the fixture's fields at that time, so a test may still change them between
            // construction and the send.
            fakes.transport.setResponder(
                [this](const HttpRequest &request) {
                    const QString path = request.url.path();
                    if (path != DetailsPath && path != ListsPath)
                        return FakeTransport::failure(); // the shell's own
                    sends << u"%1@%2"_s.arg(path.mid(1)).arg(fakes.clock.nowMs());
                    // The reference picks the counter of the requested path, and each failure uses
                    // up one. With listsFailures at 2 the first two lists requests fail and the
                    // third is answered.
                    int &failures = path == DetailsPath ? detailsFailures : listsFailures;
                    if (failures > 0) {
                        --failures;
                        return FakeTransport::failure();
                    }
                    // A null rawDetails means the answer is built from video; once it is set,
                    // video no longer matters for the answer.
                    if (path == DetailsPath)
                        return FakeTransport::document(rawDetails.isNull() ? details(video)
                                                                           : rawDetails);
                    return FakeTransport::document(rawLists);
                },
                latencyMs);
        }
        // The page starts loading as it is pushed, so answers must be scripted before this call.
        // The cast gives null if the shell shows a screen of another type.
        VideosDetailsView *open(const QString &videoId = u"42"_s)
        {
            shell.push(u"VideosDetailsView"_s, {{u"VideoId"_s, videoId}});
            return qobject_cast<VideosDetailsView *>(shell.currentScreen());
        }
        // Reads the transport's own log, in the order of sending. Requests still waiting for their
        // answer are included, which lets a test check a request right after the screen opens.
        QList<HttpRequest> sent(QLatin1StringView path) const
        {
            QList<HttpRequest> found;
            for (const FakeTransport::Sent &s : fakes.transport.sent()) {
                if (s.request.url.path() == path)
                    found << s.request;
            }
            return found;
        }

        Video video;
        QByteArray rawDetails;
        // Three most viewed videos, 100 to 102, and two related ones, 200 and 201. Several tests
        // compare with these counts without setting lists of their own.
        QByteArray rawLists = lists(3, 2);
        int detailsFailures = 0;
        int listsFailures = 0;
        QStringList sends; // "path@ms" of every send of the video page
        // Must stay declared before the shell, which is constructed from it. Members are destroyed
        // in reverse order, so the shell also goes before the services it was given.
        FakeServices fakes;
        DovrelNewsMobileApp shell{fakes.services(), fakes.settings};
    };
};

void TestVideosDetailsView::detailsThenLists_data()
{
    QTest::addColumn<int>("detailsFailures");
    QTest::addColumn<int>("listsFailures");
    QTest::addColumn<QStringList>("sends");

    const QString d = u"getVideoDetails.aspx@"_s;
    const QString l = u"GetVideoDcontrols.aspx@"_s;
    QTest::addRow("both answer") << 0 << 0 << QStringList{d + u"0"_s, l + u"0"_s};
    // The latency is 0 here, so the times show the retry delay alone: the details fail at 0, are
    // asked for again at 1000, and their answer sends the lists request at the same 1000.
    QTest::addRow("the details fail once")
        << 1 << 0 << QStringList{d + u"0"_s, d + u"1000"_s, l + u"1000"_s};
    // The tick asks for the details again, whose answer asks for the lists.
    QTest::addRow("the lists fail once")
        << 0 << 1 << QStringList{d + u"0"_s, l + u"0"_s, d + u"1000"_s, l + u"1000"_s};
    QTest::addRow("the lists fail twice")
        << 0 << 2 << QStringList{d + u"0"_s,    l + u"0"_s,    d + u"1000"_s,
                                 l + u"1000"_s, d + u"2000"_s, l + u"2000"_s};
    // After two ticks each failure gives one more, a second later.
    QTest::addRow("the details fail three times")
        << 3 << 0
        << QStringList{d + u"0"_s, d + u"1000"_s, d + u"2000"_s, d + u"3000"_s, l + u"3000"_s};
    // At 1000 the details succeed but the lists fail, so the tick at 2000 starts again with the
    // details instead of repeating the lists alone.
    QTest::addRow("the details, then the lists fail")
        << 1 << 1
        << QStringList{d + u"0"_s, d + u"1000"_s, l + u"1000"_s, d + u"2000"_s, l + u"2000"_s};
}

void TestVideosDetailsView::detailsThenLists()
{
    QFETCH(int, detailsFailures);
    QFETCH(int, listsFailures);
    QFETCH(QStringList, sends);

    Fixture f;
    f.detailsFailures = detailsFailures;
    f.listsFailures = listsFailures;
    VideosDetailsView *page = f.open();
    // A minute is far longer than the longest row needs, so a retry that went on after success
    // would show up as extra entries in the log.
    f.fakes.clock.advance(60000);

    QCOMPARE(f.sends, sends);
    QVERIFY(!page->popups()->loader()->opened());
    QCOMPARE(page->lstCategoryVideos()->count(), 3);
    QCOMPARE(page->lstRelVideos()->count(), 2);
    // No error popup on this screen, whatever failed.
    QVERIFY(!page->popups()->message());
}

void TestVideosDetailsView::loadingEndsWithTheLists()
{
    // With 100 ms for each answer the details arrive at 100 and the lists at 200, which makes the
    // state between the two visible.
    Fixture f(100);
    VideosDetailsView *page = f.open();
    QVERIFY(page->popups()->loader()->opened());
    QVERIFY(!f.shell.weatherStripVisible());
    QVERIFY(f.shell.imageBackVisible());

    // The video and its description come first; the popup stays.
    f.fakes.clock.advance(100);
    // At 100 ms the details are shown and the lists request is out, but the group of most viewed
    // videos is still hidden because its list is empty.
    QCOMPARE(page->block()->MyVideoID(), u"42"_s);
    QVERIFY(page->rcText().contains(u"وصف الفيديو"_s));
    QVERIFY(page->popups()->loader()->opened());
    QVERIFY(!page->HGmostVideosVisible());
    QCOMPARE(f.sent(ListsPath).size(), 1);

    f.fakes.clock.advance(100);
    QVERIFY(!page->popups()->loader()->opened());
    QVERIFY(page->HGmostVideosVisible());
    QVERIFY(page->HGrelVideosVisible());
}

void TestVideosDetailsView::nothingReloadsThePageOnTop()
{
    Fixture f;
    f.open();
    f.fakes.clock.advance(0);
    QCOMPARE(f.sends.size(), 2);
    // Neither the return to the foreground nor time asks for anything again.
    f.shell.applicationReturnedToForeground();
    f.fakes.clock.advance(60000);
    QCOMPARE(f.sends.size(), 2);
}

void TestVideosDetailsView::requestMethodsAndFields_data()
{
    // A null docId makes the test send an answer without the expected video element; the other
    // rows put docId into the normal answer.
    QTest::addColumn<QString>("videoId");  // handed in
    QTest::addColumn<QByteArray>("docId"); // what the details answer names
    QTest::addColumn<QByteArray>("categoryId");
    QTest::addColumn<QString>("catId");

    QTest::addRow("a category") << u"42"_s << QByteArray("42") << QByteArray("5") << u"5"_s;
    QTest::addRow("no category element") << u"42"_s << QByteArray("42") << QByteArray() << u"0"_s;
    QTest::addRow("an empty category") << u"42"_s << QByteArray("42") << QByteArray("") << u"0"_s;
    // The category has to be a number: a missing, empty or unreadable one is sent as 0, and the
    // field itself is still there.
    QTest::addRow("a category that is no number")
        << u"42"_s << QByteArray("42") << QByteArray("abc") << u"0"_s;
    // VID is the document's id, not the one handed in.
    QTest::addRow("the document's own id")
        << u"42"_s << QByteArray("4200") << QByteArray("5") << u"5"_s;
    QTest::addRow("an id with characters a form would split")
        << u"4&top=1 2"_s << QByteArray("9") << QByteArray("12") << u"12"_s;
    // The lists still follow, so that their answer ends the loading.
    QTest::addRow("a details answer without the video")
        << u"42"_s << QByteArray() << QByteArray("5") << u"0"_s;
}

void TestVideosDetailsView::requestMethodsAndFields()
{
    QFETCH(QString, videoId);
    QFETCH(QByteArray, docId);
    QFETCH(QByteArray, categoryId);
    QFETCH(QString, catId);

    Fixture f;
    f.video.id = docId;
    f.video.categoryId = categoryId;
    // The id 42 stands here under Video and not under HighlightedVideo, so it must not be picked
    // up: the lists request is expected with an empty VID and a CatID of 0.
    if (docId.isNull())
        f.rawDetails = "<VideoDetails><Video><id>42</id></Video></VideoDetails>";
    VideosDetailsView *page = f.open(videoId);
    f.fakes.clock.advance(0);
    QVERIFY(!page->popups()->loader()->opened());

    const QList<HttpRequest> detailsSent = f.sent(DetailsPath);
    const QList<HttpRequest> listsSent = f.sent(ListsPath);
    QCOMPARE(detailsSent.size(), 1);
    QCOMPARE(listsSent.size(), 1);
    for (const HttpRequest &request : {detailsSent.first(), listsSent.first()}) {
        QCOMPARE(request.method, HttpRequest::Method::Post);
        QCOMPARE(request.contentType, "application/x-www-form-urlencoded");
        // The fields belong in the body only; the address must carry none of them.
        QVERIFY(request.url.query().isEmpty());
    }
    // Comparing the whole map also catches extra fields. Sent unescaped, "4&top=1 2" would come
    // back as VideoID 4 and a second field named top.
    QCOMPARE(formFields(detailsSent.first()), (QMap<QString, QString>{{u"VideoID"_s, videoId}}));
    // VID must be present even when the id is missing: an empty value equals the null docId as a
    // string, but a map without the key would not compare equal.
    QCOMPARE(formFields(listsSent.first()),
             (QMap<QString, QString>{{u"CatID"_s, catId}, {u"VID"_s, QString::fromUtf8(docId)}}));
}

void TestVideosDetailsView::listsFillTheirGroups_data()
{
    QTest::addColumn<int>("mostViewed");
    QTest::addColumn<int>("related");

    QTest::addRow("both lists") << 3 << 2;
    QTest::addRow("related videos only") << 0 << 4;
    QTest::addRow("most viewed only, no related element") << 2 << -1;
    QTest::addRow("neither element") << -1 << -1;
}

void TestVideosDetailsView::listsFillTheirGroups()
{
    QFETCH(int, mostViewed);
    QFETCH(int, related);

    Fixture f;
    f.rawLists = lists(mostViewed, related);
    VideosDetailsView *page = f.open();
    f.fakes.clock.advance(0);

    // Turns -1 into 0, because a missing element and an empty one must look the same on the page:
    // no rows and a hidden group.
    QCOMPARE(page->lstCategoryVideos()->count(), std::max(mostViewed, 0));
    QCOMPARE(page->lstRelVideos()->count(), std::max(related, 0));
    QCOMPARE(page->HGmostVideosVisible(), mostViewed > 0);
    QCOMPARE(page->HGrelVideosVisible(), related > 0);
    QVERIFY(!page->popups()->loader()->opened());
    if (related > 0) {
        QCOMPARE(page->lstRelVideos()->text(0, u"id"_s), u"200"_s);
        QCOMPARE(page->lstRelVideos()->text(0, u"Thumbnail"_s), u"t200.jpg"_s);
    }
    // Checks the last row, so the order and the end of the list are covered too: with 2 videos,
    // row 1 must have the id 101.
    if (mostViewed > 0)
        QCOMPARE(page->lstCategoryVideos()->text(mostViewed - 1, u"id"_s),
                 QString::number(100 + mostViewed - 1));
}

void TestVideosDetailsView::shareLinkHasTheFixedNamePart_data()
{
    QTest::addColumn<QByteArray>("id");
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QString>("link");

    QTest::addRow("id 7") << QByteArray("7") << QByteArray("فيضانات في الجنوب")
                          << u"https://site.test/videos/7/DovrelNews-Videos/ar"_s;
    QTest::addRow("a name that looks like a path")
        << QByteArray("7") << QByteArray("أ/ب ?c=1")
        << u"https://site.test/videos/7/DovrelNews-Videos/ar"_s;
    // The slash in the id must become %2F, otherwise the id would spread over two segments and
    // shift the rest of the path.
    QTest::addRow("an id that is one path segment")
        << QByteArray("7/x") << QByteArray("اسم")
        << u"https://site.test/videos/7%2Fx/DovrelNews-Videos/ar"_s;
}

void TestVideosDetailsView::shareLinkHasTheFixedNamePart()
{
    QFETCH(QByteArray, id);
    QFETCH(QByteArray, name);
    QFETCH(QString, link);

    Fixture f(100);
    f.video.id = id;
    f.video.name = name;
    VideosDetailsView *page = f.open();
    page->block()->onWhatsAppClick(); // nothing to share before the document
    QVERIFY(f.fakes.links.opened.isEmpty());

    f.fakes.clock.advance(100);
    page->block()->onWhatsAppClick();
    QCOMPARE(f.fakes.links.opened.size(), 1);
    const QUrl opened = f.fakes.links.opened.first();
    QCOMPARE(opened.scheme(), u"whatsapp"_s);
    // FullyDecoded undoes one level of escaping. The %2F in the link must survive it, so inside
    // the WhatsApp address it has to stand as %252F; likewise the "?" and "=" of a name must come
    // back unchanged.
    QCOMPARE(QUrlQuery(opened).queryItemValue(u"text"_s, QUrl::FullyDecoded),
             QString::fromUtf8(name) + u' ' + link);
}

void TestVideosDetailsView::descriptionFollowsTheBodyRules_data()
{
    QTest::addColumn<QByteArray>("description");
    QTest::addColumn<QStringList>("pictures"); // the locations kept, each as wide as the text
    QTest::addColumn<QString>("text");         // a text that stays

    QTest::addRow("pictures in capitals")
        << QByteArray("<P>أ</P><IMG SRC=\"https://site.test/a.jpg\">")
        << QStringList{u"https://site.test/a.jpg"_s} << u"أ"_s;
    QTest::addRow("no pictures") << QByteArray("<p>نص فقط</p>") << QStringList{} << u"نص فقط"_s;
    // Four pictures go in and only the https one may stay, so the scheme decides and not the
    // position.
    QTest::addRow("pictures of the device and of scripts")
        << QByteArray("<p>ب</p><img src=\"file:///etc/passwd\"><img src=\"qrc:/x.png\">"
                      "<img src=\"javascript:alert(1)\"><img src=\"https://site.test/b.jpg\">")
        << QStringList{u"https://site.test/b.jpg"_s} << u"ب"_s;
    QTest::addRow("scripts and styles") << QByteArray("<script>alert(1)</script><style>p{}</style>"
                                                      "<p>ج</p>")
                                        << QStringList{} << u"ج"_s;
    // Puts the paragraph inside 5000 div elements; its text must still be shown, so the depth must
    // not cost the content.
    QByteArray nested = "<p>د</p>";
    for (int i = 0; i < 5000; ++i)
        nested = "<div>" + nested + "</div>";
    QTest::addRow("deeply nested") << nested << QStringList{} << u"د"_s;
}

void TestVideosDetailsView::descriptionFollowsTheBodyRules()
{
    QFETCH(QByteArray, description);
    QFETCH(QStringList, pictures);
    QFETCH(QString, text);

    Fixture f;
    f.video.description = description;
    VideosDetailsView *page = f.open();
    // The width is set before the answer arrives, because the description is laid out for it. The
    // pictures must be 327 wide: the fraction of 327.8 is dropped, not rounded up to 328.
    page->setProperty("bodyWidth", 327.8);
    f.fakes.clock.advance(0);

    QStringList kept;
    // The leading colons are needed because the fetched column of the same name hides the helper
    // function.
    for (const auto &[location, width] : ::pictures(page->rcText())) {
        kept << location;
        QCOMPARE(width, 327.0);
    }
    QCOMPARE(kept, pictures);
    QTextDocument shown;
    // Reads the text back through the same kind of document that renders rich text, so the checks
    // see what is displayed and not the markup.
    shown.setHtml(page->rcText());
    QVERIFY(shown.toPlainText().contains(text));
    QVERIFY(!shown.toPlainText().contains(u"alert"_s));
    // Its Arabic paragraph reads right to left.
    const QTextBlock paragraph = shown.find(text).block();
    QCOMPARE(paragraph.blockFormat().layoutDirection(), Qt::RightToLeft);
    // The lists still come.
    QCOMPARE(page->lstRelVideos()->count(), 2);
}

void TestVideosDetailsView::descriptionLinksOpenOnlyWebPages_data()
{
    QTest::addColumn<QString>("link");
    QTest::addColumn<bool>("opens");

    QTest::addRow("https") << u"https://site.test/news/7/"_s << true;
    QTest::addRow("http") << u"http://example.org/"_s << true;
    QTest::addRow("a file") << u"file:///etc/passwd"_s << false;
    QTest::addRow("a script") << u"javascript:alert(1)"_s << false;
    // The share button does open an address of this scheme, so the refusal must apply to links of
    // the description and not to the link service as a whole.
    QTest::addRow("another app") << u"whatsapp://send?text=x"_s << false;
    QTest::addRow("relative") << u"../news/7"_s << false;
}

void TestVideosDetailsView::descriptionLinksOpenOnlyWebPages()
{
    QFETCH(QString, link);
    QFETCH(bool, opens);

    Fixture f;
    VideosDetailsView *page = f.open();
    f.fakes.clock.advance(0);
    page->openBodyLink(link);
    // Comparing the whole list proves that an accepted link is opened once and unchanged, and that
    // a refused one opens nothing.
    QCOMPARE(f.fakes.links.opened, opens ? QList<QUrl>{QUrl(link)} : QList<QUrl>{});
}

void TestVideosDetailsView::aVideoOfAListOpensItsPageOnTop_data()
{
    QTest::addColumn<bool>("related"); // else the most viewed
    QTest::addColumn<QString>("id");   // as the lists document gives it
    QTest::addColumn<bool>("opens");

    QTest::addRow("a related video") << true << u"201"_s << true;
    QTest::addRow("a most viewed video") << false << u"101"_s << true;
    QTest::addRow("18 digits") << true << u"123456789012345678"_s << true;
    QTest::addRow("empty") << true << QString() << false;
    // This number would still fit into a signed 64-bit integer, whose maximum is
    // 9223372036854775807, yet it is refused. The limit is the count of digits, 18, and not an
    // overflow.
    QTest::addRow("19 digits") << true << u"1234567890123456789"_s << false;
    QTest::addRow("negative") << false << u"-3"_s << false;
    // Blanks around an id are no part of it; one inside it makes no id.
    QTest::addRow("blanks around") << true << u" 201\n"_s << true;
    QTest::addRow("a blank inside") << true << u"2 01"_s << false;
    QTest::addRow("a path") << false << u"../201"_s << false;
    QTest::addRow("form fields") << true << u"1&VideoID=2"_s << false;
    // Unicode counts these as digits, and QChar::isDigit accepts them, so the check has to allow 0
    // to 9 alone.
    QTest::addRow("Arabic-Indic digits") << true << u"٢٠١"_s << false;
}

void TestVideosDetailsView::aVideoOfAListOpensItsPageOnTop()
{
    QFETCH(bool, related);
    QFETCH(QString, id);
    QFETCH(bool, opens);

    Fixture f(100);
    // Escaping keeps the XML well formed: "1&VideoID=2" is written with &amp; and reaches the page
    // as the original text, so it is the id check that refuses it and not the parser.
    const QByteArray item = "<Video><id>" + id.toHtmlEscaped().toUtf8() +
                            "</id><Thumbnail>t.jpg</Thumbnail><Name>فيديو</Name></Video>";
    const QByteArray list = related ? "RelVideos" : "Videos";
    f.rawLists = "<VideoControls><" + list + ">" + item + "</" + list + "></VideoControls>";
    VideosDetailsView *first = f.open();
    // 100 ms for the details and 100 for the lists, after which the list holds the one video that
    // is opened below.
    f.fakes.clock.advance(200);
    QCOMPARE(f.shell.stackDepth(), 2);

    first->opener()->open(related ? first->lstRelVideos() : first->lstCategoryVideos(), 0);
    QCOMPARE(f.shell.stackDepth(), opens ? 3 : 2);
    if (!opens) {
        // A refused id leaves no trace: the same screen stays on top and the only details request
        // is the first page's own.
        QCOMPARE(f.shell.currentScreen(), first);
        QCOMPARE(f.sent(DetailsPath).size(), 1);
        return;
    }
    auto *next = qobject_cast<VideosDetailsView *>(f.shell.currentScreen());
    QVERIFY(next && next != first);
    QCOMPARE(next->params().value(u"VideoId"_s).toString(), id.trimmed());
    // A page of its own: its own loading popup and its own request.
    QVERIFY(next->popups()->loader()->opened());
    QVERIFY(!first->popups()->loader()->opened());
    QCOMPARE(formFields(f.sent(DetailsPath).last()).value(u"VideoID"_s), id.trimmed());

    // Back returns to the video before, made again.
    f.fakes.clock.advance(200);
    f.shell.GoBack();
    auto *again = qobject_cast<VideosDetailsView *>(f.shell.currentScreen());
    QVERIFY(again);
    QCOMPARE(again->params().value(u"VideoId"_s).toString(), u"42"_s);
}

void TestVideosDetailsView::lateAnswersAfterLeaving_data()
{
    QTest::addColumn<int>("leaveAtMs");
    QTest::addColumn<int>("detailsFailures");
    QTest::addColumn<int>("listsFailures");
    QTest::addColumn<int>("sendsBeforeLeaving");

    // Each answer takes 100 ms. At 50 the details are still out; at 150 they have arrived and the
    // lists are out. A failure of the details is known at 100 and one of the lists at 200, so
    // leaving at 150 or 250 falls into the wait before the retry.
    QTest::addRow("details out") << 50 << 0 << 0 << 1;
    QTest::addRow("lists out") << 150 << 0 << 0 << 2;
    QTest::addRow("retry timer running after the details failed") << 150 << 1 << 0 << 1;
    QTest::addRow("retry timer running after the lists failed") << 250 << 0 << 1 << 2;
}

void TestVideosDetailsView::lateAnswersAfterLeaving()
{
    QFETCH(int, leaveAtMs);
    QFETCH(int, detailsFailures);
    QFETCH(int, listsFailures);
    QFETCH(int, sendsBeforeLeaving);

    Fixture f(100);
    f.detailsFailures = detailsFailures;
    f.listsFailures = listsFailures;
    // A QPointer becomes null when its object is deleted, so if the push destroyed the screen, the
    // check below would fail cleanly instead of reading freed memory.
    QPointer<VideosDetailsView> left = f.open();
    f.fakes.clock.advance(leaveAtMs);
    QCOMPARE(f.sends.size(), sendsBeforeLeaving);

    f.shell.push(u"WeatherView"_s, {});
    Screen *top = f.shell.currentScreen();
    const QStringList calls = f.sends;
    f.fakes.clock.advance(60000);

    // Nothing more is asked for by the screen that left, nothing of it fills.
    QCOMPARE(f.sends, calls);
    QVERIFY(left);
    QCOMPARE(left->lstRelVideos()->count(), 0);
    // No answer closed the popup, since the lists never filled; leaving the screen must have done
    // it.
    QVERIFY(!left->popups()->loader()->opened());
    QCOMPARE(f.shell.currentScreen(), top);
}

void TestVideosDetailsView::playStopsWhenTheScreenIsLeft_data()
{
    QTest::addColumn<bool>("byBack"); // else by a related video opened on top

    QTest::addRow("back") << true;
    QTest::addRow("a related video on top") << false;
}

void TestVideosDetailsView::playStopsWhenTheScreenIsLeft()
{
    QFETCH(bool, byBack);

    Fixture f(100);
    f.fakes.device.osVersion = u"IOS 17"_s;
    VideosDetailsView *page = f.open();
    page->block()->btnPlayVideo_clickHandler(); // no document yet
    QCOMPARE(f.fakes.webViews.attachedCount(), 0);

    // Waits for both answers: playback needs the details, and the row that opens a related video
    // needs the lists.
    f.fakes.clock.advance(200);
    page->block()->btnPlayVideo_clickHandler();
    QCOMPARE(f.fakes.webViews.made.size(), 1);
    const FakeWebViewFactory::State &view = f.fakes.webViews.made.first();
    QCOMPARE(view.loaded, QList<QUrl>{QUrl(u"https://youtube.test/embed/yt42"_s)});
    // The video screens leave 90 pixels below the video for its close control.
    QCOMPARE(view.viewPort, QRect(QPoint(0, 0), f.fakes.device.displayPixels - QSize(0, 90)));
    QVERIFY(page->block()->playback()->bottomCloseButtonVisible());
    QVERIFY(f.fakes.device.keepAwake);

    if (byBack)
        f.shell.GoBack();
    else
        page->opener()->open(page->lstRelVideos(), 0);
    // Checked without advancing the clock, so the web view, the close control and the keep-awake
    // state must be released during the leaving itself and not by a later timer.
    QCOMPARE(f.fakes.webViews.attachedCount(), 0);
    QVERIFY(!page->block()->playback()->bottomCloseButtonVisible());
    QVERIFY(!f.fakes.device.keepAwake);
}

// Creates the application object before the tests run, which QTextDocument needs for its fonts.
// The moc output is included after it because the class with Q_OBJECT is defined in a source file
// and not in a header.
QTEST_MAIN(TestVideosDetailsView)
#include "tst_videosdetailsview.moc"
