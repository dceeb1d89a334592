#include "Components/PopupPair.h"
#include "DovrelNewsMobileApp.h"
#include "FakeServices.h"
#include "feed/FeedCycle.h"
#include "feed/PullToRefresh.h"
#include "views/HomeSmallView.h"

#include <QAbstractItemModelTester>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QUrlQuery>

using namespace Qt::Literals::StringLiterals;

// The home screen's logic against a scripted feed server on virtual time.
class TestHomeSmallView : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void homeDocumentFillsTheScreen_data();
    void homeDocumentFillsTheScreen();
    void loadMorePages();
    void pageFailureEndsPagingQuietly();
    void pageDuringHomeRetry_data();
    void pageDuringHomeRetry();
    void homeDocumentDropsThePageOut_data();
    void homeDocumentDropsThePageOut();
    void pullRefreshes_data();
    void pullRefreshes();
    void rotationsAskForReadings();
    void carouselsAlignAfterTheDocument_data();
    void carouselsAlignAfterTheDocument();
    void videoDots_data();
    void videoDots();
    void swipeMovesTheSideMenu_data();
    void swipeMovesTheSideMenu();
    void tapsOpenScreens();
    void placeComesBackWithTheScreen_data();
    void placeComesBackWithTheScreen();
    void leavingRestoresTheHeader();
    void theHeaderComesBackAsTheReaderLeftIt_data();
    void theHeaderComesBackAsTheReaderLeftIt();
    void answerAfterLeavingChangesNothing_data();
    void answerAfterLeavingChangesNothing();
    void blocksResizedAreNoScroll_data();
    void blocksResizedAreNoScroll();
    void showsInTheDefaultOrientation();
    void opensOnTheKeptHomeDocument_data();
    void opensOnTheKeptHomeDocument();
    void freshRowsKeepTheReadersRow();
    void placeComesBackOffline();

private:
    // A feed server that answers home documents with the given counts and
    // pages of latest news from a sequence of total items.
    struct Fixture
    {
        // keptFrom: a home document kept by an earlier run, its latest news
        // from that Id on; none when negative. Paths in failingFrom fail
        // from the first send on.
        explicit Fixture(int keptFrom = -1, QStringList failingFrom = {})
            : failing(std::move(failingFrom))
        {
            fakes.transport.setResponder([this](const HttpRequest &r) { return answer(r); });
            if (keptFrom >= 0) {
                const int fresh = std::exchange(latestFrom, keptFrom);
                const QStringList failingLater = std::exchange(failing, {});
                HttpRequest homeDocument;
                homeDocument.url = QUrl(u"https://feeds.test/getHomePageV2.aspx"_s);
                fakes.saved.put(SavedAnswers::Kind::Home, u"getHomePageV2.aspx"_s, {},
                                answer(homeDocument).body, keptAt);
                latestFrom = fresh;
                failing = failingLater;
            }
            shell.controlsCreated();
            // With a kept document the test sees the screen before any answer.
            if (keptFrom < 0)
                fakes.clock.advance(0);
        }
        HomeSmallView *home() const { return qobject_cast<HomeSmallView *>(shell.currentScreen()); }
        HttpResult answer(const HttpRequest &request)
        {
            const QString path = request.url.path();
            if (failing.contains(path))
                return FakeTransport::failure();
            if (path == "/getNews.aspx"_L1) {
                const QUrlQuery form(QString::fromLatin1(request.body));
                pages << form.queryItemValue(u"li"_s);
                const int li = form.queryItemValue(u"li"_s).toInt();
                return FakeTransport::document("<r><lstLatestNews>" +
                                               items("latestnews", li, std::min(30, total - li)) +
                                               "</lstLatestNews></r>");
            }
            return FakeTransport::document(
                "<HomePage><lstTopNews>" + items("topnews", 100, topNews) +
                "</lstTopNews><lstTopVideos>" + items("TopVideo", 200, topVideos) +
                "</lstTopVideos><lstLatestNews>" + items("latestnews", latestFrom, latest) +
                "</lstLatestNews><weather><city>جدة</city><CurrentTemp>30</CurrentTemp>"
                "</weather></HomePage>");
        }
        static QByteArray items(const char *name, int first, int count)
        {
            QByteArray xml;
            for (int i = first; i < first + count; ++i)
                xml += "<" + QByteArray(name) + "><Id>" + QByteArray::number(i) +
                       "</Id><Title>خبر " + QByteArray::number(i) + "</Title><Picture>p" +
                       QByteArray::number(i) + ".jpg</Picture></" + name + ">";
            return xml;
        }
        int requestsTo(const QString &path) const
        {
            return int(fakes.transport.sendTimes(path).size());
        }
        // Answers the index-th send now, as the server would.
        void answerSend(int index)
        {
            fakes.transport.answer(index, answer(fakes.transport.sent().at(index).request));
        }
        // A reading of the page, 600 high, at a position in content of that height.
        void measure(double position, double contentHeight, bool atYEnd = false)
        {
            home()->homeScrollerMeasured(position, contentHeight, 600, atYEnd);
        }
        // A drag released at the given position.
        void pull(double releaseAt)
        {
            home()->homeScrollerDragging(true, 0);
            home()->pull()->onEnterFrame(releaseAt);
            home()->homeScrollerDragging(false, releaseAt);
        }
        QStringList latestIds() const
        {
            QStringList ids;
            for (int row = 0; row < home()->lstLatestNews()->count(); ++row)
                ids << home()->lstLatestNews()->text(row, u"Id"_s);
            return ids;
        }
        static QStringList idsFrom0To(int last)
        {
            QStringList ids;
            for (int id = 0; id <= last; ++id)
                ids << QString::number(id);
            return ids;
        }

        int topNews = 4;
        int topVideos = 3;
        int latest = 30;
        int latestFrom = 0; // the Id of the home document's first latest news
        int total = 75;
        QStringList failing;
        QStringList pages;
        const QDateTime keptAt = QDateTime(QDate(2027, 1, 3), QTime(7, 15), Qt::UTC);
        FakeServices fakes;
        DovrelNewsMobileApp shell{fakes.services(), fakes.settings};
    };
};

