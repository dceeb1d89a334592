#include "AppUnderTest.h"
#include "Components/CategoryEntry.h"
#include "Components/HighlightedVideoBlock.h"
#include "Components/PopupPair.h"
#include "Components/loaderPopup.h"
#include "feed/FeedListModel.h"
#include "views/CategoryVideosListingView.h"
#include "views/CategoryView.h"
#include "views/DetailsView.h"
#include "views/HomeSmallView.h"
#include "views/VideosCategoriesView.h"
#include "views/VideosDetailsView.h"

#include <QQmlExtensionPlugin>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

Q_IMPORT_QML_PLUGIN(DovrelPlugin)

using namespace Qt::Literals::StringLiterals;

// Every way one screen opens another, by taps, the back key and a tapped
// notification in the real app under an X server, against the sample server,
// at the phone's size unless DOVREL_TEST_WINDOW_SIZE names another. Each row
// starts on a fresh home screen, taps its way to the screen it opens, checks
// the record on top of the stack and the content shown, saves the screen,
// and goes back to the screen below with the back key.
class TestEveryFlow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void flow_data();
    void flow();

private:
    QQuickWindow *window() { return m_app.runtime().window(); }
    DovrelNewsMobileApp &shell() { return m_app.runtime().shell(); }
    QQuickItem *item(const QString &objectName) const { return m_app.item(objectName); }
    // Whether the top screen shows what it fetched (a screen that fetches
    // nothing always does), and how many rows its main list holds (-1 for
    // a screen without one).
    bool contentIn();
    int rowsShown();
    // The top screen's page alone, at rest, filled, its pictures in: what a
    // tap or a screenshot may rely on.
    bool screenSettled(const QString &screen);
    bool pictureLoading();
    // One tap of a row, from the screen on top: a control's objectName, or
    // kind:argument for a delegate, a menu entry or a notification.
    void step(const QString &tap);
    // Taps target at its centre (lower down with down above 0.5: 0 is its top,
    // 1 its bottom) once it lies whole in the window and in every clipping
    // parent and has not moved since the last look; bringIntoView runs while
    // it does not, and may move it there.
    void tapWhenStill(const std::function<QQuickItem *()> &target,
                      const std::function<void()> &bringIntoView = {}, double down = 0.5);
    void pressBack();
    // Scrolls the home page by as much as it takes to show it whole.
    void showOnHome(const QQuickItem *it);
    QQuickItem *delegateOf(const QString &listName, int index) const;
    QQuickItem *menuEntry(const QString &objectName, const QString &name) const;
    int send(const QStringList &arguments) const { return m_app.sendPush(arguments); }

    AppUnderTest m_app;
    QString m_size;
};

void TestEveryFlow::initTestCase()
{
    m_size = AppUnderTest::windowSize();
    QString error;
    QVERIFY2(m_app.startInWindow(&error, m_app.pushSocketArguments()), qPrintable(error));
    QVERIFY2(m_app.runtime().pushService().isListening(),
             qPrintable(m_app.runtime().pushService().listenError()));
}

// Each row starts on the first home screen, filled and at rest, the side
// menu closed: back from wherever the last row left off.
void TestEveryFlow::init()
{
    QVERIFY(m_app.backToFirstScreen([this] { pressBack(); }));
    QTRY_VERIFY_WITH_TIMEOUT(screenSettled(u"HomeSmallView"_s), 30000);
    QTRY_VERIFY(!item(u"sideMenuPanel"_s)->isVisible());
}

