#pragma once

#include "HttpExchange.h"

class FaultInjector;
class RequestLog;

// The paths under "_control/" through which tests read the request log and
// arrange faults. Requests to them are not logged and never fail.
class ControlApi
{
public:
    static constexpr QStringView Prefix = u"_control/";

    ControlApi(RequestLog &log, FaultInjector &faults) : m_log(log), m_faults(faults) {}

    Answer answer(const IncomingRequest &request);

private:
    Answer fail(const IncomingRequest &request);

    RequestLog &m_log;
    FaultInjector &m_faults;
};
