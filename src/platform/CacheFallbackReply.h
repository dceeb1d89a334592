#pragma once

#include <QAbstractNetworkCache>
#include <QByteArray>
#include <QNetworkReply>
#include <QPointer>

// Passes one network reply on as it is, except when it fails for want of a
// network (no connection, a dropped or hung one, a name or TLS failure, a
// server error answer): then the copy the manager's disk cache holds, if it
// was a whole 200 answer within the size bound, answers instead, as a
// finished reply with the stored status, headers and body. An answer the
// server did give (a 404, a refused redirect, a body over the bound) fails as
// it is. The fallback happens once, at the failure, and only while nothing of
// the network's body has been read.
class CacheFallbackReply final : public QNetworkReply
{
public:
    // Takes network over; this reply gets its parent. The cache is the one
    // the network reply's manager reads and writes.
    CacheFallbackReply(QNetworkReply *network, QAbstractNetworkCache *cache, qint64 maxBodyBytes);

    // The server's answer is refused: the transfer ends and this reply
    // fails, whatever the cache holds.
    void refuse();

    void abort() override;
    void close() override;
    qint64 bytesAvailable() const override;

protected:
    qint64 readData(char *data, qint64 maxSize) override;

private:
    void networkFinished();
    bool answerFromCache();
    void takeMetaData(const QList<RawHeaderPair> &headers,
                      const QHash<QNetworkRequest::Attribute, QVariant> &attributes);

    QNetworkReply *const m_network;
    const QPointer<QAbstractNetworkCache> m_cache;
    const qint64 m_maxBodyBytes;
    bool m_refused = false;
    bool m_bodyTaken = false;
    bool m_fromCache = false;
    QByteArray m_cached;
    qint64 m_cachedRead = 0;
};