void TestEveryFlow::flow_data()
{
    QTest::addColumn<QStringList>("taps");
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QVariantMap>("params");
    QTest::addColumn<int>("depth");
    QTest::addColumn<int>("rows");
    QTest::addColumn<QString>("below");

    const QString home = u"HomeSmallView"_s;
    const QString article = u"DetailsView"_s;
    const QString category = u"CategoryView"_s;
    const QString videos = u"VideosCategoriesView"_s;
    const QString listing = u"CategoryVideosListingView"_s;
    const QString video = u"VideosDetailsView"_s;
    const QString menu = u"imageSettingsTouchTarget"_s;

    QTest::addRow("logo") << QStringList{u"logoTouchTarget"_s} << home << QVariantMap{} << 2 << 30
                          << home;
    QTest::addRow("menu-home-entry")
        << QStringList{menu, u"menuEntry:الرئيسية"_s} << home << QVariantMap{} << 2 << 30 << home;

    QTest::addRow("home-latest-news") << QStringList{u"latest:4"_s} << article
                                      << QVariantMap{{u"NewsId"_s, u"1416"_s}} << 2 << -1 << home;
    QTest::addRow("home-top-news") << QStringList{u"topNews:1"_s} << article
                                   << QVariantMap{{u"NewsId"_s, u"1419"_s}} << 2 << -1 << home;
    QTest::addRow("category-row") << QStringList{menu, u"menuEntry:محليات"_s, u"categoryNews:2"_s}
                                  << article << QVariantMap{{u"NewsId"_s, u"1415"_s}} << 3 << -1
                                  << category;
    QTest::addRow("ticker") << QStringList{u"ticker:1"_s} << article
                            << QVariantMap{{u"NewsId"_s, u"1418"_s}} << 2 << -1 << home;
    QTest::addRow("notification") << QStringList{u"notification:1411"_s} << article
                                  << QVariantMap{{u"NewsId"_s, u"1411"_s}} << 2 << -1 << home;

    QTest::addRow("menu-category")
        << QStringList{menu, u"menuEntry:محليات"_s} << category
        << QVariantMap{{u"CategoryId"_s, u"1"_s}, {u"CategoryName"_s, u"محليات"_s}} << 2 << 40
        << home;
    QTest::addRow("menu-sub-category")
        << QStringList{menu, u"menuEntry:عربي ودولي"_s, u"subEntry:الشرق الأوسط"_s} << category
        << QVariantMap{{u"CategoryId"_s, u"21"_s}, {u"CategoryName"_s, u"الشرق الأوسط"_s}} << 2
        << 40 << home;
    QTest::addRow("article-category-link")
        << QStringList{u"latest:4"_s, u"lblCategoryTouchTarget"_s} << category
        << QVariantMap{{u"CategoryId"_s, u"41"_s}} << 3 << 40 << article;

    QTest::addRow("home-videos-heading")
        << QStringList{u"HGVideosTouchTarget"_s} << videos << QVariantMap{} << 2 << 5 << home;
    QTest::addRow("menu-videos-entry")
        << QStringList{menu, u"menuEntry:فيديو"_s} << videos << QVariantMap{} << 2 << 5 << home;

    QTest::addRow("video-category")
        << QStringList{u"HGVideosTouchTarget"_s, u"videoCategory:2"_s} << listing
        << QVariantMap{{u"CategoryId"_s, u"103"_s}, {u"CategoryName"_s, u"رياضة"_s}} << 3 << 10
        << videos;

    QTest::addRow("home-top-video") << QStringList{u"topVideo:1"_s} << video
                                    << QVariantMap{{u"VideoId"_s, u"2201"_s}} << 2 << 6 << home;
    QTest::addRow("listing-video")
        << QStringList{u"HGVideosTouchTarget"_s, u"videoCategory:2"_s, u"listingRow:1"_s} << video
        << QVariantMap{{u"VideoId"_s, u"2202"_s}} << 4 << 6 << listing;

    QTest::addRow("weather-strip") << QStringList{u"VGlblWeatherTouchTarget"_s} << u"WeatherView"_s
                                   << QVariantMap{} << 2 << 8 << home;
    QTest::addRow("menu-settings") << QStringList{menu, u"GoToSettings"_s} << u"SettingsViewPanel"_s
                                   << QVariantMap{} << 2 << -1 << home;
}

void TestEveryFlow::flow()
{
    QFETCH(QStringList, taps);
    QFETCH(QString, screen);
    QFETCH(QVariantMap, params);
    QFETCH(int, depth);
    QFETCH(int, rows);
    QFETCH(QString, below);

    for (const QString &tap : std::as_const(taps)) {
        step(tap);
        if (QTest::currentTestFailed())
            return;
    }

    QTRY_VERIFY_WITH_TIMEOUT(shell().stackDepth() == depth && screenSettled(screen), 30000);
    QCOMPARE(shell().stack().last().screen, screen);
    QCOMPARE(shell().stack().last().params, params);
    QCOMPARE(shell().currentScreen()->screenName(), screen);
    QCOMPARE(rowsShown(), rows);
    QVERIFY(m_app.screenshot(u"flow-"_s + QString::fromLatin1(QTest::currentDataTag()) + u'-' +
                             m_size));

    // Back to the screen below, made again and filled again.
    pressBack();
    QTRY_VERIFY_WITH_TIMEOUT(shell().stackDepth() == depth - 1 && screenSettled(below), 30000);
    QCOMPARE(shell().currentScreen()->screenName(), below);
}

