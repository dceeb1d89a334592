/*
 * Drives a DovrelNewsMobileApp built on faked services and checks what it exposes: sizes, weather
 * texts, the screen stack, side menu, header effects and page links. Each test builds its own
 * Fixture; start() then puts the first screen up and sends the home request. Answers come from a
 * responder, or by hand through the transport where a test wants to look at the shell before and
 * after. Virtual time moves when a test advances the fake clock. Figures that need no screen are
 * read straight after construction, without start().
 */
#include "DovrelNewsMobileApp.h"
#include "FakeServices.h"
#include "FileSerializer.h"
#include "feed/RetryTimer.h"

#include <QSignalSpy>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

// The shell without a window: start-up figures, the weather strip, the
// screen stack and the action bar's controls.
class TestShell : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls the private slots as test functions in the order declared here. A slot ending
    // in _data is not a test itself: it fills the table for the slot of the same name, which then
    // runs once per row.
    void tabletAndTextSize_data();
    void tabletAndTextSize();
    void resizeMe();
    void weatherStrip_data();
    void weatherStrip();
    void homeRequestRetry_data();
    void homeRequestRetry();
    void screenControls_data();
    void screenControls();
    void windowTitleNamesTheTopScreen_data();
    void windowTitleNamesTheTopScreen();
    void pageCompiledAheadIsThePageShown_data();
    void pageCompiledAheadIsThePageShown();
    void coveredScreenIsRemadeFromItsRecord();
    void coveredScreenComesBackToItsPlace();
    void backControlLengthensTransitions();
    void logoPushesAnotherHome();
    void sideMenu_data();
    void sideMenu();
    void deviceBackKey_data();
    void deviceBackKey();
    void unknownScreenIgnored();
    void headerCollapse_data();
    void headerCollapse();
    void moveToTop_data();
    void moveToTop();
    void pageLinks_data();
    void pageLinks();
    void pictureLocations_data();
    void pictureLocations();

private:
    // One shell with what it depends on, built fresh for each table row, so that no stack, menu
    // state or stored preference is carried from one row to the next.
    struct Fixture
    {
        // With nullopt no preferences file is written and the shell meets an empty storage, as at
        // a first start. A given font is stored even if the shell does not know the value.
        explicit Fixture(QSizeF size = {375, 667}, std::optional<QString> font = std::nullopt)
            : fakes(size)
        {
            // The file has to be in place before the shell is made: tabletAndTextSize() reads
            // ViewCoof() right after construction.
            if (font) {
                UserPrefs prefs;
                prefs.Font = *font;
                FileSerializer(fakes.storage).writeObjectToFile(prefs);
            }
            // The optional puts off the shell's construction until here. A plain member would be
            // built before the constructor's body had written the preferences.
            shell.emplace(fakes.services(), fakes.settings);
            // Bare screens: only the shell's own requests go out.
            shell->setScreenMaker(
                [](ScreenContext &app, const QString &name, const QVariantMap &params) {
                    return new Screen(app, name, params, false);
                });
        }
        // Kept apart from the constructor, so that a test can first set a responder, a screen
        // maker or the device's back key and have the first screen and the first request meet
        // them.
        void start() { shell->controlsCreated(); }
        // Counts from the fixture's creation on, the start-up request included. Tests therefore
        // take the count before an action and compare the difference or the two totals.
        int homeRequests() const
        {
            int n = 0;
            for (const FakeTransport::Sent &sent : fakes.transport.sent())
                n += sent.request.url.path() == "/getHomePageV2.aspx"_L1;
            return n;
        }

        // Declared before the shell, so it is built first and destroyed last: the shell never
        // outlives the fakes it works on.
        FakeServices fakes;
        std::optional<DovrelNewsMobileApp> shell;
    };
};

// The tablet limits are exclusive and either one is enough: 900 by 1000 is still a phone, while
// 1001 high or 901 wide makes a tablet. Of the font values only "Set On" picks the large factor
// (1.2 on a phone, 1.8 on a tablet); "Set Off", an unknown word and a missing file all give the
// normal one (1.1 or 1.5).
void TestShell::tabletAndTextSize_data()
{
    QTest::addColumn<QSizeF>("size");
    QTest::addColumn<QString>("font"); // empty: no preferences file
    QTest::addColumn<bool>("tablet");
    QTest::addColumn<double>("viewCoof");

    QTest::addRow("phone, no file") << QSizeF(375, 667) << QString() << false << 1.1;
    QTest::addRow("phone, large text") << QSizeF(375, 667) << u"Set On"_s << false << 1.2;
    QTest::addRow("phone, normal text") << QSizeF(375, 667) << u"Set Off"_s << false << 1.1;
    QTest::addRow("phone, unknown font value") << QSizeF(375, 667) << u"Huge"_s << false << 1.1;
    QTest::addRow("900 wide, 1000 high is a phone")
        << QSizeF(900, 1000) << QString() << false << 1.1;
    QTest::addRow("1001 high is a tablet") << QSizeF(900, 1001) << QString() << true << 1.5;
    QTest::addRow("901 wide is a tablet") << QSizeF(901, 600) << QString() << true << 1.5;
    QTest::addRow("tablet, large text") << QSizeF(1024, 1366) << u"Set On"_s << true << 1.8;
}

