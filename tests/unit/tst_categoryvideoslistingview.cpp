/*
 * Drives the listing screen through the real shell with faked services, and checks what it sends,
 * shows and keeps. A Fixture pushes the screen, which sends its requests to the fake transport at
 * once; they stay open until answer() builds a document from each request's own form fields or
 * fails it. Scrolling, returning to the foreground and advancing the clock then cause further
 * sends, which are read back from the transport's list. The screen has to be opened before
 * scrolling or reading ids, since those helpers work on the shell's current screen.
 */
#include "Components/HighlightedVideoBlock.h"
#include "Components/PopupPair.h"
#include "Components/VideoItemOpener.h"
#include "Components/loaderPopup.h"
#include "DovrelNewsMobileApp.h"
#include "FakeServices.h"
#include "feed/FeedListModel.h"
#include "views/CategoryVideosListingView.h"

#include <QAbstractItemModelTester>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QUrlQuery>

using namespace Qt::Literals::StringLiterals;

// The category video listing in the shell, against a scripted feed server
// whose answers the test releases one step at a time, on virtual time.
class TestCategoryVideosListingView : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs a slot once for every row its _data partner adds. QFETCH finds a column by name
    // and type, so a column renamed or retyped in one has to change in the other too.
    void paging_data();
    void paging();
    void firstRequests_data();
    void firstRequests();
    void returnToTheForegroundKeepsTheListUntilTheFirstPage();
    void highlightedVideoFillsTheBlock();
    void rowsShowAndOpenTheirVideos_data();
    void rowsShowAndOpenTheirVideos();
    void whatsAppSharesTheHighlightedVideo();
    void leavingEndsPlaybackAndRequests_data();
    void leavingEndsPlaybackAndRequests();

