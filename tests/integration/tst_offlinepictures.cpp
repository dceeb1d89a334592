#include "SampleServerProcess.h"
#include "VirtualClock.h"
#include "platform/PictureNetworkFactory.h"
#include "platform/QtClock.h"
#include "platform/TlsTrust.h"

#include <QDirIterator>
#include <QImage>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkDiskCache>
#include <QNetworkReply>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {

// QQuickImageBase::Status
constexpr int Ready = 1;
constexpr int Error = 3;

constexpr int DeadlineMs = 30000;
// Over the sample server's pictures of about 12 KB.
constexpr qint64 BoundBytes = 64 * 1024;

// A copy read a day ago: the network is asked again before it is shown.
void makeStale(QAbstractNetworkCache &cache, const QUrl &url)
{
    QNetworkCacheMetaData stored = cache.metaData(url);
    stored.setExpirationDate(QDateTime::currentDateTimeUtc().addDays(-1));
    cache.updateMetaData(stored);
}

// An entry written as the stack writes one, with any status and body.
void storeAnswer(const QString &directory, const QUrl &url, int status, const QByteArray &body)
{
    QNetworkDiskCache cache;
    cache.setCacheDirectory(directory);
    QNetworkCacheMetaData stored;
    stored.setUrl(url);
    stored.setSaveToDisk(true);
    stored.setExpirationDate(QDateTime::currentDateTimeUtc().addDays(-1));
    stored.setAttributes({{QNetworkRequest::HttpStatusCodeAttribute, status}});
    stored.setRawHeaders({{"Content-Type", "image/png"}});
    QIODevice *device = cache.prepare(stored);
    QVERIFY(device);
    device->write(body);
    cache.insert(device);
}

// The one entry file of a cache that holds one picture.
QString onlyEntryFile(const QString &directory)
{
    QStringList files;
    QDirIterator entries(directory, {u"*.d"_s}, QDir::Files, QDirIterator::Subdirectories);
    while (entries.hasNext())
        files << entries.next();
    return files.size() == 1 ? files.first() : QString();
}

QImage decoded(QNetworkReply *reply)
{
    QImage picture;
    if (reply->error() == QNetworkReply::NoError)
        picture.loadFromData(reply->readAll(), "PNG");
    return picture;
}

} // namespace

// Pictures read before show from the disk cache when the network fails to
// bring them again; an answer the server did give, and a stored copy that is
// not a whole picture within the bound, fail as they would without a cache.
class TestOfflinePictures : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void storedPictureWhenNetworkFails_data();
    void storedPictureWhenNetworkFails();
    void imageShowsStoredPictureOffline();
};

void TestOfflinePictures::storedPictureWhenNetworkFails_data()
{
    // "stopped", "idle" (no byte past the transfer time-out), "untrusted"
    // (HTTPS, its certificate no longer trusted), "no such host" (a name that
    // never resolves) or a fault mode of the server
    QTest::addColumn<QString>("failure");
    QTest::addColumn<QString>("stored"); // what the cache holds of the picture
    QTest::addColumn<QString>("name");   // of the picture in site/newsimages/
    QTest::addColumn<bool>("shows");

    const QString png = u"n1420.png"_s;
    QTest::addRow("server stopped") << u"stopped"_s << u"read"_s << png << true;
    QTest::addRow("http 500") << u"500"_s << u"read"_s << png << true;
    QTest::addRow("dropped connection") << u"drop"_s << u"read"_s << png << true;
    QTest::addRow("hung past the deadline") << u"slow"_s << u"read"_s << png << true;
    QTest::addRow("idle past the transfer time-out") << u"idle"_s << u"read"_s << png << true;
    QTest::addRow("TLS handshake failed") << u"untrusted"_s << u"read"_s << png << true;
    QTest::addRow("name not found") << u"no such host"_s << u"copy"_s << png << true;
    QTest::addRow("never read, server stopped") << u"stopped"_s << u"none"_s << png << false;
    QTest::addRow("never read, http 500") << u"500"_s << u"none"_s << png << false;
    QTest::addRow("redirect refused") << u"offsite"_s << u"read"_s << png << false;
    QTest::addRow("answer over the bound") << u"oversized"_s << u"read"_s << png << false;
    QTest::addRow("server answers 404") << u"none"_s << u"copy"_s << u"n1420.gif"_s << false;
    QTest::addRow("stored 404") << u"stopped"_s << u"404"_s << png << false;
    QTest::addRow("stored body over the bound") << u"stopped"_s << u"over"_s << png << false;
    QTest::addRow("stored file not an entry") << u"stopped"_s << u"garbage"_s << png << false;
    QTest::addRow("stored file cut short") << u"stopped"_s << u"cut"_s << png << false;
}