// The large and normal factors depend on the device alone, and ViewCoof() is the one in force.
// "tablet, large text" thus expects 1.8 and 1.5 from the first two getters and 1.8 from
// ViewCoof().
void TestShell::tabletAndTextSize()
{
    QFETCH(QSizeF, size);
    QFETCH(QString, font);
    QFETCH(bool, tablet);
    QFETCH(double, viewCoof);

    // An empty font cell becomes nullopt, so this table cannot express a stored but empty font
    // value.
    Fixture f(size, font.isEmpty() ? std::nullopt : std::optional(font));
    QCOMPARE(f.shell->isTablet(), tablet);
    // QCOMPARE allows doubles a tiny relative difference, so a factor that comes out of arithmetic
    // need not match to the last bit.
    QCOMPARE(f.shell->ContentLargeSizeCoof(), tablet ? 1.8 : 1.2);
    QCOMPARE(f.shell->ContentNormalSizeCoof(), tablet ? 1.5 : 1.1);
    QCOMPARE(f.shell->ViewCoof(), viewCoof);
}

void TestShell::resizeMe()
{
    Fixture f({375, 667});
    const SharedConstants *constants = f.shell->sharedConstants();
    QCOMPARE(constants->AppWidth(), 375.0);
    QCOMPARE(constants->AppHeight(), 667.0);
    QCOMPARE(constants->Ratio(), 0.5);
    QCOMPARE(constants->MenuWidth(), 301.0);
    f.fakes.device.size = {750, 1334};
    // The checks below read through the pointer taken before the resize, so ResizeMe() has to
    // change the figures in place; putting a new object in their stead would leave the old pointer
    // behind.
    f.shell->sharedConstants()->ResizeMe();
    QCOMPARE(constants->Ratio(), 1.0);
    QCOMPARE(constants->MenuWidth(), 602.0);
}

// The rows show what becomes of missing elements. The unit is added to whatever temperature text
// there is, so 24 turns into 24C° and no element at all leaves a bare C°. A missing picture name
// gives an empty source, not the address of the picture folder.
void TestShell::weatherStrip_data()
{
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<QString>("city");
    QTest::addColumn<QString>("temp");
    QTest::addColumn<QString>("icon");

    QTest::addRow("weather") << QByteArray(
                                    "<r><weather><Picture>sunny.png</Picture><city>الرياض</city>"
                                    "<CurrentTemp>24</CurrentTemp></weather></r>")
                             << u"الرياض"_s << u"24C°"_s
                             << u"https://site.test/weatherstateimages/sunny.png"_s;
    QTest::addRow("31 degrees") << QByteArray("<r><weather><CurrentTemp>31</CurrentTemp>"
                                              "</weather></r>")
                                << QString() << u"31C°"_s << QString();
    QTest::addRow("no weather element") << QByteArray("<r/>") << QString() << u"C°"_s << QString();
}

// No responder is set, so the home request stays open until answer() is called. That gives the
// test a moment to see the strip before the document is there.
void TestShell::weatherStrip()
{
    QFETCH(QByteArray, xml);
    QFETCH(QString, city);
    QFETCH(QString, temp);
    QFETCH(QString, icon);

    Fixture f;
    f.start();
    QVERIFY(!f.shell->imageWeatherVisible());
    // answer() below picks the request by its position, so this also makes sure that number 0 is
    // the home request and not another one of the shell's.
    QCOMPARE(f.fakes.transport.sent().first().request.url.toString(),
             u"https://feeds.test/getHomePageV2.aspx"_s);
    f.fakes.transport.answer(0, FakeTransport::document(xml));
    QCOMPARE(f.shell->lblCityText(), city);
    QCOMPARE(f.shell->lblTempText(), temp);
    QCOMPARE(f.shell->imageWeatherSource().toString(), icon);
    // The picture counts as visible once a document has come, even one without a weather element,
    // whose source is empty.
    QVERIFY(f.shell->imageWeatherVisible());
}

// Each home request uses up one outcome, and a used-up list means failure, so an empty one is a
// server that never recovers. In "down for good" most sends come 1000 ms after a failure: 100 to
// 1100, 2200 to 3200, 3300 to 4300, 4400 to 5400. The send at 2100 is the exception: it follows
// 1000 ms after the send at 1100, not after that one's failure at 1200.
void TestShell::homeRequestRetry_data()
{
    QTest::addColumn<QList<bool>>("outcomes");
    QTest::addColumn<QList<qint64>>("sendTimes");

    // Answers take 100 ms, so "1000 ms after each failure" shows apart from
    // "every 1000 ms".
    QTest::addRow("down for good")
        << QList<bool>{} << QList<qint64>{0, 1100, 2100, 3200, 4300, 5400};
    // The request sent at 1100 is answered well at 1200, yet the tick at 2100 sends once more.
    // After that one's answer nothing follows up to the end of the 6000 ms.
    QTest::addRow("back at the first tick: the due tick still sends")
        << QList<bool>{false, true, true} << QList<qint64>{0, 1100, 2100};
    QTest::addRow("first answer") << QList<bool>{true} << QList<qint64>{0};
}

