#include "NetworkTransport.h"

#include "BodyInflater.h"
#include "Clock.h"

#include <QCoreApplication>
#include <QHostAddress>
#include <QNetworkReply>
#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {

// What the network stack may hold of an answer before we take it: the
// answer itself is gathered here, where the size bound is checked.
constexpr qint64 ReadBufferBytes = 64 * 1024;

class NetworkReply final : public HttpReply
{
public:
    NetworkReply(QNetworkReply *reply, Clock &clock, const NetworkTransport::Limits &limits,
                 qint64 maxBodyBytes)
        : m_reply(reply), m_location(reply->url()), m_max(maxBodyBytes)
    {
        reply->setParent(this);
        reply->setReadBufferSize(ReadBufferBytes);
        connect(reply, &QNetworkReply::redirected, this, [this](const QUrl &target) {
            if (!NetworkTransport::isAllowedRedirect(m_location, target))
                return fail(HttpResult::Outcome::Refused);
            m_location = target;
            Q_EMIT m_reply->redirectAllowed();
        });
        connect(reply, &QNetworkReply::metaDataChanged, this, [this] {
            const QVariant length = m_reply->header(QNetworkRequest::ContentLengthHeader);
            if (length.isValid() && length.toLongLong() > m_max)
                return fail(HttpResult::Outcome::TooLarge);
            const QByteArray encoding = m_reply->rawHeader("Content-Encoding").trimmed().toLower();
            if (!BodyInflater::accepts(encoding))
                return fail(HttpResult::Outcome::NetworkError);
            const bool packed = !encoding.isEmpty() && encoding != "identity";
            m_inflater.reset(packed ? new BodyInflater(m_max) : nullptr);
        });
        connect(reply, &QNetworkReply::readyRead, this, &NetworkReply::take);
        connect(reply, &QNetworkReply::finished, this, &NetworkReply::onFinished);
        m_deadline = clock.createTimer(this);
        m_deadline->setSingleShot(true);
        connect(m_deadline, &Timer::timeout, this, [this] { fail(HttpResult::Outcome::TimedOut); });
        m_deadline->start(limits.deadlineMs);
    }

    void abort() override
    {
        m_done = true;
        m_deadline->stop();
        m_reply->disconnect(this);
        m_reply->abort();
        m_body.clear();
        deleteLater();
    }

private:
    void fail(HttpResult::Outcome outcome)
    {
        if (m_done)
            return;
        abort();
        HttpResult result;
        result.outcome = outcome;
        Q_EMIT finished(result);
    }

    // Moves what arrived into the body, so the stack's buffer never fills
    // past ReadBufferBytes, and stops the moment the body passes the bound;
    // a packed body is unpacked here, so the bound holds for what it unpacks
    // to, as it unpacks.
    void take()
    {
        if (!m_inflater) {
            m_body += m_reply->read(m_max + 1 - m_body.size());
            if (m_body.size() > m_max)
                fail(HttpResult::Outcome::TooLarge);
            return;
        }
        while (!m_done && m_reply->bytesAvailable() > 0) {
            switch (m_inflater->feed(m_reply->read(ReadBufferBytes), m_body)) {
            case BodyInflater::Result::More:
            case BodyInflater::Result::Ended:
                break;
            case BodyInflater::Result::TooLarge:
                fail(HttpResult::Outcome::TooLarge);
                break;
            case BodyInflater::Result::Broken:
                fail(HttpResult::Outcome::NetworkError);
                break;
            }
        }
    }

    void onFinished()
    {
        if (m_done)
            return;
        if (m_reply->error() == QNetworkReply::NoError)
            take();
        if (m_inflater && !m_inflater->ended() && m_reply->error() == QNetworkReply::NoError)
            fail(HttpResult::Outcome::NetworkError); // cut before its end
        if (m_done)
            return;
        m_done = true;
        m_deadline->stop();
        HttpResult result;
        const QVariant status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        result.status = status.isValid() ? status.toInt() : 0;
        const QNetworkReply::NetworkError error = m_reply->error();
        if (error == QNetworkReply::OperationCanceledError)
            result.outcome = HttpResult::Outcome::TimedOut; // we only abort through abort()
        else if (result.status != 0 && (result.status < 200 || result.status > 299))
            result.outcome = HttpResult::Outcome::HttpError;
        else if (error != QNetworkReply::NoError)
            result.outcome = HttpResult::Outcome::NetworkError;
        else {
            result.outcome = HttpResult::Outcome::Ok;
            result.body = std::exchange(m_body, {});
        }
        m_body.clear();
        deleteLater();
        Q_EMIT finished(result);
    }

