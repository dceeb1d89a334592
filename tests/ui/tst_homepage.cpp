#include "DovrelNewsMobileApp.h"
#include "FakeServices.h"
#include "ItemSearch.h"
#include "PageWindow.h"
#include "feed/FeedElementNames.h"
#include "feed/PullToRefresh.h"
#include "views/HomeSmallView.h"

#include <QCoreApplication>
#include <QDir>
#include <QQmlExtensionPlugin>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

Q_IMPORT_QML_PLUGIN(DovrelPlugin)

using namespace Qt::Literals::StringLiterals;

// The home page's QML driven by the screen's logic on virtual time, against a
// scripted feed server: the carousels turn from where they start and stop at
// the start of a touch, a new home document shows in the delegates already
// made, and the pull's two indicators show in their own states, clear of the
// ticker, at phone and tablet sizes. Rows and video pages beyond the view
// are made only once start-up has been shown.
class TestHomePage : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void carouselsTurnFromTheirStart();
    void pressHoldsTheTopNews();
    void pressStopsTheVideosForGood();
    void newDocumentRenewsTheRowsInPlace();
    void pullIndicators_data();
    void pullIndicators();
    void pullOnAShortPageRefreshes_data();
    void pullOnAShortPageRefreshes();
    void partsBeyondTheViewWaitForStartUp_data();
    void partsBeyondTheViewWaitForStartUp();

