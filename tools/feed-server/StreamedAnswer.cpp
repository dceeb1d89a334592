/*
 * Writes one answer onto a socket over time and reports its outcome to the request log. The
 * constructor sends the headers, then the kind decides what drives the body: bytesWritten refills
 * an endless one, a timer feeds a trickled one, and an oversized one sends no body. Everything
 * sent passes through put(), whose running total lets the bytesWritten handler work out how much
 * body has left the socket.
 */
#include "StreamedAnswer.h"

#include "RequestLog.h"

#include <QTcpSocket>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

// Enough queued for the socket never to run dry, little enough that the
// server's own memory stays flat.
constexpr qint64 QueuedBytes = 1024 * 1024;

} // namespace

void StreamedAnswer::start(Kind kind, QTcpSocket *socket, const Answer &answer, RequestLog &log,
                           qint64 seq, int intervalMs)
{
    // The socket is the parent and so the owner; no pointer needs keeping here.
    new StreamedAnswer(kind, socket, answer, log, seq, intervalMs);
}

// An empty body becomes 4096 spaces, because fill() would otherwise loop without ever raising
// bytesToWrite().
StreamedAnswer::StreamedAnswer(Kind kind, QTcpSocket *socket, const Answer &answer, RequestLog &log,
                               qint64 seq, int intervalMs)
    : QObject(socket), m_kind(kind), m_socket(socket),
      m_body(answer.body.isEmpty() ? QByteArray(4096, ' ') : answer.body), m_log(log), m_seq(seq)
{
    connect(socket, &QTcpSocket::disconnected, this, &StreamedAnswer::left);
    writeHeaders(answer.contentType);
    // With 100 header bytes and 3 body bytes queued and 2 still waiting, 103 - 2 - 100 gives 1.
    // While headers are still waiting the result is negative, and the maximum keeps the old count.
    connect(socket, &QTcpSocket::bytesWritten, this, [this] {
        // From what is still queued rather than from the signal's count,
        // which may still be about an earlier answer on the connection.
        m_written = std::max(m_written, m_queued - m_socket->bytesToWrite() - m_headerBytes);
        if (m_kind == Kind::Endless)
            fill();
        else if (m_kind == Kind::Trickle && !m_finished && m_written == m_body.size()) {
            m_finished = true;
            m_log.finish(m_seq, 200, m_written);
        }
    });
    switch (kind) {
    case Kind::Endless:
        fill();
        break;
    case Kind::Oversized:
        break;
    case Kind::Trickle:
        m_timer = new QTimer(this);
        connect(m_timer, &QTimer::timeout, this, &StreamedAnswer::trickleOne);
        m_timer->start(intervalMs);
        break;
    }
}

void StreamedAnswer::writeHeaders(const QByteArray &contentType)
{
    QByteArray head = "HTTP/1.1 200 OK\r\n";
    if (!contentType.isEmpty())
        head += "Content-Type: " + contentType + "\r\n";
    head += "Cache-Control: no-store\r\n";
    head += "Connection: close\r\n";
    if (m_kind == Kind::Oversized)
        head += "Content-Length: " + QByteArray::number(OversizedLength) + "\r\n";
    else if (m_kind == Kind::Trickle)
        head += "Content-Length: " + QByteArray::number(m_body.size()) + "\r\n";
    head += "\r\n";
    m_headerBytes = head.size();
    put(head);
}

void StreamedAnswer::put(const QByteArray &bytes)
{
    m_queued += std::max<qint64>(0, m_socket->write(bytes));
}

void StreamedAnswer::fill()
{
    while (m_socket->state() == QAbstractSocket::ConnectedState &&
           m_socket->bytesToWrite() < QueuedBytes)
        put(m_body);
}

void StreamedAnswer::trickleOne()
{
    // A 3-byte body goes out on ticks one to three; the fourth stops the timer.
    if (m_next >= m_body.size()) {
        m_timer->stop();
        return;
    }
    put(m_body.mid(m_next++, 1));
}

void StreamedAnswer::left()
{
    // A completed trickle has already logged 200, so the flag prevents a second outcome.
    if (!m_finished) {
        m_finished = true;
        m_log.finish(m_seq, u"abandoned"_s, m_written);
    }
    deleteLater();
}
