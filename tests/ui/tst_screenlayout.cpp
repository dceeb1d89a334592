#include "AppUnderTest.h"
#include "ItemSearch.h"
#include "feed/PullToRefresh.h"
#include "views/HomeSmallView.h"

#include <QColor>
#include <QFont>
#include <QFontInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QQmlExtensionPlugin>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

Q_IMPORT_QML_PLUGIN(DovrelPlugin)

using namespace Qt::Literals::StringLiterals;

// What the QML lays out, in the real app at one window size: the phone's
// unless DOVREL_TEST_WINDOW_SIZE names another (CTest runs it at phone and
// tablet size). The home screen while its first document is held back and
// after it came, its page at rest through later documents, the touch targets
// of the home, article, category, video, weather and settings screens, the
// latest news' rows, the category and video listing screens paging at their
// end, the video page's lists, and what each list's rows and pictures cost
// to draw. Screenshots carry the size in their names.
class TestScreenLayout : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init() { QTest::failOnWarning(QRegularExpression(u".*"_s)); }
    void firstLoadHoldsTheRoom();
    void contentTakesThePlaceholdersRoom();
    void pageAtRestStaysStill();
    void tapsBesideSmallControlsReachThem();
    void touchTargets_data();
    void touchTargets();
    void shareButtonsStartOnTheRight();
    void videoListingPagesAtItsEnd();
    void latestNewsRowsAlternate();
    void categoryScreenPagesAtItsEnd();
    void categoryPlaceHoldsOverAnArticle();
    void videoCategoriesFillTheWidth();
    void listsDrawCheaply_data();
    void listsDrawCheaply();
    void videoPageKeepsTheListsRoom();

private:
    // Figures that follow from the window size, written out per size.
    struct Expected
    {
        QRectF loaderBox;
        QRectF loaderAnimation;
        double topNewsHeight;
    };

    QQuickItem *item(const QString &objectName) const { return m_app.item(objectName); }
    QQuickWindow *window() { return m_app.runtime().window(); }
    DovrelNewsMobileApp &shell() { return m_app.runtime().shell(); }
    void screenshot(const QString &name) const { QVERIFY(m_app.screenshot(name + u'-' + m_size)); }
    QPointF centreOf(const QQuickItem *it) const
    {
        return it->mapToScene(QPointF(it->width() / 2, it->height() / 2));
    }
    void click(QPointF at) { QTest::mouseClick(window(), Qt::LeftButton, {}, at.toPoint()); }
    // The part of an item that a finger can reach: inside the window and
    // inside every ancestor that clips.
    QRectF reachable(const QQuickItem *it);
    // Shows that screen with its content, unless it is shown already: an
    // article from the home screen's first row, a category pushed from the
    // home screen as the side menu does, the home screen by the back control
    // (or the logo), so that one failure does not take the next functions'
    // screen away.
    void showScreen(const QString &name);
    // Whether the window draws the colour of the first item of that name in
    // view across its width: the page has slid in and been drawn.
    bool drawnWhereItIs(const QString &objectName);
    // Whether the window draws the dark pixels of text inside that label.
    bool textDrawn(const QQuickItem *label);
    // The action bar whole and still, its controls where a tap finds them.
    void waitForWholeHeader();
    // The feed pictures of that screen in the window, shown.
    QList<QQuickItem *> picturesInSight(const QString &screen);
    // Every one of them loaded, so a screenshot shows them.
    bool picturesLoaded(const QString &screen);
    // The error message is a bar across the window's foot, clear of the
    // content's middle, its text sized like the content's texts and whole
    // inside it.
    void checkMessageBar();

    AppUnderTest m_app;
    QString m_size;
    Expected m_expected{};
    double m_topNewsPlaceholderHeight = 0;
    double m_videosPlaceholderHeight = 0;
    // Counted from the shell's creation: the header rule's effects.
    int m_headerCollapses = 0;
    int m_headerEffects = 0;
};

void TestScreenLayout::initTestCase()
{
    m_size = AppUnderTest::windowSize();
    const QHash<QString, Expected> expected{
        // Loader box 42.5 left of and 11.5 above the centre; its 30-unit
        // animation across from the centre at the box's top.
        {u"375x667"_s, {{145, 322, 60, 60}, {172.5, 322, 30, 30}, 223.3146}},
        {u"800x1280"_s, {{357.5, 628.5, 60, 60}, {385, 628.5, 30, 30}, 476.4045}},
    };
    QVERIFY2(expected.contains(m_size), qPrintable(u"no figures for "_s + m_size));
    m_expected = expected.value(m_size);

    QString error;
    QVERIFY2(m_app.startServer(&error), qPrintable(error));
    // The home document is held back until the first load has been seen.
    m_app.server().failNext(u"feeds/getHomePageV2.aspx"_s, u"500"_s, 100000);
    QVERIFY2(m_app.startApp(&error, {u"--window-size"_s, m_size},
                            [this](AppRuntime &runtime) {
                                DovrelNewsMobileApp *shell = &runtime.shell();
                                connect(shell, &DovrelNewsMobileApp::playSlideDown, this,
                                        [this] { ++m_headerCollapses; });
                                connect(shell, &DovrelNewsMobileApp::ImBusyChanged, this,
                                        [this] { ++m_headerEffects; });
                            }),
             qPrintable(error));
}

