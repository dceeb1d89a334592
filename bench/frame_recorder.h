#pragma once

// Frame timing of a window for the probes: when each frame was swapped, how
// long its work took, and CPU times.

#include "steady_animation_driver.h"

#include <QEvent>
#include <QMutex>
#include <QObject>
#include <QQuickWindow>

#include <chrono>
#include <ctime>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

using SteadyTime = std::chrono::steady_clock::time_point;

inline double cpuMs(clockid_t clock)
{
    timespec now{};
    clock_gettime(clock, &now);
    return double(now.tv_sec) * 1000.0 + double(now.tv_nsec) / 1e6;
}

inline double threadCpuMs()
{
    return cpuMs(CLOCK_THREAD_CPUTIME_ID);
}

inline double milliseconds(SteadyTime from, SteadyTime to)
{
    return std::chrono::duration<double, std::milli>(to - from).count();
}

// Calls back as each update request reaches the window: with either render
// loop that is where a frame begins, before the items are polished.
class UpdateRequestWatcher : public QObject
{
public:
    explicit UpdateRequestWatcher(std::function<void()> onRequest)
        : m_onRequest(std::move(onRequest))
    {}
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::UpdateRequest)
            m_onRequest();
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_onRequest;
};

// Swap times, each frame's work and the CPU time of the thread that swaps.
// A frame's work is the animations' advance that moved it (when the steady
// driver paces them) and the time from its update request to the return of
// its swap: polish, synchronisation, rendering and swap, all on the GUI
// thread with the basic loop; the polish (request to synchronisation) and
// the swap (end of rendering to its return) are kept apart as well. The
// wait between the advance and the request (QT_QPA_UPDATE_IDLE_TIME) is left
// out, as it is idle. With the threaded loop the swap comes on the render
// thread; the GUI thread's own work shows in its CPU time.
class FrameRecorder
{
public:
    explicit FrameRecorder(QQuickWindow *window, const SteadyAnimationDriver *driver = nullptr)
        : m_requests([this] {
              const QMutexLocker lock(&m_mutex);
              m_frameStart = std::chrono::steady_clock::now();
          })
    {
        m_swaps.reserve(20000);
        m_work.reserve(20000);
        m_advance.reserve(20000);
        m_polish.reserve(20000);
        m_swap.reserve(20000);
        window->installEventFilter(&m_requests);
        m_window = window;
        if (driver) {
            m_connections.push_back(QObject::connect(
                driver, &SteadyAnimationDriver::advanced, window,
                [this](SteadyTime start, SteadyTime end, long long tick, int run) {
                    const QMutexLocker lock(&m_mutex);
                    m_pendingAdvanceMs += milliseconds(start, end);
                    m_pendingTick = Tick{tick, run};
                },
                Qt::DirectConnection));
        }
        m_connections.push_back(QObject::connect(
            window, &QQuickWindow::beforeSynchronizing, window,
            [this] {
                const QMutexLocker lock(&m_mutex);
                m_syncStart = std::chrono::steady_clock::now();
            },
            Qt::DirectConnection));
        m_connections.push_back(QObject::connect(
            window, &QQuickWindow::afterRendering, window,
            [this] {
                const QMutexLocker lock(&m_mutex);
                m_renderEnd = std::chrono::steady_clock::now();
            },
            Qt::DirectConnection));
        m_connections.push_back(QObject::connect(
            window, &QQuickWindow::frameSwapped, window,
            [this] {
                const SteadyTime now = std::chrono::steady_clock::now();
                const QMutexLocker lock(&m_mutex);
                const double advanceMs = std::exchange(m_pendingAdvanceMs, 0.0);
                const std::optional<Tick> tick = std::exchange(m_pendingTick, std::nullopt);
                const std::optional<SteadyTime> start = std::exchange(m_frameStart, std::nullopt);
                const std::optional<SteadyTime> sync = std::exchange(m_syncStart, std::nullopt);
                const std::optional<SteadyTime> rendered = std::exchange(m_renderEnd, std::nullopt);
                if (!m_recording)
                    return;
                const double cpu = threadCpuMs();
                if (m_swaps.empty())
                    m_firstSwapCpuMs = cpu;
                m_lastSwapCpuMs = cpu;
                m_swaps.push_back(now);
                m_ticks.push_back(tick);
                if (start && sync && rendered) {
                    m_work.push_back(advanceMs + milliseconds(*start, now));
                    m_advance.push_back(advanceMs);
                    m_polish.push_back(milliseconds(*start, *sync));
                    m_swap.push_back(milliseconds(*rendered, now));
                }
            },
            Qt::DirectConnection));
    }
    ~FrameRecorder()
    {
        for (const QMetaObject::Connection &connection : m_connections)
            QObject::disconnect(connection);
        m_window->removeEventFilter(&m_requests);
    }
    FrameRecorder(const FrameRecorder &) = delete;
    FrameRecorder &operator=(const FrameRecorder &) = delete;

