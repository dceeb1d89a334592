#include "AppUnderTest.h"

#include <QPointer>
#include <QQmlExtensionPlugin>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QTest>

Q_IMPORT_QML_PLUGIN(DovrelPlugin)

using namespace Qt::Literals::StringLiterals;

// What the first screen does not show waits until start-up has been shown,
// and is still there when it is first needed: the side menu's content is
// not made with the window, appears by itself once the home content has
// been drawn, and at the latest when the menu comes in. A screen opened
// before that (a tapped notification that started the app) finds nothing
// of the first screen left behind.
class TestDeferredParts : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void sideMenuContent_data();
    void sideMenuContent();
    void articleOpenedBeforeStartUpShown();
};

namespace {

// The side menu's content, or null while it is not made.
QQuickItem *madeMenuContent(AppUnderTest &app)
{
    QQuickItem *loader = app.item(u"sideMenuContent"_s);
    return loader ? loader->property("item").value<QQuickItem *>() : nullptr;
}

} // namespace

void TestDeferredParts::sideMenuContent_data()
{
    QTest::addColumn<bool>("homeDocumentFails");

    QTest::addRow("made after the home content was drawn") << false;
    QTest::addRow("made when the menu comes in, the home document failing") << true;
}

void TestDeferredParts::sideMenuContent()
{
    QFETCH(bool, homeDocumentFails);

    AppUnderTest app;
    QString error;
    QVERIFY2(app.startServer(&error), qPrintable(error));
    if (homeDocumentFails)
        app.server().failNext(u"feeds/getHomePageV2.aspx"_s, u"500"_s, 100000);
    // Whether the content existed when the window was built (the first
    // screen is made right after it) and when the weather strip filled.
    std::optional<bool> madeWithWindow;
    std::optional<bool> madeWithWeather;
    QVERIFY2(app.startApp(&error, {},
                          [&](AppRuntime &runtime) {
                              DovrelNewsMobileApp *shell = &runtime.shell();
                              connect(shell, &DovrelNewsMobileApp::screenChanged, this, [&] {
                                  if (!madeWithWindow)
                                      madeWithWindow = madeMenuContent(app) != nullptr;
                              });
                              connect(shell, &DovrelNewsMobileApp::weatherChanged, this, [&] {
                                  if (!madeWithWeather)
                                      madeWithWeather = madeMenuContent(app) != nullptr;
                              });
                          }),
             qPrintable(error));
    QVERIFY(madeWithWindow.has_value());
    QCOMPARE(*madeWithWindow, false);

    DovrelNewsMobileApp &shell = app.runtime().shell();
    if (homeDocumentFails) {
        // The shell has asked again after its first failures, so frames and
        // answers have come and gone: still nothing, until the menu opens.
        QTRY_VERIFY_WITH_TIMEOUT(app.server().requestsTo(u"feeds/getHomePageV2.aspx"_s) >= 4,
                                 20000);
        QVERIFY(!madeWithWeather.has_value());
        QVERIFY(!madeMenuContent(app));
        shell.iconSettingsClick();
    } else {
        QTRY_VERIFY(madeWithWeather.has_value());
        QCOMPARE(*madeWithWeather, false);
        QCOMPARE(shell.sideMenuState(), u"Two"_s);
    }
    QTRY_VERIFY(madeMenuContent(app));
    // The menu shows the sample server's ten categories.
    QQuickItem *list = app.item(u"lstCategories"_s);
    QVERIFY(list);
    QTRY_COMPARE_WITH_TIMEOUT(list->property("count").toInt(), 10, 20000);
    QTRY_COMPARE(app.items(u"lstCategoriesItemRenderer"_s).isEmpty(), false);
}

void TestDeferredParts::articleOpenedBeforeStartUpShown()
{
    QTest::failOnWarning(QRegularExpression(u".*"_s));
    AppUnderTest app;
    QString error;
    QVERIFY2(app.start(&error), qPrintable(error));
    DovrelNewsMobileApp &shell = app.runtime().shell();
    QPointer<Screen> home = shell.currentScreen();
    // At once, as a tapped notification that started the app would.
    shell.push(u"DetailsView"_s, {{u"NewsId"_s, u"3"_s}});

    QTRY_VERIFY_WITH_TIMEOUT(shell.startupShown(), 20000);
    QTRY_VERIFY(app.item(u"grpButtons"_s) && app.item(u"grpButtons"_s)->isVisible());
    QTRY_VERIFY(!home);
    QVERIFY(!app.item(u"HomeSmallView"_s));
}

QTEST_MAIN(TestDeferredParts)
#include "tst_deferredparts.moc"
