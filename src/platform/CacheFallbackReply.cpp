#include "CacheFallbackReply.h"

#include <QAbstractNetworkCache>

#include <cstring>
#include <memory>

namespace {

using Attributes = QHash<QNetworkRequest::Attribute, QVariant>;

// The last of the attributes Qt itself sets on replies.
constexpr int LastAttribute = QNetworkRequest::Http2CleartextAllowedAttribute;

Attributes attributesOf(const QNetworkReply &reply)
{
    Attributes attributes;
    for (int code = 0; code <= LastAttribute; ++code) {
        const auto attribute = QNetworkRequest::Attribute(code);
        if (const QVariant value = reply.attribute(attribute); value.isValid())
            attributes.insert(attribute, value);
    }
    return attributes;
}

// A failure on the way to the server, or the server unable to answer (5xx,
// which Qt reports as 401 to 499): what a stored copy may stand in for. A
// cancelled transfer here is a time-out, since the reader's own abort and a
// refusal never ask. Content, protocol and redirect errors are answers.
bool isOutage(QNetworkReply::NetworkError error)
{
    switch (error) {
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::RemoteHostClosedError:
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::TimeoutError:
    case QNetworkReply::OperationCanceledError:
    case QNetworkReply::SslHandshakeFailedError:
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::UnknownNetworkError:
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyConnectionClosedError:
    case QNetworkReply::ProxyNotFoundError:
    case QNetworkReply::ProxyTimeoutError:
    case QNetworkReply::UnknownProxyError:
        return true;
    default:
        return error >= QNetworkReply::InternalServerError &&
               error <= QNetworkReply::UnknownServerError;
    }
}

// A stored body of another length than the one it was sent with is not the
// answer stored (a cut file). The length sent with an encoded body is the
// encoded one's, not that of the body stored, so that one is not checked.
bool isWhole(const QNetworkCacheMetaData &stored, qsizetype bodyBytes)
{
    QByteArray length;
    for (const auto &[name, value] : stored.rawHeaders()) {
        if (name.compare("Content-Encoding", Qt::CaseInsensitive) == 0)
            return true;
        if (name.compare("Content-Length", Qt::CaseInsensitive) == 0)
            length = value;
    }
    return length.isNull() || length.trimmed().toLongLong() == bodyBytes;
}

} // namespace

CacheFallbackReply::CacheFallbackReply(QNetworkReply *network, QAbstractNetworkCache *cache,
                                       qint64 maxBodyBytes)
    : QNetworkReply(network->parent()), m_network(network), m_cache(cache),
      m_maxBodyBytes(maxBodyBytes)
{
    network->setParent(this);
    setOperation(network->operation());
    setRequest(network->request());
    setUrl(network->url());
    open(QIODevice::ReadOnly | QIODevice::Unbuffered);

    connect(network, &QNetworkReply::metaDataChanged, this, [this] {
        setUrl(m_network->url());
        takeMetaData(m_network->rawHeaderPairs(), attributesOf(*m_network));
        Q_EMIT metaDataChanged();
    });
    connect(network, &QNetworkReply::downloadProgress, this, &QNetworkReply::downloadProgress);
    connect(network, &QIODevice::readyRead, this, &QIODevice::readyRead);
    // The manager reports these with the reply it handed out.
    connect(network, &QNetworkReply::encrypted, this, &QNetworkReply::encrypted);
    connect(network, &QNetworkReply::sslErrors, this, &QNetworkReply::sslErrors);
    connect(network, &QNetworkReply::finished, this, &CacheFallbackReply::networkFinished);
}

void CacheFallbackReply::refuse()
{
    m_refused = true;
    if (m_network->isRunning())
        m_network->abort();
}

void CacheFallbackReply::abort()
{
    if (!isFinished())
        refuse();
}

void CacheFallbackReply::close()
{
    if (!isFinished()) {
        m_refused = true;
        m_network->close();
    }
    QNetworkReply::close();
}

qint64 CacheFallbackReply::bytesAvailable() const
{
    const qint64 pending = m_fromCache ? m_cached.size() - m_cachedRead
                                       : (m_network->isOpen() ? m_network->bytesAvailable() : 0);
    return QNetworkReply::bytesAvailable() + pending;
}

qint64 CacheFallbackReply::readData(char *data, qint64 maxSize)
{
    if (m_fromCache) {
        const qint64 count = std::min(maxSize, m_cached.size() - m_cachedRead);
        if (count == 0)
            return -1;
        std::memcpy(data, m_cached.constData() + m_cachedRead, size_t(count));
        m_cachedRead += count;
        return count;
    }
    if (!m_network->isOpen())
        return -1;
    const qint64 count = m_network->read(data, maxSize);
    m_bodyTaken = m_bodyTaken || count > 0;
    return count;
}

void CacheFallbackReply::networkFinished()
{
    if (!m_refused && !m_bodyTaken && isOutage(m_network->error()) && answerFromCache())
        return;
    setUrl(m_network->url());
    takeMetaData(m_network->rawHeaderPairs(), attributesOf(*m_network));
    const NetworkError error = m_network->error();
    if (error != NoError)
        setError(error, m_network->errorString());
    setFinished(true);
    if (error != NoError)
        Q_EMIT errorOccurred(error);
    Q_EMIT finished();
}

bool CacheFallbackReply::answerFromCache()
{
    if (!m_cache || operation() != QNetworkAccessManager::GetOperation)
        return false;
    const QUrl key = request().url();
    const QNetworkCacheMetaData stored = m_cache->metaData(key);
    if (!stored.isValid() ||
        stored.attributes().value(QNetworkRequest::HttpStatusCodeAttribute).toInt() != 200)
        return false;
    const std::unique_ptr<QIODevice> body(m_cache->data(key));
    if (!body)
        return false;
    // One byte past the bound tells an entry over it.
    QByteArray bytes = body->read(m_maxBodyBytes + 1);
    if (bytes.size() > m_maxBodyBytes || !isWhole(stored, bytes.size()))
        return false;

    m_cached = std::move(bytes);
    m_fromCache = true;
    setUrl(key);
    Attributes attributes = stored.attributes();
    attributes.insert(QNetworkRequest::SourceIsFromCacheAttribute, true);
    takeMetaData(stored.rawHeaders(), attributes);
    setFinished(true);
    Q_EMIT metaDataChanged();
    Q_EMIT downloadProgress(m_cached.size(), m_cached.size());
    Q_EMIT readyRead();
    Q_EMIT finished();
    return true;
}

void CacheFallbackReply::takeMetaData(const QList<RawHeaderPair> &headers,
                                      const Attributes &attributes)
{
    for (const QByteArray &name : rawHeaderList())
        setRawHeader(name, QByteArray());
    for (const auto &[name, value] : headers)
        setRawHeader(name, value);
    for (int code = 0; code <= LastAttribute; ++code) {
        const auto attribute = QNetworkRequest::Attribute(code);
        setAttribute(attribute, attributes.value(attribute));
    }
}