// Runs the retry against a scripted server and compares the complete list of send times, so a
// request too many fails the row just like one too few.
void TestShell::homeRequestRetry()
{
    QFETCH(QList<bool>, outcomes);
    QFETCH(QList<qint64>, sendTimes);

    Fixture f;
    // Set before start(), so that the first request is scripted too. The lambda is mutable because
    // it counts home requests in its own n; requests to other paths are answered without using up
    // an outcome.
    f.fakes.transport.setResponder(
        [outcomes, n = 0](const HttpRequest &request) mutable {
            if (request.url.path() != "/getHomePageV2.aspx"_L1)
                return FakeTransport::document("<r/>"); // the side menu's categories
            return outcomes.value(n++, false) ? FakeTransport::document("<r/>")
                                              : FakeTransport::failure();
        },
        100);
    f.start();
    // After the send at 5400 the next could come at 6400 at the earliest, so 6000 ms hold the six
    // sends of the longest row and no seventh.
    f.fakes.clock.advance(6000);
    QCOMPARE(f.fakes.transport.sendTimes(u"/getHomePageV2.aspx"_s), sendTimes);
}

// Each row pushes one screen over another and names what the back control and the weather strip
// then show. With a back key, WeatherView hides the control and leaves the strip,
// SettingsViewPanel touches neither, the five content screens show the control and hide the strip,
// and home does the reverse.
void TestShell::screenControls_data()
{
    QTest::addColumn<bool>("backKey");
    QTest::addColumn<QString>("over");
    QTest::addColumn<QString>("screen");
    QTest::addColumn<bool>("back");
    QTest::addColumn<bool>("weather");

    // The home screen hides the back control and shows the strip, the
    // article the other way round: over each, "unchanged" keeps what it
    // found, so it shows apart from "shown" and "hidden".
    const QString home = u"HomeSmallView"_s;
    const QString article = u"DetailsView"_s;
    QTest::addRow("WeatherView over home") << true << home << u"WeatherView"_s << false << true;
    QTest::addRow("WeatherView over an article")
        << true << article << u"WeatherView"_s << false << false;
    QTest::addRow("SettingsViewPanel over home")
        << true << home << u"SettingsViewPanel"_s << false << true;
    QTest::addRow("SettingsViewPanel over an article")
        << true << article << u"SettingsViewPanel"_s << true << false;
    for (const QString &screen : {u"CategoryView"_s, u"DetailsView"_s, u"VideosCategoriesView"_s,
                                  u"VideosDetailsView"_s, u"CategoryVideosListingView"_s})
        QTest::addRow("%s over home", qPrintable(screen))
            << true << home << screen << true << false;
    QTest::addRow("HomeSmallView over an article") << true << article << home << false << true;

    // Without a back key the control is the only way back: every pushed
    // screen shows it, whatever it does to the weather strip.
    for (const QString &below : {home, article}) {
        // Eight screens over two give sixteen rows. Both names go into the row's name, as the
        // upper screen alone would appear twice.
        for (const QString &screen :
             {u"HomeSmallView"_s, u"WeatherView"_s, u"SettingsViewPanel"_s, u"CategoryView"_s,
              u"DetailsView"_s, u"VideosCategoriesView"_s, u"VideosDetailsView"_s,
              u"CategoryVideosListingView"_s}) {
            // Home shows the strip itself, and the two screens that leave it alone have it only
            // when home lies below. WeatherView over home therefore expects true, over the article
            // false; the remaining screens hide it in both cases.
            const bool weather =
                screen == home ||
                (below == home && (screen == "WeatherView"_L1 || screen == "SettingsViewPanel"_L1));
            QTest::addRow("no back key: %s over %s", qPrintable(screen), qPrintable(below))
                << false << below << screen << true << weather;
        }
    }
}

// Follows the two controls through a whole visit: the first screen, the screen below, the pushed
// one, an attempt to hide the control, and the way back down to the first.
void TestShell::screenControls()
{
    QFETCH(bool, backKey);
    QFETCH(QString, over);
    QFETCH(QString, screen);
    QFETCH(bool, back);
    QFETCH(bool, weather);

    Fixture f;
    // Set before start(), so that the first screen is already made under the row's setting.
    f.fakes.device.backKey = backKey;
    f.start();
    QVERIFY(!f.shell->imageBackVisible());
    QVERIFY(f.shell->weatherStripVisible());
    // Home is the first screen anyway. Pushing it again would put a second record below the screen
    // under test, and the control would then show where there is no back key.
    if (over != "HomeSmallView"_L1)
        f.shell->push(over);
    QCOMPARE(f.shell->currentScreen()->screenName(), over);
    // Remembered for the comparison after GoBack(), when the lower screen has to arrive at the
    // same state again.
    const bool overBack = f.shell->imageBackVisible();
    const bool overWeather = f.shell->weatherStripVisible();
    // True with and without a back key: the article shows the control itself, and home is here the
    // first screen, which has nothing below it.
    QCOMPARE(overBack, over != "HomeSmallView"_L1);
    QCOMPARE(overWeather, over == "HomeSmallView"_L1);

    f.shell->push(screen);
    QCOMPARE(f.shell->imageBackVisible(), back);
    QCOMPARE(f.shell->weatherStripVisible(), weather);
    // A screen that hides the control itself (the home screen at each
    // reload) cannot take the only way back away.
    f.shell->setImageBackVisible(false);
    QCOMPARE(f.shell->imageBackVisible(), !backKey);
    // Undoes the attempt above, so that GoBack() starts from the state the push had left.
    f.shell->setImageBackVisible(back);
    // The screen below, made again, sets its own once more.
    f.shell->GoBack();
    QCOMPARE(f.shell->imageBackVisible(), overBack);
    QCOMPARE(f.shell->weatherStripVisible(), overWeather);
    // At the first screen there is nothing to go back to.
    while (f.shell->stackDepth() > 1)
        f.shell->GoBack();
    // Holds for a device without a back key as well: the rule that keeps the control visible
    // applies only while a screen lies below.
    QVERIFY(!f.shell->imageBackVisible());
}

