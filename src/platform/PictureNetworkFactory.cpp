#include "PictureNetworkFactory.h"

#include "CacheFallbackReply.h"
#include "Clock.h"
#include "NetworkTransport.h"

#include <QDir>
#include <QNetworkAccessManager>
#include <QNetworkDiskCache>
#include <QNetworkReply>
#include <QStandardPaths>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr qint64 BufferMarginBytes = 1024 * 1024;

// Holds one picture answer to the limits. The picture reader takes the body
// only once it is complete, so the stack's buffer is the answer. The stack
// stops filling it somewhat short of its size, so it gets a margin over the
// bound; the first byte past the bound ends the transfer. An answer over the
// bound or a redirect not allowed is refused, which the reader shows as a
// picture that did not load; a picture past its deadline is one the network
// did not bring, which the cached copy may stand in for.
class PictureReplyGuard final : public QObject
{
public:
    PictureReplyGuard(QNetworkReply *reply, CacheFallbackReply &answer, Clock &clock,
                      const PictureNetworkFactory::Limits &limits)
        : QObject(reply), m_reply(reply), m_answer(answer), m_location(reply->url()),
          m_max(limits.maxBodyBytes)
    {
        reply->setReadBufferSize(m_max + BufferMarginBytes);
        connect(reply, &QNetworkReply::redirected, this, [this](const QUrl &target) {
            if (!NetworkTransport::isAllowedRedirect(m_location, target))
                return stop();
            m_location = target;
            Q_EMIT m_reply->redirectAllowed();
        });
        connect(reply, &QNetworkReply::metaDataChanged, this, [this] {
            const QVariant length = m_reply->header(QNetworkRequest::ContentLengthHeader);
            if (length.isValid() && length.toLongLong() > m_max)
                stop();
        });
        // Progress counts what a reader took too; it is spaced out, though,
        // and the one that passed the bound may never come while the buffer
        // is full, so every arrival is checked as well.
        connect(reply, &QNetworkReply::downloadProgress, this, [this](qint64 received, qint64) {
            if (received > m_max)
                stop();
        });
        connect(reply, &QNetworkReply::readyRead, this, [this] {
            if (m_reply->bytesAvailable() > m_max)
                stop();
        });
        Timer *deadline = clock.createTimer(this);
        deadline->setSingleShot(true);
        connect(deadline, &Timer::timeout, this, [this] {
            if (m_reply->isRunning())
                m_reply->abort();
        });
        connect(reply, &QNetworkReply::finished, deadline, &Timer::stop);
        deadline->start(limits.deadlineMs);
    }

private:
    void stop() { m_answer.refuse(); }

    QNetworkReply *m_reply;
    CacheFallbackReply &m_answer;
    QUrl m_location; // where the last step of a redirect chain went
    qint64 m_max;
};

class PictureNetworkManager final : public QNetworkAccessManager
{
public:
    PictureNetworkManager(Clock &clock, const PictureNetworkFactory::Limits &limits,
                          const std::optional<QSslConfiguration> &tls, QObject *parent)
        : QNetworkAccessManager(parent), m_clock(clock), m_limits(limits), m_tls(tls)
    {}
    // The base deletes every reply below it in one list made first, which
    // holds the network replies under their answers too; each answer goes
    // first here and takes its own with it.
    ~PictureNetworkManager() override
    {
        qDeleteAll(findChildren<CacheFallbackReply *>(Qt::FindDirectChildrenOnly));
    }

protected:
    QNetworkReply *createRequest(Operation op, const QNetworkRequest &request,
                                 QIODevice *data) override
    {
        // An empty location fails at once, like any unreachable picture.
        if (!NetworkTransport::isAllowedLocation(request.url()))
            return QNetworkAccessManager::createRequest(op, QNetworkRequest(QUrl()), data);
        QNetworkRequest bounded(request);
        NetworkTransport::configure(bounded);
        if (m_tls)
            bounded.setSslConfiguration(*m_tls);
        bounded.setAttribute(QNetworkRequest::CacheLoadControlAttribute,
                             QNetworkRequest::PreferCache);
        // Qt's picture reader asks for pipelining. Requests pipelined on a
        // connection that closes are sent again on a new one, which a server
        // sees as the same picture asked for twice within milliseconds.
        // Pictures go on connections of their own instead.
        bounded.setAttribute(QNetworkRequest::HttpPipeliningAllowedAttribute, false);
        bounded.setTransferTimeout(m_limits.transferTimeoutMs);
        QNetworkReply *network = QNetworkAccessManager::createRequest(op, bounded, data);
        auto *answer = new CacheFallbackReply(network, cache(), m_limits.maxBodyBytes);
        new PictureReplyGuard(network, *answer, m_clock, m_limits);
        return answer;
    }

private:
    Clock &m_clock;
    const PictureNetworkFactory::Limits m_limits;
    const std::optional<QSslConfiguration> m_tls;
};

} // namespace

PictureNetworkFactory::PictureNetworkFactory(Clock &clock)
    : PictureNetworkFactory(
          clock, QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + u"/pictures"_s,
          Limits{})
{}

PictureNetworkFactory::PictureNetworkFactory(Clock &clock, QString cacheDirectory, Limits limits)
    : m_clock(clock), m_cacheDirectory(std::move(cacheDirectory)), m_limits(limits)
{}

QNetworkAccessManager *PictureNetworkFactory::create(QObject *parent)
{
    auto *manager = new PictureNetworkManager(m_clock, m_limits, m_tls, parent);
    NetworkTransport::configure(*manager);
    auto *cache = new QNetworkDiskCache(manager);
    cache->setCacheDirectory(m_cacheDirectory);
    cache->setMaximumCacheSize(CacheBytes);
    manager->setCache(cache);
    return manager;
}
