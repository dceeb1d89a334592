#include "Components/PopupPair.h"
#include "FakeDevice.h"
#include "SampleServerProcess.h"
#include "SharedConstants.h"
#include "feed/FeedCycle.h"
#include "platform/NetworkTransport.h"
#include "platform/QtClock.h"

#include <QNetworkAccessManager>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

// The feed client over the real network stack against the sample server.
class TestFeedNetwork : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void retryOvercomesInjectedFailure_data();
    void retryOvercomesInjectedFailure();
    void transportRules_data();
    void transportRules();

private:
    SampleServerProcess m_server;
};

void TestFeedNetwork::initTestCase()
{
    QString error;
    QVERIFY2(m_server.start(&error), qPrintable(error));
}

void TestFeedNetwork::init()
{
    m_server.reset();
}

void TestFeedNetwork::retryOvercomesInjectedFailure_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<int>("failures");

    QTest::addRow("http 500") << u"500"_s << 1;
    // The network stack sends a GET again by itself once when the connection
    // drops before any answer, so it takes two drops to reach the app.
    QTest::addRow("dropped connection") << u"drop"_s << 2;
    QTest::addRow("not well-formed") << u"malformed"_s << 1;
    QTest::addRow("hung, then timed out") << u"slow"_s << 1;
    QTest::addRow("three failures") << u"500"_s << 3;
}

void TestFeedNetwork::retryOvercomesInjectedFailure()
{
    QFETCH(QString, mode);
    QFETCH(int, failures);

    const QString home = u"feeds/getHomePageV2.aspx"_s;
    m_server.failNext(home, mode, failures, 5000);

    QNetworkAccessManager network;
    NetworkTransport transport(network, {.transferTimeoutMs = 400, .maxBodyBytes = 1 << 24});
    FeedClient client(transport, m_server.feeds());
    QtClock clock;
    FakeDevice device;
    SharedConstants constants(m_server.feeds(), m_server.base(), device);
    PopupPair popups(constants);
    FeedCycle cycle(clock, client, constants, popups, {}, nullptr);
    QString city;
    FeedRequest *request =
        cycle.addRequest({u"getHomePageV2.aspx"_s}, {},
                         [&city](const FeedElement &root) { city = root.text(u"weather/city"); });
    cycle.load(request);

    QTRY_VERIFY_WITH_TIMEOUT(!city.isEmpty(), 15000);
    QVERIFY(popups.message());           // the failure was shown ...
    QVERIFY(!popups.message()->shown()); // ... and the answer took it away
    QCOMPARE(cycle.timer().currentCount(), 0);
    QCOMPARE(m_server.requestsTo(home), failures + 1);
}

void TestFeedNetwork::transportRules_data()
{
    QTest::addColumn<QString>("location"); // relative to the server, or absolute
    QTest::addColumn<qint64>("maxBytes");
    QTest::addColumn<int>("outcome");

    using O = HttpResult::Outcome;
    QTest::addRow("document") << u"feeds/getHomePageV2.aspx"_s << qint64(1 << 24) << int(O::Ok);
    QTest::addRow("over the size bound")
        << u"feeds/getHomePageV2.aspx"_s << qint64(64) << int(O::TooLarge);
    QTest::addRow("unknown path") << u"feeds/nothing-here.aspx"_s << qint64(1 << 24)
                                  << int(O::HttpError);
    QTest::addRow("cleartext to another host")
        << u"http://feeds.invalid/getHomePageV2.aspx"_s << qint64(1 << 24) << int(O::Refused);
    QTest::addRow("not http") << u"ftp://127.0.0.1/x"_s << qint64(1 << 24) << int(O::Refused);
}

void TestFeedNetwork::transportRules()
{
    QFETCH(QString, location);
    QFETCH(qint64, maxBytes);
    QFETCH(int, outcome);

    QNetworkAccessManager network;
    NetworkTransport transport(network, {.transferTimeoutMs = 5000, .maxBodyBytes = maxBytes});
    HttpRequest request;
    request.url = m_server.base().resolved(QUrl(location));
    HttpReply *reply = transport.send(request);
    QSignalSpy finished(reply, &HttpReply::finished);
    QVERIFY(finished.wait(10000));
    QCOMPARE(int(finished.first().first().value<HttpResult>().outcome), outcome);
}

QTEST_GUILESS_MAIN(TestFeedNetwork)
#include "tst_feednetwork.moc"
