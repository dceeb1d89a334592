#include "HeldConnections.h"
#include "SampleServerProcess.h"
#include "VirtualClock.h"
#include "platform/NetworkTransport.h"
#include "platform/PictureNetworkFactory.h"
#include "platform/TlsTrust.h"

#include <QImage>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QSignalSpy>
#include <QSslError>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <map>

using namespace Qt::Literals::StringLiterals;

// Feeds and pictures over HTTPS against the sample server, with each kind of
// certificate it can make: only a certificate named in the settings is
// trusted, and nothing about TLS is ever waved through.
class TestTlsNetwork : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void feedOverTls_data();
    void feedOverTls();
    void pictureOverTls_data();
    void pictureOverTls();
    void requestGivenUpDuringHandshake_data();
    void requestGivenUpDuringHandshake();

private:
    void addRows();
    void checkSslErrors(const QList<QSslError> &reported, int expected);
    void checkServed(SampleServerProcess &process, const QString &path, bool served, int sslError);
    SampleServerProcess &server(const QString &certificate) { return *m_servers.at(certificate); }
    QSslConfiguration trust(const QString &certificate, bool trusted);

    std::map<QString, std::unique_ptr<SampleServerProcess>> m_servers;
};

void TestTlsNetwork::initTestCase()
{
    for (const QString &kind : {u"valid"_s, u"expired"_s, u"wrong-host"_s}) {
        auto process = std::make_unique<SampleServerProcess>();
        QString error;
        QVERIFY2(process->start(&error, {u"--tls"_s, u"--tls-certificate"_s, kind}),
                 qPrintable(error));
        QCOMPARE(process->base().scheme(), u"https"_s);
        m_servers[kind] = std::move(process);
    }
}

void TestTlsNetwork::init()
{
    for (const auto &[kind, process] : m_servers)
        process->reset();
}

QSslConfiguration TestTlsNetwork::trust(const QString &certificate, bool trusted)
{
    return TlsTrust::configuration(
        trusted ? QSslCertificate::fromPath(server(certificate).certificatePath(), QSsl::Pem)
                : QList<QSslCertificate>{});
}

// Shared by feeds and pictures: which certificate the server shows, whether
// the settings trust it, and the redirect the server answers with first.
void TestTlsNetwork::addRows()
{
    QTest::addColumn<QString>("certificate");
    QTest::addColumn<bool>("trusted");
    QTest::addColumn<QString>("redirect"); // fault mode of the first answer; empty: none
    QTest::addColumn<bool>("arrives");
    QTest::addColumn<int>("sslError"); // what the handshake reports; NoError: nothing
    QTest::addColumn<bool>("served");  // a request past the redirect reached the server

    QTest::addRow("trusted certificate")
        << u"valid"_s << true << QString() << true << int(QSslError::NoError) << true;
    QTest::addRow("no trust setting") << u"valid"_s << false << QString() << false
                                      << int(QSslError::SelfSignedCertificate) << false;
    QTest::addRow("trusted but expired") << u"expired"_s << true << QString() << false
                                         << int(QSslError::CertificateExpired) << false;
    QTest::addRow("trusted but for another host") << u"wrong-host"_s << true << QString() << false
                                                  << int(QSslError::HostNameMismatch) << false;
    // The server's cleartext listener would answer: only the client's own
    // rule stops it.
    QTest::addRow("redirect from https to http")
        << u"valid"_s << true << u"downgrade"_s << false << int(QSslError::NoError) << false;
    QTest::addRow("redirect from https to https on the same host")
        << u"valid"_s << true << u"redirect"_s << true << int(QSslError::NoError) << true;
}

// The handshake failed for the row's reason, or reported nothing at all.
void TestTlsNetwork::checkSslErrors(const QList<QSslError> &reported, int expected)
{
    QList<int> errors;
    for (const QSslError &error : reported)
        errors << int(error.error());
    if (expected == QSslError::NoError)
        QCOMPARE(errors, QList<int>());
    else
        QVERIFY2(errors.contains(expected), qPrintable(u"%1 other errors"_s.arg(errors.size())));
}

