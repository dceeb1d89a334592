/*
 * Drives the feed client, the transport beneath it and the picture network manager over real
 * sockets against the sample server. Most rows name a fault mode, which is handed to the server
 * before the request goes out; the test then compares the outcome, the requests in the server's
 * log and often this process's memory. Apart from the retry test, time comes from a VirtualClock,
 * so a deadline passes only when a test advances it while the bytes still travel at their own
 * pace. The tests share one server, so request counts are right only because it is reset before
 * each row.
 */
#include "Components/PopupPair.h"
#include "FakeDevice.h"
#include "FakeScreenContext.h"
#include "ProcessMemory.h"
#include "SampleServerProcess.h"
#include "SharedConstants.h"
#include "VirtualClock.h"
#include "feed/FeedCycle.h"
#include "feed/FeedRequest.h"
#include "platform/NetworkTransport.h"
#include "platform/PictureNetworkFactory.h"
#include "platform/QtClock.h"

#include <QImage>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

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
    void hostileAnswerFailsWithinBounds_data();
    void hostileAnswerFailsWithinBounds();
    void screenShowsContentSoonAfterHostileAnswer_data();
    void screenShowsContentSoonAfterHostileAnswer();
    void endpointBodyBound_data();
    void endpointBodyBound();
    void picturesHeldToLimits_data();
    void picturesHeldToLimits();
    void refusedPictureRedirectsFreeTheirConnections();

private:
    // A failed check inside this helper returns from the helper alone. Callers must look at
    // QTest::currentTestFailed() before they read the finished signal.
    void awaitTheEnd(QSignalSpy &finished, const QString &path, bool failsAtDeadline,
                     VirtualClock &clock);
    // Takes a reading made right after the peak was reset and before the send; with an older one
    // the growth would include other rows' memory.
    void checkMemoryBounds(qint64 residentBefore);
    SampleServerProcess m_server;
};

// Qt Test runs this once before the first test. If the server does not start, the failed check
// here keeps the test functions from running at all.
void TestFeedNetwork::initTestCase()
{
    QString error;
    QVERIFY2(m_server.start(&error), qPrintable(error));
}

// Qt Test runs this before each data row. The tests compare absolute request counts, which hold
// only from a fresh log and with no fault left over from a row that failed early.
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
    // Ends by the transport's 400 ms transfer time-out, well before the 5000 ms handed to the
    // server with the fault.
    QTest::addRow("hung, then timed out") << u"slow"_s << 1;
    QTest::addRow("three failures") << u"500"_s << 3;
}

// Runs on the real clock, so the waits between retries really pass. The cycle has to bring the
// content by itself: nothing here sends a second time after load().
void TestFeedNetwork::retryOvercomesInjectedFailure()
{
    QFETCH(QString, mode);
    QFETCH(int, failures);

    const QString home = u"feeds/getHomePageV2.aspx"_s;
    m_server.failNext(home, mode, failures, 5000);

    QNetworkAccessManager network;
    QtClock clock;
    // The transport works through network, which cannot be copied, so network has to be declared
    // first in order to outlive it.
    NetworkTransport transport(
        network, clock, {.transferTimeoutMs = 400, .deadlineMs = 30000, .maxBodyBytes = 1 << 24});
    FeedClient client(transport, m_server.feeds());
    FakeDevice device;
    SharedConstants constants(m_server.feeds(), m_server.base(),
                              m_server.base().resolved(QUrl(u"maker/"_s)), device);
    FakeScreenContext context; // only the popups' sizes come from it
    PopupPair popups(context);
    FeedCycle cycle(clock, client, constants, popups, {}, nullptr);
    QString city;
    FeedRequest *request =
        cycle.addRequest({u"getHomePageV2.aspx"_s}, {},
                         [&city](const FeedElement &root) { city = root.text(u"weather/city"); });
    cycle.load(request);

    // Spins the event loop until the callback has read a city out of a good answer. The 15 s must
    // cover the failures and the real waits between the retries.
    QTRY_VERIFY_WITH_TIMEOUT(!city.isEmpty(), 15000);
    QVERIFY(popups.message());           // the failure was shown ...
    QVERIFY(!popups.message()->shown()); // ... and the answer took it away
    QCOMPARE(cycle.timer().currentCount(), 0);
    // Each injected failure uses up one request and the next one is answered. For the dropped
    // connection that is 2 + 1 = 3: the first GET, the resend by the network stack and the cycle's
    // own retry.
    QCOMPARE(m_server.requestsTo(home), failures + 1);
}