void TestHomeSmallView::homeDocumentFillsTheScreen_data()
{
    QTest::addColumn<int>("topNews");
    QTest::addColumn<int>("topVideos");
    QTest::addColumn<int>("latest");
    QTest::addColumn<int>("dotCount");

    QTest::addRow("everything") << 4 << 3 << 30 << 3;
    QTest::addRow("no top videos") << 4 << 0 << 30 << 0;
    QTest::addRow("six top videos, five dots") << 4 << 6 << 30 << 5;
    QTest::addRow("no latest news") << 4 << 2 << 0 << 2;
}

void TestHomeSmallView::homeDocumentFillsTheScreen()
{
    QFETCH(int, topNews);
    QFETCH(int, topVideos);
    QFETCH(int, latest);
    QFETCH(int, dotCount);

    Fixture f;
    // The first document had everything; the next one, a reload, sets the
    // screen to the row's figures.
    f.topNews = topNews;
    f.topVideos = topVideos;
    f.latest = latest;
    HomeSmallView *home = f.home();
    QAbstractItemModelTester tester(home->lstLatestNews());
    home->LoadData();
    QVERIFY(home->popups()->loader()->opened());
    QVERIFY(!f.shell.imageBackVisible());
    f.fakes.clock.advance(0);

    QCOMPARE(home->lstTopNews()->count(), topNews);
    QCOMPARE(home->lstVideos()->count(), topVideos);
    QCOMPARE(home->lstLatestNews()->count(), latest);
    QCOMPARE(home->videosVisible(), topVideos > 0);
    QCOMPARE(home->latestNewsVisible(), latest > 0);
    QCOMPARE(home->dotCount(), dotCount);
    QVERIFY(!home->popups()->loader()->opened());
    QCOMPARE(home->pull()->hfIsLoading(), u"0"_s);
    QVERIFY(home->loadMore().armed());
    QCOMPARE(home->lstTopNews()->data(home->lstTopNews()->index(0), Qt::UserRole + 3).toString(),
             u"https://site.test/newsimages/p100.jpg"_s);
    // The latest news name no thumbnail: no picture is asked for.
    if (latest > 0) {
        FeedListModel *rows = home->lstLatestNews();
        QCOMPARE(rows->data(rows->index(0), rows->roleNames().key("thumbnailUrl")).toString(),
                 QString());
    }
}

void TestHomeSmallView::loadMorePages()
{
    Fixture f; // 30 in the home document, 75 in all
    HomeSmallView *home = f.home();
    QAbstractItemModelTester tester(home->lstLatestNews());
    QSignalSpy inserted(home->lstLatestNews(), &QAbstractItemModel::rowsInserted);
    QSignalSpy resets(home->lstLatestNews(), &QAbstractItemModel::modelReset);

    f.measure(498, 1100); // not yet at the end
    QCOMPARE(f.pages, QStringList{});
    f.measure(500, 1100);
    QVERIFY(home->popups()->loader()->opened());
    QCOMPARE(home->pull()->hfIsLoading(), u"1"_s);
    f.measure(503, 1100); // disarmed while the page is out
    f.fakes.clock.advance(0);
    // The document brought items 0 to 29, so the first page goes on after them
    // and is added below what the reader sees.
    QCOMPARE(f.pages, QStringList{u"30"_s});
    QCOMPARE(home->lstLatestNews()->count(), 60);
    QCOMPARE(inserted.size(), 1);
    QVERIFY(!home->popups()->loader()->opened());
    QCOMPARE(home->pull()->hfIsLoading(), u"0"_s);
    // Until the view has measured the new rows it still reads the old end.
    f.measure(500.2, 1100, true);
    QCOMPARE(f.pages.size(), 1);

    for (int i = 0; i < 3; ++i) {
        const double height = 2000 + 1000 * i; // the view has measured the new rows
        f.measure(500, height);
        f.measure(height - 600, height, true);
        f.fakes.clock.advance(0);
    }
    QCOMPARE(f.pages, (QStringList{u"30"_s, u"60"_s, u"90"_s}));
    QCOMPARE(f.latestIds(), f.idsFrom0To(74));
    QCOMPARE(inserted.size(), 2); // 30 then 15; the empty page adds nothing
    QCOMPARE(resets.size(), 0);
    QVERIFY(!home->loadMore().armed());
    QCOMPARE(f.fakes.transport.sent().last().request.body, QByteArray("li=90&top=30"));

    // A new home document replaces the list and pages on after its own items.
    home->CallService();
    f.fakes.clock.advance(0);
    QCOMPARE(f.latestIds(), f.idsFrom0To(29));
    f.measure(500, 1100);
    f.fakes.clock.advance(0);
    QCOMPARE(f.pages.last(), u"30"_s);
    QCOMPARE(f.latestIds(), f.idsFrom0To(59));
}