private:
    struct Fixture
    {
        explicit Fixture(QSizeF size) : fakes(size), shell(fakes.services(), fakes.settings)
        {
            fakes.transport.setResponder([this](const HttpRequest &r) { return answer(r); });
        }

        // The home screen and its page in a mirrored window, the home
        // document and the ticker applied, both carousels aligned.
        bool open(QString *error)
        {
            shell.controlsCreated();
            if (!page.show(u"HomeSmallViewPage"_s, home(), &shell, fakes.device.size, error))
                return false;
            fakes.clock.advance(0); // the documents arrive
            const double width = fakes.device.size.width();
            const bool laidOut = QTest::qWaitFor([&] {
                QQuickItem *news = item(u"topNewsScroller"_s);
                QQuickItem *videos = item(u"VideosScroller"_s);
                QQuickItem *ticker = item(u"topBreakingNewsScroller"_s);
                return news && videos && ticker &&
                       item(u"HGLatesNews"_s)->isVisible() == (latestNews > 0) &&
                       news->property("contentWidth").toDouble() == topNews * width &&
                       videos->property("contentWidth").toDouble() == topVideos * width * 0.8 &&
                       ticker->property("contentWidth").toDouble() == 3 * width && headerLaidOut();
            });
            // The ticker shows its strip 300 ms after its document; the
            // carousels align 100 ms after theirs. A page that an early,
            // still short layout asked for arrives as well.
            fakes.clock.advance(300);
            const bool settled = QTest::qWaitFor([&] {
                return item(u"topBreakingNewsScroller"_s)->isVisible() && headerLaidOut() &&
                       item(u"homeScroller"_s)->property("position").toDouble() == 0 &&
                       home()->pull()->hfIsLoading() == u"0"_s;
            });
            if (!laidOut || !settled) {
                *error = u"the page did not settle"_s;
                return false;
            }
            return true;
        }

        HttpResult answer(const HttpRequest &request)
        {
            paths << request.url.path();
            if (request.url.path() == "/getBreakingNews.aspx"_L1) {
                return FakeTransport::document("<b><lstTopBreakingNews>" +
                                               items("TopBreakingNews", 3) +
                                               "</lstTopBreakingNews></b>");
            }
            return FakeTransport::document(
                "<HomePage><lstTopNews>" + items("topnews", topNews) +
                "</lstTopNews><lstTopVideos>" + items("TopVideo", topVideos) +
                "</lstTopVideos><lstLatestNews>" + items("latestnews", latestNews) +
                "</lstLatestNews></HomePage>");
        }
        QByteArray items(const QByteArray &name, int count) const
        {
            const QByteArray title = FeedElementNames::Headline;
            QByteArray xml;
            for (int i = 1; i <= count; ++i) {
                const QByteArray n = QByteArray::number(i);
                xml += "<" + name + "><Id>" + n + "</Id><NewsID>" + n + "</NewsID><" + title + ">" +
                       u"خبر رقم %1 %2"_s.arg(i).arg(topic).toUtf8() + "</" + title +
                       "><Picture>p" + n + ".jpg</Picture><Thumbnail>t" + n + ".jpg</Thumbnail></" +
                       name + ">";
            }
            return xml;
        }

        // The blocks above the rows are laid out and the page knows their height.
        bool headerLaidOut() const
        {
            QQuickItem *header = item(u"VGBreakingNews"_s)->parentItem();
            double sum = 0;
            for (const QQuickItem *block : header->childItems())
                sum += block->isVisible() ? block->height() : 0;
            const double originY = item(u"homeScroller"_s)->property("originY").toDouble();
            return std::abs(header->height() - sum) < 0.5 &&
                   std::abs(originY + header->height()) < 0.5;
        }
        HomeSmallView *home() const { return qobject_cast<HomeSmallView *>(shell.currentScreen()); }
        QQuickItem *item(const QString &objectName) const { return page.item(objectName); }
        // Horizontal position from the carousel's left-hand end.
        double x(const QString &scroller) const
        {
            return item(scroller)->property("x0").toDouble();
        }
        bool animating(const QString &scroller, const char *animation) const
        {
            const QObject *a = item(scroller)->findChild<QObject *>(QString::fromLatin1(animation),
                                                                    Qt::FindDirectChildrenOnly);
            return a && a->property("running").toBool();
        }
        bool pullFramesRunning() const
        {
            const QObject *frames = item(u"HomeSmallView"_s)->findChild<QObject *>(u"pullFrames"_s);
            return frames && frames->property("running").toBool();
        }
        void advanceTo(qint64 ms) { fakes.clock.advance(ms - fakes.clock.nowMs()); }
        QPoint centreOf(const QString &objectName) const
        {
            const QQuickItem *target = item(objectName);
            return target->mapToScene(QPointF(target->width() / 2, target->height() / 2)).toPoint();
        }
        // A drag from the point by the offset, in small steps.
        void dragBy(QPoint from, QPoint offset, bool release = true)
        {
            for (int step = 1; step <= 10; ++step)
                QTest::mouseMove(page.window(), from + offset * step / 10, 16);
            if (release)
                QTest::mouseRelease(page.window(), Qt::LeftButton, {}, from + offset, 16);
        }
        bool screenshot(const QString &name) const
        {
            const QString dir = QCoreApplication::applicationDirPath() + u"/screenshots"_s;
            QDir().mkpath(dir);
            return page.window()->grabWindow().save(dir + u'/' + name + u".png"_s);
        }

        int topNews = 4;
        int topVideos = 3;
        int latestNews = 30;
        QStringList paths;                        // of every request, in the order sent
        QString topic = u"عن الطقس في المدينة"_s; // ends every headline
        FakeServices fakes;
        DovrelNewsMobileApp shell;
        PageWindow page;
    };
};

void TestHomePage::partsBeyondTheViewWaitForStartUp_data()
{
    QTest::addColumn<QString>("scroller");

    QTest::addRow("latest news") << u"homeScroller"_s;
    QTest::addRow("top videos") << u"VideosScroller"_s;
}