void TestFeedNetwork::transportRules_data()
{
    QTest::addColumn<QString>("location"); // relative to the server, or absolute
    QTest::addColumn<QString>("fault");
    // Row values must have exactly the column's type, hence the qint64 and int casts in the rows
    // below.
    QTest::addColumn<qint64>("maxBytes");
    QTest::addColumn<int>("outcome");

    using O = HttpResult::Outcome;
    const QString home = u"feeds/getHomePageV2.aspx"_s;
    QTest::addRow("document") << home << QString() << qint64(1 << 24) << int(O::Ok);
    QTest::addRow("over the size bound") << home << QString() << qint64(64) << int(O::TooLarge);
    QTest::addRow("unknown path") << u"feeds/nothing-here.aspx"_s << QString() << qint64(1 << 24)
                                  << int(O::HttpError);
    // Names under .invalid never resolve. Refused rather than another failure therefore shows that
    // the address was turned down by rule, not by a failed lookup.
    QTest::addRow("cleartext to another host") << u"http://feeds.invalid/getHomePageV2.aspx"_s
                                               << QString() << qint64(1 << 24) << int(O::Refused);
    QTest::addRow("not http") << u"ftp://127.0.0.1/x"_s << QString() << qint64(1 << 24)
                              << int(O::Refused);
    QTest::addRow("redirect within the host")
        << home << u"redirect"_s << qint64(1 << 24) << int(O::Ok);
    // The first request is allowed and reaches the server; it is the hop to the new address that
    // has to be refused.
    QTest::addRow("redirect to cleartext elsewhere")
        << home << u"offsite"_s << qint64(1 << 24) << int(O::Refused);
}

void TestFeedNetwork::transportRules()
{
    QFETCH(QString, location);
    QFETCH(QString, fault);
    QFETCH(qint64, maxBytes);
    QFETCH(int, outcome);

    // Only rows with a path on the server carry a fault, since the server matches faults by path.
    if (!fault.isEmpty())
        m_server.failNext(location, fault, 1);
    QNetworkAccessManager network;
    VirtualClock clock;
    NetworkTransport transport(
        network, clock, {.transferTimeoutMs = 5000, .deadlineMs = 30000, .maxBodyBytes = maxBytes});
    HttpRequest request;
    request.url = m_server.base().resolved(QUrl(location));
    HttpReply *reply = transport.send(request);
    // The spy is attached after send() and would miss a signal emitted inside it. This relies on
    // finished coming later from the event loop, even for an address refused outright.
    QSignalSpy finished(reply, &HttpReply::finished);
    QVERIFY(finished.wait(10000));
    QCOMPARE(int(finished.first().first().value<HttpResult>().outcome), outcome);
}

namespace {

// In KiB, as the kernel counts resident memory.
constexpr qint64 ResidentBound = 300 * 1024;
// What one hostile answer may add at its peak: the answer's size bound and
// the buffers around it.
constexpr qint64 GrowthBound = 48 * 1024;
// What may stay resident once the answer is gone.
constexpr qint64 LeftoverBound = 8 * 1024;

// Later entries overwrite earlier ones, so after a repeated request this describes the newest.
// With no entry for the path it returns an empty object, whose fields read as an empty string or
// zero.
QJsonObject lastEntry(SampleServerProcess &server, const QString &path)
{
    QJsonObject last;
    for (const QJsonValue &entry : server.log()) {
        if (entry.toObject().value(u"path").toString() == path)
            last = entry.toObject();
    }
    return last;
}

} // namespace

