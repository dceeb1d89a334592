#pragma once

#include "HttpTransport.h"

class FirstFrameHold;

// Sends through another transport; a send made while the hold holds ends,
// for its holder, when the hold lets its answer through, in the order the
// answers came. Aborting it still means no answer.
class HoldingTransport final : public HttpTransport
{
public:
    HoldingTransport(HttpTransport &transport, FirstFrameHold &hold)
        : m_transport(transport), m_hold(hold)
    {}

    HttpReply *send(const HttpRequest &request) override;

private:
    HttpTransport &m_transport;
    FirstFrameHold &m_hold;
};