void TestHomePage::partsBeyondTheViewWaitForStartUp()
{
    QFETCH(QString, scroller);

    Fixture f(QSizeF(375, 667));
    QString error;
    QVERIFY2(f.open(&error), qPrintable(error));
    QQuickItem *list = f.item(scroller);
    QVERIFY(list);
    QVERIFY(list->property("count").toInt() >= 3);
    // The delegates made and shown, apart from a list's header and footer,
    // that lie wholly outside the list's own view, not only touching it.
    const auto madeBeyondTheView = [list] {
        const QRectF view = list->mapRectToScene(QRectF(0, 0, list->width(), list->height()))
                                .adjusted(-1, -1, 1, 1);
        const auto *header = list->property("headerItem").value<QQuickItem *>();
        const auto *footer = list->property("footerItem").value<QQuickItem *>();
        int beyond = 0;
        const auto *content = list->property("contentItem").value<QQuickItem *>();
        for (QQuickItem *delegate : content->childItems()) {
            if (delegate == header || delegate == footer || !delegate->isVisible())
                continue;
            const QRectF at =
                delegate->mapRectToScene(QRectF(0, 0, delegate->width(), delegate->height()));
            beyond += at.intersected(view).isEmpty() ? 1 : 0;
        }
        return beyond;
    };
    QCOMPARE(madeBeyondTheView(), 0);

    // Then they are made ahead of a flick.
    f.shell.setStartupShown();
    QTRY_VERIFY(madeBeyondTheView() > 0);
    QVERIFY2(f.page.warnings().isEmpty(), qPrintable(f.page.warnings().value(0).toString()));
}

void TestHomePage::carouselsTurnFromTheirStart()
{
    // 375 wide, ratio 0.5: four top news of 375 (1500 in all), three video
    // pages of 300 (900 in all).
    Fixture f(QSizeF(375, 667));
    QString error;
    QVERIFY2(f.open(&error), qPrintable(error));
    QTRY_COMPARE(f.item(u"VideosScroller"_s)->property("contentWidth").toDouble(), 900.0);
    QTRY_COMPARE(f.x(u"VideosScroller"_s), 525.0);
    QTRY_COMPARE(f.x(u"topNewsScroller"_s), 1125.0);

    // Every 5 s the videos go one page left, the last page to the left-hand
    // end, then back to the start; at 10 s the top news turn as well.
    const QList<std::tuple<qint64, double, double>> steps{
        {5000, 225, 1125}, {10000, 0, 749.5}, {15000, 525, 749.5}};
    for (const auto &[at, videos, topNews] : steps) {
        f.advanceTo(at);
        QTRY_COMPARE(f.x(u"VideosScroller"_s), videos);
        QTRY_COMPARE(f.x(u"topNewsScroller"_s), topNews);
        QTRY_VERIFY(!f.animating(u"VideosScroller"_s, "videosAnim") &&
                    !f.animating(u"topNewsScroller"_s, "topNewsAnim"));
    }
    QVERIFY(f.screenshot(u"home-carousels-turned"_s));
    QVERIFY2(f.page.warnings().isEmpty(), qPrintable(f.page.warnings().value(0).toString()));
}

void TestHomePage::pressHoldsTheTopNews()
{
    Fixture f(QSizeF(375, 667));
    QString error;
    QVERIFY2(f.open(&error), qPrintable(error));
    QTRY_COMPARE(f.x(u"topNewsScroller"_s), 1125.0);

    // A finger held still: no step while it is down.
    const QPoint press = f.centreOf(u"topNewsScroller"_s);
    QTest::mousePress(f.page.window(), Qt::LeftButton, {}, press);
    f.advanceTo(30000);
    QVERIFY(!f.animating(u"topNewsScroller"_s, "topNewsAnim"));
    QCOMPARE(f.x(u"topNewsScroller"_s), 1125.0);

    // A short drag sideways and the release: the snap, then a step 10 s on.
    f.dragBy(press, QPoint(100, 0));
    QTRY_COMPARE(f.x(u"topNewsScroller"_s), 1125.0);
    QTRY_VERIFY(!f.animating(u"topNewsScroller"_s, "topNewsAnim"));
    f.advanceTo(39999);
    QVERIFY(!f.animating(u"topNewsScroller"_s, "topNewsAnim"));
    f.advanceTo(40000);
    QTRY_COMPARE(f.x(u"topNewsScroller"_s), 749.5);
    QCOMPARE(f.shell.stackDepth(), 1); // no tap: the article stays closed
    QVERIFY2(f.page.warnings().isEmpty(), qPrintable(f.page.warnings().value(0).toString()));
}

