#pragma once

#include "HttpExchange.h"

#include <QObject>

class QTcpSocket;
class QTimer;
class RequestLog;

// An answer written over time straight onto its connection, the way a
// hostile or broken server answers: a body that never ends, a declared
// length that never comes, or a body one byte at a time. It lives as long as
// the connection; the log gets its outcome and the body bytes the client
// took ("bytes").
class StreamedAnswer final : public QObject
{
    Q_OBJECT
public:
    enum class Kind
    {
        Endless,   // no length, the answer's body repeated for ever
        Oversized, // Content-Length of 1 GiB, then nothing
        Trickle,   // the real length, one byte every interval
    };

    static constexpr qint64 OversizedLength = qint64(1) << 30;

    static void start(Kind kind, QTcpSocket *socket, const Answer &answer, RequestLog &log,
                      qint64 seq, int intervalMs);

private:
    StreamedAnswer(Kind kind, QTcpSocket *socket, const Answer &answer, RequestLog &log, qint64 seq,
                   int intervalMs);

    void writeHeaders(const QByteArray &contentType);
    void put(const QByteArray &bytes);
    void fill();
    void trickleOne();
    void left();

    const Kind m_kind;
    QTcpSocket *m_socket;
    QByteArray m_body;
    RequestLog &m_log;
    const qint64 m_seq;
    QTimer *m_timer = nullptr;
    qint64 m_headerBytes = 0;
    qint64 m_queued = 0;  // headers and body, given to the socket
    qint64 m_written = 0; // of the body, taken from the socket by the system
    qint64 m_next = 0;    // the next body byte to trickle
    bool m_finished = false;
};