QRectF TestScreenLayout::reachable(const QQuickItem *it)
{
    QRectF rect = it->mapRectToScene(it->boundingRect()) & QRectF(QPointF(), window()->size());
    for (const QQuickItem *up = it->parentItem(); up; up = up->parentItem()) {
        if (up->clip())
            rect &= up->mapRectToScene(up->boundingRect());
    }
    return rect;
}

void TestScreenLayout::firstLoadHoldsTheRoom()
{
    QTRY_VERIFY(item(u"lblMessage"_s) && item(u"lblMessage"_s)->isVisible());
    // The carousels' room is held by placeholders, the site link waits.
    QQuickItem *topNews = item(u"topNewsPlaceholder"_s);
    QQuickItem *videos = item(u"videosPlaceholder"_s);
    QVERIFY(topNews && videos);
    QVERIFY(topNews->isVisible());
    QVERIFY(videos->isVisible());
    QVERIFY(!item(u"topNewsScroller"_s)->isVisible());
    QVERIFY(!item(u"siteLink"_s)->isVisible());
    QCOMPARE(item(u"siteLink"_s)->height(), 0.0);
    QCOMPARE(topNews->width(), window()->width());
    QVERIFY(qAbs(topNews->height() - m_expected.topNewsHeight) < 0.01);
    m_topNewsPlaceholderHeight = topNews->height();
    m_videosPlaceholderHeight = videos->height();
    QVERIFY(m_videosPlaceholderHeight > 0);

    // The popups are placed on the application, not on the page below the
    // action bar. While the message says the data did not come, the loading
    // animation is not drawn beside it; its place is kept.
    QQuickItem *loader = item(u"loaderPopup"_s);
    QVERIFY(loader && !loader->isVisible());
    QCOMPARE(loader->mapRectToScene(loader->boundingRect()), m_expected.loaderBox);
    QQuickItem *animation = item(u"loaderAnimation"_s);
    QCOMPARE(animation->mapRectToScene(animation->boundingRect()), m_expected.loaderAnimation);
    checkMessageBar();
    if (QTest::currentTestFailed())
        return;
    const double normalHeight = item(u"messageBox"_s)->height();
    screenshot(u"home-first-load"_s);
    // With the large text the bar grows with its text.
    shell().setViewCoof(shell().ContentLargeSizeCoof());
    QTRY_VERIFY(item(u"messageBox"_s)->height() > normalHeight);
    checkMessageBar();
    if (QTest::currentTestFailed())
        return;
    screenshot(u"home-first-load-large-text"_s);
    shell().setViewCoof(shell().ContentNormalSizeCoof());
    QTRY_COMPARE(item(u"messageBox"_s)->height(), normalHeight);
}

void TestScreenLayout::checkMessageBar()
{
    const QQuickItem *bar = item(u"messageBox"_s);
    const QQuickItem *text = item(u"lblMessage"_s);
    const QRectF barRect = bar->mapRectToScene(bar->boundingRect());
    const QRectF textRect = text->mapRectToScene(
        QRectF(0, 0, text->width(), text->property("contentHeight").toDouble()));
    QCOMPARE(barRect.left(), 0.0);
    QCOMPARE(barRect.width(), double(window()->width()));
    QCOMPARE(barRect.bottom(), double(window()->height()));
    QVERIFY2(barRect.top() > window()->height() * 0.75, qPrintable(u"%1"_s.arg(barRect.top())));
    QVERIFY(barRect.contains(textRect));
    // Font sizes are whole pixels.
    const double designSize = 24 * shell().sharedConstants()->Ratio() * shell().ViewCoof();
    const int pixels = text->property("font").value<QFont>().pixelSize();
    QVERIFY2(qAbs(pixels - designSize) < 1,
             qPrintable(u"%1 px for %2"_s.arg(pixels).arg(designSize)));
    // It names no family: the app's default is its Arabic font, as on every
    // other text.
    QCOMPARE(QFontInfo(text->property("font").value<QFont>()).family(), u"Noto Naskh Arabic"_s);
}