// A title is a fixed part, a dash and a name for the screen on top. For a category that name comes
// from CategoryName with outer blanks cut and inner runs folded into one, so a name spread over
// lines ends up as two words with a single blank. A missing or blank name gives a general text
// instead.
void TestShell::windowTitleNamesTheTopScreen_data()
{
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QVariantMap>("params");
    QTest::addColumn<QString>("title");

    const QVariantMap none;
    QTest::addRow("home") << u"HomeSmallView"_s << none << u"دوفرل — الرئيسية"_s;
    QTest::addRow("article") << u"DetailsView"_s << QVariantMap{{u"NewsId"_s, u"7"_s}}
                             << u"دوفرل — الخبر"_s;
    QTest::addRow("category from the menu")
        << u"CategoryView"_s
        << QVariantMap{{u"CategoryId"_s, u"1"_s}, {u"CategoryName"_s, u"محليات"_s}}
        << u"دوفرل — محليات"_s;
    // An article's category link knows only the id.
    QTest::addRow("category from an article")
        << u"CategoryView"_s << QVariantMap{{u"CategoryId"_s, u"41"_s}} << u"دوفرل — أخبار القسم"_s;
    QTest::addRow("blank category name")
        << u"CategoryView"_s
        << QVariantMap{{u"CategoryId"_s, u"4"_s}, {u"CategoryName"_s, u" \n "_s}}
        << u"دوفرل — أخبار القسم"_s;
    QTest::addRow("category name over lines")
        << u"CategoryView"_s
        << QVariantMap{{u"CategoryId"_s, u"4"_s}, {u"CategoryName"_s, u"\tعربي\n\nودولي "_s}}
        << u"دوفرل — عربي ودولي"_s;
    QTest::addRow("video categories")
        << u"VideosCategoriesView"_s << none << u"دوفرل — أقسام الفيديو"_s;
    QTest::addRow("video listing")
        << u"CategoryVideosListingView"_s
        << QVariantMap{{u"CategoryId"_s, u"103"_s}, {u"CategoryName"_s, u"رياضة"_s}}
        << u"دوفرل — رياضة"_s;
    QTest::addRow("video") << u"VideosDetailsView"_s << QVariantMap{{u"VideoId"_s, u"2201"_s}}
                           << u"دوفرل — الفيديو"_s;
    QTest::addRow("weather") << u"WeatherView"_s << none << u"دوفرل — الطقس"_s;
    QTest::addRow("settings") << u"SettingsViewPanel"_s << none << u"دوفرل — الإعدادات"_s;
}

// Pushes the row's screen, covers it with an article and goes back twice, comparing the title at
// each stop.
void TestShell::windowTitleNamesTheTopScreen()
{
    QFETCH(QString, screen);
    QFETCH(QVariantMap, params);
    QFETCH(QString, title);

    Fixture f;
    f.start();
    // Read before any push and compared at the end, so the title on return is held against the
    // real start-up title as well as against the literal.
    const QString homeTitle = f.shell->windowTitle();
    // A spy counts from its creation on, so signals sent during start() stay out of the count. The
    // &* turns the optional into the plain pointer the spy needs.
    QSignalSpy changed(&*f.shell, &DovrelNewsMobileApp::screenChanged);
    f.shell->push(screen, params);
    QCOMPARE(changed.size(), 1);
    QCOMPARE(f.shell->windowTitle(), title);
    // Covered and back on top: the title follows the stack both ways.
    f.shell->push(u"DetailsView"_s, {{u"NewsId"_s, u"9"_s}});
    QCOMPARE(f.shell->windowTitle(), u"دوفرل — الخبر"_s);
    f.shell->GoBack();
    QCOMPARE(f.shell->windowTitle(), title);
    f.shell->GoBack();
    QCOMPARE(f.shell->windowTitle(), homeTitle);
    QCOMPARE(homeTitle, u"دوفرل — الرئيسية"_s);
}

// The page column holds a bare file name, since the test compares fileName() only; where the pages
// are stored does not matter to these rows.
void TestShell::pageCompiledAheadIsThePageShown_data()
{
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QVariantMap>("params");
    QTest::addColumn<QString>("page");

    QTest::addRow("article") << u"DetailsView"_s << QVariantMap{{u"NewsId"_s, u"7"_s}}
                             << u"DetailsViewPage.qml"_s;
    QTest::addRow("weather") << u"WeatherView"_s << QVariantMap{} << u"WeatherViewPage.qml"_s;
    QTest::addRow("settings") << u"SettingsViewPanel"_s << QVariantMap{}
                              << u"SettingsViewPanelPage.qml"_s;
}