private:
    // Compared with the whole path of a request's URL, so the leading slash belongs to them.
    static constexpr char Listing[] = "/getCategoryVideosListingV2.aspx";
    static constexpr char Highlighted[] = "/getVideoHighlighted.aspx";

    // A category of `total` videos with ids from 7001 on. Nothing is answered
    // until the test says so.
    struct Fixture
    {
        // Runs after the members are built, so the shell already exists when the site location is
        // set, but no screen has been opened yet. The expected thumbnail and share links start
        // with this address.
        Fixture() { fakes.settings.siteLocation = QUrl(u"https://site.test/"_s); }

        CategoryVideosListingView *open(const QVariantMap &params = {
                                            {u"CategoryId"_s, u"103"_s},
                                            {u"CategoryName"_s, u"رياضة"_s}})
        {
            shell.push(u"CategoryVideosListingView"_s, params);
            return view();
        }
        // Null when another screen is on top. reachTheEnd() and ids() use the result unchecked, so
        // they may be called only while the listing is the current screen.
        CategoryVideosListingView *view() const
        {
            return qobject_cast<CategoryVideosListingView *>(shell.currentScreen());
        }

        // Every send not answered yet gets its document, or fails where told.
        void answer(bool highlightedFails = false, bool listingFails = false)
        {
            const QList<FakeTransport::Sent> &sent = fakes.transport.sent();
            // The size is read again on every pass, so a request sent in reaction to an answer is
            // answered in the same call. The position is kept between calls, so an earlier send is
            // not answered twice. Sends whose page has since been dropped are answered too, which
            // is how late answers reach the screen.
            for (; answered < sent.size(); ++answered) {
                const HttpRequest &request = sent.at(answered).request;
                const QString path = request.url.path();
                const bool fails = (path == QLatin1StringView(Highlighted) && highlightedFails) ||
                                   (path == QLatin1StringView(Listing) && listingFails);
                fakes.transport.answer(int(answered),
                                       fails ? FakeTransport::failure()
                                             : FakeTransport::document(documentFor(request)));
            }
        }
        // Builds the answer from the request's own form, so the rows returned show which page was
        // really asked for. The fixture's values are read at the time of answering: a name changed
        // between two answers appears in the second.
        QByteArray documentFor(const HttpRequest &request) const
        {
            const QUrlQuery form(QString::fromUtf8(request.body));
            if (request.url.path() == QLatin1StringView(Highlighted))
                return "<VideoHighlighted><HighlightedVideo><id>" + highlightedId + "</id><Name>" +
                       highlightedName +
                       "</Name><Picture>h1.jpg</Picture><PublishingDate>22 ديسمبر "
                       "2026</PublishingDate><PublishingTime>18:40</PublishingTime>"
                       "<VideoType>1</VideoType><YoutubeVideoID>yt-h1</YoutubeVideoID>"
                       "<ItworksId></ItworksId></HighlightedVideo></VideoHighlighted>";
            // Requests to other paths get an empty root element, so they end without giving the
            // screen anything to show.
            if (request.url.path() != QLatin1StringView(Listing))
                return "<r/>";
            const int first = form.queryItemValue(u"li"_s).toInt();
            const int top = form.queryItemValue(u"top"_s).toInt();
            QByteArray xml = "<CategoryVideos><Videos>";
            // A page stops at the total. With 23 videos, li 20 and top 10 give rows 20 to 22, and
            // li 30 gives an empty Videos element because the loop starts past its end.
            for (int i = first; i < std::min(first + top, total); ++i)
                xml += video(QByteArray::number(7001 + i), i);
            return xml + "</Videos></CategoryVideos>";
        }
        // The id is separate from the number used in the name and the thumbnail, so a test can
        // give a row an unusual id. It goes into the XML as it stands and has to be escaped by the
        // caller.
        static QByteArray video(const QByteArray &id, int i)
        {
            const QByteArray n = QByteArray::number(i);
            return "<Video><id>" + id + "</id><Thumbnail>t" + n +
                   ".jpg</Thumbnail><Name>ملخص مباراة " + n +
                   "</Name><PublishingDate>21 ديسمبر 2026</PublishingDate></Video>";
        }

        // The reader scrolls away from the end and back to it, once the list
        // has measured its new content.
        void reachTheEnd()
        {
            // Growing the content each time makes every approach look like one to a longer list.
            // The first call takes the height from 2000 to 4000 and, with 600 visible, reports the
            // positions 2900, 3280 and 3400, which are 500, 120 and 0 short of the end.
            contentHeight += 2000;
            for (const double distance : {500, 120, 0})
                view()->CategoryVideoScrollerMeasured(contentHeight - 600 - distance, contentHeight,
                                                      600, false);
        }
        // Answered or not, in the order sent. The requests are copied out, so the result stays
        // usable when more are sent later.
        QList<HttpRequest> sentTo(const char *path) const
        {
            QList<HttpRequest> all;
            for (const FakeTransport::Sent &sent : fakes.transport.sent()) {
                if (sent.request.url.path() == QLatin1StringView(path))
                    all << sent.request;
            }
            return all;
        }
        // The li field of every listing request so far. A repeated value means that the page was
        // asked for again, by a reload or a retry.
        QStringList listingIndexes() const
        {
            QStringList all;
            for (const HttpRequest &request : sentTo(Listing))
                all << QUrlQuery(QString::fromUtf8(request.body)).queryItemValue(u"li"_s);
            return all;
        }
        QStringList ids() const
        {
            QStringList all;
            const FeedListModel *videos = view()->lstVideosCategoriesListing();
            for (int row = 0; row < videos->count(); ++row)
                all << videos->text(row, u"id"_s);
            return all;
        }
        // The ids the server gives to rows first to first + count - 1: idsFrom(0, 3) is 7001,
        // 7002, 7003.
        static QStringList idsFrom(int first, int count)
        {
            QStringList all;
            for (int i = first; i < first + count; ++i)
                all << QString::number(7001 + i);
            return all;
        }

        double contentHeight = 2000; // as the list last measured it
        // Three full pages of ten, unless a test sets another total before answering.
        int total = 30;
        QByteArray highlightedId = "6001";
        QByteArray highlightedName = "أهداف مباراة الختام";
        // Index of the first send still to be answered. Only answer() moves it: a test that
        // answers through the transport directly must not call answer() afterwards, or the same
        // sends would be answered again.
        qsizetype answered = 0;
        // Has to stand before the shell, which is built from its services and settings. Members
        // are destroyed in reverse order, so the shell also goes first, while the services still
        // exist.
        FakeServices fakes;
        DovrelNewsMobileApp shell{fakes.services(), fakes.settings};
    };
};

