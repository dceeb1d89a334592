#include "FeedServer.h"

#include "HostileDocuments.h"
#include "HostilePictures.h"
#include "StreamedAnswer.h"

#include <QHostAddress>
#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QMetaEnum>
#include <QPointer>
#include <QSslConfiguration>
#include <QSslServer>
#include <QSslSocket>
#include <QStringConverter>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

constexpr int HandshakeTimeoutMs = 120000;

IncomingRequest incoming(const QHttpServerRequest &request)
{
    IncomingRequest in;
    const char *method =
        QMetaEnum::fromType<QHttpServerRequest::Method>().valueToKey(int(request.method()));
    in.method = QByteArray(method ? method : "UNKNOWN").toUpper();
    const QUrl url = request.url();
    in.path = url.path();
    if (in.path.startsWith(u'/'))
        in.path.remove(0, 1);
    in.query = FormFields::parse(url.query(QUrl::FullyEncoded).toLatin1());
    in.contentType = request.value("content-type").trimmed().toLower();
    if (in.contentType.isEmpty() || in.contentType.startsWith("application/x-www-form-urlencoded"))
        in.form = FormFields::parse(request.body());
    in.ifNoneMatch = request.value("if-none-match").trimmed();
    return in;
}

// A HEAD request gets the headers of the GET answer and no body.
void send(QHttpServerResponder &responder, const Answer &answer, bool headersOnly = false)
{
    responder.writeStatusLine(QHttpServerResponder::StatusCode(answer.status));
    if (!answer.contentType.isEmpty())
        responder.writeHeader("Content-Type", answer.contentType);
    for (const auto &[name, value] : answer.headers)
        responder.writeHeader(name, value);
    responder.writeHeader("Content-Length", QByteArray::number(answer.body.size()));
    responder.writeBody(headersOnly ? QByteArray() : answer.body);
}

// Cut mid-way, on a character boundary so that readers fail on the structure
// rather than the encoding, and close a tag that was never opened.
QByteArray malformed(const QByteArray &body)
{
    qsizetype cut = body.size() / 2;
    while (cut > 0 && (quint8(body.at(cut)) & 0xC0) == 0x80)
        --cut;
    return body.left(cut) + "<unclosed></mismatched>\n";
}

// The same document as the windows-1256 encoded files older sites served.
// Qt gets this encoding from ICU; without it the document goes out unchanged.
void reencode1256(Answer &answer)
{
    QStringEncoder encoder("windows-1256");
    if (!answer.isDocument || !encoder.isValid())
        return;
    QString text = QString::fromUtf8(answer.body);
    text.replace(u"encoding=\"UTF-8\""_s, u"encoding=\"windows-1256\""_s);
    answer.body = encoder.encode(text);
    answer.contentType = "text/xml; charset=windows-1256";
}

} // namespace

FeedServer::FeedServer(const SampleContent &content, QObject *parent)
    : QAbstractHttpServer(parent), m_content(content), m_control(m_log, m_faults)
{}

FeedServer::~FeedServer() = default;

void FeedServer::useTls(const QSslCertificate &certificate, const QSslKey &key)
{
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    configuration.setLocalCertificate(certificate);
    configuration.setPrivateKey(key);
    configuration.setPeerVerifyMode(QSslSocket::VerifyNone); // no client certificates
    sslSetup(configuration);
    m_tls = true;
}

bool FeedServer::start(quint16 port, QString *error)
{
    const quint16 bound = listen(QHostAddress::LocalHost, port);
    if (bound == 0) {
        *error = u"cannot listen on 127.0.0.1 port %1"_s.arg(port);
        return false;
    }
    m_base = u"%1://127.0.0.1:%2/"_s.arg(m_tls ? u"https"_s : u"http"_s).arg(bound);
    quint16 cleartextPort = bound;
    if (m_tls) {
        // QSslServer drops a connection whose handshake takes more than 5 s,
        // which a busy machine reaches while this server makes pictures; the
        // clients' own time-outs are what should end a slow exchange.
        for (QTcpServer *listener : servers()) {
            if (auto *secure = qobject_cast<QSslServer *>(listener))
                secure->setHandshakeTimeout(HandshakeTimeoutMs);
        }
        auto *cleartext = new QTcpServer(this);
        if (!cleartext->listen(QHostAddress::LocalHost, 0)) {
            *error = u"cannot listen for cleartext on 127.0.0.1"_s;
            return false;
        }
        bind(cleartext);
        cleartextPort = cleartext->serverPort();
    }
    m_cleartext = u"http://127.0.0.1:%1/"_s.arg(cleartextPort);
    // Cleartext to an address that is not loopback; on Linux it still
    // reaches this server, so a client that follows it shows in the log.
    m_offsite = u"http://0.0.0.0:%1/"_s.arg(cleartextPort);
    m_router = std::make_unique<SiteRouter>(m_content, m_base);
    return true;
}

