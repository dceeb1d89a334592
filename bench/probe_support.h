#pragma once

// What the probes that drive the real app share: one start, waiting on the
// event loop, giving up with a message, and the app's settings for a sample
// server.

#include "AppSettings.h"

#include <QByteArray>
#include <QMetaObject>
#include <QUrl>

#include <atomic>
#include <chrono>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

class AppRuntime;
class QQuickWindow;

namespace ProbeSupport {

// The number a mode takes after the base (runs, rounds, steps...), if any.
struct ProbeCount
{
    // As the usage names it; null when the mode takes none.
    const char *name = nullptr;
    int fallback = 0;
    int least = 1;
    int most = std::numeric_limits<int>::max();
};

// What a probe's command line gave, and the app it drives.
class ProbeCommand
{
public:
    ProbeCommand(QByteArray mode, QUrl base, AppSettings settings, int count);
    ~ProbeCommand();
    ProbeCommand(const ProbeCommand &) = delete;
    ProbeCommand &operator=(const ProbeCommand &) = delete;

    QByteArray mode;
    // The sample server's base location, and the app's settings for it.
    QUrl base;
    AppSettings settings;
    int count = 0;

    // The app on these settings, made on the first call; it lives as long as
    // the command.
    AppRuntime &runtime();
    // The same, started: the window loaded and the first screen made. Fails
    // the probe when the QML does not load.
    AppRuntime &startedApp();

private:
    std::unique_ptr<AppRuntime> m_runtime;
};

struct ProbeMode
{
    // The first argument ("--frames"); empty for a probe without modes.
    QByteArray name;
    ProbeCount count;
    // Its status is the process's.
    std::function<int(ProbeCommand &)> run;
};

enum class Teardown
{
    // Ends the process at once, which a half-finished run need not survive.
    Skipped,
    // The app and the application are destroyed, for a leak check at exit.
    Run,
};

// The one start of the probes, as main() starts the app: the start-up trace
// when DOVREL_STARTUP_TRACE asks for it, the command `NAME [MODE] BASE
// [COUNT]` read (a wrong one: the usage and 2), the application made and
// directed as main() does, then the mode run.
int runProbe(int argc, char *argv[], const char *name, const std::vector<ProbeMode> &modes,
             Teardown teardown = Teardown::Skipped);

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
