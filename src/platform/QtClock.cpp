/*
 * Counts milliseconds from the moment the clock is created, not from any calendar date, and hands
 * out timers that pass each call on to a QTimer.
 */
#include "QtClock.h"

#include <QTimer>

namespace {

class QtTimer final : public Timer
{
public:
    explicit QtTimer(QObject *parent) : Timer(parent)
    {
        // A QTimer is coarse by default and may fire up to 5% off its interval.
        m_timer.setTimerType(Qt::PreciseTimer);
        connect(&m_timer, &QTimer::timeout, this, &Timer::timeout);
    }

    void start(int intervalMs) override { m_timer.start(intervalMs); }
    void stop() override { m_timer.stop(); }
    bool isActive() const override { return m_timer.isActive(); }
    void setSingleShot(bool singleShot) override { m_timer.setSingleShot(singleShot); }

private:
    QTimer m_timer;
};

} // namespace

QtClock::QtClock()
{
    m_elapsed.start();
}

qint64 QtClock::nowMs() const
{
    return m_elapsed.elapsed();
}

Timer *QtClock::createTimer(QObject *parent)
{
    return new QtTimer(parent);
}