// The answer ends: a trickle at its deadline of 30 s in all and not a
// millisecond before, the others on the real network's pace.
void TestFeedNetwork::awaitTheEnd(QSignalSpy &finished, const QString &path, bool failsAtDeadline,
                                  VirtualClock &clock)
{
    if (failsAtDeadline) {
        // The request must be at the server before time moves; otherwise the deadline could strike
        // while the connection is still being made, and the trickle would go untested.
        QTRY_COMPARE(m_server.requestsTo(path), 1);
        clock.advance(29999);
        QCOMPARE(finished.size(), 0);
        clock.advance(1);
        // Compared without waiting: the end has to come from within advance(1) itself, at 29999 +
        // 1 = 30000 ms.
        QCOMPARE(finished.size(), 1);
    }
    QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 20000);
    // Zero for the other modes shows that the size bound ended them and not the deadline, as
    // nothing moved the clock.
    QCOMPARE(clock.nowMs(), failsAtDeadline ? 30000 : 0);
}

// Holds the peak to two limits, and the tighter one decides. From 100 MiB resident the peak must
// stay under 148 MiB; from more than 252 MiB the fixed 300 MiB is reached before 48 MiB of growth.
void TestFeedNetwork::checkMemoryBounds(qint64 residentBefore)
{
    const qint64 peak = ProcessMemory::peakKiB();
    QVERIFY2(peak < ResidentBound, qPrintable(u"peak %1 KiB"_s.arg(peak)));
    QVERIFY2(peak - residentBefore < GrowthBound,
             qPrintable(u"grew by %1 KiB"_s.arg(peak - residentBefore)));
}

void TestFeedNetwork::hostileAnswerFailsWithinBounds_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<bool>("failsAtDeadline");
    QTest::addColumn<int>("outcome");
    QTest::addColumn<qint64>("maxBytesTaken"); // of the body, by the client before it left

    using O = HttpResult::Outcome;
    // 48 MiB is three times the 16 MiB body bound, which leaves room for what was already in
    // buffers on the way when the client left.
    QTest::addRow("endless body") << u"endless"_s << false << int(O::TooLarge) << qint64(48 << 20);
    // Zero bytes: the declared length alone must end the answer, before any of the body is taken.
    QTest::addRow("declares a length over the bound")
        << u"oversized"_s << false << int(O::TooLarge) << qint64(0);
    // The 30 s are virtual and pass at once, so in real time the trickle has hardly begun and 1024
    // bytes is ample.
    QTest::addRow("trickles a byte a second")
        << u"trickle"_s << true << int(O::TimedOut) << qint64(1024);
}

void TestFeedNetwork::hostileAnswerFailsWithinBounds()
{
    QFETCH(QString, mode);
    QFETCH(bool, failsAtDeadline);
    QFETCH(int, outcome);
    QFETCH(qint64, maxBytesTaken);

    const QString home = u"feeds/getHomePageV2.aspx"_s;
    m_server.failNext(home, mode, 1);
    QNetworkAccessManager network;
    VirtualClock clock;
    // An idle time-out too long to end any of these: only the bounds may.
    NetworkTransport transport(
        network, clock,
        {.transferTimeoutMs = 600000, .deadlineMs = 30000, .maxBodyBytes = 16 << 20});
    HttpRequest request;
    request.url = m_server.base().resolved(QUrl(home));

    // Without this the peak of an earlier row would count against this one.
    ProcessMemory::resetPeak();
    const qint64 before = ProcessMemory::residentKiB();
    HttpReply *reply = transport.send(request);
    QSignalSpy finished(reply, &HttpReply::finished);
    awaitTheEnd(finished, home, failsAtDeadline, clock);
    // Had the helper failed, finished could be empty, and first() on an empty list is invalid.
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(int(finished.first().first().value<HttpResult>().outcome), outcome);

    checkMemoryBounds(before);
    // The server notices the closed connection in its own time, so its log is polled. The byte
    // count is read only after that, once it no longer grows.
    QTRY_COMPARE(lastEntry(m_server, home).value(u"status").toString(), u"abandoned"_s);
    QVERIFY(lastEntry(m_server, home).value(u"bytes").toInteger() <= maxBytesTaken);
    QCOMPARE(m_server.requestsTo(home), 1);
    // Polled because buffers may be let go only as the event loop runs on. The 8 MiB allowed is
    // half the body bound, so a full body still held would fail here.
    QTRY_VERIFY(ProcessMemory::residentInUseKiB() - before < LeftoverBound);
}