void TestHomePage::pressStopsTheVideosForGood()
{
    Fixture f(QSizeF(375, 667));
    QString error;
    QVERIFY2(f.open(&error), qPrintable(error));
    QTRY_COMPARE(f.x(u"VideosScroller"_s), 525.0);

    const QPoint press = f.centreOf(u"VideosScroller"_s);
    QTest::mousePress(f.page.window(), Qt::LeftButton, {}, press);
    f.advanceTo(5000);
    QVERIFY(!f.animating(u"VideosScroller"_s, "videosAnim"));
    QCOMPARE(f.x(u"VideosScroller"_s), 525.0);

    // Dragged to the right, about half a page: the snap takes the page left
    // of the start, 225.
    f.dragBy(press, QPoint(150, 0));
    QTRY_COMPARE(f.x(u"VideosScroller"_s), 225.0);
    QTRY_VERIFY(!f.animating(u"VideosScroller"_s, "videosAnim"));
    for (qint64 at = 10000; at <= 30000; at += 5000) {
        f.advanceTo(at);
        QVERIFY(!f.animating(u"VideosScroller"_s, "videosAnim"));
        QCOMPARE(f.x(u"VideosScroller"_s), 225.0);
    }
    QCOMPARE(f.shell.stackDepth(), 1);
    QVERIFY2(f.page.warnings().isEmpty(), qPrintable(f.page.warnings().value(0).toString()));
}

void TestHomePage::newDocumentRenewsTheRowsInPlace()
{
    Fixture f(QSizeF(375, 667));
    QString error;
    QVERIFY2(f.open(&error), qPrintable(error));
    QQuickItem *row = f.item(u"BCLatestNews"_s);
    QQuickItem *topNews = f.item(u"BCMain"_s)->parentItem();
    QVERIFY(row && topNews);
    const auto headline = [](const QQuickItem *delegate, const QString &topic) {
        return u"خبر رقم %1 %2"_s.arg(delegate->property("index").toInt() + 1).arg(topic);
    };
    QCOMPARE(row->property("headline").toString(), headline(row, u"عن الطقس في المدينة"_s));

    // The same news with other headlines: the delegates made show them.
    f.topic = u"عن افتتاح الطريق الجديد"_s;
    f.home()->CallService();
    f.fakes.clock.advance(0);
    QCOMPARE(f.item(u"BCLatestNews"_s), row);
    QCOMPARE(row->property("headline").toString(), headline(row, f.topic));
    QCOMPARE(topNews->property("headline").toString(), headline(topNews, f.topic));
    QCOMPARE(f.item(u"homeScroller"_s)->property("position").toDouble(), 0.0);
    QVERIFY2(f.page.warnings().isEmpty(), qPrintable(f.page.warnings().value(0).toString()));
}

void TestHomePage::pullIndicators_data()
{
    QTest::addColumn<QSizeF>("size");

    QTest::addRow("phone") << QSizeF(375, 667);
    QTest::addRow("tablet") << QSizeF(800, 1280);
}