void TestHomeSmallView::pageFailureEndsPagingQuietly()
{
    Fixture f;
    HomeSmallView *home = f.home();
    f.failing << u"/getNews.aspx"_s;
    f.measure(500, 1100);
    f.fakes.clock.advance(5000);
    QVERIFY(!home->popups()->loader()->opened());
    QCOMPARE(home->pull()->hfIsLoading(), u"0"_s);
    QVERIFY(!home->popups()->message());
    QCOMPARE(f.requestsTo(u"/getNews.aspx"_s), 1);
    f.measure(400, 1100);
    f.measure(500, 1100);
    QCOMPARE(f.requestsTo(u"/getNews.aspx"_s), 1); // stays disarmed until the next document
}

void TestHomeSmallView::pageDuringHomeRetry_data()
{
    QTest::addColumn<bool>("pageFails");

    QTest::addRow("the page is answered") << false;
    QTest::addRow("the page fails") << true;
}

void TestHomeSmallView::pageDuringHomeRetry()
{
    QFETCH(bool, pageFails);

    Fixture f;
    HomeSmallView *home = f.home();
    // At 10 s a pull whose home document fails: the message shows, the timer
    // ticks. (The two sends at 0 are the shell's and the screen's first.)
    f.fakes.clock.advance(10000);
    f.failing << u"/getHomePageV2.aspx"_s;
    f.pull(-100);
    f.fakes.clock.advance(1500); // failures at 10 s and at the first tick
    QVERIFY(home->popups()->message()->shown());
    QCOMPARE(f.fakes.transport.sendTimes(u"/getHomePageV2.aspx"_s),
             (QList<qint64>{0, 0, 10000, 11000}));

    // The network is back; a page goes out and comes back before the next tick.
    f.failing.clear();
    if (pageFails)
        f.failing << u"/getNews.aspx"_s;
    f.measure(500, 1100);
    f.fakes.clock.advance(0);
    QCOMPARE(f.requestsTo(u"/getNews.aspx"_s), 1);
    QVERIFY(home->popups()->message()->shown());
    QCOMPARE(home->pull()->hfIsLoading(), u"1"_s); // the home document is still out
    QCOMPARE(home->pull()->state(), u"loading"_s);

    // Pulling again while the home document is out sends nothing.
    f.pull(-120);
    QCOMPARE(f.requestsTo(u"/getHomePageV2.aspx"_s), 4);

    // The next tick asks for the home document, which is applied.
    f.fakes.clock.advance(500);
    QCOMPARE(f.fakes.transport.sendTimes(u"/getHomePageV2.aspx"_s),
             (QList<qint64>{0, 0, 10000, 11000, 12000}));
    QVERIFY(!home->popups()->message()->shown());
    QCOMPARE(home->pull()->state(), u"normal"_s);
    QCOMPARE(home->pull()->hfIsLoading(), u"0"_s);
    QCOMPARE(home->cycle()->timer().currentCount(), 0);
    f.fakes.clock.advance(5000);
    QCOMPARE(f.requestsTo(u"/getHomePageV2.aspx"_s), 5);
}

void TestHomeSmallView::homeDocumentDropsThePageOut_data()
{
    QTest::addColumn<bool>("pageAnsweredFirst");
    QTest::addColumn<int>("aborted");

    QTest::addRow("the home document comes first: the page is dropped") << false << 1;
    QTest::addRow("the page comes first: the document replaces it") << true << 0;
}

