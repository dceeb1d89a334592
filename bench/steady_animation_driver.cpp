/*
 * Drives Qt's animations from a fixed 60 Hz grid counted from the driver's construction. The pacer
 * thread sleeps until the next grid point and queues tick on the driver's thread, where the
 * animations advance and the time taken is reported through advanced. Atomic flags are all the two
 * threads share besides the constant origin; the tick indices and the run number stay on the
 * driver's thread.
 */
#include "steady_animation_driver.h"

#include <cmath>
#include <ctime>

namespace {

constexpr double TickMs = 1000.0 / 60.0;

long long ticksSince(SteadyAnimationDriver::Clock::time_point origin)
{
    return static_cast<long long>(
        std::chrono::duration<double, std::milli>(SteadyAnimationDriver::Clock::now() - origin)
            .count() /
        TickMs);
}

} // namespace

// m_pacer is declared last, so the origin and the flags are ready before its thread reads them.
SteadyAnimationDriver::SteadyAnimationDriver(QObject *parent)
    : QAnimationDriver(parent), m_origin(Clock::now()), m_pacer([this] { pace(); })
{}

SteadyAnimationDriver::~SteadyAnimationDriver()
{
    // The pacer sees this after its current sleep, so join waits about a tick at most.
    m_quit = true;
    m_pacer.join();
}

double SteadyAnimationDriver::tickMs()
{
    return TickMs;
}

long long SteadyAnimationDriver::tickAtOrAfter(Clock::time_point when) const
{
    return static_cast<long long>(
        std::ceil(std::chrono::duration<double, std::milli>(when - m_origin).count() / TickMs));
}

qint64 SteadyAnimationDriver::elapsed() const
{
    // Rounding the total keeps errors from adding up: ticks 1, 2 and 3 give 16, 33 and 50 ms.
    return qint64(double(m_tickIndex - m_startIndex) * TickMs);
}

void SteadyAnimationDriver::start()
{
    // Time runs from the tick now due, as Qt's drivers count from their start.
    m_startIndex = m_tickIndex = ticksSince(m_origin);
    ++m_run;
    m_running = true;
    QAnimationDriver::start();
}

void SteadyAnimationDriver::stop()
{
    m_running = false;
    QAnimationDriver::stop();
}

void SteadyAnimationDriver::tick(long long index)
{
    // Cleared even when stopped, or a tick left over from stop() would block those of the next
    // run.
    m_tickWaiting = false;
    if (!m_running)
        return;
    m_tickIndex = index;
    const Clock::time_point start = Clock::now();
    advance();
    Q_EMIT advanced(start, Clock::now(), index, m_run);
}

// Sleeps to each tick of the grid by its absolute time, so that a late
// wake-up does not push the ticks after it; steady_clock is CLOCK_MONOTONIC.
void SteadyAnimationDriver::pace()
{
    while (!m_quit) {
        const long long index = ticksSince(m_origin) + 1;
        const auto due =
            std::chrono::duration_cast<std::chrono::nanoseconds>(
                (m_origin + std::chrono::duration<double, std::milli>(double(index) * TickMs))
                    .time_since_epoch())
                .count();
        const timespec at{static_cast<time_t>(due / 1000000000LL),
                          static_cast<long>(due % 1000000000LL)};
        // A signal can cut the sleep short; the absolute time lets it simply be repeated.
        while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &at, nullptr) != 0) {
        }
        if (m_running && !m_tickWaiting.exchange(true))
            QMetaObject::invokeMethod(
                this, [this, index] { tick(index); }, Qt::QueuedConnection);
    }
}