void TestScreenLayout::contentTakesThePlaceholdersRoom()
{
    m_app.server().reset();
    QQuickItem *list = item(u"homeScroller"_s);
    QTRY_VERIFY_WITH_TIMEOUT(!item(u"lblMessage"_s)->isVisible(), 10000);
    QTRY_COMPARE(list->property("count").toInt(), 30);
    QVERIFY(!item(u"topNewsPlaceholder"_s)->isVisible());
    QVERIFY(!item(u"videosPlaceholder"_s)->isVisible());
    QVERIFY(item(u"siteLink"_s)->isVisible());
    QVERIFY(item(u"siteLink"_s)->height() > 0);

    // The blocks come exactly where the placeholders were.
    QQuickItem *topNews = item(u"topNewsScroller"_s);
    QVERIFY(topNews->isVisible());
    QCOMPARE(topNews->height(), m_topNewsPlaceholderHeight);
    QCOMPARE(item(u"BGVideosSlider"_s)->height(), m_videosPlaceholderHeight);
    // A top-news item: W wide, W x 159 / 267 high.
    QTRY_VERIFY(item(u"BCMain"_s));
    QCOMPARE(item(u"BCMain"_s)->width(), window()->width());
    QVERIFY(qAbs(item(u"BCMain"_s)->height() - m_expected.topNewsHeight) < 0.01);
    // Each page is cut at its edges, so its carousels never paint over the
    // page it slides over.
    QVERIFY(item(u"screenSlotA"_s)->clip());
    QVERIFY(item(u"screenSlotB"_s)->clip());
    QTRY_VERIFY(item(u"BreakingNewsBlock"_s)->isVisible());
    QTRY_VERIFY_WITH_TIMEOUT(item(u"TopNewsImage"_s)->property("status").toInt() == 1, 10000);
    screenshot(u"home"_s);
}

void TestScreenLayout::pageAtRestStaysStill()
{
    // Nothing has touched the page since the screen was made: through the
    // held-back first document, the one that came and a few more (returns to
    // the foreground and refreshes), the page never moves by itself, so the
    // header never collapses.
    auto *home = qobject_cast<HomeSmallView *>(shell().currentScreen());
    QVERIFY(home);
    QQuickItem *list = item(u"homeScroller"_s);
    for (int document = 0; document < 4; ++document) {
        if (document % 2 == 0)
            home->returnedToForeground();
        else
            home->CallService();
        QCOMPARE(home->pull()->hfIsLoading(), u"1"_s);
        QTRY_COMPARE_WITH_TIMEOUT(home->pull()->hfIsLoading(), u"0"_s, 10000);
        // A frame drawn after the document: the list has laid it out.
        QSignalSpy frames(window(), &QQuickWindow::frameSwapped);
        window()->update();
        QTRY_VERIFY_WITH_TIMEOUT(!frames.isEmpty(), 10000);
        QCOMPARE(list->property("position").toDouble(), 0.0);
    }
    QCOMPARE(m_headerCollapses, 0);
    QCOMPARE(m_headerEffects, 0);
    QCOMPARE(item(u"actionBar"_s)->height(),
             item(u"actionBar"_s)->property("fullHeight").toDouble());
}

void TestScreenLayout::waitForWholeHeader()
{
    QQuickItem *header = item(u"actionBar"_s);
    QTRY_VERIFY(!shell().ImBusy() && header->height() == header->property("fullHeight").toDouble());
}

void TestScreenLayout::tapsBesideSmallControlsReachThem()
{
    waitForWholeHeader();
    // The menu icon is 24 units wide: taps 20 units below and beside its
    // centre open the side menu, which is closed between the taps by the
    // shell, so that each tap finds the bar's own icon.
    const QPointF menu = centreOf(item(u"imageSettings"_s));
    QQuickItem *panel = item(u"sideMenuPanel"_s);
    for (const QPointF offset : {QPointF(0, 20), QPointF(-20, 0)}) {
        QCOMPARE(shell().sideMenuState(), u"Two"_s);
        click(menu + offset);
        QTRY_COMPARE(shell().sideMenuState(), u"One"_s);
        shell().closeSideMenu();
        QTRY_COMPARE(panel->x(), double(window()->width()));
    }

    // The ticker's header row is thinner than a finger: a tap 40 units below
    // its arrow closes the block (over its strip's end) and opens it again
    // (over the top news that then follow it).
    QQuickItem *header = item(u"headerBreakingNews"_s);
    QQuickItem *frame = item(u"BCBreakingNews"_s);
    QQuickItem *arrow = item(u"IconArrowBreakingNews"_s);
    QVERIFY(shell().BreakingNewsOpened());
    const QPointF below = QPointF(centreOf(arrow).x(), header->mapToScene(QPointF(0, 40)).y());
    click(below);
    QTRY_VERIFY(!shell().BreakingNewsOpened());
    QTRY_COMPARE(frame->height(), header->height()); // closed to its header row
    click(below);
    QTRY_VERIFY(shell().BreakingNewsOpened());
    QTRY_VERIFY(frame->height() > header->height() + 20);
}

