#include "AppUnderTest.h"
#include "SharedConstants.h"
#include "feed/FeedDocument.h"
#include "feed/HomeDocument.h"

#include <QQmlExtensionPlugin>
#include <QQuickItem>
#include <QRegularExpression>
#include <QTest>

Q_IMPORT_QML_PLUGIN(DovrelPlugin)

using namespace Qt::Literals::StringLiterals;

// The real app against the sample server over HTTPS: trusting the server's
// certificate through its setting, the home screen fills, pictures included;
// without it, the home screen fails as it does when offline.
class TestHttpsStart : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void homeScreenFillsOverHttps();
    void untrustedCertificateFailsLikeAnOutage();
};

void TestHttpsStart::homeScreenFillsOverHttps()
{
    QTest::failOnWarning(QRegularExpression(u".*"_s));
    AppUnderTest app;
    QString error;
    QVERIFY2(app.startServer(&error, {u"--tls"_s}), qPrintable(error));
    QCOMPARE(app.server().base().scheme(), u"https"_s);
    // What the strip should show, read straight from the server's document.
    const std::optional<FeedElement> root =
        FeedDocument::parse(app.server().call("GET", u"feeds/getHomePageV2.aspx"_s));
    QVERIFY(root);
    const WeatherTexts expected = HomeDocument::readWeather(*root);
    QVERIFY(!expected.city.isEmpty());
    app.server().reset();

    QVERIFY2(app.startApp(&error, app.server().trustArguments()), qPrintable(error));
    QTRY_VERIFY_WITH_TIMEOUT(app.item(u"lblCity"_s), 20000);
    QTRY_COMPARE_WITH_TIMEOUT(app.item(u"lblCity"_s)->property("text").toString(), expected.city,
                              20000);
    QCOMPARE(app.item(u"lblTemp"_s)->property("text").toString(), expected.currentTemp + u"C°"_s);
    // Image.Ready: the weather picture came over HTTPS too.
    QTRY_COMPARE_WITH_TIMEOUT(app.item(u"imageWeather"_s)->property("status").toInt(), 1, 20000);
    QTRY_VERIFY_WITH_TIMEOUT(app.item(u"topNewsScroller"_s), 20000);
    QVERIFY(app.server().requestsTo(u"feeds/getHomePageV2.aspx"_s) >= 1);
    QVERIFY(!app.item(u"messageBox"_s) || !app.item(u"messageBox"_s)->isVisible());
    QVERIFY(app.screenshot(u"home-https"_s));
}

void TestHttpsStart::untrustedCertificateFailsLikeAnOutage()
{
    AppUnderTest app;
    QString error;
    QVERIFY2(app.startServer(&error, {u"--tls"_s}), qPrintable(error));
    QVERIFY2(app.startApp(&error), qPrintable(error));
    QTRY_VERIFY_WITH_TIMEOUT(app.item(u"lblMessage"_s) && app.item(u"lblMessage"_s)->isVisible(),
                             20000);
    QCOMPARE(app.item(u"lblMessage"_s)->property("text").toString(),
             app.runtime().shell().sharedConstants()->errorMsgInternetConnection);
    QCOMPARE(app.item(u"lblCity"_s)->property("text").toString(), QString());
    // Every handshake failed, so no request reached the server.
    QCOMPARE(app.server().requestsTo(u"feeds/getHomePageV2.aspx"_s), 0);
    QVERIFY(app.screenshot(u"home-https-untrusted"_s));
}

QTEST_MAIN(TestHttpsStart)
#include "tst_httpsstart.moc"