void TestCategoryVideosListingView::paging_data()
{
    QTest::addColumn<int>("total");
    // "answer": every send out is answered; "failHighlighted", "failListing":
    // so, but that request fails; "end": the reader reaches the end; "reload":
    // the application returns to the foreground; "tick": a second passes.
    QTest::addColumn<QStringList>("steps");
    // One character for every step, so both strings must be as long as the list of steps.
    QTest::addColumn<QString>("loader");  // after each step: o open, - closed
    QTest::addColumn<QString>("nameBar"); // after each step: n shown, - hidden
    QTest::addColumn<QStringList>("indexes");
    QTest::addColumn<int>("highlightedSends");
    QTest::addColumn<int>("rows");
    QTest::addColumn<QString>("lastIndex");
    QTest::addColumn<bool>("armed");
    using L = QStringList;
    const QString answer = u"answer"_s;
    const QString end = u"end"_s;
    const QString tick = u"tick"_s;
    const QString failHighlighted = u"failHighlighted"_s;

    // The loader opens when a page is asked for and closes with its answer. The last index is 30
    // after three answers, and since the third page had rows, paging is still armed although the
    // server has no more.
    QTest::addRow("10, then li 10, then li 20")
        << 30 << L{answer, end, answer, end, answer} << u"-o-o-"_s << u"nnnnn"_s
        << L{u"0"_s, u"10"_s, u"20"_s} << 1 << 30 << u"30"_s << true;
    // A short page does not end paging: after the 3 rows of li 20 the end still asks for li 30.
    // That page is empty, so the last "end" sends nothing and the loader stays closed.
    QTest::addRow("a page of 3 is appended and paging goes on to an empty one")
        << 23 << L{answer, end, answer, end, answer, end, answer, end} << u"-o-o-o--"_s
        << u"nnnnnnnn"_s << L{u"0"_s, u"10"_s, u"20"_s, u"30"_s} << 1 << 23 << u"40"_s << false;
    QTest::addRow("an empty page ends paging, the index still grows")
        << 10 << L{answer, end, answer, end, end} << u"-o---"_s << u"nnnnn"_s << L{u"0"_s, u"10"_s}
        << 1 << 10 << u"20"_s << false;
    // The first page is treated differently from later ones: empty, it still shows the name bar
    // and arms paging. It takes the empty page at li 10 to disarm it.
    QTest::addRow("an empty first page arms; the end asks for li 10")
        << 0 << L{answer, end, answer} << u"-o-"_s << u"nnn"_s << L{u"0"_s, u"10"_s} << 1 << 0
        << u"20"_s << false;
    // The loader is open from the start, so its two leading o's come from the first request and
    // not from the scrolls.
    QTest::addRow("an early scroll does not send li 0 twice")
        << 30 << L{end, end, answer, end, answer} << u"oo-o-"_s << u"--nnn"_s << L{u"0"_s, u"10"_s}
        << 1 << 20 << u"20"_s << true;
    // The "answer" after the reload answers the old li 10 as well as the new li 0. Were the old
    // page taken, rows 10 to 19 would already be there and the next index asked for would not be
    // 10.
    QTest::addRow("a reload while a page is out drops that page")
        << 30 << L{answer, end, u"reload"_s, answer, end, answer} << u"-oo-o-"_s << u"nnnnnn"_s
        << L{u"0"_s, u"10"_s, u"0"_s, u"10"_s} << 2 << 20 << u"20"_s << true;
    // Both li 0 requests get a document, but one page counts: 10 rows and an index of 10, where
    // counting both would give 20.
    QTest::addRow("a reload while the first page is out")
        << 30 << L{u"reload"_s, end, answer} << u"oo-"_s << u"--n"_s << L{u"0"_s, u"0"_s} << 2 << 10
        << u"10"_s << true;
    // The empty page at li 10 had disarmed paging. The reload starts over from li 0, and its first
    // page arms it again.
    QTest::addRow("a reload after the last page pages again")
        << 10 << L{answer, end, answer, u"reload"_s, answer, end, answer} << u"-o-o-o-"_s
        << u"nnnnnnn"_s << L{u"0"_s, u"10"_s, u"0"_s, u"10"_s} << 2 << 10 << u"20"_s << false;
    // A tick sends again only what failed: the page the reader asked for is
    // awaited, and the next page waits for the reader.
    QTest::addRow("a retry tick while a page is out leaves that page alone")
        << 30 << L{failHighlighted, end, tick, answer, end, answer} << u"-oo-o-"_s << u"nnnnnn"_s
        << L{u"0"_s, u"10"_s, u"20"_s} << 2 << 30 << u"30"_s << true;
    QTest::addRow("a retry tick asks for no page")
        << 30 << L{failHighlighted, tick, answer, end, answer} << u"---o-"_s << u"nnnnn"_s
        << L{u"0"_s, u"10"_s} << 2 << 20 << u"20"_s << true;
    // Builds 23 steps: a failure, ten pairs of tick and failure, then a tick and an answer. That
    // makes 12 highlighted requests: one on opening, ten on the ticks in the loop and one on the
    // last tick. The listing was answered in the first step, so the loader stays closed and the
    // name bar shown throughout.
    L failingForTenTicks{failHighlighted};
    for (int i = 0; i < 10; ++i)
        failingForTenTicks << tick << failHighlighted;
    failingForTenTicks << tick << answer;
    QTest::addRow("the highlighted video failing for ten ticks: no page past li 0")
        << 30 << failingForTenTicks << QString(failingForTenTicks.size(), u'-')
        << QString(failingForTenTicks.size(), u'n') << L{u"0"_s} << 12 << 10 << u"10"_s << true;
    // A failed page keeps the loader open and does not advance the index. The "end" before the
    // tick sends nothing, because the page is still awaited; the tick sends li 10 again, so the
    // indexes are 0, 10, 10.
    QTest::addRow("a failed later page is asked for again at its place, the block not")
        << 30 << L{answer, end, u"failListing"_s, end, tick, answer} << u"-oooo-"_s << u"nnnnnn"_s
        << L{u"0"_s, u"10"_s, u"10"_s} << 1 << 20 << u"20"_s << true;
    // The name bar stays hidden through the failure, since it waits for a first page that arrives.
    QTest::addRow("a failed first page: asked for again a second later, the block not")
        << 30 << L{u"failListing"_s, end, tick, answer} << u"ooo-"_s << u"---n"_s
        << L{u"0"_s, u"0"_s} << 1 << 10 << u"10"_s << true;
}