void TestFeedNetwork::screenShowsContentSoonAfterHostileAnswer_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<bool>("failsAtDeadline");

    QTest::addRow("endless body") << u"endless"_s << false;
    QTest::addRow("declares a length over the bound") << u"oversized"_s << false;
    QTest::addRow("trickles a byte a second") << u"trickle"_s << true;
}

// The server answers one request badly and is sane afterwards; virtual time
// tells how long the screen took, the real network carries the answers.
void TestFeedNetwork::screenShowsContentSoonAfterHostileAnswer()
{
    QFETCH(QString, mode);
    QFETCH(bool, failsAtDeadline);

    const QString home = u"feeds/getHomePageV2.aspx"_s;
    m_server.failNext(home, mode, 1);
    QNetworkAccessManager network;
    VirtualClock clock;
    // No limits are given, so this test also pins down the transport's defaults: the trickle has
    // to end at exactly 30000 ms.
    NetworkTransport transport(network, clock);
    FeedClient client(transport, m_server.feeds());
    FakeDevice device;
    SharedConstants constants(m_server.feeds(), m_server.base(),
                              m_server.base().resolved(QUrl(u"maker/"_s)), device);
    FakeScreenContext context; // only the popups' sizes come from it
    PopupPair popups(context);
    FeedCycle cycle(clock, client, constants, popups, {}, nullptr);
    QString city;
    // -1 stands for "not yet". Zero will not do, because the rows that fail on size do so at
    // virtual time 0.
    qint64 failedAt = -1;
    qint64 shownAt = -1;
    FeedRequest *request = cycle.addRequest(
        {u"getHomePageV2.aspx"_s}, {},
        [&](const FeedElement &root) {
            city = root.text(u"weather/city");
            shownAt = clock.nowMs();
        },
        [&] { failedAt = clock.nowMs(); });

    ProcessMemory::resetPeak();
    cycle.load(request);
    if (failsAtDeadline) {
        QTRY_COMPARE(m_server.requestsTo(home), 1);
        clock.advance(29999);
        QCOMPARE(failedAt, -1);
        clock.advance(1);
    }
    QTRY_VERIFY_WITH_TIMEOUT(failedAt >= 0, 20000);
    QCOMPARE(failedAt, failsAtDeadline ? 30000 : 0);
    QVERIFY(popups.message() && popups.message()->shown());

    // The only step of time after the failure, so the retry has to be due within 1000 ms or the
    // wait for the city runs out. For the trickle, failedAt is 30000 and shownAt 31000.
    clock.advance(1000);
    QTRY_VERIFY_WITH_TIMEOUT(!city.isEmpty(), 20000);
    QVERIFY2(shownAt - failedAt <= 2000, qPrintable(u"after %1 ms"_s.arg(shownAt - failedAt)));
    QVERIFY(!popups.message()->shown());
    QCOMPARE(m_server.requestsTo(home), 2);
    QVERIFY(ProcessMemory::peakKiB() < ResidentBound);
}

void TestFeedNetwork::endpointBodyBound_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("post");
    QTest::addColumn<QString>("mode");
    // For a long list, the body's size against the endpoint's bound: -1 just
    // under or at it, 1 just over.
    QTest::addColumn<int>("side");
    QTest::addColumn<bool>("answered");

    QTest::addRow("gzip-compressed document, GET")
        << u"getHomePageV2.aspx"_s << false << u"gzip"_s << 0 << true;
    QTest::addRow("gzip-compressed document, POST")
        << u"getCategoryNews.aspx"_s << true << u"gzip"_s << 0 << true;
    // Small on the wire and large once unpacked, so a bound that counted only the compressed bytes
    // would let it through.
    QTest::addRow("gzip bomb, GET")
        << u"getHomePageV2.aspx"_s << false << u"gzipbomb"_s << 0 << false;
    QTest::addRow("gzip bomb, POST")
        << u"getCategoryNews.aspx"_s << true << u"gzipbomb"_s << 0 << false;
    QTest::addRow("endless body") << u"getweather.aspx"_s << false << u"endless"_s << 0 << false;
    QTest::addRow("just under the bound")
        << u"getCategoriesV2.aspx"_s << false << u"longlist"_s << -1 << true;
    QTest::addRow("just over the bound")
        << u"getCategoriesV2.aspx"_s << false << u"longlist"_s << 1 << false;
}