void TestScreenLayout::touchTargets_data()
{
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QString>("target");

    for (const char *name :
         {"imageSettingsTouchTarget", "logoTouchTarget", "VGlblWeatherTouchTarget",
          "VGImgWeatherTouchTarget", "btnMoveToTopTouchTarget", "headerBreakingNewsTouchTarget",
          "HGVideosTouchTarget"})
        QTest::addRow("home: %s", name) << u"HomeSmallView"_s << QString::fromLatin1(name);
    for (const char *name :
         {"imageBackTouchTarget", "btnMoveToTopTouchTarget", "headerBreakingNewsTouchTarget",
          "lblCategoryTouchTarget", "btnFBShare", "btnWhatsAppShare"})
        QTest::addRow("article: %s", name) << u"DetailsView"_s << QString::fromLatin1(name);
    for (const char *name : {"imageBackTouchTarget", "btnMoveToTopTouchTarget",
                             "headerBreakingNewsTouchTarget", "btnPlayVideo", "btnWhatsAppShare"})
        QTest::addRow("video listing: %s", name)
            << u"CategoryVideosListingView"_s << QString::fromLatin1(name);
    for (const char *name :
         {"imageBackTouchTarget", "btnMoveToTopTouchTarget", "headerBreakingNewsTouchTarget"})
        QTest::addRow("category: %s", name) << u"CategoryView"_s << QString::fromLatin1(name);
    for (const char *name : {"imageBackTouchTarget", "headerBreakingNewsTouchTarget",
                             "btnWhatsAppShare", "categoryRow"})
        QTest::addRow("video categories: %s", name)
            << u"VideosCategoriesView"_s << QString::fromLatin1(name);
    for (const char *name : {"imageBackTouchTarget", "btnMoveToTopTouchTarget",
                             "headerBreakingNewsTouchTarget", "btnPlayVideo", "btnWhatsAppShare"})
        QTest::addRow("video: %s", name) << u"VideosDetailsView"_s << QString::fromLatin1(name);
    // The options as a fresh record marks them.
    for (const char *name : {"imageBackTouchTarget", "asasiChk", "kabirUnchk", "alltabChk",
                             "mostimpUnchk", "notabUnchk", "GoToKestrane"})
        QTest::addRow("settings: %s", name) << u"SettingsViewPanel"_s << QString::fromLatin1(name);
    for (const char *name :
         {"imageBackTouchTarget", "VGlblWeatherTouchTarget", "VGImgWeatherTouchTarget", "menuItem"})
        QTest::addRow("weather: %s", name) << u"WeatherView"_s << QString::fromLatin1(name);
}

void TestScreenLayout::touchTargets()
{
    QFETCH(QString, screen);
    QFETCH(QString, target);

    showScreen(screen);
    waitForWholeHeader();
    QQuickItem *it = item(target);
    QVERIFY(it);
    QTRY_VERIFY(it->isVisible());
    // At least 44 x 44 units a finger can reach.
    const QRectF rect = reachable(it);
    QVERIFY2(rect.width() >= 44 && rect.height() >= 44,
             qPrintable(u"%1 x %2"_s.arg(rect.width()).arg(rect.height())));
}

void TestScreenLayout::shareButtonsStartOnTheRight()
{
    showScreen(u"DetailsView"_s);
    // Right to left: the buttons start where the lines of text start.
    const QQuickItem *buttons = item(u"grpButtons"_s);
    const QQuickItem *line = item(u"lblMouharrer"_s); // as wide as the text
    QCOMPARE(buttons->mapToScene({buttons->width(), 0}).x(),
             line->mapToScene({line->width(), 0}).x());
    QVERIFY(item(u"btnFBShare"_s)->mapToScene({0, 0}).x() >
            item(u"btnWhatsAppShare"_s)->mapToScene({0, 0}).x());
}

