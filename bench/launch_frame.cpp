/*
 * Times the first frame that includes a change: arm() sets one flag, a scene synchronisation that
 * sees it sets a second, and the next swap reports and queues the quit. The handlers run on
 * whichever thread emits the signal, so the flags are atomic. They capture the Watch itself, which
 * has to outlive the window's frames.
 */
#include "launch_frame.h"

#include <QCoreApplication>
#include <QQuickWindow>
#include <QTimer>

#include <cstdio>
#include <ctime>

namespace {

constexpr int GiveUpMs = 30000;

qint64 realtimeMicroseconds()
{
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return qint64(now.tv_sec) * 1000000 + now.tv_nsec / 1000;
}

} // namespace

std::optional<qint64> LaunchFrame::launchRealtimeUs()
{
    bool ok = false;
    const qint64 us = qEnvironmentVariable("PROBE_LAUNCH_REALTIME_US").toLongLong(&ok);
    return ok ? std::optional(us) : std::nullopt;
}

LaunchFrame::Watch::Watch(QQuickWindow *window, qint64 launchUs, const char *mode,
                          std::function<void()> atFrame)
    : m_window(window), m_launchUs(launchUs), m_mode(mode), m_atFrame(std::move(atFrame))
{
    QObject::connect(
        window, &QQuickWindow::beforeSynchronizing, window,
        [this] {
            if (m_armed.load())
                m_syncedAfterArming.store(true);
        },
        Qt::DirectConnection);
    QObject::connect(
        window, &QQuickWindow::frameSwapped, window,
        [this] {
            // The second flag is tested first, so earlier swaps leave m_done unclaimed; exchange
            // then lets a single swap report.
            if (!m_syncedAfterArming.load() || m_done.exchange(true))
                return;
            // Read before the callback, so that its work is not counted.
            const qint64 frameUs = realtimeMicroseconds();
            if (m_atFrame)
                m_atFrame();
            std::printf("%s %.1f\n", m_mode, double(frameUs - m_launchUs) / 1000.0);
            std::fflush(stdout);
            QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
        },
        Qt::DirectConnection);
    QTimer::singleShot(GiveUpMs, window, [mode] {
        std::fprintf(stderr, "%s: no frame of interest in time\n", mode);
        QCoreApplication::exit(1);
    });
}

void LaunchFrame::Watch::arm()
{
    // Set before the update request, so the synchronisation it leads to finds the flag.
    m_armed.store(true);
    m_window->update();
}
