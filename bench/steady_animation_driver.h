#pragma once

#include <QAnimationDriver>

#include <atomic>
#include <chrono>
#include <thread>

// Qt's animations advanced on a steady 60 Hz grid, as a display's vertical
// sync would advance them. Xvfb has none, and Qt's own animation timer is a
// 16 ms timer of the event loop, whose tick waits while the GUI thread is
// busy; the grid does not move, so a frame shown on it late is one whose work
// (or what ran before it) took longer than a tick.
//
// A thread of its own wakes at each tick of the grid and hands the tick to
// the GUI thread unless the last one is still waiting there; a tick the GUI
// thread was too busy to take is skipped, as a missed vertical sync is.
// Animations see the grid's time, so each frame moves them by whole ticks.
class SteadyAnimationDriver : public QAnimationDriver
{
    Q_OBJECT
public:
    using Clock = std::chrono::steady_clock;

    explicit SteadyAnimationDriver(QObject *parent = nullptr);
    ~SteadyAnimationDriver() override;

    qint64 elapsed() const override;
    static double tickMs();
    // The first tick of the grid at or after a moment: when a display with
    // its vertical sync on the grid would show a frame swapped then.
    long long tickAtOrAfter(Clock::time_point when) const;

Q_SIGNALS:
    // Each tick's advance of the animations, on the GUI thread: the tick,
    // and which run of the animations it belongs to (a run ends when no
    // animation is left running).
    void advanced(Clock::time_point start, Clock::time_point end, long long tick, int run);

protected:
    void start() override;
    void stop() override;

private:
    void tick(long long index);
    void pace();

    const Clock::time_point m_origin;
    std::atomic<bool> m_running{false};
    std::atomic<bool> m_tickWaiting{false};
    std::atomic<bool> m_quit{false};
    int m_run = 0;
    long long m_startIndex = 0;
    long long m_tickIndex = 0;
    std::thread m_pacer;
};