// Plays the steps on a fresh fixture and notes the loader and the name bar after each one. The
// notes are compared after the loop, so a mismatch prints the whole sequence and shows at which
// step it parts from the expected one.
void TestCategoryVideosListingView::paging()
{
    QFETCH(int, total);
    QFETCH(QStringList, steps);
    QFETCH(QString, loader);
    QFETCH(QString, nameBar);
    QFETCH(QStringList, indexes);
    QFETCH(int, highlightedSends);
    QFETCH(int, rows);
    QFETCH(QString, lastIndex);
    QFETCH(bool, armed);

    Fixture f;
    f.total = total;
    CategoryVideosListingView *view = f.open();
    // Checks the model's signals and indexes against Qt's model rules during every insertion and
    // removal of the run, and fails the test when one is broken.
    QAbstractItemModelTester tester(view->lstVideosCategoriesListing());
    const loaderPopup *popup = view->popups()->loader();
    // Both hold before any answer: opening the screen is enough to open the loader, and the name
    // bar waits.
    QVERIFY(popup->opened());
    QVERIFY(!view->BCCatNameVisible());

    QString seen;
    QString seenNameBar;
    for (const QString &step : std::as_const(steps)) {
        if (step == "answer"_L1)
            f.answer();
        else if (step == "failHighlighted"_L1)
            f.answer(true, false);
        else if (step == "failListing"_L1)
            f.answer(false, true);
        else if (step == "end"_L1)
            f.reachTheEnd();
        else if (step == "reload"_L1)
            f.shell.applicationReturnedToForeground();
        else if (step == "tick"_L1)
            f.fakes.clock.advance(1000);
        else
            QFAIL("unknown step");
        seen += popup->opened() ? u'o' : u'-';
        seenNameBar += view->BCCatNameVisible() ? u'n' : u'-';
    }
    QCOMPARE(seen, loader);
    QCOMPARE(seenNameBar, nameBar);
    QCOMPARE(f.listingIndexes(), indexes);
    QCOMPARE(int(f.sentTo(Highlighted).size()), highlightedSends);
    // In order, each video once.
    QCOMPARE(f.ids(), Fixture::idsFrom(0, rows));
    QCOMPARE(view->LastIndex(), lastIndex);
    QCOMPARE(view->loadMore().armed(), armed);
    QVERIFY(view->BCCatNameVisible());
    QVERIFY(view->highlightedVideo()->filled());
    QVERIFY(!view->popups()->message()); // no error popup on this screen

    // Once answered, nothing more is asked for: retries have ended.
    const qsizetype sent = f.fakes.transport.sent().size();
    f.fakes.clock.advance(10000);
    f.answer();
    QCOMPARE(f.fakes.transport.sent().size(), sent);
}