bool TestEveryFlow::contentIn()
{
    Screen *top = shell().currentScreen();
    const auto popupsIdle = [](const PopupPair *popups) { return !popups->loader()->opened(); };
    if (auto *home = qobject_cast<HomeSmallView *>(top))
        return popupsIdle(home->popups()) && home->lstLatestNews()->count() > 0;
    if (auto *details = qobject_cast<DetailsView *>(top))
        return popupsIdle(details->popups()) && details->filled();
    if (auto *category = qobject_cast<CategoryView *>(top))
        return popupsIdle(category->popups()) && category->lstCategoryNews()->count() > 0;
    if (auto *videos = qobject_cast<VideosCategoriesView *>(top))
        return popupsIdle(videos->popups()) && videos->highlightedVideo()->filled() &&
               videos->lstVideosCategories()->count() > 0;
    if (auto *listing = qobject_cast<CategoryVideosListingView *>(top))
        return popupsIdle(listing->popups()) && listing->highlightedVideo()->filled() &&
               listing->lstVideosCategoriesListing()->count() > 0;
    if (auto *video = qobject_cast<VideosDetailsView *>(top))
        return popupsIdle(video->popups()) && video->block()->filled() &&
               video->lstRelVideos()->count() > 0;
    if (top && top->screenName() == "WeatherView"_L1)
        return item(u"lstCities"_s) && item(u"lstCities"_s)->property("count").toInt() > 0 &&
               !item(u"lblCityName"_s)->property("text").toString().isEmpty();
    return top != nullptr;
}

int TestEveryFlow::rowsShown()
{
    Screen *top = shell().currentScreen();
    if (auto *home = qobject_cast<HomeSmallView *>(top))
        return home->lstLatestNews()->count();
    if (auto *category = qobject_cast<CategoryView *>(top))
        return category->lstCategoryNews()->count();
    if (auto *videos = qobject_cast<VideosCategoriesView *>(top))
        return videos->lstVideosCategories()->count();
    if (auto *listing = qobject_cast<CategoryVideosListingView *>(top))
        return listing->lstVideosCategoriesListing()->count();
    if (auto *video = qobject_cast<VideosDetailsView *>(top))
        return video->lstRelVideos()->count();
    if (top && top->screenName() == "WeatherView"_L1)
        return item(u"lstCities"_s)->property("count").toInt();
    return -1;
}

bool TestEveryFlow::screenSettled(const QString &screen)
{
    // The page's items may outlive a screen that has just left: the page
    // must be the only one of its name.
    return shell().currentScreen() && shell().currentScreen()->screenName() == screen &&
           m_app.pageAtRest() && m_app.items(screen).size() == 1 && contentIn() &&
           !pictureLoading();
}

bool TestEveryFlow::pictureLoading()
{
    // A picture that arrives moves what lies below it, and a screenshot
    // taken meanwhile shows its placeholder.
    const std::function<bool(const QQuickItem *)> loading = [&](const QQuickItem *it) {
        if (!it->isVisible())
            return false;
        if (it->inherits("QQuickImageBase") && it->property("status").toInt() == 2 /* Loading */)
            return true;
        const QList<QQuickItem *> children = it->childItems();
        return std::any_of(children.cbegin(), children.cend(), loading);
    };
    return loading(m_app.runtime().window()->contentItem());
}