bool FeedServer::handleRequest(const QHttpServerRequest &request, QTcpSocket *socket)
{
    IncomingRequest in = incoming(request);
    const bool head = in.method == "HEAD";
    QHttpServerResponder responder = makeResponder(request, socket);

    if (in.path.startsWith(ControlApi::Prefix)) {
        send(responder, m_control.answer(in));
        return true;
    }

    const std::optional<FaultInjector::Fault> fault = m_faults.take(in.path);
    const qint64 seq = m_log.record(in, fault ? FaultInjector::modeName(fault->mode) : QString());
    if (head)
        in.method = "GET";
    Answer answer = m_router->answer(in);

    if (fault) {
        switch (fault->mode) {
        case FaultInjector::Mode::ServerError:
            answer = Answer::text(500, "Internal Server Error\n");
            break;
        case FaultInjector::Mode::Drop:
            // After this handler returns, so the server's own bookkeeping of
            // the socket is done before it goes away.
            QTimer::singleShot(0, socket, [socket] { socket->abort(); });
            m_log.finish(seq, u"dropped"_s);
            return true;
        case FaultInjector::Mode::Slow:
            answerLater(std::move(responder), socket, answer, head, seq, fault->delayMs);
            return true;
        case FaultInjector::Mode::Malformed:
            answer.status = 200;
            answer.body = malformed(answer.body);
            break;
        case FaultInjector::Mode::Encoding1256:
            reencode1256(answer);
            break;
        case FaultInjector::Mode::Endless:
            StreamedAnswer::start(StreamedAnswer::Kind::Endless, socket, answer, m_log, seq, 0);
            return true;
        case FaultInjector::Mode::Oversized:
            StreamedAnswer::start(StreamedAnswer::Kind::Oversized, socket, answer, m_log, seq, 0);
            return true;
        case FaultInjector::Mode::Trickle:
            StreamedAnswer::start(StreamedAnswer::Kind::Trickle, socket, answer, m_log, seq,
                                  fault->delayMs);
            return true;
        case FaultInjector::Mode::NotAPicture:
        case FaultInjector::Mode::HugePicture:
            // Not kept by caches: the real picture is served again once the
            // fault is over.
            answer = {200,
                      "image/png",
                      fault->mode == FaultInjector::Mode::NotAPicture
                          ? HostilePictures::notAPicture()
                          : HostilePictures::hugePicture(),
                      {{"Cache-Control", "no-store"}},
                      false};
            break;
        case FaultInjector::Mode::Gzip:
        case FaultInjector::Mode::GzipBomb:
            answer.body = fault->mode == FaultInjector::Mode::Gzip
                              ? HostileDocuments::gzipped(answer.body)
                              : HostileDocuments::gzipBomb(answer.body);
            answer.headers.append(std::pair<QByteArray, QByteArray>("Content-Encoding", "gzip"));
            break;
        case FaultInjector::Mode::LongList:
            answer.body = HostileDocuments::withLongList(answer.body, fault->delayMs);
            break;
        case FaultInjector::Mode::Redirect:
        case FaultInjector::Mode::Downgrade:
        case FaultInjector::Mode::Offsite: {
            const QString host = fault->mode == FaultInjector::Mode::Redirect    ? m_base
                                 : fault->mode == FaultInjector::Mode::Downgrade ? m_cleartext
                                                                                 : m_offsite;
            QUrl target(host + request.url().path(QUrl::FullyEncoded).mid(1));
            target.setQuery(request.url().query(QUrl::FullyEncoded));
            answer = Answer::text(302, "Found\n");
            answer.headers.append({"Location", target.toEncoded()});
            break;
        }
        }
    }
    send(responder, answer, head);
    m_log.finish(seq, answer.status);
    return true;
}

void FeedServer::missingHandler(const QHttpServerRequest &, QTcpSocket *)
{
    // handleRequest() answers every request.
}

void FeedServer::answerLater(QHttpServerResponder &&responder, QTcpSocket *socket,
                             const Answer &answer, bool headersOnly, qint64 seq, int delayMs)
{
    // A timer, never a sleep: other connections go on being served meanwhile.
    auto pending = std::make_shared<QHttpServerResponder>(std::move(responder));
    const QPointer<QTcpSocket> guard(socket);
    auto deliver = [this, pending, guard, answer, headersOnly, seq] {
        if (!guard || guard->state() != QAbstractSocket::ConnectedState) {
            m_log.finish(seq, u"abandoned"_s);
            return;
        }
        send(*pending, answer, headersOnly);
        m_log.finish(seq, answer.status);
    };
    QTimer::singleShot(delayMs, this, deliver);
}
