/*
 * Implements replies that end once, by finishing or by being aborted, whichever comes first. Each
 * send adds one entry to the sent list and one to the replies, so an index means the same send in
 * both.
 */
#include "FakeTransport.h"

class FakeReply final : public HttpReply
{
public:
    explicit FakeReply(FakeTransport &transport) : m_transport(transport) {}

    void abort() override
    {
        if (m_done)
            return;
        m_done = true;
        ++m_transport.m_aborted;
        deleteLater();
    }

    void finish(const HttpResult &result)
    {
        if (m_done)
            return;
        // Set before the signal, so a handler that aborts the reply changes nothing and is not
        // counted. The deferred deletion keeps the object alive while handlers run.
        m_done = true;
        deleteLater();
        Q_EMIT finished(result);
    }

private:
    FakeTransport &m_transport;
    bool m_done = false;
};

HttpReply *FakeTransport::send(const HttpRequest &request)
{
    m_sent.append({request, m_clock.nowMs()});
    auto *reply = new FakeReply(*this);
    m_replies.append(reply);
    if (m_responder) {
        // The responder is asked at the send, and only its result waits out the latency.
        const HttpResult result = m_responder(request);
        m_clock.schedule(m_latencyMs, reply, [reply, result] { reply->finish(result); });
    }
    return reply;
}

void FakeTransport::setResponder(Responder responder, int latencyMs)
{
    m_responder = std::move(responder);
    m_latencyMs = latencyMs;
}

void FakeTransport::answer(int index, const HttpResult &result)
{
    // An index out of range or a reply already deleted gives null and is ignored.
    if (auto *reply = static_cast<FakeReply *>(m_replies.value(index).data()))
        reply->finish(result);
}

QList<qint64> FakeTransport::sendTimes(const QString &path) const
{
    QList<qint64> times;
    for (const Sent &sent : m_sent) {
        if (path.isEmpty() || sent.request.url.path() == path)
            times.append(sent.atMs);
    }
    return times;
}

HttpResult FakeTransport::document(const QByteArray &xml)
{
    HttpResult result;
    result.outcome = HttpResult::Outcome::Ok;
    result.status = 200;
    result.body = xml;
    return result;
}

HttpResult FakeTransport::failure()
{
    HttpResult result;
    result.outcome = HttpResult::Outcome::NetworkError;
    return result;
}
