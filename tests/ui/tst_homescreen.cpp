#include "AppUnderTest.h"
#include "views/HomeSmallView.h"

#include <QDir>
#include <QJsonObject>
#include <QQmlExtensionPlugin>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>

Q_IMPORT_QML_PLUGIN(DovrelPlugin)

using namespace Qt::Literals::StringLiterals;

// The home screen in the real app, offscreen, against the sample server:
// it fills, a pull past the trigger refreshes, the end of the page loads the
// next page, scrolling down collapses the header.
class TestHomeScreen : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void homeFills();
    void pullPastTheTriggerRefreshes();
    void endOfPageLoadsTheNextPage();
    void scrollingDownCollapsesTheHeader();
    void outageShowsTheMessageUntilTheServerIsBack();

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
    QTest::qWait(400); // the ticker shows its strip 300 ms after its document
    screenshot(u"home-screen"_s);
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
    QTRY_COMPARE(item(u"loadText"_s)->property("text").toString(), u"حرر للتحديث"_s);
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
    const auto toEnd = [this, list] {
        QMetaObject::invokeMethod(list, "positionViewAtEnd");
        scrollTo(list->property("contentHeight").toDouble() - list->height());
    };
    toEnd();
    QTRY_COMPARE(logged(u"feeds/getNews.aspx"_s, u"0"_s), 1); // replaces the first page
    QTRY_COMPARE(homeIsLoading(), u"0"_s);
    // Where the replaced page left the list decides whether the next page was
    // already asked for; ask for it only if not.
    if (logged(u"feeds/getNews.aspx"_s, u"30"_s) == 0)
        toEnd();
    QTRY_COMPARE(logged(u"feeds/getNews.aspx"_s, u"30"_s), 1);
    QTRY_COMPARE(list->property("count").toInt(), 60);
    QTRY_COMPARE(homeIsLoading(), u"0"_s);
    QCOMPARE(logged(u"feeds/getNews.aspx"_s, u"60"_s), 0);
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

QTEST_MAIN(TestHomeScreen)
#include "tst_homescreen.moc"