void TestHomeSmallView::homeDocumentDropsThePageOut()
{
    QFETCH(bool, pageAnsweredFirst);
    QFETCH(int, aborted);

    Fixture f;
    HomeSmallView *home = f.home();
    f.fakes.transport.setResponder({}); // the test answers from here on
    const int page = int(f.fakes.transport.sent().size());
    f.measure(500, 1100); // li 30
    home->returnedToForeground();
    const int document = page + 1;
    QCOMPARE(f.fakes.transport.sent().at(document).request.url.path(), u"/getHomePageV2.aspx"_s);
    f.answerSend(pageAnsweredFirst ? page : document);
    f.answerSend(pageAnsweredFirst ? document : page);
    QCOMPARE(f.fakes.transport.aborted(), aborted);
    QCOMPARE(f.latestIds(), f.idsFrom0To(29));
    QVERIFY(!home->popups()->loader()->opened());
    QCOMPARE(home->pull()->hfIsLoading(), u"0"_s);

    // Paging goes on after the document's items, once each.
    f.measure(500, 1100);
    f.answerSend(document + 1);
    QCOMPARE(f.pages.last(), u"30"_s);
    QCOMPARE(f.latestIds(), f.idsFrom0To(59));
}

void TestHomeSmallView::pullRefreshes_data()
{
    QTest::addColumn<double>("releaseAt");
    QTest::addColumn<bool>("refreshed");

    QTest::addRow("-80 does not refresh") << -80.0 << false;
    QTest::addRow("-81 refreshes") << -81.0 << true;
}

void TestHomeSmallView::pullRefreshes()
{
    QFETCH(double, releaseAt);
    QFETCH(bool, refreshed);

    Fixture f;
    HomeSmallView *home = f.home();
    const int before = f.requestsTo(u"/getHomePageV2.aspx"_s);
    const int breakingBefore = f.requestsTo(u"/getBreakingNews.aspx"_s);
    home->homeScrollerDragging(true, 0);
    QVERIFY(home->pull()->tracking());
    home->pull()->onEnterFrame(releaseAt);
    home->homeScrollerDragging(false, releaseAt);
    QCOMPARE(f.requestsTo(u"/getHomePageV2.aspx"_s) - before, refreshed ? 1 : 0);
    QCOMPARE(f.requestsTo(u"/getBreakingNews.aspx"_s) - breakingBefore, refreshed ? 1 : 0);
    QVERIFY(!home->popups()->loader()->opened()); // a pull shows its own indicator only
    QCOMPARE(home->pull()->state(), refreshed ? u"loading"_s : u"normal"_s);
    f.fakes.clock.advance(0);
    QCOMPARE(home->pull()->state(), u"normal"_s);
}

void TestHomeSmallView::rotationsAskForReadings()
{
    Fixture f;
    HomeSmallView *home = f.home();
    QSignalSpy topDue(home, &HomeSmallView::topNewsRotationDue);
    QSignalSpy videosDue(home, &HomeSmallView::videosRotationDue);
    QSignalSpy topMoves(home, &HomeSmallView::animateTopNews);
    f.fakes.clock.advance(10000);
    QCOMPARE(topDue.size(), 1);
    QCOMPARE(videosDue.size(), 2);

    // 375 wide, four items: from the start one item further left.
    home->rotateTopNews(1125, 1500, 375, false);
    QCOMPARE(topMoves.last().at(0).toDouble(), 749.5);
    QCOMPARE(topMoves.last().at(1).toInt(), 500);
    home->rotateTopNews(1125, 1500, 375, true); // the animation plays: skipped
    QCOMPARE(topMoves.size(), 1);

    // A touch stops the rotation until it ends.
    home->topNewsScrollerDragging(true, 700, 1500);
    f.fakes.clock.advance(20000);
    QCOMPARE(topDue.size(), 1);
    home->topNewsScrollerDragging(false, 700, 1500);
    QCOMPARE(topMoves.last().at(0).toDouble(), 750.0);
    QCOMPARE(topMoves.last().at(1).toInt(), 300);
    f.fakes.clock.advance(10000);
    QCOMPARE(topDue.size(), 2);

    // Three video pages of 300: from the start one page further left.
    QSignalSpy videoMoves(home, &HomeSmallView::animateVideos);
    home->rotateVideos(525, 900, false);
    QCOMPARE(videoMoves.size(), 1);
    QCOMPARE(videoMoves.last().at(0).toDouble(), 225.0);
    QCOMPARE(videoMoves.last().at(1).toInt(), 1000);

    // The first touch on the videos stops their rotation for good.
    home->videosScrollerDragging(true, 0, 900);
    home->videosScrollerDragging(false, 0, 900);
    const int videoSteps = int(videosDue.size());
    f.fakes.clock.advance(30000);
    QCOMPARE(videosDue.size(), videoSteps);
}

void TestHomeSmallView::carouselsAlignAfterTheDocument_data()
{
    QTest::addColumn<int>("held"); // 0 none, 1 top news, 2 videos
    QTest::addColumn<int>("aligns");

    QTest::addRow("neither held") << 0 << 1;
    QTest::addRow("top news held") << 1 << 0;
    QTest::addRow("videos held") << 2 << 0;
}