void TestScreenLayout::videoListingPagesAtItsEnd()
{
    showScreen(u"CategoryVideosListingView"_s);
    waitForWholeHeader();
    QQuickItem *list = item(u"lstVideosCategoriesListing"_s);
    // The picture as wide as the window, 469 / 751 of that high, at the
    // list's top; the name bar under the highlighted video.
    const QQuickItem *picture = item(u"BCMain"_s);
    QCOMPARE(picture->width(), double(window()->width()));
    QCOMPARE(picture->height(), window()->width() * 469.0 / 751.0);
    QCOMPARE(picture->mapToScene({0, 0}).y(), list->mapToScene({0, 0}).y());
    const QQuickItem *name = item(u"lblCatName"_s);
    QCOMPARE(name->property("text").toString(), u"رياضة"_s);
    QCOMPARE(name->property("effectiveHorizontalAlignment").toInt(), int(Qt::AlignRight));
    QVERIFY(item(u"BCCatName"_s)->mapToScene({0, 0}).y() >= centreOf(picture).y());
    // The highlighted video's lines start at the right: its name, and its
    // date line with the date first.
    const QQuickItem *title = item(u"lblName"_s);
    const QQuickItem *date = item(u"lblPubDate"_s);
    const QQuickItem *time = item(u"lblPubTime"_s);
    const double lineEnd = title->mapToScene({title->width(), 0}).x();
    QCOMPARE(date->mapToScene({date->width(), 0}).x(), lineEnd);
    QVERIFY(time->mapToScene({time->width(), 0}).x() < date->mapToScene({0, 0}).x());
    // A row: the thumbnail at its right-hand end, the name to its left.
    QQuickItem *row = nullptr;
    QTRY_VERIFY([&] {
        for (QQuickItem *candidate : m_app.items(u"lstVideosCategoriesListingItemRenderer"_s)) {
            if (candidate->isVisible() && candidate->property("index").toInt() == 0)
                row = candidate;
        }
        return row != nullptr;
    }());
    const QQuickItem *thumbnail = row->findChild<QQuickItem *>(u"imgNewsThumbRTL"_s);
    const QQuickItem *rowName = row->findChild<QQuickItem *>(u"lblName"_s);
    QVERIFY(thumbnail && rowName);
    QVERIFY(thumbnail->mapToScene({0, 0}).x() > window()->width() / 2.0);
    QVERIFY(rowName->mapToScene({rowName->width(), 0}).x() <= thumbnail->mapToScene({0, 0}).x());
    QCOMPARE(row->width(), double(window()->width()));
    screenshot(u"video-listing"_s);

    // The sports category's 23 videos: at the end of the first ten the next.
    m_app.server().reset();
    QMetaObject::invokeMethod(list, "positionViewAtEnd");
    QTRY_COMPARE_WITH_TIMEOUT(list->property("count").toInt(), 20, 10000);
    QStringList pages;
    for (const QJsonValue &entry : m_app.server().log()) {
        const QJsonObject request = entry.toObject();
        if (request.value(u"path"_s).toString() == "feeds/getCategoryVideosListingV2.aspx"_L1)
            pages << request.value(u"body"_s).toObject().value(u"li"_s).toString();
    }
    QCOMPARE(pages, QStringList{u"10"_s});
    screenshot(u"video-listing-end"_s);
    QMetaObject::invokeMethod(list, "positionViewAtBeginning");
}

void TestScreenLayout::showScreen(const QString &name)
{
    if (shell().currentScreen()->screenName() == name)
        return;
    if (name == "DetailsView"_L1) {
        showScreen(u"HomeSmallView"_s);
        auto *home = qobject_cast<HomeSmallView *>(shell().currentScreen());
        QVERIFY(home);
        home->openLatestNews(0);
        QTRY_VERIFY(item(u"grpButtons"_s) && item(u"grpButtons"_s)->isVisible());
    } else if (name == "CategoryVideosListingView"_L1) {
        showScreen(u"HomeSmallView"_s);
        shell().push(u"CategoryVideosListingView"_s,
                     {{u"CategoryId"_s, u"103"_s}, {u"CategoryName"_s, u"رياضة"_s}});
        QTRY_VERIFY(item(u"lstVideosCategoriesListing"_s) &&
                    item(u"lstVideosCategoriesListing"_s)->property("count").toInt() == 10);
        QTRY_VERIFY(item(u"HGSocial"_s)->isVisible());
    } else if (name == "CategoryView"_L1) {
        showScreen(u"HomeSmallView"_s);
        shell().push(u"CategoryView"_s,
                     {{u"CategoryId"_s, u"21"_s}, {u"CategoryName"_s, u"الشرق الأوسط"_s}});
        QTRY_VERIFY(item(u"lstCategoryNews"_s) &&
                    item(u"lstCategoryNews"_s)->property("count").toInt() == 40);
    } else if (name == "VideosCategoriesView"_L1) {
        showScreen(u"HomeSmallView"_s);
        shell().push(u"VideosCategoriesView"_s, {});
        QTRY_VERIFY(item(u"lstVideosCategories"_s) &&
                    item(u"lstVideosCategories"_s)->property("count").toInt() > 0 &&
                    item(u"HGSocial"_s) && item(u"HGSocial"_s)->isVisible());
    } else if (name == "VideosDetailsView"_L1) {
        showScreen(u"HomeSmallView"_s);
        auto *home = qobject_cast<HomeSmallView *>(shell().currentScreen());
        QVERIFY(home);
        home->openTopVideo(0);
        QTRY_VERIFY(item(u"HGrelVideos"_s) && item(u"HGrelVideos"_s)->isVisible());
    } else if (name == "SettingsViewPanel"_L1) {
        showScreen(u"HomeSmallView"_s);
        shell().push(u"SettingsViewPanel"_s);
    } else if (name == "WeatherView"_L1) {
        showScreen(u"HomeSmallView"_s);
        shell().weather_clickHandler();
        QTRY_VERIFY(item(u"lstCities"_s) && item(u"lstCities"_s)->property("count").toInt() > 0);
    } else if (shell().stackDepth() > 1) {
        shell().GoBack();
    } else {
        shell().logo_clickHandler();
    }
    // The slide has ended: the other page is gone.
    QTRY_COMPARE(m_app.items(shell().currentScreen()->screenName()).size(), 1);
    QTRY_VERIFY(item(u"screenSlotA"_s)->childItems().isEmpty() ||
                item(u"screenSlotB"_s)->childItems().isEmpty());
    if (name == "HomeSmallView"_L1)
        QTRY_COMPARE(item(u"homeScroller"_s)->property("count").toInt(), 30);
    if (name == "VideosCategoriesView"_L1)
        QTRY_VERIFY_WITH_TIMEOUT(drawnWhereItIs(u"categoryRow"_s), 30000);
    screenshot(name);
}

