/*
 * Starts the feed server, learns from its standard output where it listens, and then steers it
 * over HTTP. start() must succeed first, since it sets the base location and, with --tls, the TLS
 * configuration that the later calls use. The control calls block in an event loop of their own
 * until the answer is there.
 */
#include "SampleServerProcess.h"

#include "platform/TlsTrust.h"

#include <QEventLoop>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTimer>

using namespace Qt::Literals::StringLiterals;

SampleServerProcess::SampleServerProcess() = default;

SampleServerProcess::~SampleServerProcess()
{
    stop();
}

void SampleServerProcess::stop()
{
    // Asks politely first and kills only after three seconds, so a hanging server holds a test up
    // for about six seconds at most.
    if (m_process.state() != QProcess::NotRunning) {
        m_process.terminate();
        if (!m_process.waitForFinished(3000))
            m_process.kill();
        m_process.waitForFinished(3000);
    }
}

bool SampleServerProcess::readLine(QString *line, QString *error)
{
    // Output can arrive in pieces, so this waits until a whole line is buffered. The ten seconds
    // count anew for each piece.
    while (!m_process.canReadLine()) {
        if (!m_process.waitForReadyRead(10000)) {
            *error = u"feed server printed no location"_s;
            return false;
        }
    }
    *line = QString::fromUtf8(m_process.readLine().trimmed());
    return true;
}

bool SampleServerProcess::start(QString *error, const QStringList &arguments)
{
    // Errors go straight to the test's own output, which leaves standard output to the lines read
    // below.
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // Its standard input is our pipe: a test that crashes takes the server
    // with it.
    m_process.start(QStringLiteral(FEED_SERVER_PATH),
                    QStringList{u"--port"_s, u"0"_s, u"--exit-on-stdin-close"_s} + arguments);
    if (!m_process.waitForStarted(10000)) {
        *error = u"feed server did not start: "_s + m_process.errorString();
        return false;
    }
    // The order of the output matters: the base location comes first and, with --tls, the
    // certificate's path second.
    QString line;
    if (!readLine(&line, error))
        return false;
    m_base = QUrl(line);
    if (!m_base.isValid() || m_base.host() != "127.0.0.1"_L1) {
        *error = u"feed server printed an unexpected location: "_s + m_base.toString();
        return false;
    }
    if (arguments.contains(u"--tls"_s)) {
        if (!readLine(&m_certificatePath, error))
            return false;
        const QList<QSslCertificate> certificate =
            QSslCertificate::fromPath(m_certificatePath, QSsl::Pem);
        if (certificate.isEmpty()) {
            *error = u"feed server printed no certificate"_s;
            return false;
        }
        m_tls = TlsTrust::configuration(certificate);
    }
    return true;
}

QStringList SampleServerProcess::trustArguments() const
{
    return {u"--trusted-certificate"_s, m_certificatePath};
}

QStringList SampleServerProcess::appArguments() const
{
    // The parts are joined as text, so the printed location needs its closing slash.
    const QString base = m_base.toString();
    return {u"--feeds-location"_s,   base + u"feeds/"_s,  u"--site-location"_s, base + u"site/"_s,
            u"--maker-location"_s,   base + u"maker/"_s,  u"--vod-location"_s,  base + u"vod/"_s,
            u"--youtube-location"_s, base + u"youtube/"_s};
}

QByteArray SampleServerProcess::call(const QByteArray &method, const QString &relative)
{
    QNetworkAccessManager network;
    QNetworkRequest request(m_base.resolved(QUrl(relative)));
    request.setSslConfiguration(m_tls);
    // A server that stays silent ends the request after ten seconds, and finished then ends the
    // loop below. The caller gets whatever body came, perhaps an empty one, and no sign of the
    // error.
    request.setTransferTimeout(10000);
    QNetworkReply *reply = network.sendCustomRequest(request, method);
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    loop.exec();
    const QByteArray body = reply->readAll();
    reply->deleteLater();
    return body;
}

void SampleServerProcess::failNext(const QString &path, const QString &mode, int count, int delayMs)
{
    // For path feeds/a.aspx, mode 500 and count 2 this gives
    // _control/fail?path=feeds/a.aspx&mode=500&count=2.
    QString query = u"_control/fail?path=%1&mode=%2&count=%3"_s.arg(path, mode).arg(count);
    if (delayMs > 0)
        query += u"&delayMs=%1"_s.arg(delayMs);
    call("POST", query);
}

QJsonArray SampleServerProcess::log()
{
    // An answer that is not a JSON array becomes an empty one, so the counts below are then 0.
    return QJsonDocument::fromJson(call("GET", u"_control/log"_s)).array();
}

int SampleServerProcess::requestsTo(const QString &path)
{
    int n = 0;
    for (const QJsonValue &entry : log())
        n += entry.toObject().value(u"path"_s).toString() == path;
    return n;
}

int SampleServerProcess::requestsTo(const QString &path, const QString &field, const QString &value)
{
    int n = 0;
    for (const QJsonValue &entry : log()) {
        const QJsonObject request = entry.toObject();
        // Only JSON strings compare: a field holding the number 3 reads as empty and does not
        // match "3". An absent field reads as empty too.
        n += request.value(u"path"_s).toString() == path &&
             request.value(u"body"_s).toObject().value(field).toString() == value;
    }
    return n;
}

void SampleServerProcess::reset()
{
    call("POST", u"_control/reset"_s);
}
