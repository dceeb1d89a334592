/*
 * Holds callbacks in a list with their due times and runs them only inside advance(), which sets
 * the clock to each entry's moment before calling it. Timers use the same list: arming one
 * enqueues an entry and keeps its order number, by which stop() cancels it.
 */
#include "VirtualClock.h"

#include <algorithm>

class VirtualTimer final : public Timer
{
public:
    VirtualTimer(VirtualClock &clock, QObject *parent) : Timer(parent), m_clock(clock) {}
    ~VirtualTimer() override { stop(); }

    void start(int intervalMs) override
    {
        // Without this, a restarted timer would leave its earlier entry in the list and fire for
        // both.
        stop();
        m_interval = intervalMs;
        arm();
    }
    void stop() override
    {
        if (m_pending) {
            m_clock.cancel(*m_pending);
            m_pending.reset();
        }
    }
    bool isActive() const override { return m_pending.has_value(); }
    void setSingleShot(bool singleShot) override { m_singleShot = singleShot; }

private:
    void arm()
    {
        m_pending = m_clock.enqueue(m_clock.nowMs() + m_interval, this, [this] {
            m_pending.reset();
            // Rearms before the signal goes out, so a handler that calls stop() or start() acts on
            // the next shot.
            if (!m_singleShot)
                arm();
            Q_EMIT timeout();
        });
    }

    VirtualClock &m_clock;
    int m_interval = 0;
    bool m_singleShot = false;
    std::optional<quint64> m_pending;
};

Timer *VirtualClock::createTimer(QObject *parent)
{
    return new VirtualTimer(*this, parent);
}

quint64 VirtualClock::enqueue(qint64 at, QObject *context, std::function<void()> action)
{
    const quint64 order = m_nextOrder++;
    m_due.append({at, order, context, std::move(action)});
    return order;
}

void VirtualClock::cancel(quint64 order)
{
    m_due.removeIf([order](const Due &due) { return due.order == order; });
}

void VirtualClock::schedule(qint64 ms, QObject *context, std::function<void()> action)
{
    enqueue(m_now + ms, context, std::move(action));
}

void VirtualClock::advance(qint64 ms)
{
    const qint64 end = m_now + ms;
    for (;;) {
        const auto next =
            std::min_element(m_due.begin(), m_due.end(), [](const Due &a, const Due &b) {
                // Entries due at the same moment run in the order they were enqueued.
                return a.at != b.at ? a.at < b.at : a.order < b.order;
            });
        if (next == m_due.end() || next->at > end)
            break;
        // Taken out of the list first, because the action may enqueue or cancel and so invalidate
        // the iterator.
        Due due = std::move(*next);
        m_due.erase(next);
        m_now = due.at;
        // The entry is dropped silently when its context object has been destroyed.
        if (due.context)
            due.action();
    }
    m_now = end;
}