// Compares two views of the same stack: topScreenSource(), known from the top record alone, and
// currentScreenSource(), which needs a screen that has been made. If they differed, the page
// prepared at start-up would not be the one shown.
void TestShell::pageCompiledAheadIsThePageShown()
{
    QFETCH(QString, screen);
    QFETCH(QVariantMap, params);
    QFETCH(QString, page);

    // Start-up compiles the top record's page before any screen is made.
    Fixture f;
    // Before start() the stack has its first record but no screen, so the current source is empty
    // while the top one already names the home page.
    QVERIFY(f.shell->currentScreenSource().isEmpty());
    const QUrl first = f.shell->topScreenSource();
    QCOMPARE(first.fileName(), u"HomeSmallViewPage.qml"_s);
    f.start();
    QCOMPARE(f.shell->currentScreenSource(), first);

    f.shell->push(screen, params);
    QCOMPARE(f.shell->currentScreenSource().fileName(), page);
    QCOMPARE(f.shell->topScreenSource(), f.shell->currentScreenSource());
    f.shell->GoBack();
    // The pop brings the first record back on top, and with it the very address seen before
    // start().
    QCOMPARE(f.shell->topScreenSource(), first);
}

// A covered screen may be deleted, because its record keeps the name and parameters it was pushed
// with, and GoBack() makes a new screen from them. There is no real view here, so the test reports
// the end of the view itself through screenViewDestroyed().
void TestShell::coveredScreenIsRemadeFromItsRecord()
{
    Fixture f;
    f.start();
    f.shell->push(u"CategoryView"_s, {{u"CategoryId"_s, u"12"_s}, {u"CategoryName"_s, u"رياضة"_s}});
    // A QPointer turns null when its object is deleted, which lets the test see the deletion
    // without touching freed memory.
    QPointer<Screen> category = f.shell->currentScreen();
    f.shell->push(u"DetailsView"_s, {{u"NewsId"_s, u"815"_s}});
    // Being covered takes the screen off the stage but does not delete it yet; that waits for the
    // report about its view.
    QVERIFY(category && !category->onStage());
    f.shell->screenViewDestroyed(category);
    // Objects given to deleteLater() go only when their event is delivered, and no event loop runs
    // inside a test function. Sending these events by hand carries the deletion out before the
    // check.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!category); // covered, so dropped once its view is gone
    QCOMPARE(f.shell->currentScreen()->params().value(u"NewsId"_s).toString(), u"815"_s);
    f.shell->GoBack();
    QCOMPARE(f.shell->currentScreen()->screenName(), u"CategoryView"_s);
    // The screen that was pushed with this name is gone, so the value can only come from the
    // record.
    QCOMPARE(f.shell->currentScreen()->params().value(u"CategoryName"_s).toString(), u"رياضة"_s);
    QVERIFY(f.shell->currentScreen() != category);
    // Home and the category: making the screen again fills the existing record and adds none.
    QCOMPARE(f.shell->stackDepth(), 2);
}

namespace {

// A screen whose list the reader has scrolled to a row named after the
// screen's record; it notes where it is sent back to.
class PlacedScreen : public Screen
{
public:
    // The list belongs to the test, as screens are made anew on the way back while the notes of
    // all of them have to end up in one place.
    PlacedScreen(ScreenContext &shell, const QString &name, const QVariantMap &params,
                 QStringList &restored)
        : Screen(shell, name, params, false), m_restored(restored)
    {}
    // The row comes from the parameters, so that each record can have a place of its own. A record
    // without "row" gives 0, because toInt() on an invalid QVariant does; that is the 0 later
    // noted for the home screen.
    std::optional<ListPlace> place() override
    {
        return ListPlace{params().value(u"row"_s).toInt(), screenName(), 2.5};
    }
    // Writes the row's id, its number and the offset, as in "CategoryView 7 2.5". The screen's
    // name serves as the id, so a place handed to the wrong screen shows in the text.
    void restorePlace(const ListPlace &place) override
    {
        m_restored << u"%1 %2 %3"_s.arg(place.rowId).arg(place.row).arg(place.offset);
    }

private:
    QStringList &m_restored;
};

} // namespace

// A screen's place is kept while it is covered and handed to the one made in its stead. With home
// at 0, the category at 7 and the article at 40, two steps back note 7 and then 0. The 40 never
// appears, as the article is popped and not covered.
void TestShell::coveredScreenComesBackToItsPlace()
{
    Fixture f;
    QStringList restored;
    // Replaces the fixture's maker before start(), so that the home screen is a PlacedScreen too;
    // the note expected after the second GoBack() depends on it.
    f.shell->setScreenMaker(
        [&restored](ScreenContext &app, const QString &name, const QVariantMap &params) {
            return new PlacedScreen(app, name, params, restored);
        });
    f.start();
    f.shell->push(u"CategoryView"_s, {{u"row"_s, 7}});
    f.shell->push(u"DetailsView"_s, {{u"row"_s, 40}});
    QCOMPARE(restored, QStringList{}); // a pushed screen starts at its top
    f.shell->GoBack();
    QCOMPARE(restored, QStringList{u"CategoryView 7 2.5"_s});
    f.shell->GoBack();
    // The parentheses are needed because the comma between the braces would otherwise split the
    // macro's arguments.
    QCOMPARE(restored, (QStringList{u"CategoryView 7 2.5"_s, u"HomeSmallView 0 2.5"_s}));
    // The record of a popped screen is gone with it.
    f.shell->push(u"DetailsView"_s, {{u"row"_s, 40}});
    // Still the two earlier notes: the new article starts at its top, although an article was on
    // the stack before.
    QCOMPARE(restored.size(), 2);
    // The place is kept beside the parameters and not among them, so the home record still holds
    // just what it started with.
    QCOMPARE(f.shell->stack().first().params, QVariantMap{});
}