void TestEveryFlow::step(const QString &tap)
{
    const QString kind = tap.section(u':', 0, 0);
    const QString argument = tap.section(u':', 1);
    const int index = argument.toInt();
    if (kind == "notification"_L1) {
        // Tapped on the device: the sender ends once the app has taken it.
        QCOMPARE(send({u"--tapped"_s, uR"({"PushDetails":"news-%1"})"_s.arg(argument)}), 0);
    } else if (kind == "latest"_L1) {
        tapWhenStill([=, this] { return delegateOf(u"homeScroller"_s, index); },
                     [=, this] {
                         QMetaObject::invokeMethod(item(u"homeScroller"_s), "positionViewAtIndex",
                                                   Q_ARG(int, index), Q_ARG(int, 4 /* Contain */));
                     });
    } else if (kind == "topNews"_L1 || kind == "topVideo"_L1) {
        // The carousels turn by themselves, and a home screen made again
        // goes back to the reader's place: the page is brought back to its
        // top and the carousel to the item while the item is not whole in
        // view.
        const QString list = kind == "topNews"_L1 ? u"topNewsScroller"_s : u"VideosScroller"_s;
        tapWhenStill([=, this] { return delegateOf(list, index); },
                     [=, this] {
                         QMetaObject::invokeMethod(item(list), "positionViewAtIndex",
                                                   Q_ARG(int, index), Q_ARG(int, 4 /* Contain */));
                         showOnHome(delegateOf(list, index));
                     });
    } else if (kind == "categoryNews"_L1 || kind == "listingRow"_L1) {
        const QString list =
            kind == "categoryNews"_L1 ? u"lstCategoryNews"_s : u"lstVideosCategoriesListing"_s;
        tapWhenStill([=, this] { return delegateOf(list, index); },
                     [=, this] {
                         QMetaObject::invokeMethod(item(list), "positionViewAtIndex",
                                                   Q_ARG(int, index), Q_ARG(int, 4 /* Contain */));
                     });
    } else if (kind == "videoCategory"_L1) {
        tapWhenStill(
            [=, this] {
                QQuickItem *entry = delegateOf(u"lstVideosCategories"_s, index);
                return entry ? entry->findChild<QQuickItem *>(u"categoryRow"_s) : nullptr;
            },
            [=, this] {
                QMetaObject::invokeMethod(item(u"lstVideosCategories"_s), "positionViewAtIndex",
                                          Q_ARG(int, index), Q_ARG(int, 4 /* Contain */));
            });
    } else if (kind == "ticker"_L1) {
        // The strip turns, and reloads, by itself: its item is brought back
        // into view while it is not there.
        const auto headline = [=, this]() -> QQuickItem * {
            for (QQuickItem *candidate : m_app.items(u"ListTopBreakingNews"_s)) {
                if (candidate->property("index").toInt() == index)
                    return candidate;
            }
            return nullptr;
        };
        // At the headline's middle, which the header row's touch target
        // leaves to it.
        tapWhenStill(headline, [=, this] {
            if (QQuickItem *it = headline()) {
                item(u"topBreakingNewsScroller"_s)->setProperty("contentX", it->x());
                showOnHome(it);
            }
        });
    } else if (kind == "menuEntry"_L1) {
        // The menu's list scrolls when its entries are taller than the window.
        tapWhenStill(
            [=, this] {
                QQuickItem *entry = menuEntry(u"lstCategoriesItemRenderer"_s, argument);
                return entry ? entry->findChild<QQuickItem *>(u"lstCategoriesRow"_s) : nullptr;
            },
            [=, this] {
                QQuickItem *list = item(u"lstCategories"_s);
                if (QQuickItem *entry = menuEntry(u"lstCategoriesItemRenderer"_s, argument))
                    QMetaObject::invokeMethod(list, "positionViewAtIndex",
                                              Q_ARG(int, entry->property("index").toInt()),
                                              Q_ARG(int, 4 /* Contain */));
                else
                    QMetaObject::invokeMethod(list, "positionViewAtEnd");
            });
        // A category with sub-categories opens its sub-list instead, which
        // slides open to its full height before a tap goes into it.
        QQuickItem *entry = menuEntry(u"lstCategoriesItemRenderer"_s, argument);
        const auto *logic = entry ? entry->property("entry").value<CategoryEntry *>() : nullptr;
        if (logic && logic->listSubCatCount() > 0) {
            QQuickItem *box = entry->findChild<QQuickItem *>(u"BcSubCategory"_s);
            QQuickItem *subList = entry->findChild<QQuickItem *>(u"VgSubCategory"_s);
            QTRY_VERIFY(box->height() > 0 && box->height() == subList->implicitHeight());
        }
    } else if (kind == "subEntry"_L1) {
        tapWhenStill([=, this] {
            QQuickItem *entry = menuEntry(u"lstSubCategoriesItemRenderer"_s, argument);
            return entry ? entry->findChild<QQuickItem *>(u"lstSubCategoriesRow"_s) : nullptr;
        });
    } else {
        // A home screen made again goes back to the reader's place, which
        // may leave its headings out of view.
        tapWhenStill([=, this] { return item(tap); },
                     [=, this] {
                         if (shell().currentScreen()->screenName() == "HomeSmallView"_L1)
                             showOnHome(item(tap));
                     });
    }
}

