#include "AppUnderTest.h"
#include "ItemSearch.h"
#include "feed/FeedListModel.h"
#include "views/HomeSmallView.h"

#include <QDir>
#include <QJsonObject>
#include <QQmlExtensionPlugin>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>

#include <cmath>

Q_IMPORT_QML_PLUGIN(DovrelPlugin)

using namespace Qt::Literals::StringLiterals;

// The home screen in the real app, offscreen, against the sample server:
// it fills, a pull past the trigger refreshes, the end of the page loads the
// next page, scrolling down collapses the header, the reader's place holds.
class TestHomeScreen : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void homeFills();
    void picturesAreFetchedOnce();
    void pullPastTheTriggerRefreshes();
    void endOfPageLoadsTheNextPage();
    void scrollingDownCollapsesTheHeader();
    void outageShowsTheMessageUntilTheServerIsBack();
    void backFromAnArticleKeepsThePlace();
    void returnToTheForegroundKeepsThePlace();

private:
    QQuickItem *item(const QString &objectName) const { return m_app.item(objectName); }
    void screenshot(const QString &name) const { QVERIFY(m_app.screenshot(name)); }
    int logged(const QString &path, const QString &li = {})
    {
        int n = 0;
        for (const QJsonValue &entry : m_app.server().log()) {
            const QJsonObject request = entry.toObject();
            n += request.value(u"path"_s).toString() == path &&
                 (li.isEmpty() ||
                  request.value(u"body"_s).toObject().value(u"li"_s).toString() == li);
        }
        return n;
    }
    QString homeIsLoading()
    {
        return m_app.runtime()
            .shell()
            .currentScreen()
            ->property("pull")
            .value<QObject *>()
            ->property("hfIsLoading")
            .toString();
    }
    HomeSmallView *home()
    {
        return qobject_cast<HomeSmallView *>(m_app.runtime().shell().currentScreen());
    }
    // The latest-news row at a height of the list's content; -1 above or below them.
    static int rowAt(QQuickItem *list, double contentY)
    {
        int row = -1;
        QMetaObject::invokeMethod(list, "indexAt", Q_RETURN_ARG(int, row),
                                  Q_ARG(qreal, list->width() / 2), Q_ARG(qreal, contentY));
        return row;
    }
    static QQuickItem *rowItem(QQuickItem *list, int row)
    {
        QQuickItem *rowItem = nullptr;
        QMetaObject::invokeMethod(list, "itemAtIndex", Q_RETURN_ARG(QQuickItem *, rowItem),
                                  Q_ARG(int, row));
        return rowItem;
    }
    // How far the list's view starts below the top of a row.
    static double offsetInRow(QQuickItem *list, int row)
    {
        return list->property("contentY").toDouble() - rowItem(list, row)->y();
    }
    static bool rowInView(QQuickItem *list, int row)
    {
        QQuickItem *rowItem = TestHomeScreen::rowItem(list, row);
        const double top = list->property("contentY").toDouble();
        return rowItem && rowItem->y() + rowItem->height() > top &&
               rowItem->y() < top + list->height();
    }
    // A frame drawn from now on: what changed before has been laid out.
    void waitForFrame()
    {
        QQuickWindow *window = m_app.runtime().window();
        QSignalSpy frames(window, &QQuickWindow::frameSwapped);
        window->update();
        QTRY_VERIFY_WITH_TIMEOUT(!frames.isEmpty(), 10000);
    }
    void scrollTo(double contentY)
    {
        QQuickItem *list = item(u"homeScroller"_s);
        list->setProperty("contentY", list->property("originY").toDouble() + contentY);
    }

    AppUnderTest m_app;
};

void TestHomeScreen::initTestCase()
{
    QString error;
    QVERIFY2(m_app.start(&error), qPrintable(error));
}

