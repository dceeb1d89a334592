/*
 * Sends each request at once; while the hold holds, the reply is wrapped so that only its answer
 * waits for the release.
 */
#include "HoldingTransport.h"

#include "FirstFrameHold.h"

#include <QPointer>

#include <utility>

namespace {

class HeldReply final : public HttpReply
{
public:
    // The hold's child: one still held when the app closes goes with it.
    HeldReply(HttpReply *reply, FirstFrameHold &hold) : HttpReply(&hold), m_reply(reply)
    {
        connect(reply, &HttpReply::finished, this, [this, &hold](const HttpResult &result) {
            hold.run(this, [this, result] {
                // An abort can come while the answer waits in the hold, with the deferred delete
                // not yet run.
                if (std::exchange(m_done, true))
                    return;
                deleteLater();
                Q_EMIT finished(result);
            });
        });
    }

    void abort() override
    {
        if (std::exchange(m_done, true))
            return;
        // Null once the transport has deleted its reply, which can happen while the answer is
        // still held.
        if (m_reply)
            m_reply->abort();
        deleteLater();
    }

private:
    QPointer<HttpReply> m_reply;
    bool m_done = false;
};

} // namespace

HttpReply *HoldingTransport::send(const HttpRequest &request)
{
    HttpReply *reply = m_transport.send(request);
    if (!m_hold.holding())
        return reply;
    return new HeldReply(reply, m_hold);
}