void TestCategoryVideosListingView::firstRequests_data()
{
    QTest::addColumn<QVariantMap>("params");
    QTest::addColumn<QString>("category");
    QTest::addColumn<QString>("name");

    QTest::addRow("from a category's row")
        << QVariantMap{{u"CategoryId"_s, u"103"_s}, {u"CategoryName"_s, u"رياضة"_s}} << u"103"_s
        << u"رياضة"_s;
    QTest::addRow("no id") << QVariantMap{{u"CategoryName"_s, u"رياضة"_s}} << u"0"_s << u"رياضة"_s;
    QTest::addRow("an empty id") << QVariantMap{{u"CategoryId"_s, QString()}} << u"0"_s
                                 << QString();
    // Put into the form as it stands, this id would add a second li field to the body. It is
    // replaced as a whole by 0; the leading 103 is not kept.
    QTest::addRow("an id that is not a number")
        << QVariantMap{{u"CategoryId"_s, u"103&li=40"_s}} << u"0"_s << QString();
    QTest::addRow("a negative id")
        << QVariantMap{{u"CategoryId"_s, u"-5"_s}} << u"0"_s << QString();
}

// Nothing is answered here, so this sees just what opening the screen sends.
void TestCategoryVideosListingView::firstRequests()
{
    QFETCH(QVariantMap, params);
    QFETCH(QString, category);
    QFETCH(QString, name);

    Fixture f;
    CategoryVideosListingView *view = f.open(params);
    QCOMPARE(view->screenName(), u"CategoryVideosListingView"_s);
    QCOMPARE(view->MyCategory(), category);
    QCOMPARE(view->lblCatName(), name);
    QVERIFY(f.shell.imageBackVisible());
    QVERIFY(!f.shell.weatherStripVisible());

    // The highlighted video first, then the first page, both as forms.
    QStringList order;
    // Breaking news requests are left out wherever they fall in the list, so the order compares
    // the two requests of the listing itself.
    for (const FakeTransport::Sent &sent : f.fakes.transport.sent()) {
        if (sent.request.url.path() != "/getBreakingNews.aspx"_L1)
            order << sent.request.url.path();
    }
    QCOMPARE(order, (QStringList{QString::fromLatin1(Highlighted), QString::fromLatin1(Listing)}));
    // value(0) gives an empty request when none was sent, so the comparisons below fail with a
    // message instead of reading past the end of the list.
    const HttpRequest highlighted = f.sentTo(Highlighted).value(0);
    const HttpRequest listing = f.sentTo(Listing).value(0);
    QCOMPARE(highlighted.url, QUrl(u"https://feeds.test/getVideoHighlighted.aspx"_s));
    QCOMPARE(listing.url, QUrl(u"https://feeds.test/getCategoryVideosListingV2.aspx"_s));
    for (const HttpRequest &request : {highlighted, listing}) {
        QCOMPARE(request.method, HttpRequest::Method::Post);
        QCOMPARE(request.contentType, QByteArray("application/x-www-form-urlencoded"));
    }
    // Compared as bytes, so the order of the fields counts as well as their values.
    QCOMPARE(highlighted.body, "CatID=" + category.toLatin1());
    QCOMPARE(listing.body, "li=0&top=10&CatID=" + category.toLatin1());
}

void TestCategoryVideosListingView::returnToTheForegroundKeepsTheListUntilTheFirstPage()
{
    Fixture f;
    CategoryVideosListingView *view = f.open();
    f.answer();
    f.reachTheEnd();
    f.answer();
    const FeedListModel *videos = view->lstVideosCategoriesListing();
    QCOMPARE(videos->count(), 20);
    // The spies are set up after both pages are in, so they count just what the reload does to the
    // 20 rows.
    QSignalSpy removed(videos, &QAbstractItemModel::rowsRemoved);
    QSignalSpy resets(videos, &QAbstractItemModel::modelReset);

    // A new name makes the second document differ from the first. Without it, a block that kept
    // its old content would pass.
    f.highlightedName = "هدف الموسم";
    f.shell.applicationReturnedToForeground();
    QVERIFY(view->popups()->loader()->opened());
    QCOMPARE(videos->count(), 20);
    QVERIFY(!view->loadMore().armed()); // the end asks for nothing meanwhile
    f.answer();
    // The first ten rows keep their place and the ten after them go in one removal. A model reset
    // would give the same ids, which is why the signals are counted too.
    QCOMPARE(f.ids(), Fixture::idsFrom(0, 10));
    QCOMPARE(removed.size(), 1); // the rows past the first page, at once
    QCOMPARE(resets.size(), 0);
    QCOMPARE(view->highlightedVideo()->lblName(), u"هدف الموسم"_s);
    QVERIFY(!view->popups()->loader()->opened());
    QVERIFY(view->loadMore().armed());
}