// Each endpoint's answer is held to its own bound, a compressed one as it
// unpacks, GET and POST alike: the send fails the moment the bound is
// passed, on virtual time that never moves, with an idle time-out too long
// to end any of them.
void TestFeedNetwork::endpointBodyBound()
{
    QFETCH(QString, path);
    QFETCH(bool, post);
    QFETCH(QString, mode);
    QFETCH(int, side);
    QFETCH(bool, answered);

    QNetworkAccessManager network;
    VirtualClock clock;
    NetworkTransport transport(
        network, clock,
        {.transferTimeoutMs = 600000, .deadlineMs = 30000, .maxBodyBytes = 16 << 20});
    FeedClient client(transport, m_server.feeds());
    const FeedValues values =
        post ? FeedValues{{u"CategoryId"_s, u"1"_s}, {u"LastIndex"_s, u"0"_s}} : FeedValues{};
    int answers = 0;
    int failures = 0;
    // Sent directly, without a FeedCycle, so no retry follows and one send ends in exactly one
    // answer or one failure.
    FeedRequest request(
        client, {path, post ? HttpRequest::Method::Post : HttpRequest::Method::Get},
        [&answers](const FeedElement &) { ++answers; }, [&failures] { ++failures; }, nullptr);
    request.setValues(values);

    int items = 0;
    if (side != 0) {
        // As many empty items as fit in the bound beside the sane answer.
        HttpRequest sane;
        sane.url = request.location();
        // Measures the sane answer over the same transport. This is the extra request that the
        // count at the end allows for when side is not 0.
        QSignalSpy plain(transport.send(sane), &HttpReply::finished);
        QVERIFY(plain.wait(10000));
        const qint64 saneBytes = plain.first().first().value<HttpResult>().body.size();
        const qint64 itemBytes = qsizetype(strlen("<category/>"));
        // The categories answer's bound, 64 KiB, as written: the rows that
        // use it are both the categories'.
        QCOMPARE(path, u"getCategoriesV2.aspx"_s);
        constexpr qint64 bound = 64 * 1024;
        // Integer division rounds down, so this many items stay within the bound and one more
        // passes it. With a sane answer of 1000 bytes and 11 bytes an item, (65536 - 1000) / 11
        // gives 5866 items and 65526 bytes; the 5867th makes 65537.
        items = int((bound - saneBytes) / itemBytes) + (side > 0);
    }
    // Set only after the measuring request, which would otherwise have used up the fault.
    m_server.failNext(u"feeds/"_s + path, mode, 1, items);

    ProcessMemory::resetPeak();
    request.send();
    QTRY_VERIFY_WITH_TIMEOUT(answers + failures == 1, 20000);
    QCOMPARE(answers, int(answered));
    QCOMPARE(clock.nowMs(), 0);
    QVERIFY(ProcessMemory::peakKiB() < ResidentBound);
    // An accepted answer and one broken off leave different states in the log, so the check is
    // only that the server is done with the request.
    QTRY_VERIFY(lastEntry(m_server, u"feeds/"_s + path).value(u"status").toString() !=
                u"pending"_s);
    QCOMPARE(m_server.requestsTo(u"feeds/"_s + path), 1 + (side != 0));
}

void TestFeedNetwork::picturesHeldToLimits_data()
{
    QTest::addColumn<QString>("mode"); // of the server's answer; empty: sane
    QTest::addColumn<bool>("failsAtDeadline");
    QTest::addColumn<bool>("loads");
    QTest::addColumn<int>("requests");

    QTest::addRow("picture") << QString() << false << true << 1;
    QTest::addRow("endless body") << u"endless"_s << false << false << 1;
    QTest::addRow("declares a length over the bound") << u"oversized"_s << false << false << 1;
    QTest::addRow("trickles a byte a second") << u"trickle"_s << true << false << 1;
    // Two requests under one path: the redirect leads back to the same path, and by then the
    // single fault is used up.
    QTest::addRow("redirect within the host") << u"redirect"_s << false << true << 2;
    QTest::addRow("redirect to cleartext elsewhere") << u"offsite"_s << false << false << 1;
}