// The functions share one app: each starts with the page at rest at its top,
// the header whole and no request out, so one failure does not carry over.
void TestHomeScreen::init()
{
    QTest::failOnWarning(QRegularExpression(u".*"_s));
    if (!item(u"homeScroller"_s))
        return; // the first function waits for the page itself
    const DovrelNewsMobileApp &shell = m_app.runtime().shell();
    QQuickItem *header = item(u"actionBar"_s);
    QQuickItem *list = item(u"homeScroller"_s);
    scrollTo(0);
    QTRY_VERIFY_WITH_TIMEOUT(!list->property("moving").toBool() && !shell.ImBusy() &&
                                 header->height() > 40 && homeIsLoading() == "0"_L1,
                             20000);
}

void TestHomeScreen::homeFills()
{
    QTRY_VERIFY(item(u"homeScroller"_s));
    QQuickItem *list = item(u"homeScroller"_s);
    QTRY_COMPARE(list->property("count").toInt(), 30);
    QTRY_VERIFY(item(u"BreakingNewsBlock"_s) && item(u"BreakingNewsBlock"_s)->isVisible());
    QVERIFY(item(u"BGVideosSlider"_s)->isVisible());
    QVERIFY(item(u"HGLatesNews"_s)->isVisible());
    // Six top videos: five dots.
    QVERIFY(item(u"vIndex4"_s));
    QVERIFY(!item(u"vIndex5"_s));
    // The page starts at its top, with the ticker and both carousels in view.
    QCOMPARE(item(u"topNewsScroller"_s)->mapToScene({0, 0}).y() >= 0, true);
    // Every picture in view has loaded.
    QTRY_VERIFY_WITH_TIMEOUT(
        [this] {
            const QList<QQuickItem *> pictures =
                m_app.items(u"imgNewsThumbRTL"_s) + m_app.items(u"TopNewsImage"_s);
            for (QQuickItem *picture : pictures) {
                if (picture->isVisible() && picture->property("status").toInt() != 1)
                    return false;
            }
            return !pictures.isEmpty();
        }(),
        10000);
    // The ticker shows its strip a moment after its document, at rest on an item.
    QQuickItem *strip = item(u"topBreakingNewsScroller"_s);
    QTRY_VERIFY(strip->isVisible() && !strip->property("moving").toBool() &&
                !strip->findChild<QObject *>(u"anim"_s)->property("running").toBool() &&
                std::fmod(strip->property("contentX").toDouble(), strip->width()) == 0);
    screenshot(u"home-screen"_s);
}

void TestHomeScreen::picturesAreFetchedOnce()
{
    // Each item of the carousel made in turn, its picture shown before the
    // next. A picture whose decode size changes after it starts to load goes
    // out again, and so does a request sent again on a new connection: each
    // shows in the server's log as a second request of one location.
    QQuickItem *carousel = item(u"topNewsScroller"_s);
    const int count = carousel->property("count").toInt();
    QVERIFY(count > 1);
    QSet<QString> paths;
    for (int index = 0; index < count; ++index) {
        QMetaObject::invokeMethod(carousel, "positionViewAtIndex", Q_ARG(int, index),
                                  Q_ARG(int, 0 /* ListView.Beginning */));
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                QQuickItem *made = nullptr;
                QMetaObject::invokeMethod(carousel, "itemAtIndex", Q_RETURN_ARG(QQuickItem *, made),
                                          Q_ARG(int, index));
                const QQuickItem *picture =
                    made ? made->findChild<QQuickItem *>(u"TopNewsImage"_s) : nullptr;
                if (!picture || picture->property("status").toInt() != 1 /* Image.Ready */)
                    return false;
                paths.insert(picture->property("source").toUrl().path().mid(1));
                return true;
            }(),
            10000);
    }
    QCOMPARE(paths.size(), count);
    // Every picture asked for since start-up, these and the others, once.
    QHash<QString, int> requests;
    for (const QJsonValue &entry : m_app.server().log()) {
        const QString path = entry.toObject().value(u"path"_s).toString();
        if (path.startsWith(u"site/"_s))
            ++requests[path];
    }
    for (const QString &path : std::as_const(paths))
        QVERIFY2(requests.contains(path), qPrintable(path));
    for (auto it = requests.cbegin(); it != requests.cend(); ++it)
        QVERIFY2(it.value() == 1,
                 qPrintable(u"%1 fetched %2 times"_s.arg(it.key()).arg(it.value())));
    QMetaObject::invokeMethod(home(), "alignTopNewsToRight");
}