void TestCategoryVideosListingView::highlightedVideoFillsTheBlock()
{
    Fixture f;
    CategoryVideosListingView *view = f.open();
    const HighlightedVideoBlock *block = view->highlightedVideo();
    QVERIFY(!block->filled());

    // The block's answer alone leaves the popup and the name bar to the
    // listing's.
    for (qsizetype i = 0; i < f.fakes.transport.sent().size(); ++i) {
        const HttpRequest &request = f.fakes.transport.sent().at(i).request;
        if (request.url.path() == QLatin1StringView(Highlighted))
            f.fakes.transport.answer(int(i), FakeTransport::document(f.documentFor(request)));
    }
    QVERIFY(block->filled());
    QCOMPARE(block->MyVideoID(), u"6001"_s);
    QCOMPARE(block->lblName(), u"أهداف مباراة الختام"_s);
    QVERIFY(view->popups()->loader()->opened());
    QVERIFY(!view->BCCatNameVisible());
}

void TestCategoryVideosListingView::rowsShowAndOpenTheirVideos_data()
{
    QTest::addColumn<QByteArray>("id");
    QTest::addColumn<bool>("opens");

    QTest::addRow("a plain number") << QByteArray("7005") << true;
    // Escaped for the XML, so the id the screen reads is <b>7</b>. The query in the next row
    // arrives as 7&VideoID=9 in the same way.
    QTest::addRow("markup") << QByteArray("&lt;b&gt;7&lt;/b&gt;") << false;
    QTest::addRow("with a query") << QByteArray("7&amp;VideoID=9") << false;
    QTest::addRow("negative") << QByteArray("-7") << false;
    QTest::addRow("empty") << QByteArray() << false;
}

void TestCategoryVideosListingView::rowsShowAndOpenTheirVideos()
{
    QFETCH(QByteArray, id);
    QFETCH(bool, opens);

    Fixture f;
    CategoryVideosListingView *view = f.open();
    f.answer();
    const FeedListModel *videos = view->lstVideosCategoriesListing();
    // Finds the role's number from its name, as the view's delegates know roles by name. A name
    // the model lacks gives 0, which is Qt::DisplayRole.
    const auto role = [videos](int row, const char *name) {
        return videos->data(videos->index(row), videos->roleNames().key(name)).toString();
    };
    QCOMPARE(role(2, "name"), u"ملخص مباراة 2"_s);
    QCOMPARE(role(2, "date"), u"21 ديسمبر 2026"_s);
    QCOMPARE(role(2, "thumbnailUrl"), u"https://site.test/VideosImages/t2.jpg"_s);

    // A second category answer whose second video carries the id under test.
    f.shell.applicationReturnedToForeground();
    // Starts at the first open send, so it answers just what the reload asked for. The listing's
    // root element has another name here and its rows are read all the same.
    for (qsizetype i = f.answered; i < f.fakes.transport.sent().size(); ++i) {
        const HttpRequest &request = f.fakes.transport.sent().at(i).request;
        const QByteArray xml = request.url.path() == QLatin1StringView(Listing)
                                   ? "<c><Videos>" + Fixture::video("7001", 0) +
                                         Fixture::video(id, 1) + "</Videos></c>"
                                   : f.documentFor(request);
        f.fakes.transport.answer(int(i), FakeTransport::document(xml));
    }
    // The second row is there whatever its id, even an empty one. The id is judged when the row is
    // opened.
    QCOMPARE(videos->count(), 2);
    const int depth = f.shell.stackDepth();
    view->videoOpener()->open(videos, 1);
    // A refused id leaves the stack as it was: no page is pushed and the listing stays on top.
    if (!opens) {
        QCOMPARE(f.shell.stackDepth(), depth);
        QCOMPARE(f.shell.currentScreen(), view);
        return;
    }
    QCOMPARE(f.shell.stackDepth(), depth + 1);
    QCOMPARE(f.shell.currentScreen()->screenName(), u"VideosDetailsView"_s);
    QCOMPARE(f.shell.currentScreen()->params(),
             (QVariantMap{{u"VideoId"_s, QString::fromUtf8(id)}}));
}