    void setRecording(bool on)
    {
        const QMutexLocker lock(&m_mutex);
        m_recording = on;
    }
    // Forgets what was recorded, so that the next recording stands alone.
    void clear()
    {
        const QMutexLocker lock(&m_mutex);
        m_swaps.clear();
        m_ticks.clear();
        m_work.clear();
        m_advance.clear();
        m_polish.clear();
        m_swap.clear();
    }
    std::vector<double> intervals() const
    {
        const QMutexLocker lock(&m_mutex);
        std::vector<double> result;
        for (std::size_t i = 1; i < m_swaps.size(); ++i)
            result.push_back(milliseconds(m_swaps.at(i - 1), m_swaps.at(i)));
        return result;
    }
    // The pacing grid's tick whose advance each swapped frame shows, if any.
    struct Tick
    {
        long long index;
        int run;
    };
    std::vector<std::optional<Tick>> ticks() const
    {
        const QMutexLocker lock(&m_mutex);
        return m_ticks;
    }
    std::vector<SteadyTime> swaps() const
    {
        const QMutexLocker lock(&m_mutex);
        return m_swaps;
    }
    // Each frame's work, advance and update request to swap, in ms.
    std::vector<double> work() const
    {
        const QMutexLocker lock(&m_mutex);
        return m_work;
    }
    // Parts of each frame's work, in ms: the animations' advance, the
    // polish and the swap.
    std::vector<double> advance() const
    {
        const QMutexLocker lock(&m_mutex);
        return m_advance;
    }
    std::vector<double> polish() const
    {
        const QMutexLocker lock(&m_mutex);
        return m_polish;
    }
    std::vector<double> swap() const
    {
        const QMutexLocker lock(&m_mutex);
        return m_swap;
    }
    // CPU time of the swapping thread between the first and the last swap,
    // as a share of that wall time.
    double swappingThreadLoad() const
    {
        const QMutexLocker lock(&m_mutex);
        if (m_swaps.size() < 2)
            return 0;
        return (m_lastSwapCpuMs - m_firstSwapCpuMs) / milliseconds(m_swaps.front(), m_swaps.back());
    }

private:
    mutable QMutex m_mutex;
    QQuickWindow *m_window = nullptr;
    UpdateRequestWatcher m_requests;
    bool m_recording = false;
    std::optional<SteadyTime> m_frameStart;
    std::optional<SteadyTime> m_syncStart;
    std::optional<SteadyTime> m_renderEnd;
    double m_pendingAdvanceMs = 0;
    std::optional<Tick> m_pendingTick;
    std::vector<std::optional<Tick>> m_ticks;
    std::vector<SteadyTime> m_swaps;
    std::vector<double> m_work;
    std::vector<double> m_advance;
    std::vector<double> m_polish;
    std::vector<double> m_swap;
    double m_firstSwapCpuMs = 0;
    double m_lastSwapCpuMs = 0;
    std::vector<QMetaObject::Connection> m_connections;
};
