#pragma once

#include <QtGlobal>

class QQmlEngine;
class QQuickWindow;
class QString;
class QUrl;

// Named moments of start-up, written to stderr with the milliseconds since
// the launch and the CPU time the GUI thread has used, to show where
// start-up spends its time. Off unless started:
// then a mark costs one test of a flag. Each name is written once, the first
// time it is reached, so marks on paths that run again later stay quiet.
namespace StartupTrace {

// Start from the GUI thread. Starts the trace when DOVREL_STARTUP_TRACE holds the launch's
// wall-clock time in microseconds (bash: DOVREL_STARTUP_TRACE=${EPOCHREALTIME/./}).
void startFromEnvironment();
void start(qint64 launchRealtimeUs);
bool enabled();
// Safe from any thread (frames are swapped on the render thread).
void mark(const char *what);
void mark(const char *what, const QString &detail);
// With the location's path.
void mark(const char *what, const QUrl &location);
// When started: marks each QML file as the engine first asks for it (its
// compilation follows), and the window's first frames.
void watch(QQmlEngine &engine);
void watch(QQuickWindow &window);

} // namespace StartupTrace