void TestCategoryVideosListingView::whatsAppSharesTheHighlightedVideo()
{
    Fixture f;
    // Set before answer(), which reads them when it builds the document. The blanks and digits in
    // the name have to survive both the message text and the path of the link.
    f.highlightedId = "6042";
    f.highlightedName = "هدف في الدقيقة 90";
    CategoryVideosListingView *view = f.open();
    view->highlightedVideo()->onWhatsAppClick();
    QCOMPARE(f.fakes.links.opened.size(), 0); // nothing to share before the document
    f.answer();
    view->highlightedVideo()->onWhatsAppClick();
    QCOMPARE(f.fakes.links.opened.size(), 1);
    const QUrl link = f.fakes.links.opened.first();
    QCOMPARE(link.scheme(), u"whatsapp"_s);
    // The name, a blank, and the video's page with the name in its path.
    const QString text = QUrlQuery(link).queryItemValue(u"text"_s, QUrl::FullyDecoded);
    const QString name = u"هدف في الدقيقة 90"_s;
    QVERIFY2(text.startsWith(name + u' '), qPrintable(text));
    QCOMPARE(QUrl(text.mid(name.size() + 1)),
             QUrl(u"https://site.test/videos/6042/هدف في الدقيقة 90/ar"_s));
}

void TestCategoryVideosListingView::leavingEndsPlaybackAndRequests_data()
{
    QTest::addColumn<bool>("back"); // popped, else covered by a video's page

    QTest::addRow("covered by a video's page") << false;
    QTest::addRow("popped") << true;
}

void TestCategoryVideosListingView::leavingEndsPlaybackAndRequests()
{
    QFETCH(bool, back);

    Fixture f;
    // Gives GoBack() a screen to return to in the popped case.
    f.shell.push(u"VideosCategoriesView"_s, {});
    // Becomes null if the screen is destroyed, so the check after leaving fails cleanly instead of
    // using a dangling pointer.
    QPointer<CategoryVideosListingView> view = f.open();
    f.answer(true, false); // the highlighted video fails: the timer runs
    view->view_addedToStageHandler();
    view->highlightedVideo()->btnPlayVideo_clickHandler();
    QVERIFY(!f.fakes.device.keepAwake); // no document yet: play does nothing
    f.fakes.clock.advance(1000);
    f.answer();
    view->highlightedVideo()->btnPlayVideo_clickHandler();
    QVERIFY(f.fakes.device.keepAwake);
    // Leaves the request for li 10 open, so that there is a page under way at the moment of
    // leaving.
    f.reachTheEnd();
    QCOMPARE(f.listingIndexes(), (QStringList{u"0"_s, u"10"_s})); // the tick asked for no page
    // Marks where the sends made after leaving begin.
    const qsizetype sent = f.fakes.transport.sent().size();

    if (back)
        f.shell.GoBack();
    else
        f.shell.push(u"VideosDetailsView"_s, {{u"VideoId"_s, u"7001"_s}});
    QVERIFY(view && !view->onStage());
    QVERIFY(!f.fakes.device.keepAwake);
    QSignalSpy inserted(view->lstVideosCategoriesListing(), &QAbstractItemModel::rowsInserted);
    // Gives the page at li 10 its document after the screen was left; it must add no rows. The ten
    // seconds after it would bring out a retry still running.
    f.answer();
    f.fakes.clock.advance(10000);
    QCOMPARE(inserted.size(), 0);
    QCOMPARE(f.listingIndexes().last(), u"10"_s);
    // Other paths are allowed, since the screen now on top may send requests of its own.
    for (qsizetype i = sent; i < f.fakes.transport.sent().size(); ++i)
        QVERIFY(f.fakes.transport.sent().at(i).request.url.path() != QLatin1StringView(Listing));
}

QTEST_MAIN(TestCategoryVideosListingView)
#include "tst_categoryvideoslistingview.moc"