// Requests past the redirect are those the server logged without a fault.
// The network stack may send one again when its connection closes first, so
// they are not counted; a failed handshake lets none through at all.
void TestTlsNetwork::checkServed(SampleServerProcess &process, const QString &path, bool served,
                                 int sslError)
{
    int all = 0;
    int pastTheFault = 0;
    for (const QJsonValue &entry : process.log()) {
        if (entry.toObject().value(u"path"_s).toString() != path)
            continue;
        ++all;
        pastTheFault += entry.toObject().value(u"fault"_s).isNull();
    }
    QCOMPARE(pastTheFault > 0, served);
    if (sslError != QSslError::NoError)
        QCOMPARE(all, 0);
}

void TestTlsNetwork::feedOverTls_data()
{
    addRows();
}

void TestTlsNetwork::feedOverTls()
{
    QFETCH(QString, certificate);
    QFETCH(bool, trusted);
    QFETCH(QString, redirect);
    QFETCH(bool, arrives);
    QFETCH(int, sslError);
    QFETCH(bool, served);

    const QString home = u"feeds/getHomePageV2.aspx"_s;
    SampleServerProcess &process = server(certificate);
    if (!redirect.isEmpty())
        process.failNext(home, redirect, 1);
    QNetworkAccessManager network;
    QList<QSslError> reported;
    connect(&network, &QNetworkAccessManager::sslErrors, this,
            [&reported](QNetworkReply *, const QList<QSslError> &errors) { reported += errors; });
    VirtualClock clock;
    NetworkTransport transport(network, clock);
    if (trusted)
        transport.setTlsConfiguration(trust(certificate, true));
    HttpRequest request;
    request.url = process.base().resolved(QUrl(home));
    HttpReply *reply = transport.send(request);
    QSignalSpy finished(reply, &HttpReply::finished);
    QVERIFY(finished.wait(20000));
    const HttpResult result = finished.first().first().value<HttpResult>();

    QCOMPARE(result.ok(), arrives);
    if (arrives)
        QVERIFY(result.body.contains("<weather>"));
    QVERIFY(result.outcome != HttpResult::Outcome::TimedOut);
    checkSslErrors(reported, sslError);
    checkServed(process, home, served, sslError);
}

void TestTlsNetwork::pictureOverTls_data()
{
    addRows();
}

void TestTlsNetwork::pictureOverTls()
{
    QFETCH(QString, certificate);
    QFETCH(bool, trusted);
    QFETCH(QString, redirect);
    QFETCH(bool, arrives);
    QFETCH(int, sslError);
    QFETCH(bool, served);

    const QString path = u"site/newsimages/n1420.png"_s;
    SampleServerProcess &process = server(certificate);
    if (!redirect.isEmpty())
        process.failNext(path, redirect, 1);
    VirtualClock clock;
    QTemporaryDir cache;
    PictureNetworkFactory factory(clock, cache.path(), {});
    if (trusted)
        factory.setTlsConfiguration(trust(certificate, true));
    QObject owner;
    QNetworkAccessManager *manager = factory.create(&owner);
    QList<QSslError> reported;
    connect(manager, &QNetworkAccessManager::sslErrors, this,
            [&reported](QNetworkReply *, const QList<QSslError> &errors) { reported += errors; });

    QNetworkReply *reply = manager->get(QNetworkRequest(process.base().resolved(QUrl(path))));
    QTRY_VERIFY_WITH_TIMEOUT(reply->isFinished(), 20000);
    QImage picture;
    const bool decoded =
        reply->error() == QNetworkReply::NoError && picture.loadFromData(reply->readAll(), "PNG");
    QCOMPARE(decoded, arrives);
    checkSslErrors(reported, sslError);
    checkServed(process, path, served, sslError);
}

void TestTlsNetwork::requestGivenUpDuringHandshake_data()
{
    QTest::addColumn<bool>("pictures"); // false: feeds
    QTest::addColumn<int>("givenUp");   // which of the four requests

    QTest::addRow("feeds, the first request") << false << 0;
    QTest::addRow("feeds, a request queued behind it") << false << 2;
    QTest::addRow("pictures, the first request") << true << 0;
    QTest::addRow("pictures, a request queued behind it") << true << 2;
}