void TestHomeSmallView::carouselsAlignAfterTheDocument()
{
    QFETCH(int, held);
    QFETCH(int, aligns);

    Fixture f;
    HomeSmallView *home = f.home();
    QSignalSpy aligned(home, &HomeSmallView::alignTopNewsToRight);
    // Held and let go before the document: that hold is over.
    home->topNewsScrollerDragging(true, 0, 1500);
    home->topNewsScrollerDragging(false, 0, 1500);
    if (held == 1)
        home->topNewsScrollerDragging(true, 0, 1500);
    if (held == 2)
        home->videosScrollerDragging(true, 0, 900);
    home->CallService();
    f.fakes.clock.advance(0); // the document is applied
    f.fakes.clock.advance(99);
    QCOMPARE(aligned.size(), 0);
    f.fakes.clock.advance(1);
    QCOMPARE(aligned.size(), aligns);
}

void TestHomeSmallView::videoDots_data()
{
    QTest::addColumn<int>("topVideos");
    QTest::addColumn<double>("x"); // where a touch on the carousel ends
    QTest::addColumn<int>("rotationDot");
    QTest::addColumn<int>("indexDot");

    // Ratio 0.5: pages of 300 in a carousel 375 wide.
    QTest::addRow("three videos, at the start") << 3 << 900.0 * 2 / 3 << 2 << 2;
    QTest::addRow("three videos, at the left end") << 3 << 0.0 << 2 << 0;
    QTest::addRow("six videos, past the dots") << 6 << 1800.0 * 5 / 6 << -1 << -1;
    QTest::addRow("none") << 0 << 0.0 << -1 << -1;
}

void TestHomeSmallView::videoDots()
{
    QFETCH(int, topVideos);
    QFETCH(double, x);
    QFETCH(int, rotationDot);
    QFETCH(int, indexDot);

    Fixture f;
    f.topVideos = topVideos;
    HomeSmallView *home = f.home();
    home->CallService();
    f.fakes.clock.advance(0);
    const double contentWidth = topVideos * home->videoPageWidth();

    home->rotateVideos(0, contentWidth, false);
    QList<bool> expected(HomeSmallView::Dots, false);
    if (rotationDot >= 0)
        expected[rotationDot] = true;
    QCOMPARE(home->dotsActive(), expected);

    home->videosScrollerDragging(true, x, contentWidth);
    home->videosScrollerDragging(false, x, contentWidth);
    expected.fill(false);
    if (indexDot >= 0)
        expected[indexDot] = true;
    QCOMPARE(home->dotsActive(), expected);
}

void TestHomeSmallView::swipeMovesTheSideMenu_data()
{
    QTest::addColumn<double>("dx");
    QTest::addColumn<double>("dy");
    QTest::addColumn<QString>("state");

    QTest::addRow("towards the left opens") << -120.0 << 10.0 << u"One"_s;
    QTest::addRow("towards the right closes") << 120.0 << -5.0 << u"Two"_s;
    QTest::addRow("too short") << -20.0 << 0.0 << u"Two"_s;
    QTest::addRow("mostly vertical") << -60.0 << 50.0 << u"Two"_s;
}

void TestHomeSmallView::swipeMovesTheSideMenu()
{
    QFETCH(double, dx);
    QFETCH(double, dy);
    QFETCH(QString, state);

    Fixture f;
    QSignalSpy closed(&f.shell, &DovrelNewsMobileApp::playMove2);
    f.home()->latestNewsDragged(true, dx, dy); // still dragging: nothing yet
    QCOMPARE(f.shell.sideMenuState(), u"Two"_s);
    f.home()->latestNewsDragged(false, dx, dy);
    QCOMPARE(f.shell.sideMenuState(), state);
    QCOMPARE(closed.size(), dx > 100 ? 1 : 0); // plays even when already closed
}

void TestHomeSmallView::tapsOpenScreens()
{
    Fixture f;
    f.home()->openLatestNews(7);
    QCOMPARE(f.shell.stack().last().screen, u"DetailsView"_s);
    QCOMPARE(f.shell.stack().last().params, (QVariantMap{{u"NewsId"_s, u"7"_s}}));
    QCOMPARE(f.shell.lastTransitionDuration(), 300);
    // An article slides in under an action bar that holds still.
    QCOMPARE(f.shell.lastTransitionActionBarMode(), u"none"_s);
    f.shell.GoBack();
    f.fakes.clock.advance(0); // the home screen is made again and reloads
    f.home()->openTopNews(1);
    QCOMPARE(f.shell.stack().last().params, (QVariantMap{{u"NewsId"_s, u"101"_s}}));
    QCOMPARE(f.shell.lastTransitionActionBarMode(), u"none"_s);
    f.shell.GoBack();
    f.fakes.clock.advance(0); // the home screen is made again and reloads
    f.home()->openTopVideo(2);
    QCOMPARE(f.shell.stack().last().screen, u"VideosDetailsView"_s);
    QCOMPARE(f.shell.stack().last().params, (QVariantMap{{u"VideoId"_s, u"202"_s}}));
    // The video screens come with the platform's own settings.
    QVERIFY(f.shell.lastTransitionActionBarMode() != u"none"_s);
    f.shell.GoBack();
    f.fakes.clock.advance(0); // the home screen is made again and reloads
    f.home()->GoToVideoPage();
    QCOMPARE(f.shell.stack().last().screen, u"VideosCategoriesView"_s);
    QVERIFY(f.shell.lastTransitionActionBarMode() != u"none"_s);
    f.shell.GoBack();
    f.fakes.clock.advance(0); // the home screen is made again and reloads
    f.home()->GoToDovrelWebsite();
    QCOMPARE(f.fakes.links.opened, QList<QUrl>{QUrl(u"https://site.test/default.aspx?fdt=1"_s)});
}