// The first push takes 300 ms. The first GoBack() raises the duration to 500, and it stays there
// for what follows, pushes included.
void TestShell::backControlLengthensTransitions()
{
    Fixture f;
    f.start();
    f.shell->push(u"DetailsView"_s);
    QCOMPARE(f.shell->lastTransitionDuration(), 300);
    QCOMPARE(f.shell->xFadeTrans()->actionBarMode(), u"none"_s);
    QCOMPARE(f.shell->xFadeTrans()->direction(), u"left"_s);
    f.shell->GoBack();
    QCOMPARE(f.shell->lastTransitionDuration(), 500);
    f.shell->push(u"DetailsView"_s);
    QCOMPARE(f.shell->lastTransitionDuration(), 500);
    // The duration is already 500 here, so this checks that the device's key keeps it.
    f.shell->deviceBack();
    QCOMPARE(f.shell->lastTransitionDuration(), 500);
}

// The logo does not look for a home screen already on the stack. Even with home on top it adds
// another record, so the depth goes from 1 to 2 and the first one stays below.
void TestShell::logoPushesAnotherHome()
{
    Fixture f;
    f.start();
    f.shell->logo_clickHandler();
    QCOMPARE(f.shell->stackDepth(), 2);
    QCOMPARE(f.shell->stack().at(0).screen, u"HomeSmallView"_s);
    QCOMPARE(f.shell->stack().at(1).screen, u"HomeSmallView"_s);
    f.shell->weather_clickHandler();
    QCOMPARE(f.shell->currentScreen()->screenName(), u"WeatherView"_s);
}

// State "One" is the open menu and "Two" the closed one, which is also where a started shell
// begins. move1 and move2 count the signals for opening and closing, and the last column the home
// requests caused by the actions alone.
void TestShell::sideMenu_data()
{
    QTest::addColumn<QStringList>("actions");
    QTest::addColumn<QString>("state");
    QTest::addColumn<int>("move1");
    QTest::addColumn<int>("move2");
    QTest::addColumn<int>("extraHomeRequests");

    QTest::addRow("icon opens") << QStringList{u"icon"_s} << u"One"_s << 1 << 0 << 0;
    // The icon toggles: the first click opens without a request, the second closes and asks for
    // the home document again.
    QTest::addRow("icon closes and refreshes the strip")
        << QStringList{u"icon"_s, u"icon"_s} << u"Two"_s << 1 << 1 << 1;
    QTest::addRow("swipe closes without a request")
        << QStringList{u"icon"_s, u"close"_s} << u"Two"_s << 1 << 1 << 0;
    // The signals go out with each call and not with each change. Starting closed, "close, open,
    // open" gives one closing and two opening signals.
    QTest::addRow("effects play even in the same state")
        << QStringList{u"close"_s, u"open"_s, u"open"_s} << u"One"_s << 2 << 1 << 0;
}

// Plays a row's actions in order, then checks the final state together with the number of signals
// and requests on the way.
void TestShell::sideMenu()
{
    QFETCH(QStringList, actions);
    QFETCH(QString, state);
    QFETCH(int, move1);
    QFETCH(int, move2);
    QFETCH(int, extraHomeRequests);

    Fixture f;
    f.start();
    QCOMPARE(f.shell->sideMenuState(), u"Two"_s);
    QSignalSpy opened(&*f.shell, &DovrelNewsMobileApp::playMove1);
    QSignalSpy closed(&*f.shell, &DovrelNewsMobileApp::playMove2);
    // start() has already sent a home request, so the count taken here is subtracted at the end.
    const int before = f.homeRequests();
    // Words other than "icon" and "open" fall through to closeSideMenu(), so a misspelt action in
    // the table would close the menu.
    for (const QString &action : actions) {
        if (action == "icon"_L1)
            f.shell->iconSettingsClick();
        else if (action == "open"_L1)
            f.shell->openSideMenu();
        else
            f.shell->closeSideMenu();
    }
    QCOMPARE(f.shell->sideMenuState(), state);
    QCOMPARE(opened.size(), move1);
    QCOMPARE(closed.size(), move2);
    QCOMPARE(f.homeRequests() - before, extraHomeRequests);
}

// One press does one thing. An open menu takes it first, at either depth; with the menu closed a
// second screen is popped; the app is left only with the menu closed and a single screen on the
// stack.
void TestShell::deviceBackKey_data()
{
    QTest::addColumn<bool>("menuOpen");
    QTest::addColumn<int>("depth");
    QTest::addColumn<int>("depthAfter");
    QTest::addColumn<int>("quits");
    QTest::addColumn<QString>("menuAfter");

    QTest::addRow("second screen pops") << false << 2 << 1 << 0 << u"Two"_s;
    QTest::addRow("first screen leaves the app") << false << 1 << 1 << 1 << u"Two"_s;
    QTest::addRow("open menu closes, screen stays") << true << 2 << 2 << 0 << u"Two"_s;
    QTest::addRow("open menu on the first screen closes") << true << 1 << 1 << 0 << u"Two"_s;
}

