#include "RetryTimer.h"

#include "platform/Clock.h"

RetryTimer::RetryTimer(Clock &clock, std::function<void()> tickAction, QObject *parent)
    : QObject(parent), m_timer(clock.createTimer(this)), m_tickAction(std::move(tickAction))
{
    connect(m_timer, &Timer::timeout, this, &RetryTimer::tick);
}

void RetryTimer::start()
{
    if (!m_timer->isActive())
        m_timer->start(DelayMs);
}

void RetryTimer::stop()
{
    m_timer->stop();
}

void RetryTimer::reset()
{
    m_timer->stop();
    m_currentCount = 0;
}

bool RetryTimer::running() const
{
    return m_timer->isActive();
}

void RetryTimer::tick()
{
    ++m_currentCount;
    // Stop before acting, so a failure reported during the action can start
    // the timer again.
    if (m_currentCount >= RepeatCount)
        m_timer->stop();
    m_tickAction();
}