void TestHomeScreen::pullPastTheTriggerRefreshes()
{
    m_app.server().reset();
    QQuickWindow *window = m_app.runtime().window();
    QQuickItem *list = item(u"homeScroller"_s);
    const QPoint start = list->mapToScene({list->width() / 2, 60}).toPoint();
    QTest::mousePress(window, Qt::LeftButton, {}, start);
    for (int dy = 10; dy <= 250; dy += 10) {
        QTest::mouseMove(window, start + QPoint(0, dy));
        QTest::qWait(16);
    }
    QTRY_COMPARE(textOf(item(u"loadText"_s)), u"حرر للتحديث"_s);
    screenshot(u"home-pulled"_s);
    QTest::mouseRelease(window, Qt::LeftButton, {}, start + QPoint(0, 250));
    QTRY_COMPARE(logged(u"feeds/getHomePageV2.aspx"_s), 1);
    QTRY_COMPARE(logged(u"feeds/getBreakingNews.aspx"_s), 1);
    QTRY_COMPARE(m_app.runtime()
                     .shell()
                     .currentScreen()
                     ->property("lstLatestNews")
                     .value<QObject *>()
                     ->property("count")
                     .toInt(),
                 30);
}

void TestHomeScreen::endOfPageLoadsTheNextPage()
{
    m_app.server().reset();
    QQuickItem *list = item(u"homeScroller"_s);
    const FeedListModel *latest = home()->lstLatestNews();
    QTRY_COMPARE(latest->count(), 30);
    QMetaObject::invokeMethod(list, "positionViewAtEnd");
    scrollTo(list->property("contentHeight").toDouble() - list->height());
    // Read at once: the page's answer comes on a later turn of the event loop.
    QCOMPARE(latest->count(), 30);
    // The end of the list: the rows in view are its last ones.
    const int topRow = rowAt(list, list->property("contentY").toDouble());
    QVERIFY(topRow >= 15);

    // The page is added below: the rows the reader was looking at stay in view.
    QTRY_COMPARE(latest->count(), 60);
    QTRY_VERIFY(!m_app.runtime().shell().ImBusy() && homeIsLoading() == "0"_L1);
    QVERIFY(rowInView(list, topRow));
    QCOMPARE(logged(u"feeds/getNews.aspx"_s), 1);
    QCOMPARE(logged(u"feeds/getNews.aspx"_s, u"30"_s), 1);
    QSet<QString> ids;
    for (int row = 0; row < latest->count(); ++row)
        ids.insert(latest->text(row, u"Id"_s));
    QCOMPARE(ids.size(), 60);
    screenshot(u"home-next-page"_s);
}

void TestHomeScreen::scrollingDownCollapsesTheHeader()
{
    // Each step waits for the header effect before it to end; the last one
    // comes while the effect plays and still restores the header when it ends.
    const DovrelNewsMobileApp &shell = m_app.runtime().shell();
    QQuickItem *header = item(u"actionBar"_s);
    scrollTo(400);
    QTRY_VERIFY(header->height() == 0.0 && !shell.ImBusy());
    screenshot(u"home-collapsed-header"_s);
    scrollTo(100);
    QTRY_VERIFY(header->height() > 40 && !shell.ImBusy());
    scrollTo(400);
    QTRY_VERIFY(shell.ImBusy());
    scrollTo(0);
    QTRY_VERIFY(header->height() > 40 && !shell.ImBusy());
}

void TestHomeScreen::outageShowsTheMessageUntilTheServerIsBack()
{
    m_app.server().reset();
    m_app.server().failNext(u"feeds/getHomePageV2.aspx"_s, u"500"_s, 2);
    auto *home = qobject_cast<HomeSmallView *>(m_app.runtime().shell().currentScreen());
    QVERIFY(home);
    home->returnedToForeground();
    QTRY_VERIFY(item(u"lblMessage"_s) && item(u"lblMessage"_s)->isVisible());
    QCOMPARE(item(u"lblMessage"_s)->property("text").toString(),
             m_app.runtime().shell().sharedConstants()->errorMsgInternetConnection);
    screenshot(u"home-offline"_s);
    // Two failures, then the retry timer's next send gets the document.
    QTRY_VERIFY_WITH_TIMEOUT(!item(u"lblMessage"_s)->isVisible(), 5000);
    QCOMPARE(logged(u"feeds/getHomePageV2.aspx"_s), 3);
}