void TestScreenLayout::latestNewsRowsAlternate()
{
    showScreen(u"HomeSmallView"_s);
    QQuickItem *list = item(u"homeScroller"_s);
    const QStringList colours{u"#eaeaea"_s, u"#f8f8f8"_s, u"#eaeaea"_s, u"#f8f8f8"_s, u"#eaeaea"_s};
    for (int row = 0; row < colours.size(); ++row) {
        QMetaObject::invokeMethod(list, "positionViewAtIndex", Q_ARG(int, row),
                                  Q_ARG(int, 4 /* ListView.Contain */));
        QQuickItem *found = nullptr;
        QTRY_VERIFY([&] {
            for (QQuickItem *candidate : m_app.items(u"BCLatestNews"_s)) {
                if (candidate->isVisible() && candidate->property("index").toInt() == row)
                    found = candidate;
            }
            return found != nullptr;
        }());
        QCOMPARE(found->property("color").value<QColor>(), QColor(colours.at(row)));
        QCOMPARE(found->width(), window()->width());
        // Drawn into the row's bitmap, the texts show from the next frame.
        QTRY_VERIFY(textDrawn(itemsNamed(found, u"dateRTL"_s).value(0)));
    }
    screenshot(u"home-rows"_s);
}

void TestScreenLayout::categoryScreenPagesAtItsEnd()
{
    showScreen(u"CategoryView"_s);
    waitForWholeHeader();
    QQuickItem *list = item(u"lstCategoryNews"_s);
    QCOMPARE(item(u"lblCatName"_s)->property("text").toString(), u"الشرق الأوسط"_s);
    QVERIFY(item(u"BreakingNewsBlock"_s)->isVisible());
    // The back control instead of the weather strip.
    QVERIFY(item(u"imageBack"_s)->isVisible());
    QVERIFY(!item(u"VGlblWeather"_s)->isVisible());
    m_app.server().reset();

    // Category 21 holds 50 news: at the end of the first 40 the next ten.
    QMetaObject::invokeMethod(list, "positionViewAtEnd");
    QTRY_COMPARE_WITH_TIMEOUT(list->property("count").toInt(), 50, 10000);
    QStringList indexes;
    for (const QJsonValue &entry : m_app.server().log()) {
        const QJsonObject request = entry.toObject();
        if (request.value(u"path"_s).toString() == "feeds/getCategoryNews.aspx"_L1)
            indexes << request.value(u"body"_s).toObject().value(u"LastIndex"_s).toString();
    }
    QCOMPARE(indexes, QStringList{u"40"_s});
    // The move-to-top control scrolls this list.
    click(centreOf(item(u"btnMoveToTopTouchTarget"_s)));
    QTRY_COMPARE(list->property("position").toDouble(), 0.0);
    screenshot(u"category"_s);
}

void TestScreenLayout::categoryPlaceHoldsOverAnArticle()
{
    showScreen(u"CategoryView"_s);
    QQuickItem *list = item(u"lstCategoryNews"_s);
    QMetaObject::invokeMethod(list, "positionViewAtIndex", Q_ARG(int, 12),
                              Q_ARG(int, 0 /* ListView.Beginning */));
    const auto rowAtTop = [this] {
        QQuickItem *view = item(u"lstCategoryNews"_s);
        int row = -1;
        QMetaObject::invokeMethod(view, "indexAt", Q_RETURN_ARG(int, row),
                                  Q_ARG(qreal, view->width() / 2),
                                  Q_ARG(qreal, view->property("contentY").toDouble() + 1));
        return row;
    };
    QCOMPARE(rowAtTop(), 12);

    // A tap on the row at the top opens its article; back, the screen made
    // anew shows that row at the top again.
    click(list->mapToScene(QPointF(list->width() / 2, 20)));
    QTRY_COMPARE(shell().currentScreen()->screenName(), u"DetailsView"_s);
    QTRY_VERIFY(item(u"grpButtons"_s) && item(u"grpButtons"_s)->isVisible());
    shell().GoBack();
    QTRY_COMPARE(shell().currentScreen()->screenName(), u"CategoryView"_s);
    QTRY_COMPARE(m_app.items(u"CategoryView"_s).size(), 1);
    QTRY_COMPARE(item(u"lstCategoryNews"_s)->property("count").toInt(), 40);
    QTRY_COMPARE(rowAtTop(), 12);
}