void TestHomePage::pullIndicators()
{
    QFETCH(QSizeF, size);

    Fixture f(size);
    QString error;
    QVERIFY2(f.open(&error), qPrintable(error));
    QQuickItem *pulled = f.item(u"loadingGroup"_s);
    QQuickItem *loading = f.item(u"loadGroup"_s);
    QQuickItem *ticker = f.item(u"BreakingNewsBlock"_s);
    QQuickItem *list = f.item(u"homeScroller"_s);
    QVERIFY(pulled && loading && ticker);
    QTRY_VERIFY(ticker->isVisible() && ticker->height() > 0);
    QVERIFY(!pulled->isVisible());
    QVERIFY(!loading->isVisible());
    const auto top = [](const QQuickItem *item) { return item->mapToScene({0, 0}).y(); };
    const auto bottom = [](const QQuickItem *item) {
        return item->mapToScene({0, item->height()}).y();
    };

    // Pulled past the trigger: the pull indicator, just above the content.
    const QString name = QString::fromLatin1(QTest::currentDataTag());
    const QPoint start = list->mapToScene({list->width() / 2, 100}).toPoint();
    QTest::mousePress(f.page.window(), Qt::LeftButton, {}, start);
    f.dragBy(start, QPoint(0, 250), false);
    QTRY_COMPARE(textOf(f.item(u"loadText"_s)), u"حرر للتحديث"_s);
    QVERIFY(pulled->isVisible());
    QVERIFY(!loading->isVisible());
    QVERIFY(bottom(pulled) <= top(ticker) + 0.5);
    QVERIFY(f.screenshot(u"home-pulled-"_s + name));

    // Released: the loading indicator alone, in its own room above the ticker.
    QTest::mouseRelease(f.page.window(), Qt::LeftButton, {}, start + QPoint(0, 250));
    QCOMPARE(f.home()->pull()->state(), u"loading"_s);
    QTRY_VERIFY(loading->isVisible());
    QVERIFY(!pulled->isVisible());
    QTRY_VERIFY(!list->property("moving").toBool());
    QVERIFY2(bottom(loading) <= top(ticker) + 0.5,
             qPrintable(u"%1 > %2"_s.arg(bottom(loading)).arg(top(ticker))));
    QVERIFY(top(loading) >= top(list) - 0.5);
    QVERIFY(f.screenshot(u"home-loading-"_s + name));

    // A touch during the refresh is tracked until its release, no longer.
    QTest::mousePress(f.page.window(), Qt::LeftButton, {}, start);
    QVERIFY(f.pullFramesRunning());
    f.dragBy(start, QPoint(0, -60));
    QVERIFY(!f.pullFramesRunning());
    QVERIFY(!pulled->isVisible());

    // The refresh applied: neither indicator, no frame work.
    f.fakes.clock.advance(0);
    QCOMPARE(f.home()->pull()->state(), u"normal"_s);
    QTRY_VERIFY(!loading->isVisible());
    QVERIFY(!pulled->isVisible());
    QVERIFY(!f.pullFramesRunning());
    QVERIFY2(f.page.warnings().isEmpty(), qPrintable(f.page.warnings().value(0).toString()));
}

void TestHomePage::pullOnAShortPageRefreshes_data()
{
    QTest::addColumn<QSizeF>("size");
    QTest::addColumn<int>("latestNews");

    QTest::addRow("phone, no latest news") << QSizeF(375, 667) << 0;
    QTest::addRow("tablet, no latest news") << QSizeF(800, 1280) << 0;
    QTest::addRow("tablet, one latest news") << QSizeF(800, 1280) << 1;
}

void TestHomePage::pullOnAShortPageRefreshes()
{
    QFETCH(QSizeF, size);
    QFETCH(int, latestNews);

    // Without top videos and with few latest news the page is shorter than
    // the screen, so it reads past its end from the first pixel of a pull:
    // that is still a pull, and no page of latest news.
    Fixture f(size);
    f.topVideos = 0;
    f.latestNews = latestNews;
    QString error;
    QVERIFY2(f.open(&error), qPrintable(error));
    QQuickItem *list = f.item(u"homeScroller"_s);
    QVERIFY(list->property("contentHeight").toDouble() < list->height());
    f.paths.clear();
    const QPoint start = list->mapToScene({list->width() / 2, 100}).toPoint();
    QTest::mousePress(f.page.window(), Qt::LeftButton, {}, start);
    f.dragBy(start, QPoint(0, 250), false);
    QTRY_COMPARE(textOf(f.item(u"loadText"_s)), u"حرر للتحديث"_s);
    QTest::mouseRelease(f.page.window(), Qt::LeftButton, {}, start + QPoint(0, 250));
    QCOMPARE(f.home()->pull()->state(), u"loading"_s);

    f.fakes.clock.advance(0);
    QTRY_VERIFY(!list->property("moving").toBool() && f.home()->pull()->state() == u"normal"_s);
    f.fakes.clock.advance(0);
    QCOMPARE(f.paths, (QStringList{u"/getHomePageV2.aspx"_s, u"/getBreakingNews.aspx"_s}));
    QVERIFY2(f.page.warnings().isEmpty(), qPrintable(f.page.warnings().value(0).toString()));
}

QTEST_MAIN(TestHomePage)
#include "tst_homepage.moc"