    QNetworkReply *m_reply;
    QUrl m_location; // where the last step of a redirect chain went
    Timer *m_deadline;
    qint64 m_max;
    std::unique_ptr<BodyInflater> m_inflater; // for a packed body
    QByteArray m_body;
    bool m_done = false;
};

// A send that was refused before it left: answers on the next turn of the
// event loop, like any other failure.
class RefusedReply final : public HttpReply
{
public:
    RefusedReply()
    {
        QTimer::singleShot(0, this, [this] {
            HttpResult result;
            result.outcome = HttpResult::Outcome::Refused;
            deleteLater();
            Q_EMIT finished(result);
        });
    }
    void abort() override { deleteLater(); }
};

} // namespace

NetworkTransport::NetworkTransport(QNetworkAccessManager &manager, Clock &clock)
    : NetworkTransport(manager, clock, Limits{})
{}

NetworkTransport::NetworkTransport(QNetworkAccessManager &manager, Clock &clock, Limits limits)
    : m_manager(manager), m_clock(clock), m_limits(limits)
{
    configure(m_manager);
}

void NetworkTransport::configure(QNetworkAccessManager &manager)
{
    manager.setRedirectPolicy(QNetworkRequest::UserVerifiedRedirectPolicy);
    manager.setStrictTransportSecurityEnabled(true);
}

void NetworkTransport::configure(QNetworkRequest &request)
{
    // While QNetworkAccessManager asks a host for HTTP/2 in the first TLS
    // handshake, it queues every other request to that host on that one
    // connection; a queued request aborted then (a screen or a picture
    // given up) leaves the rest unsent until their transfer time-out. Over
    // HTTP/1.1 from the start, requests go out on connections of their own
    // and one given up leaves the others alone.
    request.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
}

bool NetworkTransport::isAllowedLocation(const QUrl &url)
{
    if (!url.isValid() || url.host().isEmpty())
        return false;
    const QString scheme = url.scheme().toLower();
    if (scheme == "https"_L1)
        return true;
    if (scheme != "http"_L1)
        return false;
    const QString host = url.host().toLower();
    if (host == "localhost"_L1)
        return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

bool NetworkTransport::isAllowedRedirect(const QUrl &from, const QUrl &to)
{
    if (from.scheme().toLower() == "https"_L1 && to.scheme().toLower() != "https"_L1)
        return false;
    return isAllowedLocation(to);
}

HttpReply *NetworkTransport::send(const HttpRequest &request)
{
    if (!isAllowedLocation(request.url))
        return new RefusedReply;

    QNetworkRequest networkRequest(request.url);
    configure(networkRequest);
    if (m_tls)
        networkRequest.setSslConfiguration(*m_tls);
    networkRequest.setTransferTimeout(m_limits.transferTimeoutMs);
    networkRequest.setHeader(QNetworkRequest::UserAgentHeader,
                             QString(QCoreApplication::applicationName() + u'/' +
                                     QCoreApplication::applicationVersion()));
    networkRequest.setAttribute(QNetworkRequest::CacheLoadControlAttribute,
                                QNetworkRequest::AlwaysNetwork);
    // Asked for here, the network stack leaves packed bodies packed: they
    // are unpacked as they arrive, under the size bound (BodyInflater).
    networkRequest.setRawHeader("Accept-Encoding", BodyInflater::AcceptedEncodings);
    QNetworkReply *reply = nullptr;
    if (request.method == HttpRequest::Method::Post) {
        networkRequest.setHeader(QNetworkRequest::ContentTypeHeader, request.contentType);
        reply = m_manager.post(networkRequest, request.body);
    } else {
        reply = m_manager.get(networkRequest);
    }
    const qint64 maxBodyBytes = request.maxBodyBytes > 0
                                    ? std::min(request.maxBodyBytes, m_limits.maxBodyBytes)
                                    : m_limits.maxBodyBytes;
    return new NetworkReply(reply, m_clock, m_limits, maxBodyBytes);
}