bool TestScreenLayout::drawnWhereItIs(const QString &objectName)
{
    const QRect inWindow(QPoint(0, 0), window()->size());
    for (const QQuickItem *it : m_app.items(objectName)) {
        const QPointF centre = centreOf(it);
        if (!it->isVisible() || !inWindow.contains(centre.toPoint()))
            continue;
        // Both ends of its middle line: a page still sliding shows one.
        const QPoint start = it->mapToScene({2, it->height() / 2}).toPoint();
        const QPoint end = it->mapToScene({it->width() - 2, it->height() / 2}).toPoint();
        if (!inWindow.contains(start) || !inWindow.contains(end))
            return false;
        const QImage frame = window()->grabWindow();
        const QColor colour = it->property("color").value<QColor>();
        return frame.pixelColor(start) == colour && frame.pixelColor(end) == colour;
    }
    return false;
}

QList<QQuickItem *> TestScreenLayout::picturesInSight(const QString &screen)
{
    const QRectF scene(QPointF(), window()->size());
    QList<QQuickItem *> pictures;
    QList<QQuickItem *> pending{item(screen)};
    while (!pending.isEmpty()) {
        QQuickItem *it = pending.takeLast();
        pending.append(it->childItems());
        if (it->inherits("QQuickImage") && it->isVisible() &&
            it->property("source").toUrl().scheme().startsWith(u"http"_s) &&
            it->mapRectToScene(it->boundingRect()).intersects(scene))
            pictures.append(it);
    }
    return pictures;
}

bool TestScreenLayout::picturesLoaded(const QString &screen)
{
    const QList<QQuickItem *> pictures = picturesInSight(screen);
    return std::all_of(pictures.cbegin(), pictures.cend(), [](const QQuickItem *picture) {
        return picture->property("status").toInt() == 1 /* Image.Ready */;
    });
}

bool TestScreenLayout::textDrawn(const QQuickItem *label)
{
    if (!label)
        return false;
    const QRect rect = label->mapRectToScene(label->boundingRect()).toAlignedRect() &
                       QRect(QPoint(0, 0), window()->size());
    const QImage frame = window()->grabWindow();
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        for (int x = rect.left(); x <= rect.right(); ++x) {
            if (qGray(frame.pixel(x, y)) < 0x60)
                return true;
        }
    }
    return false;
}

void TestScreenLayout::videoCategoriesFillTheWidth()
{
    showScreen(u"VideosCategoriesView"_s);
    const double width = window()->width();
    const QQuickItem *picture = item(u"BCMain"_s);
    // The play control in the picture's middle, where a finger finds it.
    const QQuickItem *play =
        item(u"HighlightedVideoBlock"_s)->findChild<QQuickItem *>(u"btnPlayVideo"_s);
    QVERIFY(play);
    const QRectF playRect = reachable(play);
    QVERIFY(playRect.width() >= 44 && playRect.height() >= 44);
    // Centred to whole pixels.
    const QPointF offCentre =
        playRect.center() - picture->mapRectToScene(picture->boundingRect()).center();
    QVERIFY2(offCentre.manhattanLength() <= 1,
             qPrintable(u"%1, %2"_s.arg(offCentre.x()).arg(offCentre.y())));
    for (QQuickItem *category : m_app.items(u"lstVideosCategoriesItemRenderer"_s))
        QCOMPARE(category->width(), width);
    for (QQuickItem *video : m_app.items(u"lstCategoryVideosItemRenderer"_s))
        QCOMPARE(video->width(), width);
    // Scrolled on, the strips of the later categories show too.
    QQuickItem *list = item(u"lstVideosCategories"_s);
    QMetaObject::invokeMethod(list, "positionViewAtEnd");
    QTRY_VERIFY(!list->property("moving").toBool());
    QTRY_VERIFY(drawnWhereItIs(u"categoryRow"_s));
    screenshot(u"videos-categories-end"_s);
    QMetaObject::invokeMethod(list, "positionViewAtBeginning");
}

void TestScreenLayout::listsDrawCheaply_data()
{
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QString>("rowName");

    QTest::addRow("home") << u"HomeSmallView"_s << u"BCLatestNews"_s;
    QTest::addRow("category") << u"CategoryView"_s << u"CategoryViewInnerClass0"_s;
    QTest::addRow("video listing")
        << u"CategoryVideosListingView"_s << u"lstVideosCategoriesListingItemRenderer"_s;
    QTest::addRow("video categories")
        << u"VideosCategoriesView"_s << u"lstCategoryVideosItemRenderer"_s;
}

