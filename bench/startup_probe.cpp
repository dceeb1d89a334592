// Start-up probe: prints how long after its launch the process showed its
// first frame of interest, then exits.
//
//   startup_probe --bare                 a bare Qt Quick window of the app's size
//   startup_probe --app <settings...>    the real app, up to the first frame that
//                                        shows the weather strip filled from the
//                                        home document
//
// Clock: the launcher puts the wall-clock time just before it spawns the probe
// into PROBE_LAUNCH_REALTIME_US (bash: ${EPOCHREALTIME/./}); the probe reads
// CLOCK_REALTIME at the frame and prints the difference in milliseconds. That
// counts what a user waits for, exec and dynamic loading included, at
// microsecond resolution. /proc/self/stat's start time would avoid the
// launcher's part but only has clock-tick (10 ms) resolution, too coarse for
// a ratio of two short times. Both modes are the same executable launched the
// same way, so the launcher's fork and exec cost the same in both.
//
// The frame: QQuickWindow::frameSwapped. Offscreen, Qt Quick has no OpenGL
// and uses the software backend, whose render loop emits it as well; on xcb
// under Xvfb it is OpenGL with the threaded render loop.

#include "AppRuntime.h"
#include "platform/StartupTrace.h"
#include "platform/WebEngineSetup.h"
#include "probe_support.h"

#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQmlExtensionPlugin>
#include <QQuickWindow>
#include <QTimer>

#include <atomic>
#include <cstdio>
#include <ctime>
#include <memory>

Q_IMPORT_QML_PLUGIN(DovrelPlugin)

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int GiveUpMs = 30000;

qint64 realtimeMicroseconds()
{
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return qint64(now.tv_sec) * 1000000 + now.tv_nsec / 1000;
}

int usage()
{
    std::fputs("usage: PROBE_LAUNCH_REALTIME_US=<us> startup_probe --bare\n"
               "       PROBE_LAUNCH_REALTIME_US=<us> startup_probe --app <app settings>\n",
               stderr);
    return 2;
}

// Waits for the first swapped frame whose scene was synchronised after the
// moment is armed (immediately for the bare window; on weatherChanged for
// the app), prints the time since launch and quits. With the threaded render
// loop, frames are synchronised and swapped on the render thread while the
// GUI thread is blocked during synchronisation, so a frame that was already
// being rendered when the weather arrived does not count.
class FrameWatch
{
public:
    FrameWatch(QQuickWindow *window, qint64 launchUs, const char *mode)
        : m_launchUs(launchUs), m_mode(mode)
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
                if (!m_syncedAfterArming.load() || m_done.exchange(true))
                    return;
                const qint64 frameUs = realtimeMicroseconds();
                StartupTrace::mark("frame of interest");
                std::printf("%s %.1f\n", m_mode, double(frameUs - m_launchUs) / 1000.0);
                std::fflush(stdout);
                QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
            },
            Qt::DirectConnection);
    }

    // Asks for a frame too: nothing else may change on screen.
    void arm(QQuickWindow *window)
    {
        m_armed.store(true);
        window->update();
    }

private:
    qint64 m_launchUs;
    const char *m_mode;
    std::atomic<bool> m_armed{false};
    std::atomic<bool> m_syncedAfterArming{false};
    std::atomic<bool> m_done{false};
};

} // namespace

int main(int argc, char *argv[])
{
    bool launchOk = false;
    const qint64 launchUs = qEnvironmentVariable("PROBE_LAUNCH_REALTIME_US").toLongLong(&launchOk);
    if (!launchOk || argc < 2)
        return usage();
    // With PROBE_PHASES set, the app's start-up trace goes to stderr.
    if (qEnvironmentVariableIsSet("PROBE_PHASES"))
        StartupTrace::start(launchUs);
    StartupTrace::mark("main");
    const QByteArray mode(argv[1]);
    if (mode != "--bare" && mode != "--app")
        return usage();

    // The app's settings come first, as in main(): a bad location needs no display.
    std::optional<AppSettings> settings;
    if (mode == "--app") {
        QStringList arguments{QString::fromLocal8Bit(argv[0])};
        for (int i = 2; i < argc; ++i)
            arguments << QString::fromLocal8Bit(argv[i]);
        AppSettings::Parsed parsed = AppSettings::parse(arguments);
        if (const auto *error = std::get_if<AppSettings::Error>(&parsed)) {
            std::fprintf(stderr, "%s\n", qPrintable(error->message));
            return 2;
        }
        if (!std::holds_alternative<AppSettings>(parsed))
            return usage();
        settings = std::get<AppSettings>(parsed);
    }

    if (mode == "--app")
        prepareWebEngine();
    int qtArgc = 1;
    QGuiApplication app(qtArgc, argv);
    ProbeSupport::setUpApplicationAsMain();
    StartupTrace::mark("application made");
    QTimer::singleShot(GiveUpMs, &app, [] {
        std::fputs("startup_probe: no frame of interest in time\n", stderr);
        QCoreApplication::exit(1);
    });

    std::unique_ptr<FrameWatch> watch;
    if (mode == "--bare") {
        const QSizeF size = AppSettings{}.windowSize;
        QQmlApplicationEngine engine;
        engine.loadData(
            u"import QtQuick\nWindow { visible: true; width: %1; height: %2 }\n"_s.arg(size.width())
                .arg(size.height())
                .toUtf8());
        auto *window = engine.rootObjects().isEmpty()
                           ? nullptr
                           : qobject_cast<QQuickWindow *>(engine.rootObjects().constFirst());
        if (!window)
            return 1;
        StartupTrace::mark("window made");
        StartupTrace::watch(*window);
        watch = std::make_unique<FrameWatch>(window, launchUs, "bare");
        watch->arm(window);
        return QGuiApplication::exec();
    }

    AppRuntime runtime(*settings);
    if (!runtime.start())
        return 1;
    QQuickWindow *window = runtime.window();
    watch = std::make_unique<FrameWatch>(window, launchUs, "app");
    QObject::connect(&runtime.shell(), &DovrelNewsMobileApp::weatherChanged, window,
                     [&watch, window] { watch->arm(window); });
    return QGuiApplication::exec();
}