void TestOfflinePictures::storedPictureWhenNetworkFails()
{
    QFETCH(QString, failure);
    QFETCH(QString, stored);
    QFETCH(QString, name);
    QFETCH(bool, shows);

    SampleServerProcess server;
    QString error;
    const bool tls = failure == u"untrusted";
    QVERIFY2(server.start(&error, tls ? QStringList{u"--tls"_s} : QStringList{}),
             qPrintable(error));
    const QString path = u"site/newsimages/"_s + name;
    const QUrl url = failure == u"no such host" ? QUrl(u"https://pictures.invalid/"_s + path)
                                                : server.base().resolved(QUrl(path));
    const QImage original =
        QImage::fromData(server.call("GET", u"site/newsimages/n1420.png"_s), "PNG");
    QVERIFY(!original.isNull());
    VirtualClock clock;
    QTemporaryDir cache;

    if (stored == u"read" || stored == u"garbage" || stored == u"cut") {
        PictureNetworkFactory online(clock, cache.path(), {});
        if (tls) {
            online.setTlsConfiguration(TlsTrust::configuration(
                QSslCertificate::fromPath(server.certificatePath(), QSsl::Pem)));
        }
        QObject owner;
        QNetworkAccessManager *manager = online.create(&owner);
        QNetworkReply *reply = manager->get(QNetworkRequest(url));
        QTRY_VERIFY_WITH_TIMEOUT(reply->isFinished(), 20000);
        QCOMPARE(decoded(reply), original);
        makeStale(*manager->cache(), url);
    } else if (stored != u"none") {
        const QByteArray picture = server.call("GET", u"site/newsimages/n1420.png"_s);
        const int status = stored == u"404" ? 404 : 200;
        // Bytes after a picture's end do not keep it from showing.
        const QByteArray padding(stored == u"over" ? BoundBytes : 0, '\0');
        storeAnswer(cache.path(), url, status, picture + padding);
        if (QTest::currentTestFailed())
            return;
    }
    if (stored == u"garbage" || stored == u"cut") {
        QFile entry(onlyEntryFile(cache.path()));
        QVERIFY(entry.open(QIODevice::ReadWrite));
        if (stored == u"cut")
            QVERIFY(entry.resize(entry.size() / 2));
        else
            QVERIFY(entry.write(QByteArray(int(entry.size()), '\xff')) > 0);
    }

    if (failure == u"stopped")
        server.stop();
    else if (failure == u"drop") // the stack sends it again once by itself
        server.failNext(path, failure, 2);
    else if (failure == u"slow" || failure == u"idle")
        server.failNext(path, u"slow"_s, 1, 600000);
    else if (failure != u"none" && failure != u"no such host")
        server.failNext(path, failure, 1);

    PictureNetworkFactory offline(clock, cache.path(),
                                  {.transferTimeoutMs = failure == u"idle" ? 300 : 600000,
                                   .deadlineMs = DeadlineMs,
                                   .maxBodyBytes = BoundBytes});
    QObject owner;
    QNetworkReply *reply = offline.create(&owner)->get(QNetworkRequest(url));
    QSignalSpy finished(reply, &QNetworkReply::finished);
    if (failure == u"slow") {
        QTRY_COMPARE(server.log().last().toObject().value(u"status").toString(), u"pending"_s);
        clock.advance(DeadlineMs);
    }
    QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 20000);
    const QImage picture = decoded(reply);
    QCOMPARE(!picture.isNull(), shows);
    if (shows) {
        QCOMPARE(picture, original);
        QCOMPARE(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 200);
        QCOMPARE(reply->header(QNetworkRequest::ContentTypeHeader).toString(), u"image/png"_s);
    } else {
        QVERIFY(reply->error() != QNetworkReply::NoError);
    }
}

// Through the Image QML makes: read online, then with the server gone a new
// Image shows the same picture at its size, and one never read fails.
void TestOfflinePictures::imageShowsStoredPictureOffline()
{
    SampleServerProcess server;
    QString error;
    QVERIFY2(server.start(&error), qPrintable(error));
    QTemporaryDir cache;
    QtClock clock;
    PictureNetworkFactory factory(clock, cache.path(), {});
    QQmlEngine engine;
    engine.setNetworkAccessManagerFactory(&factory);
    QQmlComponent component(&engine);
    // Not kept in memory, so each Image asks the network again.
    component.setData("import QtQuick\nImage { cache: false; asynchronous: true }", QUrl());
    const auto image = [&](const QString &name) {
        std::unique_ptr<QObject> made(component.create());
        made->setProperty("source", server.base().resolved(QUrl(u"site/newsimages/"_s + name)));
        return made;
    };

    const std::unique_ptr<QObject> online = image(u"n1420.png"_s);
    QTRY_COMPARE_WITH_TIMEOUT(online->property("status").toInt(), Ready, 20000);
    const QSizeF size(online->property("implicitWidth").toReal(),
                      online->property("implicitHeight").toReal());
    QVERIFY(!size.isEmpty());
    QObject owner;
    QNetworkAccessManager *manager = factory.create(&owner);
    makeStale(*manager->cache(), server.base().resolved(QUrl(u"site/newsimages/n1420.png"_s)));

    server.stop();
    const std::unique_ptr<QObject> offline = image(u"n1420.png"_s);
    const std::unique_ptr<QObject> neverRead = image(u"n1419.png"_s);
    QTRY_COMPARE_WITH_TIMEOUT(neverRead->property("status").toInt(), Error, 20000);
    QTRY_COMPARE_WITH_TIMEOUT(offline->property("status").toInt(), Ready, 20000);
    QCOMPARE(QSizeF(offline->property("implicitWidth").toReal(),
                    offline->property("implicitHeight").toReal()),
             size);
}

QTEST_MAIN(TestOfflinePictures)
#include "tst_offlinepictures.moc"