void TestShell::deviceBackKey()
{
    QFETCH(bool, menuOpen);
    QFETCH(int, depth);
    QFETCH(int, depthAfter);
    QFETCH(int, quits);
    QFETCH(QString, menuAfter);

    Fixture f;
    f.start();
    if (depth > 1)
        f.shell->push(u"DetailsView"_s);
    // The menu is closed after start(), so this one click opens it.
    if (menuOpen)
        f.shell->iconSettingsClick();
    // Created after the menu has been opened, so that the spy and the request count below measure
    // the press alone.
    QSignalSpy closed(&*f.shell, &DovrelNewsMobileApp::playMove2);
    const int homeRequests = f.homeRequests();
    f.shell->deviceBack();
    QCOMPARE(f.shell->stackDepth(), depthAfter);
    QCOMPARE(f.fakes.device.quitCount, quits);
    QCOMPARE(f.shell->sideMenuState(), menuAfter);
    QCOMPARE(closed.size(), menuOpen ? 1 : 0);
    // Only the menu icon asks for the home document again.
    QCOMPARE(f.homeRequests(), homeRequests);
}

// A name the shell does not know leaves both the stack and the current screen as they were. It is
// written like a file path here, to show that push() does not take such text over into a record.
void TestShell::unknownScreenIgnored()
{
    Fixture f;
    f.start();
    f.shell->push(u"../../etc/passwd"_s);
    QCOMPARE(f.shell->stackDepth(), 1);
    QCOMPARE(f.shell->currentScreen()->screenName(), u"HomeSmallView"_s);
}

// A step plays an effect when it is longer than 25: down, only if it ends beyond 0; up, even into
// a pull below 0. While an effect plays, steps start nothing; at its end the latest position is
// measured against the one where the effect began, and the opposite effect follows if the distance
// calls for it.
void TestShell::headerCollapse_data()
{
    QTest::addColumn<QList<double>>("positions"); // the first is where scrolling starts
    QTest::addColumn<QString>("effectEnds");      // "each": before every next step; "last":
                                                  // once, after the steps; "never"
    QTest::addColumn<QString>("effects");         // D: SlideDown, U: SlideUp

    QTest::addRow("a step of 26 collapses") << QList<double>{100, 126} << u"each"_s << u"D"_s;
    QTest::addRow("a step of 25 does nothing") << QList<double>{100, 125} << u"each"_s << QString();
    QTest::addRow("up by 26 restores") << QList<double>{100, 74} << u"each"_s << u"U"_s;
    // The step is 50 long, but it ends at 0, which is the top of the list and not beyond it, so
    // the header stays.
    QTest::addRow("down to 0 does not collapse") << QList<double>{-50, 0} << u"each"_s << QString();
    QTest::addRow("down within a pull does not collapse")
        << QList<double>{-90, -40} << u"each"_s << QString();
    QTest::addRow("up into a pull restores") << QList<double>{0, -40} << u"each"_s << u"U"_s;
    QTest::addRow("steps while an effect plays start nothing")
        << QList<double>{100, 200, 300, 150} << u"never"_s << u"D"_s;
    // 200 and 300 both collapse: a step is judged by its length and direction, not by whether the
    // header is collapsed already.
    QTest::addRow("each step plays once the last effect ended")
        << QList<double>{100, 200, 300, 150} << u"each"_s << u"DDU"_s;
    QTest::addRow("back at the top during the collapse restores at its end")
        << QList<double>{0, 400, 0} << u"last"_s << u"DU"_s;
    // The restore begins at 100. At its end the position is 300, which is 200 further down and
    // beyond 0, so a collapse follows.
    QTest::addRow("back down during the restore collapses at its end")
        << QList<double>{400, 100, 300} << u"last"_s << u"UD"_s;
    QTest::addRow("further down during the collapse leaves it")
        << QList<double>{0, 400, 800} << u"last"_s << u"D"_s;
    // The collapse begins at 400, and the turning point at 500 does not count. At the end 374 is
    // 26 above 400, so the header is restored; the 375 of the next row is only 25 above.
    QTest::addRow("up by 26 from the collapse's start restores at its end")
        << QList<double>{0, 400, 500, 374} << u"last"_s << u"DU"_s;
    QTest::addRow("up by 25 from the collapse's start leaves it")
        << QList<double>{0, 400, 500, 375} << u"last"_s << u"D"_s;
    QTest::addRow("back to 0 during the restore leaves it")
        << QList<double>{400, 100, 0} << u"last"_s << u"U"_s;
}

// Feeds the positions in as scroll steps, reports the ends of effects as the row asks, and
// compares the letters of the effects played.
void TestShell::headerCollapse()
{
    QFETCH(QList<double>, positions);
    QFETCH(QString, effectEnds);
    QFETCH(QString, effects);

    Fixture f;
    f.start();
    QString played;
    // Each signal adds its letter on arrival, so "DU" checks the order of the effects as well as
    // their number.
    connect(&*f.shell, &DovrelNewsMobileApp::playSlideDown, this, [&played] { played += u'D'; });
    connect(&*f.shell, &DovrelNewsMobileApp::playSlideUp, this, [&played] { played += u'U'; });
    // Taking the first position out leaves just the steps in the list for the loop.
    double previous = positions.takeFirst();
    for (double position : positions) {
        // std::exchange hands over the old position while storing the new one. For 100, 200, 300
        // the calls are (200, 100) and (300, 200).
        f.shell->ImScrolling(position, std::exchange(previous, position));
        // The end is reported after each step even if that step started nothing, so a report
        // without a running effect has to be harmless.
        if (effectEnds == "each"_L1)
            f.shell->headerEffectFinished();
    }
    if (effectEnds == "last"_L1) {
        f.shell->headerEffectFinished();
        // An effect that the end started ends too, with nothing left to apply.
        f.shell->headerEffectFinished();
    }
    QCOMPARE(played, effects);
    // Where no end was reported, the one effect that started must still hold the shell busy; in
    // the other rows the shell has to be free again.
    QCOMPARE(f.shell->ImBusy(), effectEnds == "never"_L1 && !effects.isEmpty());
}