void TestHomeSmallView::placeComesBackWithTheScreen_data()
{
    QTest::addColumn<int>("pages");      // pages loaded before the article opens
    QTest::addColumn<int>("latestFrom"); // first Id of the document that comes back
    QTest::addColumn<int>("row");        // the view's reading: -1 above the rows
    QTest::addColumn<double>("offset");
    QTest::addColumn<bool>("touchedFirst"); // the page was dragged before the document came
    QTest::addColumn<QString>("restored");  // "row R offset" or "page position"; empty: none

    QTest::addRow("the same news") << 0 << 0 << 12 << 17.5 << false << u"row 12 17.5"_s;
    QTest::addRow("three news came in above it: found by its Id")
        << 0 << -3 << 12 << 17.5 << false << u"row 15 17.5"_s;
    QTest::addRow("it has gone: the same row") << 0 << 20 << 12 << 17.5 << false << u"row 12 0"_s;
    QTest::addRow("on a later page: the nearest row")
        << 1 << 0 << 50 << 8.0 << false << u"row 29 0"_s;
    QTest::addRow("above the rows: the same page position")
        << 0 << 0 << -1 << 140.0 << false << u"page 140"_s;
    QTest::addRow("the reader took the page first") << 0 << 0 << 12 << 17.5 << true << QString();
}

void TestHomeSmallView::placeComesBackWithTheScreen()
{
    QFETCH(int, pages);
    QFETCH(int, latestFrom);
    QFETCH(int, row);
    QFETCH(double, offset);
    QFETCH(bool, touchedFirst);
    QFETCH(QString, restored);

    Fixture f;
    for (int page = 0; page < pages; ++page) {
        f.measure(400 + 1000 * page, 1000 + 1000 * page);
        f.fakes.clock.advance(0);
    }
    // The view's part: it answers the request for a reading at once.
    connect(f.home(), &HomeSmallView::placeDue, f.home(), [&f, row, offset] {
        f.home()->placeRead(row, row < 0 ? 0 : offset, row < 0 ? offset : 1234);
    });
    f.home()->openLatestNews(3);
    QCOMPARE(f.shell.stack().first().place->row, row);
    QCOMPARE(f.shell.stack().first().place->rowId, row < 0 ? QString() : QString::number(row));

    f.latestFrom = latestFrom;
    f.shell.GoBack();
    HomeSmallView *home = f.home();
    QStringList seen;
    connect(home, &HomeSmallView::scrollToRow, home,
            [&seen](int r, double o) { seen << u"row %1 %2"_s.arg(r).arg(o); });
    connect(home, &HomeSmallView::scrollPageTo, home,
            [&seen](double p) { seen << u"page %1"_s.arg(p); });
    if (touchedFirst) {
        home->homeScrollerDragging(true, 0);
        home->homeScrollerDragging(false, 0);
    }
    QCOMPARE(seen, QStringList{}); // not before the content is in
    f.fakes.clock.advance(0);
    QCOMPARE(seen, restored.isEmpty() ? QStringList{} : QStringList{restored});
    // Once: a refresh leaves the reader where they are.
    home->CallService();
    f.fakes.clock.advance(0);
    QCOMPARE(seen.size(), restored.isEmpty() ? 0 : 1);
}

void TestHomeSmallView::leavingRestoresTheHeader()
{
    Fixture f;
    QSignalSpy up(&f.shell, &DovrelNewsMobileApp::playSlideUp);
    QSignalSpy down(&f.shell, &DovrelNewsMobileApp::playSlideDown);
    f.home()->homeScrolled(100);
    f.home()->homeScrolled(200);
    QCOMPARE(down.size(), 1);
    f.shell.headerEffectFinished();
    f.home()->openLatestNews(0);
    QCOMPARE(up.size(), 1);
}

void TestHomeSmallView::theHeaderComesBackAsTheReaderLeftIt_data()
{
    QTest::addColumn<bool>("collapsedWhenLeft");
    QTest::addColumn<bool>("touchedFirst");
    QTest::addColumn<int>("collapses"); // header effects after the way back

    QTest::addRow("whole when left: whole again") << false << false << 0;
    QTest::addRow("collapsed when left: collapsed again") << true << false << 1;
    QTest::addRow("collapsed, the reader took the page first: whole") << true << true << 0;
}

