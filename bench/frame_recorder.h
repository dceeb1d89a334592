#pragma once

// Frame timing of a window for the probes: when each frame was swapped, how
// long it took from synchronisation to swap, and CPU times.

#include <QMutex>
#include <QObject>
#include <QQuickWindow>

#include <chrono>
#include <ctime>
#include <optional>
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

// Swap times, each frame's time from the start of synchronisation to its
// swap, and the CPU time of the thread that swaps. With the threaded loop
// these signals come on the render thread; the GUI thread's own work (the
// list's layout, rows made and reused) shows in its CPU time.
class FrameRecorder
{
public:
    explicit FrameRecorder(QQuickWindow *window)
    {
        m_swaps.reserve(20000);
        m_work.reserve(20000);
        m_connections = {
            QObject::connect(
                window, &QQuickWindow::beforeSynchronizing, window,
                [this] {
                    const QMutexLocker lock(&m_mutex);
                    m_syncStart = std::chrono::steady_clock::now();
                },
                Qt::DirectConnection),
            QObject::connect(
                window, &QQuickWindow::frameSwapped, window,
                [this] {
                    const SteadyTime now = std::chrono::steady_clock::now();
                    const QMutexLocker lock(&m_mutex);
                    if (!m_recording)
                        return;
                    const double cpu = threadCpuMs();
                    if (m_swaps.empty())
                        m_firstSwapCpuMs = cpu;
                    m_lastSwapCpuMs = cpu;
                    m_swaps.push_back(now);
                    if (m_syncStart)
                        m_work.push_back(milliseconds(*m_syncStart, now));
                    m_syncStart.reset();
                },
                Qt::DirectConnection),
        };
    }
    ~FrameRecorder()
    {
        for (const QMetaObject::Connection &connection : m_connections)
            QObject::disconnect(connection);
    }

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
        m_work.clear();
        m_syncStart.reset();
    }
    std::vector<double> intervals() const
    {
        const QMutexLocker lock(&m_mutex);
        std::vector<double> result;
        for (std::size_t i = 1; i < m_swaps.size(); ++i)
            result.push_back(milliseconds(m_swaps.at(i - 1), m_swaps.at(i)));
        return result;
    }
    std::vector<SteadyTime> swaps() const
    {
        const QMutexLocker lock(&m_mutex);
        return m_swaps;
    }
    std::vector<double> work() const
    {
        const QMutexLocker lock(&m_mutex);
        return m_work;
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
    bool m_recording = false;
    std::optional<SteadyTime> m_syncStart;
    std::vector<SteadyTime> m_swaps;
    std::vector<double> m_work;
    double m_firstSwapCpuMs = 0;
    double m_lastSwapCpuMs = 0;
    std::vector<QMetaObject::Connection> m_connections;
};