// Rows draw their texts once into a bitmap that the list then moves, and
// every picture in view was decoded off the GUI thread at about the size it
// is shown: a sample picture decoded whole holds two to four times the pixels.
void TestScreenLayout::listsDrawCheaply()
{
    QFETCH(QString, screen);
    QFETCH(QString, rowName);

    showScreen(screen);
    // The home screen opens on its kept rows before the list has made their
    // delegates.
    QTRY_VERIFY(!m_app.items(rowName).isEmpty());
    const QList<QQuickItem *> rows = m_app.items(rowName);
    for (QQuickItem *row : rows) {
        const QList<QQuickItem *> drawn = itemsNamed(row, u"cachedDrawing"_s);
        QCOMPARE(drawn.size(), 1);
        QVERIFY(drawn.first()->property("layer").value<QObject *>()->property("enabled").toBool());
    }

    // From the top, where the home screen's carousels are.
    auto *scroller = item(screen)->property("mainScroller").value<QQuickItem *>();
    QVERIFY(scroller);
    scroller->setProperty("contentY", scroller->property("originY"));
    const auto shownPictures = [&] { return picturesInSight(screen); };
    QTRY_VERIFY(!shownPictures().isEmpty());
    const QList<QQuickItem *> pictures = shownPictures();
    for (QQuickItem *picture : pictures) {
        const QString name =
            picture->objectName() + u' ' + picture->property("source").toUrl().fileName();
        QVERIFY2(picture->property("asynchronous").toBool(), qPrintable(name));
        QTRY_COMPARE_WITH_TIMEOUT(picture->property("status").toInt(), 1 /* Image.Ready */, 10000);
        const double shown = picture->width() * picture->height();
        const double decoded = picture->implicitWidth() * picture->implicitHeight();
        QVERIFY2(shown > 0 && decoded <= 1.2 * shown,
                 qPrintable(u"%1: decoded %2 x %3 for %4 x %5"_s.arg(name)
                                .arg(picture->implicitWidth())
                                .arg(picture->implicitHeight())
                                .arg(picture->width())
                                .arg(picture->height())));
    }
}

void TestScreenLayout::videoPageKeepsTheListsRoom()
{
    showScreen(u"HomeSmallView"_s);
    // The lists are held back: the video and its description come, the
    // groups of the lists stay hidden in their room, the popup stays.
    m_app.server().failNext(u"feeds/GetVideoDcontrols.aspx"_s, u"500"_s, 100000);
    qobject_cast<HomeSmallView *>(shell().currentScreen())->openTopVideo(0);
    QTRY_VERIFY(item(u"VideosDetailsView"_s) && !item(u"HomeSmallView"_s));
    QTRY_VERIFY(!item(u"rc"_s)->property("text").toString().isEmpty());
    QTRY_VERIFY(m_app.server().requestsTo(u"feeds/GetVideoDcontrols.aspx"_s) >= 2);
    for (const char *name : {"HGmostVideos", "HGrelVideos"}) {
        const QQuickItem *group = item(QString::fromLatin1(name));
        QVERIFY(!group->isVisible());
        QVERIFY(group->height() > 0);
        QCOMPARE(group->parentItem()->height(), group->height());
    }
    QVERIFY(item(u"loaderPopup"_s)->isVisible());
    QVERIFY(!item(u"lblMessage"_s) || !item(u"lblMessage"_s)->isVisible());
    screenshot(u"video-page-loading"_s);

    m_app.server().reset();
    QTRY_VERIFY_WITH_TIMEOUT(item(u"HGrelVideos"_s)->isVisible(), 10000);
    QVERIFY(item(u"HGmostVideos"_s)->isVisible());
    QTRY_VERIFY(!item(u"loaderPopup"_s) || !item(u"loaderPopup"_s)->isVisible());
    waitForWholeHeader();
    screenshot(u"video-page"_s);
    // Down to the lists: the most viewed as rows, the related as tiles.
    QQuickItem *scroller = item(u"VideosCategoriesScroller"_s);
    const QQuickItem *mostViewed = item(u"HGmostVideos"_s);
    // The videos come into sight as the page is scrolled: their pictures
    // load then.
    scroller->setProperty("contentY",
                          mostViewed->mapToItem(scroller->childItems().first(), {0, 0}).y());
    QTRY_VERIFY_WITH_TIMEOUT(picturesLoaded(u"VideosDetailsView"_s), 10000);
    screenshot(u"video-page-most-viewed"_s);
    scroller->setProperty("contentY",
                          scroller->property("contentHeight").toDouble() - scroller->height());
    QTRY_VERIFY_WITH_TIMEOUT(picturesLoaded(u"VideosDetailsView"_s), 10000);
    screenshot(u"video-page-related"_s);
}

QTEST_MAIN(TestScreenLayout)
#include "tst_screenlayout.moc"
