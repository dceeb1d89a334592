#include "Components/PopupPair.h"
#include "DovrelNewsMobileApp.h"
#include "FakeServices.h"
#include "feed/FeedCycle.h"
#include "feed/PullToRefresh.h"
#include "views/HomeSmallView.h"

#include <QAbstractItemModelTester>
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
    void pullRefreshes_data();
    void pullRefreshes();
    void rotationsAskForReadings();
    void videoDots_data();
    void videoDots();
    void swipeMovesTheSideMenu_data();
    void swipeMovesTheSideMenu();
    void tapsOpenScreens();
    void leavingRestoresTheHeader();
    void showsInTheDefaultOrientation();

private:
    // A feed server that answers home documents with the given counts and
    // pages of latest news from a sequence of total items.
    struct Fixture
    {
        Fixture()
        {
            fakes.transport.setResponder([this](const HttpRequest &r) { return answer(r); });
            shell.controlsCreated();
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
                "</lstTopVideos><lstLatestNews>" + items("latestnews", 0, latest) +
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
            int n = 0;
            for (const FakeTransport::Sent &sent : fakes.transport.sent())
                n += sent.request.url.path() == path;
            return n;
        }

        int topNews = 4;
        int topVideos = 3;
        int latest = 30;
        int total = 75;
        QStringList failing;
        QStringList pages;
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
}

void TestHomeSmallView::loadMorePages()
{
    Fixture f; // 30 in the home document, 75 in all
    HomeSmallView *home = f.home();
    QAbstractItemModelTester tester(home->lstLatestNews());
    QSignalSpy inserted(home->lstLatestNews(), &QAbstractItemModel::rowsInserted);

    home->homeScrolled(500, 1); // not yet at the end
    QCOMPARE(f.pages, QStringList{});
    home->homeScrolled(501, 0);
    QVERIFY(home->popups()->loader()->opened());
    home->homeScrolled(502, -3); // disarmed while the page is out
    f.fakes.clock.advance(0);
    QCOMPARE(f.pages, QStringList{u"0"_s}); // the first page after a document replaces
    QCOMPARE(home->lstLatestNews()->count(), 30);
    QCOMPARE(inserted.size(), 0);
    QVERIFY(!home->popups()->loader()->opened());

    for (int i = 0; i < 4; ++i) {
        home->homeScrolled(1000 + i, 0);
        f.fakes.clock.advance(0);
    }
    QCOMPARE(f.pages, (QStringList{u"0"_s, u"30"_s, u"60"_s, u"90"_s}));
    QCOMPARE(home->lstLatestNews()->count(), 75);
    QCOMPARE(inserted.size(), 2); // 30 then 15; the empty page adds nothing
    QCOMPARE(home->lstLatestNews()->text(74, u"Id"_s), u"74"_s);
    QVERIFY(!home->loadMore().armed());
    QCOMPARE(f.fakes.transport.sent().last().request.body, QByteArray("li=90&top=30"));

    // A new home document starts paging again from the first page.
    home->CallService();
    f.fakes.clock.advance(0);
    home->homeScrolled(2000, 0);
    f.fakes.clock.advance(0);
    QCOMPARE(f.pages.last(), u"0"_s);
}

void TestHomeSmallView::pageFailureEndsPagingQuietly()
{
    Fixture f;
    HomeSmallView *home = f.home();
    f.failing << u"/getNews.aspx"_s;
    home->homeScrolled(100, 0);
    f.fakes.clock.advance(5000);
    QVERIFY(!home->popups()->loader()->opened());
    QCOMPARE(home->pull()->hfIsLoading(), u"0"_s);
    QVERIFY(!home->popups()->message());
    QCOMPARE(f.requestsTo(u"/getNews.aspx"_s), 1);
    home->homeScrolled(120, 0);
    QCOMPARE(f.requestsTo(u"/getNews.aspx"_s), 1); // stays disarmed until the next document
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
    QCOMPARE(topMoves.last().at(0).toDouble(), 1125 - 375 - 0.5);
    home->rotateTopNews(1125, 1500, 375, true); // the animation plays: skipped
    QCOMPARE(topMoves.size(), 1);

    // A touch stops the rotation until it ends.
    home->topNewsScrollerDragging(true, 700, 1500);
    f.fakes.clock.advance(20000);
    QCOMPARE(topDue.size(), 1);
    home->topNewsScrollerDragging(false, 700, 1500);
    QCOMPARE(topMoves.last().at(0).toDouble(), 750.0);
    f.fakes.clock.advance(10000);
    QCOMPARE(topDue.size(), 2);

    // The first touch on the videos stops their rotation for good.
    home->videosScrollerDragging(true, 0, 900);
    home->videosScrollerDragging(false, 0, 900);
    const int videoSteps = int(videosDue.size());
    f.fakes.clock.advance(30000);
    QCOMPARE(videosDue.size(), videoSteps);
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
    f.shell.GoBack();
    f.fakes.clock.advance(0); // the home screen is made again and reloads
    f.home()->openTopNews(1);
    QCOMPARE(f.shell.stack().last().params, (QVariantMap{{u"NewsId"_s, u"101"_s}}));
    f.shell.GoBack();
    f.fakes.clock.advance(0); // the home screen is made again and reloads
    f.home()->openTopVideo(2);
    QCOMPARE(f.shell.stack().last().screen, u"VideosDetailsView"_s);
    QCOMPARE(f.shell.stack().last().params, (QVariantMap{{u"VideoId"_s, u"202"_s}}));
    f.shell.GoBack();
    f.fakes.clock.advance(0); // the home screen is made again and reloads
    f.home()->GoToVideoPage();
    QCOMPARE(f.shell.stack().last().screen, u"VideosCategoriesView"_s);
    f.shell.GoBack();
    f.fakes.clock.advance(0); // the home screen is made again and reloads
    f.home()->GoToDovrelWebsite();
    QCOMPARE(f.fakes.links.opened, QList<QUrl>{QUrl(u"https://site.test/default.aspx?fdt=1"_s)});
}

void TestHomeSmallView::leavingRestoresTheHeader()
{
    Fixture f;
    QSignalSpy up(&f.shell, &DovrelNewsMobileApp::playSlideUp);
    QSignalSpy down(&f.shell, &DovrelNewsMobileApp::playSlideDown);
    f.home()->homeScrolled(100, 500);
    f.home()->homeScrolled(200, 400);
    QCOMPARE(down.size(), 1);
    f.shell.headerEffectFinished();
    f.home()->openLatestNews(0);
    QCOMPARE(up.size(), 1);
}

void TestHomeSmallView::showsInTheDefaultOrientation()
{
    Fixture f;
    QVERIFY(f.home());
    QVERIFY(!f.fakes.device.autoOrients);
    QCOMPARE(f.fakes.device.defaultOrientationCount, 1);
}

QTEST_GUILESS_MAIN(TestHomeSmallView)
#include "tst_homesmallview.moc"