void TestHomeSmallView::theHeaderComesBackAsTheReaderLeftIt()
{
    QFETCH(bool, collapsedWhenLeft);
    QFETCH(bool, touchedFirst);
    QFETCH(int, collapses);

    Fixture f;
    HomeSmallView *home = f.home();
    if (collapsedWhenLeft) {
        home->homeScrolled(800);
        f.shell.headerEffectFinished();
    } else {
        for (double y = 20; y <= 800; y += 20) // a wheel's small steps
            home->homeScrolled(y);
    }
    QCOMPARE(f.shell.headerCollapsed(), collapsedWhenLeft);
    connect(home, &HomeSmallView::placeDue, home, [home] { home->placeRead(12, 17.5, 800); });
    home->openLatestNews(3);
    f.shell.headerEffectFinished();
    QVERIFY(!f.shell.headerCollapsed()); // the article has the header whole

    f.shell.GoBack();
    home = f.home();
    // The view's part: it goes to the row at once, which moves its content.
    connect(home, &HomeSmallView::scrollToRow, home, [home] { home->homeScrolled(800); });
    if (touchedFirst) {
        home->homeScrollerDragging(true, 0);
        home->homeScrollerDragging(false, 0);
    }
    QSignalSpy down(&f.shell, &DovrelNewsMobileApp::playSlideDown);
    QSignalSpy up(&f.shell, &DovrelNewsMobileApp::playSlideUp);
    f.fakes.clock.advance(0); // the home document, then the place
    QCOMPARE(down.size(), collapses);
    QCOMPARE(up.size(), 0);
    QCOMPARE(f.shell.headerCollapsed(), bool(collapses));
    if (touchedFirst)
        return;
    // Scrolling counts on from the place: a small step changes nothing.
    f.shell.headerEffectFinished();
    home->homeScrolled(810);
    QCOMPARE(down.size(), collapses);
    QCOMPARE(up.size(), 0);
}

void TestHomeSmallView::answerAfterLeavingChangesNothing_data()
{
    QTest::addColumn<bool>("fails");

    QTest::addRow("the refresh comes") << false;
    QTest::addRow("the refresh fails") << true;
}

void TestHomeSmallView::answerAfterLeavingChangesNothing()
{
    QFETCH(bool, fails);

    Fixture f;
    if (fails)
        f.failing << u"/getHomePageV2.aspx"_s;
    QPointer<HomeSmallView> home = f.home();
    QSignalSpy content(home.data(), &HomeSmallView::contentChanged);
    QSignalSpy turns(home.data(), &HomeSmallView::topNewsRotationDue);
    QSignalSpy videoTurns(home.data(), &HomeSmallView::videosRotationDue);
    home->CallService();
    const int sent = f.requestsTo(u"/getHomePageV2.aspx"_s);
    home->openLatestNews(0);
    QVERIFY(!home->onStage());

    f.fakes.clock.advance(20000);
    QVERIFY(home); // still held while its page slides out
    QCOMPARE(content.size(), 0);
    QCOMPARE(turns.size(), 0);
    QCOMPARE(videoTurns.size(), 0);
    QVERIFY(!home->popups()->message());
    QCOMPARE(f.requestsTo(u"/getHomePageV2.aspx"_s), sent); // no retry either
}

void TestHomeSmallView::blocksResizedAreNoScroll_data()
{
    QTest::addColumn<double>("restingAt");
    QTest::addColumn<double>("resizedTo"); // the position counted from the new top
    QTest::addColumn<double>("thenAt");    // where the view then reports itself
    QTest::addColumn<int>("toTop");
    QTest::addColumn<int>("collapses");
    QTest::addColumn<int>("restores");

    QTest::addRow("at the top, the blocks grew") << 0.0 << 97.8 << 0.0 << 1 << 0 << 0;
    QTest::addRow("at the top, the blocks shrank") << 0.0 << -81.0 << 0.0 << 1 << 0 << 0;
    QTest::addRow("in the rows, the blocks grew") << 2000.0 << 2100.0 << 2110.0 << 0 << 0 << 0;
    QTest::addRow("in the rows, the blocks shrank") << 2000.0 << 1900.0 << 1890.0 << 0 << 0 << 0;
    QTest::addRow("in the rows, then a scroll back") << 2000.0 << 2100.0 << 2040.0 << 0 << 0 << 1;
    QTest::addRow("pulled past the top") << -80.0 << -20.0 << -15.0 << 0 << 0 << 0;
}