// Screens drop requests they no longer need, and QML drops a picture whose
// item is made again, often while the first connection to the host is still
// in its TLS handshake. The other requests must still be answered, not left
// waiting until the transfer time-out.
void TestTlsNetwork::requestGivenUpDuringHandshake()
{
    QFETCH(bool, pictures);
    QFETCH(int, givenUp);

    SampleServerProcess &process = server(u"valid"_s);
    HeldConnections held(quint16(process.base().port()));
    // Never released: a request through it shows that the network thread has
    // handled everything asked of it before.
    HeldConnections marker(quint16(process.base().port()));
    const QStringList paths =
        pictures ? QStringList{u"site/newsimages/n1420.png"_s, u"site/newsimages/n1419.png"_s,
                               u"site/newsimages/n1418.png"_s, u"site/newsimages/t1420.png"_s}
                 : QStringList{u"feeds/getHomePageV2.aspx"_s, u"feeds/getBreakingNews.aspx"_s,
                               u"feeds/getCategoriesV2.aspx"_s, u"feeds/getHomePageV2.aspx"_s};
    const auto at = [](quint16 port, const QString &path) {
        QUrl url(u"https://127.0.0.1/"_s + path);
        url.setPort(port);
        return url;
    };

    VirtualClock clock;
    QNetworkAccessManager network;
    NetworkTransport transport(network, clock);
    transport.setTlsConfiguration(trust(u"valid"_s, true));
    QTemporaryDir cache;
    PictureNetworkFactory factory(clock, cache.path(), {});
    factory.setTlsConfiguration(trust(u"valid"_s, true));
    QObject owner;
    QNetworkAccessManager *pictureNetwork = factory.create(&owner);

    // Each send answers whether it is over and whether what it brought is
    // what was asked for; giveUp drops it, as a screen or QML does.
    struct Send
    {
        std::function<bool()> over;
        std::function<bool()> arrived;
        std::function<void()> giveUp;
    };
    const auto send = [&](const QUrl &url) -> Send {
        if (pictures) {
            QNetworkReply *reply = pictureNetwork->get(QNetworkRequest(url));
            return {[reply] { return reply->isFinished(); },
                    [reply] {
                        QImage picture;
                        return reply->error() == QNetworkReply::NoError &&
                               picture.loadFromData(reply->readAll(), "PNG");
                    },
                    [reply] { reply->abort(); }};
        }
        HttpRequest request;
        request.url = url;
        auto result = std::make_shared<std::optional<HttpResult>>();
        QPointer<HttpReply> reply = transport.send(request);
        connect(reply, &HttpReply::finished, this,
                [result](const HttpResult &answer) { *result = answer; });
        return {[result] { return result->has_value(); },
                [result] { return result->has_value() && (*result)->ok(); },
                [reply] {
                    if (reply)
                        reply->abort();
                }};
    };

    QList<Send> sends;
    for (const QString &path : paths)
        sends.append(send(at(held.port(), path)));
    QTRY_VERIFY_WITH_TIMEOUT(held.heard() >= 1, 20000);
    sends.takeAt(givenUp).giveUp();
    Send marked = send(at(marker.port(), paths.first()));
    QTRY_VERIFY_WITH_TIMEOUT(marker.heard() >= 1, 20000);
    held.release();

    const auto allOver = [&sends] {
        return std::all_of(sends.cbegin(), sends.cend(), [](const Send &s) { return s.over(); });
    };
    QTRY_VERIFY_WITH_TIMEOUT(allOver(), 60000);
    QList<bool> arrived;
    for (const Send &s : std::as_const(sends))
        arrived << s.arrived();
    QCOMPARE(arrived, (QList<bool>{true, true, true}));
    marked.giveUp();
}

QTEST_GUILESS_MAIN(TestTlsNetwork)
#include "tst_tlsnetwork.moc"
