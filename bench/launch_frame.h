#pragma once

// The first frame that shows a launch's content, timed from the launch. Qt
// only: the start-up probe times the app with it, and the floor program,
// which has none of the app's code, times itself the same way.
//
// Clock: the launcher puts the wall-clock time just before it spawns the
// process into PROBE_LAUNCH_REALTIME_US (bash: ${EPOCHREALTIME/./}); the
// frame reads CLOCK_REALTIME and prints the difference in milliseconds. That
// counts what a user waits for, exec and dynamic loading included, at
// microsecond resolution. /proc/self/stat's start time would avoid the
// launcher's part but only has clock-tick (10 ms) resolution, too coarse for
// a ratio of two short times. Every program is launched the same way, so
// the launcher's fork and exec cost the same in each.
//
// The frame: QQuickWindow::frameSwapped. Offscreen, Qt Quick has no OpenGL
// and uses the software backend, whose render loop emits it as well.

#include <QtGlobal>

#include <atomic>
#include <functional>
#include <optional>

class QQuickWindow;

namespace LaunchFrame {

// The launch's wall-clock time, or nothing when the launcher gave none.
std::optional<qint64> launchRealtimeUs();

// Waits for the first swapped frame whose scene was synchronised after the
// watch is armed, prints "<mode> <ms since launch>" and quits the
// application; gives up after 30 s with status 1. With the threaded render
// loop frames are synchronised and swapped on the render thread while the
// GUI thread is blocked during synchronisation, so a frame that was already
// being rendered when the content arrived does not count.
class Watch
{
public:
    // atFrame runs at that frame, on the thread that swapped it.
    Watch(QQuickWindow *window, qint64 launchUs, const char *mode,
          std::function<void()> atFrame = {});
    Watch(const Watch &) = delete;
    Watch &operator=(const Watch &) = delete;

    // Asks for a frame too: nothing else may change on screen.
    void arm();

private:
    QQuickWindow *m_window;
    qint64 m_launchUs;
    const char *m_mode;
    std::function<void()> m_atFrame;
    std::atomic<bool> m_armed{false};
    std::atomic<bool> m_syncedAfterArming{false};
    std::atomic<bool> m_done{false};
};

} // namespace LaunchFrame