void TestHomeScreen::backFromAnArticleKeepsThePlace()
{
    m_app.server().reset();
    const DovrelNewsMobileApp &shell = m_app.runtime().shell();
    QQuickItem *list = item(u"homeScroller"_s);
    QTRY_VERIFY(!list->property("moving").toBool() && !shell.ImBusy());
    QMetaObject::invokeMethod(list, "positionViewAtIndex", Q_ARG(int, 10),
                              Q_ARG(int, 0 /* ListView.Beginning */));
    list->setProperty("contentY", list->property("contentY").toDouble() + 20);
    QTRY_VERIFY(!shell.ImBusy());
    const int topRow = rowAt(list, list->property("contentY").toDouble());
    QCOMPARE(topRow, 10);
    QCOMPARE(offsetInRow(list, topRow), 20.0);
    const QString topId = home()->lstLatestNews()->text(topRow, u"Id"_s);

    // A tap on a row in the middle of the view opens its article.
    QQuickWindow *window = m_app.runtime().window();
    QTest::mouseClick(window, Qt::LeftButton, {},
                      list->mapToScene({list->width() / 2, list->height() / 2}).toPoint());
    QTRY_COMPARE(shell.currentScreen()->screenName(), u"DetailsView"_s);
    QTRY_VERIFY(m_app.items(u"homeScroller"_s).isEmpty()); // the covered screen is gone
    QTRY_VERIFY(item(u"imageBack"_s) && item(u"imageBack"_s)->isVisible());
    QQuickItem *back = item(u"imageBack"_s);
    QTest::mouseClick(window, Qt::LeftButton, {},
                      back->mapToScene({back->width() / 2, back->height() / 2}).toPoint());

    // The home screen is made again and, once filled, shows the same news at
    // the same height.
    QTRY_COMPARE(shell.currentScreen()->screenName(), u"HomeSmallView"_s);
    QTRY_COMPARE(m_app.items(u"homeScroller"_s).size(), 1);
    list = item(u"homeScroller"_s);
    QTRY_COMPARE(home()->lstLatestNews()->count(), 30);
    QTRY_COMPARE(rowAt(list, list->property("contentY").toDouble()), topRow);
    QCOMPARE(home()->lstLatestNews()->text(topRow, u"Id"_s), topId);
    QCOMPARE(offsetInRow(list, topRow), 20.0);
    QTRY_VERIFY(!shell.ImBusy() && !item(u"DetailsView"_s)); // the slide has ended
    screenshot(u"home-back-from-article"_s);
}

void TestHomeScreen::returnToTheForegroundKeepsThePlace()
{
    m_app.server().reset();
    const DovrelNewsMobileApp &shell = m_app.runtime().shell();
    QQuickItem *list = item(u"homeScroller"_s);
    QMetaObject::invokeMethod(list, "positionViewAtIndex", Q_ARG(int, 12),
                              Q_ARG(int, 0 /* ListView.Beginning */));
    list->setProperty("contentY", list->property("contentY").toDouble() + 30);
    QTRY_VERIFY(!shell.ImBusy());
    const int topRow = rowAt(list, list->property("contentY").toDouble());
    QCOMPARE(topRow, 12);
    QCOMPARE(offsetInRow(list, topRow), 30.0);

    // The same document again: its rows stay, and so does the reader.
    home()->returnedToForeground();
    QCOMPARE(homeIsLoading(), u"1"_s);
    QTRY_COMPARE(homeIsLoading(), u"0"_s);
    QCOMPARE(logged(u"feeds/getHomePageV2.aspx"_s), 1);
    waitForFrame();
    QCOMPARE(rowAt(list, list->property("contentY").toDouble()), topRow);
    QCOMPARE(offsetInRow(list, topRow), 30.0);
    QVERIFY(rowInView(list, topRow));
}

QTEST_MAIN(TestHomeScreen)
#include "tst_homescreen.moc"
