#pragma once

#include "VirtualClock.h"
#include "platform/HttpTransport.h"

#include <QList>
#include <QPointer>

#include <functional>

// Records every request and answers on virtual time, the way a real reply
// finishes: later, on its own turn. Either a responder answers each send
// after a latency, or the test answers pending sends one by one.
class FakeTransport final : public HttpTransport
{
public:
    using Responder = std::function<HttpResult(const HttpRequest &)>;

    explicit FakeTransport(VirtualClock &clock) : m_clock(clock) {}

    HttpReply *send(const HttpRequest &request) override;

    void setResponder(Responder responder, int latencyMs = 0);
    // Answers the index-th send (in the order they were made) now.
    void answer(int index, const HttpResult &result);

    struct Sent
    {
        HttpRequest request;
        qint64 atMs;
    };
    const QList<Sent> &sent() const { return m_sent; }
    // When each request was sent: all of them, or those to one path.
    QList<qint64> sendTimes(const QString &path = {}) const;
    int aborted() const { return m_aborted; }

    static HttpResult document(const QByteArray &xml);
    static HttpResult failure();

private:
    friend class FakeReply;
    VirtualClock &m_clock;
    Responder m_responder;
    int m_latencyMs = 0;
    QList<Sent> m_sent;
    QList<QPointer<HttpReply>> m_replies;
    int m_aborted = 0;
};