void TestFeedNetwork::picturesHeldToLimits()
{
    QFETCH(QString, mode);
    QFETCH(bool, failsAtDeadline);
    QFETCH(bool, loads);
    QFETCH(int, requests);

    const QString path = u"site/newsimages/n1420.png"_s;
    if (!mode.isEmpty())
        m_server.failNext(path, mode, 1);
    VirtualClock clock;
    // A new directory for each row, so no picture can be answered from a copy that an earlier row
    // stored.
    QTemporaryDir cache;
    // An idle time-out too long to end any of these: only the bounds may.
    PictureNetworkFactory factory(
        clock, cache.path(),
        {.transferTimeoutMs = 600000, .deadlineMs = 30000, .maxBodyBytes = 8 << 20});
    QObject owner;
    QNetworkAccessManager *manager = factory.create(&owner);

    ProcessMemory::resetPeak();
    const qint64 before = ProcessMemory::residentKiB();
    QNetworkReply *reply = manager->get(QNetworkRequest(m_server.base().resolved(QUrl(path))));
    QSignalSpy finished(reply, &QNetworkReply::finished);
    awaitTheEnd(finished, path, failsAtDeadline, clock);
    if (QTest::currentTestFailed())
        return;
    QImage picture;
    // The error is checked first, so a picture cut off by a bound counts as not loaded whatever
    // bytes did arrive. Decoding comes before the memory check and so counts towards the peak.
    const bool decoded =
        reply->error() == QNetworkReply::NoError && picture.loadFromData(reply->readAll(), "PNG");
    QCOMPARE(decoded, loads);

    checkMemoryBounds(before);
    QTRY_VERIFY(lastEntry(m_server, path).value(u"status").toString() != u"pending"_s);
    QCOMPARE(m_server.requestsTo(path), requests);
}

// A refused redirect ends its picture, so the connections it held serve the
// pictures after it.
void TestFeedNetwork::refusedPictureRedirectsFreeTheirConnections()
{
    // QNetworkAccessManager opens at most six HTTP/1.1 connections to a host at a time, so this
    // many requests occupy them all.
    constexpr int connectionsPerHost = 6;
    // The pattern covers the six news pictures but not the gallery picture asked for last, which
    // gets a sane answer.
    m_server.failNext(u"site/newsimages/*"_s, u"offsite"_s, connectionsPerHost);
    VirtualClock clock;
    QTemporaryDir cache;
    PictureNetworkFactory factory(clock, cache.path(), {});
    QObject owner;
    QNetworkAccessManager *manager = factory.create(&owner);

    QList<QNetworkReply *> refused;
    for (int i = 0; i < connectionsPerHost; ++i) {
        refused.append(manager->get(QNetworkRequest(
            m_server.base().resolved(QUrl(u"site/newsimages/n%1.png"_s.arg(1001 + i))))));
    }
    // The seventh request has to queue until one of the six connections is free. The clock is
    // never advanced, so no deadline can free one in place of the refusal.
    QNetworkReply *after = manager->get(
        QNetworkRequest(m_server.base().resolved(QUrl(u"site/GalleryImages/g1420-1.png"_s))));
    QTRY_VERIFY_WITH_TIMEOUT(after->isFinished(), 20000);
    QImage picture;
    QVERIFY(picture.loadFromData(after->readAll(), "PNG"));
    for (QNetworkReply *reply : std::as_const(refused)) {
        // Not waited for: the refused pictures must already be over by the time the one queued
        // behind them has arrived.
        QVERIFY(reply->isFinished());
        QVERIFY(reply->error() != QNetworkReply::NoError);
    }
    // Counts the whole log, 6 + 1 = 7, so a resend or a followed redirect that came back to this
    // server would show up too.
    QCOMPARE(m_server.log().size(), connectionsPerHost + 1);
}

// A QCoreApplication is enough, as QImage decodes without a GUI. The moc file is included after it
// because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_GUILESS_MAIN(TestFeedNetwork)
#include "tst_feednetwork.moc"
