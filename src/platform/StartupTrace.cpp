/*
 * Writes start-up marks to stderr, each giving the wall time since launch and the CPU time of the
 * thread that called start(). The mark() overloads test the flag first, then build a name and hand
 * it to write(), which drops names already written. The watch() overloads feed mark() from QML
 * file lookups and from the window's frame signals. They install nothing while the trace is off,
 * so start() has to come before them.
 */
#include "StartupTrace.h"

#include <QMutex>
#include <QQmlAbstractUrlInterceptor>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QSet>
#include <QString>

#include <atomic>
#include <cstdio>
#include <ctime>
#include <memory>
#include <pthread.h>

namespace {

std::atomic<bool> on{false};
qint64 launchUs = 0;
// The CPU time of the thread that started the trace, the GUI thread: on a
// busy machine it shows the work apart from the waiting for a core.
clockid_t guiThreadClock = CLOCK_THREAD_CPUTIME_ID;

// Wall-clock time, because the launch time it is compared with is taken by another process. 5 s
// and 1999 ns give 5000001: the rest below a microsecond is cut off.
qint64 realtimeMicroseconds()
{
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return qint64(now.tv_sec) * 1000000 + now.tv_nsec / 1000;
}

double guiThreadCpuMs()
{
    timespec used{};
    clock_gettime(guiThreadClock, &used);
    return double(used.tv_sec) * 1000.0 + double(used.tv_nsec) / 1e6;
}

void write(const QByteArray &name)
{
    static QMutex lock;
    static QSet<QByteArray> written;
    // Both clocks are read before the lock is taken, so waiting for another thread's mark does not
    // add to the times shown.
    const qint64 nowUs = realtimeMicroseconds();
    const double cpuMs = guiThreadCpuMs();
    const QMutexLocker locker(&lock);
    if (written.contains(name))
        return;
    written.insert(name);
    std::fprintf(stderr, "trace %8.1f ms  (GUI thread CPU %6.1f ms)  %s\n",
                 double(nowUs - launchUs) / 1000.0, cpuMs, name.constData());
}

class QmlFileMarks final : public QQmlAbstractUrlInterceptor
{
public:
    // The URL goes back unchanged: the interceptor only observes. The engine may call it from its
    // loader thread.
    QUrl intercept(const QUrl &url, DataType type) override
    {
        if (type == QmlFile)
            StartupTrace::mark("qml", url);
        return url;
    }
};

constexpr int MarkedFrames = 3;

} // namespace

void StartupTrace::startFromEnvironment()
{
    bool ok = false;
    // An unset variable or one that is not a whole number leaves ok false, and the trace stays
    // off.
    const qint64 launch = qEnvironmentVariable("DOVREL_STARTUP_TRACE").toLongLong(&ok);
    if (ok)
        start(launch);
}

void StartupTrace::start(qint64 launchRealtimeUs)
{
    launchUs = launchRealtimeUs;
    // Replaces the initial clock id, which would measure whichever thread asks, with one bound to
    // this thread. Marks from the render thread then still show the GUI thread's CPU time.
    pthread_getcpuclockid(pthread_self(), &guiThreadClock);
    on.store(true);
}

bool StartupTrace::enabled()
{
    return on.load(std::memory_order_relaxed);
}

void StartupTrace::mark(const char *what)
{
    if (enabled())
        write(QByteArray(what));
}

void StartupTrace::mark(const char *what, const QString &detail)
{
    if (enabled())
        write(QByteArray(what) + ' ' + detail.toUtf8());
}

void StartupTrace::mark(const char *what, const QUrl &location)
{
    if (enabled())
        write(QByteArray(what) + ' ' + location.path().toUtf8());
}

void StartupTrace::watch(QQmlEngine &engine)
{
    if (!enabled())
        return;
    // The engine does not take ownership of an interceptor, so this one is static to outlive the
    // call; all watched engines share it.
    static QmlFileMarks marks;
    engine.addUrlInterceptor(&marks);
}

void StartupTrace::watch(QQuickWindow &window)
{
    if (!enabled())
        return;
    // A direct connection runs the mark in the emitting thread at that moment; a queued one would
    // show when the GUI thread got round to it.
    QObject::connect(
        &window, &QQuickWindow::sceneGraphInitialized, &window, [] { mark("scene graph ready"); },
        Qt::DirectConnection);
    // The steps of each early frame: animations advanced (then items are
    // polished: lists make their rows, texts are laid out), the scene
    // synchronised, rendered and swapped.
    auto frames = std::make_shared<std::atomic<int>>(0);
    // The copies of this lambda share one counter, kept alive by the connections. The swap reads
    // it and then raises it: the first swap is marked 1 and later steps see 1 and are marked 2.
    // After the third swap the counter is 3 and the marks stop.
    const auto step = [frames](const char *what, bool last = false) {
        const int frame = last ? (*frames)++ : frames->load();
        if (frame < MarkedFrames)
            mark(what, QString::number(frame + 1));
    };
    QObject::connect(
        &window, &QQuickWindow::afterAnimating, &window, [step] { step("frame begun"); },
        Qt::DirectConnection);
    QObject::connect(
        &window, &QQuickWindow::beforeSynchronizing, &window, [step] { step("frame polished"); },
        Qt::DirectConnection);
    QObject::connect(
        &window, &QQuickWindow::afterRendering, &window, [step] { step("frame rendered"); },
        Qt::DirectConnection);
    QObject::connect(
        &window, &QQuickWindow::frameSwapped, &window, [step] { step("frame swapped", true); },
        Qt::DirectConnection);
}
