#pragma once

// What the probes that drive the real app share: waiting on the event loop,
// giving up with a message, and the app's settings for a sample server.

#include "AppSettings.h"

#include <QMetaObject>
#include <QUrl>

#include <atomic>
#include <chrono>

#include <functional>
#include <vector>

class QQuickWindow;

namespace ProbeSupport {

// The application object named and directed as main() does it; the names
// choose the app's private folders.
void setUpApplicationAsMain();

// The probe's name in its messages.
void setProgramName(const char *name);
[[noreturn]] void fail(const QString &message);

// Runs the event loop for that long.
void spin(int ms);
bool waitUntil(const std::function<bool()> &done, int timeoutMs);
// As waitUntil, failing the probe on a time-out.
void require(const std::function<bool()> &done, int timeoutMs, const char *what);

// Every location under the sample server's base, as the run command sets
// them; nothing when the base is not a server's.
std::optional<AppSettings> settingsFor(const QUrl &base, const char *program);

// Linear interpolation between the closest ranks of sorted values.
double percentile(const std::vector<double> &sorted, double p);

// The first frame the window swaps after arm(), for "from the tap to the
// first frame that shows the result". Swaps may be signalled from the render
// thread.
class FirstFrameAfter
{
public:
    using Clock = std::chrono::steady_clock;

    explicit FirstFrameAfter(QQuickWindow *window);
    ~FirstFrameAfter();
    FirstFrameAfter(const FirstFrameAfter &) = delete;
    FirstFrameAfter &operator=(const FirstFrameAfter &) = delete;

    void arm() { m_armed = true; }
    // Milliseconds from `from` to that frame, failing the probe when none
    // comes within timeoutMs.
    double msSince(Clock::time_point from, int timeoutMs, const char *what);

private:
    std::atomic<bool> m_armed = false;
    std::atomic<Clock::rep> m_swappedAt = 0;
    QMetaObject::Connection m_swaps;
};

} // namespace ProbeSupport
