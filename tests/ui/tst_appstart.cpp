#include "AppUnderTest.h"
#include "feed/FeedDocument.h"
#include "feed/HomeDocument.h"

#include <QDir>
#include <QFontDatabase>
#include <QIcon>
#include <QNetworkReply>
#include <QQmlExtensionPlugin>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>

Q_IMPORT_QML_PLUGIN(DovrelPlugin)

using namespace Qt::Literals::StringLiterals;

// The real app, offscreen, against the sample server: the action bar fills
// from the home document and the first screen is the home screen.
class TestAppStart : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init() { QTest::failOnWarning(QRegularExpression(u".*"_s)); }
    void weatherStripFilled();
    void menuKeyOffersTheQuitItem();
    void weatherTapOpensWeatherScreen();
    void windowHasAnIcon();
    void desktopKeysActAsTheBackKey_data();
    void desktopKeysActAsTheBackKey();
    void escapeClosesTheMenuAlone();

private:
    QQuickItem *item(const QString &objectName) const { return m_app.item(objectName); }
    void screenshot(const QString &name) const { QVERIFY(m_app.screenshot(name)); }

    AppUnderTest m_app;
    WeatherTexts m_expected;
};

void TestAppStart::initTestCase()
{
    QString error;
    QVERIFY2(m_app.start(&error), qPrintable(error));

    // What the strip should show, read straight from the server's document.
    QNetworkAccessManager network;
    QNetworkReply *reply = network.get(
        QNetworkRequest(m_app.server().feeds().resolved(QUrl(u"getHomePageV2.aspx"_s))));
    QTRY_VERIFY(reply->isFinished());
    const std::optional<FeedElement> root = FeedDocument::parse(reply->readAll());
    delete reply;
    QVERIFY(root);
    m_expected = HomeDocument::readWeather(*root);
    QVERIFY(!m_expected.city.isEmpty());
}

void TestAppStart::weatherStripFilled()
{
    QQuickItem *city = item(u"lblCity"_s);
    QQuickItem *temp = item(u"lblTemp"_s);
    QQuickItem *icon = item(u"imageWeather"_s);
    QVERIFY(city && temp && icon);
    QTRY_COMPARE(city->property("text").toString(), m_expected.city);
    QCOMPARE(temp->property("text").toString(), m_expected.currentTemp + u"C°"_s);
    QTRY_COMPARE(icon->property("status").toInt(), 1); // Image.Ready: the picture loaded
    QVERIFY(icon->isVisible());
    QVERIFY(!item(u"imageBack"_s)->isVisible());
    QTRY_VERIFY(item(u"HomeSmallView"_s));
    // The Arabic font bundled for platforms without one is in the resources.
    QVERIFY(QFontDatabase::addApplicationFont(
                u":/qt/qml/Dovrel/assets/fonts/NotoNaskhArabic-Regular.ttf"_s) >= 0);
    screenshot(u"home"_s);
}

void TestAppStart::menuKeyOffersTheQuitItem()
{
    QTest::keyClick(m_app.runtime().window(), Qt::Key_Menu);
    QTRY_VERIFY(item(u"quitItem"_s) && item(u"quitItem"_s)->isVisible());
    QVERIFY(item(u"quitItem"_s)->isEnabled()); // the home screen carries it
    QTest::keyClick(m_app.runtime().window(), Qt::Key_Escape);
    // A closed menu leaves the window's items altogether.
    QTRY_VERIFY(!item(u"quitItem"_s) || !item(u"quitItem"_s)->isVisible());
}

void TestAppStart::weatherTapOpensWeatherScreen()
{
    QQuickItem *city = item(u"lblCity"_s);
    const QPointF centre = city->mapToScene(QPointF(city->width() / 2, city->height() / 2));
    QTest::mouseClick(m_app.runtime().window(), Qt::LeftButton, {}, centre.toPoint());
    QTRY_VERIFY(item(u"WeatherView"_s));
    QCOMPARE(m_app.runtime().shell().stackDepth(), 2);
    QVERIFY(!m_app.runtime().shell().quitItemAvailable()); // the weather screen has none
    // So its menu key opens nothing (the key is handled before keyClick returns).
    QTest::keyClick(m_app.runtime().window(), Qt::Key_Menu);
    const QObject *menu = item(u"optionsMenuLoader"_s)->property("item").value<QObject *>();
    QVERIFY(menu); // made on the home screen before
    QVERIFY(!menu->property("visible").toBool());
    QTRY_VERIFY(!item(u"HomeSmallView"_s)); // covered, so gone
    screenshot(u"weather"_s);
}

void TestAppStart::windowHasAnIcon()
{
    // Given once start-up has been shown.
    QTRY_VERIFY(!m_app.runtime().window()->icon().isNull());
    const QIcon icon = m_app.runtime().window()->icon();
    QVERIFY(!icon.isNull());
    QVERIFY(!icon.pixmap(64, 64).isNull());
}

void TestAppStart::desktopKeysActAsTheBackKey_data()
{
    QTest::addColumn<Qt::Key>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");

    QTest::addRow("Escape") << Qt::Key_Escape << Qt::KeyboardModifiers();
    QTest::addRow("Alt+Left") << Qt::Key_Left << Qt::KeyboardModifiers(Qt::AltModifier);
    QTest::addRow("the back key itself") << Qt::Key_Back << Qt::KeyboardModifiers();
}

void TestAppStart::desktopKeysActAsTheBackKey()
{
    QFETCH(Qt::Key, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);

    DovrelNewsMobileApp &shell = m_app.runtime().shell();
    const int depth = shell.stackDepth();
    shell.push(u"CategoryView"_s, {{u"CategoryId"_s, u"12"_s}});
    QTRY_VERIFY(item(u"CategoryView"_s));
    QTest::keyClick(m_app.runtime().window(), key, modifiers);
    QTRY_COMPARE(shell.stackDepth(), depth);
    QTRY_VERIFY(!item(u"CategoryView"_s));
}

void TestAppStart::escapeClosesTheMenuAlone()
{
    DovrelNewsMobileApp &shell = m_app.runtime().shell();
    const int depth = shell.stackDepth();
    shell.push(u"CategoryView"_s, {{u"CategoryId"_s, u"12"_s}});
    QTRY_VERIFY(item(u"CategoryView"_s));
    QTest::keyClick(m_app.runtime().window(), Qt::Key_Menu);
    QTRY_VERIFY(item(u"quitItem"_s) && item(u"quitItem"_s)->isVisible());
    QTest::keyClick(m_app.runtime().window(), Qt::Key_Escape);
    QTRY_VERIFY(!item(u"quitItem"_s) || !item(u"quitItem"_s)->isVisible());
    QCOMPARE(shell.stackDepth(), depth + 1);
    // With the menu gone, the next Escape goes back.
    QTest::keyClick(m_app.runtime().window(), Qt::Key_Escape);
    QTRY_COMPARE(shell.stackDepth(), depth);
}

QTEST_MAIN(TestAppStart)
#include "tst_appstart.moc"