void TestHomeSmallView::blocksResizedAreNoScroll()
{
    QFETCH(double, restingAt);
    QFETCH(double, resizedTo);
    QFETCH(double, thenAt);
    QFETCH(int, toTop);
    QFETCH(int, collapses);
    QFETCH(int, restores);

    Fixture f;
    HomeSmallView *home = f.home();
    home->homeScrolled(restingAt);
    f.shell.headerEffectFinished();
    QSignalSpy top(home, &HomeSmallView::scrollPageToTop);
    QSignalSpy down(&f.shell, &DovrelNewsMobileApp::playSlideDown);
    QSignalSpy up(&f.shell, &DovrelNewsMobileApp::playSlideUp);

    home->pageHeaderResized(resizedTo);
    home->homeScrolled(thenAt);
    f.shell.headerEffectFinished();
    QCOMPARE(top.size(), toTop);
    QCOMPARE(down.size(), collapses);
    QCOMPARE(up.size(), restores);
}

void TestHomeSmallView::showsInTheDefaultOrientation()
{
    Fixture f;
    QVERIFY(f.home());
    QVERIFY(!f.fakes.device.autoOrients);
    QCOMPARE(f.fakes.device.defaultOrientationCount, 1);
}

void TestHomeSmallView::opensOnTheKeptHomeDocument_data()
{
    QTest::addColumn<bool>("online");
    QTest::addRow("online") << true;
    QTest::addRow("offline") << false;
}

// Before any answer, the screen and the weather strip show the last home
// document read; offline they stay so, with the line saying when it came.
void TestHomeSmallView::opensOnTheKeptHomeDocument()
{
    QFETCH(bool, online);

    Fixture f(500, online ? QStringList{} : QStringList{u"/getHomePageV2.aspx"_s});
    HomeSmallView *home = f.home();
    QVERIFY(home->hasContent());
    QCOMPARE(f.latestIds().first(), u"500"_s);
    QCOMPARE(home->lstTopNews()->count(), 4);
    QCOMPARE(f.shell.lblCityText(), u"جدة"_s);
    QVERIFY(!home->savedAtLine()->shown());
    QCOMPARE(f.requestsTo(u"/getHomePageV2.aspx"_s), 2); // the shell's and the screen's

    f.fakes.clock.advance(0);
    QCOMPARE(f.latestIds().first(), online ? u"0"_s : u"500"_s);
    QCOMPARE(home->savedAtLine()->shown(), !online);
    QCOMPARE(home->savedAtLine()->savedAt(), online ? QDateTime() : f.keptAt);
    QCOMPARE(home->popups()->message() && home->popups()->message()->shown(), !online);
    QVERIFY(!home->popups()->loader()->opened());
    // Offline the shell and the screen retry as without a kept document.
    f.fakes.clock.advance(2000);
    QCOMPARE(f.requestsTo(u"/getHomePageV2.aspx"_s), online ? 2 : 6);
}

// Newer news above the kept ones: the row the reader had at the view's top
// stays there, not the row number.
void TestHomeSmallView::freshRowsKeepTheReadersRow()
{
    Fixture f(3); // kept: 3 to 32; fresh: 0 to 29
    HomeSmallView *home = f.home();
    connect(home, &HomeSmallView::placeDue, home, [home] { home->placeRead(7, 12.5, 900); });
    QSignalSpy toRow(home, &HomeSmallView::scrollToRow);
    QCOMPARE(home->lstLatestNews()->text(7, u"Id"_s), u"10"_s);

    f.fakes.clock.advance(0);
    QCOMPARE(f.latestIds().first(), u"0"_s);
    QCOMPARE(toRow.size(), 1);
    QCOMPARE(toRow.at(0).at(0).toInt(), 10);
    QCOMPARE(toRow.at(0).at(1).toDouble(), 12.5);

    // A later answer over fresh rows leaves the view alone.
    home->CallService();
    f.fakes.clock.advance(0);
    QCOMPARE(toRow.size(), 1);
}

// Back from an article with the network gone: the kept rows, and the
// reader's place in them.
void TestHomeSmallView::placeComesBackOffline()
{
    Fixture f;
    connect(f.home(), &HomeSmallView::placeDue, f.home(),
            [&f] { f.home()->placeRead(7, 12.5, 1234); });
    f.home()->openLatestNews(3);
    f.failing = QStringList{u"/getHomePageV2.aspx"_s};
    f.shell.GoBack();
    HomeSmallView *home = f.home();
    QCOMPARE(f.latestIds().value(7), u"7"_s);
    QSignalSpy toRow(home, &HomeSmallView::scrollToRow);
    f.fakes.clock.advance(0); // the failure
    QCOMPARE(toRow.size(), 1);
    QCOMPARE(toRow.at(0).at(0).toInt(), 7);
    QCOMPARE(toRow.at(0).at(1).toDouble(), 12.5);
    // Once: the retry's failures leave the reader where they are.
    f.fakes.clock.advance(3000);
    QCOMPARE(toRow.size(), 1);
}

QTEST_GUILESS_MAIN(TestHomeSmallView)
#include "tst_homesmallview.moc"