void TestEveryFlow::tapWhenStill(const std::function<QQuickItem *()> &target,
                                 const std::function<void()> &bringIntoView, double down)
{
    QQuickItem *panel = item(u"sideMenuPanel"_s);
    const double panelOpenX = window()->width() - panel->width();
    QRectF lastRect;
    QString waitingFor;
    const auto ready = [&] {
        const QString screen = shell().currentScreen()->screenName();
        if (!screenSettled(screen) || (panel->isVisible() && panel->x() != panelOpenX)) {
            waitingFor = screen + u" to settle"_s;
            return false;
        }
        QQuickItem *it = target();
        if (!it || !it->isVisible()) {
            waitingFor = u"the target on "_s + screen;
            if (bringIntoView)
                bringIntoView();
            return false;
        }
        const QRectF rect = it->mapRectToScene(it->boundingRect());
        QRectF reachable = rect & QRectF(QPointF(), window()->size());
        for (const QQuickItem *up = it->parentItem(); up; up = up->parentItem()) {
            if (up->clip())
                reachable &= up->mapRectToScene(up->boundingRect());
        }
        // Drawn at fractions of a pixel: whole within a pixel.
        if (!reachable.adjusted(-1, -1, 1, 1).contains(rect)) {
            waitingFor = u"the target whole in view on %1: %2,%3 %4x%5"_s.arg(screen)
                             .arg(rect.x())
                             .arg(rect.y())
                             .arg(rect.width())
                             .arg(rect.height());
            if (bringIntoView)
                bringIntoView();
            lastRect = {};
            return false;
        }
        waitingFor = u"the target to keep still on "_s + screen;
        return std::exchange(lastRect, rect) == rect;
    };
    QTRY_VERIFY2_WITH_TIMEOUT(ready(), qPrintable(u"waiting for "_s + waitingFor), 30000);
    QTest::mouseClick(
        window(), Qt::LeftButton, {},
        QPointF(lastRect.center().x(), lastRect.top() + lastRect.height() * down).toPoint());
}

void TestEveryFlow::pressBack()
{
    // The back key's shortcut takes keys only in the window that has the
    // keyboard.
    window()->requestActivate();
    QVERIFY(QTest::qWaitForWindowActive(window()));
    QTest::keyClick(window(), Qt::Key_Escape);
}

void TestEveryFlow::showOnHome(const QQuickItem *it)
{
    QQuickItem *list = item(u"homeScroller"_s);
    if (!it || !list)
        return;
    const QRectF view = list->mapRectToScene(list->boundingRect());
    const QRectF shown = it->mapRectToScene(it->boundingRect());
    const double by = shown.top() < view.top()         ? shown.top() - view.top()
                      : shown.bottom() > view.bottom() ? shown.bottom() - view.bottom()
                                                       : 0.0;
    if (by != 0)
        list->setProperty("contentY", list->property("contentY").toDouble() + by);
}

QQuickItem *TestEveryFlow::delegateOf(const QString &listName, int index) const
{
    QQuickItem *list = item(listName);
    QQuickItem *delegate = nullptr;
    if (list)
        QMetaObject::invokeMethod(list, "itemAtIndex", Q_RETURN_ARG(QQuickItem *, delegate),
                                  Q_ARG(int, index));
    return delegate;
}

QQuickItem *TestEveryFlow::menuEntry(const QString &objectName, const QString &name) const
{
    for (QQuickItem *candidate : m_app.items(objectName)) {
        if (candidate->isVisible() && candidate->property("name").toString() == name)
            return candidate;
    }
    return nullptr;
}

QTEST_MAIN(TestEveryFlow)
#include "tst_everyflow.moc"