// Whether the action bar's control scrolls depends on the screen on top: of the five listed here,
// home, category and article do, weather and the video section do not.
void TestShell::moveToTop_data()
{
    QTest::addColumn<QString>("screen");
    QTest::addColumn<bool>("scrolls");

    QTest::addRow("home") << u"HomeSmallView"_s << true;
    QTest::addRow("category") << u"CategoryView"_s << true;
    QTest::addRow("article") << u"DetailsView"_s << true;
    QTest::addRow("weather") << u"WeatherView"_s << false;
    QTest::addRow("video section") << u"VideosCategoriesView"_s << false;
}

void TestShell::moveToTop()
{
    QFETCH(QString, screen);
    QFETCH(bool, scrolls);

    Fixture f;
    f.start();
    if (screen != "HomeSmallView"_L1)
        f.shell->push(screen);
    CustomActionBarSkin *skin = f.shell->actionBarSkin();
    // The state is the same in each row, so it cannot be what decides whether the click below
    // plays the animation.
    QCOMPARE(skin->currentState(), u"titleContentWithActionAndNavigation"_s);
    QSignalSpy anim1(skin, &CustomActionBarSkin::playAnim1);
    skin->MoveToTop_clickHandler();
    QCOMPARE(anim1.size(), scrolls ? 1 : 0);
}

// The id and the title are escaped separately, each as one path segment: a slash inside them
// becomes %2F, a question mark %3F and a blank %20. An empty title keeps its place between the
// slashes, which gives /815/ for news and /815//ar for videos.
void TestShell::pageLinks_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("news");
    QTest::addColumn<QString>("video");

    QTest::addRow("id 7") << u"7"_s << u"title"_s << u"https://site.test/news/7/title"_s
                          << u"https://site.test/videos/7/title/ar"_s;
    QTest::addRow("no title") << u"815"_s << QString() << u"https://site.test/news/815/"_s
                              << u"https://site.test/videos/815//ar"_s;
    // Arabic letters are escaped byte by byte from their UTF-8 form, two escapes for each letter:
    // the first one, خ, becomes %D8%AE.
    QTest::addRow("arabic title, blanks") << u"9"_s << u"خبر عاجل"_s
                                          << u"https://site.test/news/9/%D8%AE%D8%A8%D8%B1%20"
                                             "%D8%B9%D8%A7%D8%AC%D9%84"_s
                                          << u"https://site.test/videos/9/%D8%AE%D8%A8%D8%B1%20"
                                             "%D8%B9%D8%A7%D8%AC%D9%84/ar"_s;
    QTest::addRow("a hostile id stays one segment")
        << u"../../x?y#z"_s << u"a/b"_s << u"https://site.test/news/..%2F..%2Fx%3Fy%23z/a%2Fb"_s
        << u"https://site.test/videos/..%2F..%2Fx%3Fy%23z/a%2Fb/ar"_s;
}

// The addresses are compared as text, so the escapes have to match exactly, upper-case hex digits
// included.
void TestShell::pageLinks()
{
    QFETCH(QString, id);
    QFETCH(QString, title);
    QFETCH(QString, news);
    QFETCH(QString, video);

    Fixture f;
    QCOMPARE(f.shell->sharedConstants()->getNewsUrl(id, title), news);
    QCOMPARE(f.shell->sharedConstants()->getVideoUrl(id, title), video);
}

// Unlike in the page links, a slash in a file name is kept here, because it names a sub-folder.
void TestShell::pictureLocations_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("location");

    QTest::addRow("a file name") << u"p7.jpg"_s << u"https://site.test/newsimages/p7.jpg"_s;
    QTest::addRow("a name in a sub-folder")
        << u"2026/12/p7.jpg"_s << u"https://site.test/newsimages/2026/12/p7.jpg"_s;
    // No name is no picture: the folder itself is never asked for.
    QTest::addRow("missing") << QString() << QString();
    // This string is empty but not null, unlike the one in the row above; a check for null alone
    // would let it through.
    QTest::addRow("empty") << u""_s << QString();
    QTest::addRow("blanks") << u" \t "_s << QString();
}

// pictureLocation() is static and gets the folder as an argument, so it knows nothing of the
// shell; the fixture is there to supply the real folder.
void TestShell::pictureLocations()
{
    QFETCH(QString, fileName);
    QFETCH(QString, location);

    Fixture f;
    QCOMPARE(SharedConstants::pictureLocation(f.shell->sharedConstants()->NewsImagesLocation(),
                                              fileName),
             location);
}

// Runs the tests under a QCoreApplication, which needs no display. The include after it brings in
// the generated meta-object code, needed because the Q_OBJECT class is declared in a source file.
QTEST_GUILESS_MAIN(TestShell)
#include "tst_shell.moc"
