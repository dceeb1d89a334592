// Start-up probe: prints how long after its launch the process showed its
// first frame of interest, then exits (bench/launch_frame.h has the clock).
//
//   startup_probe --bare BASE   a bare Qt Quick window of the app's size
//                               (it reads nothing from the server)
//   startup_probe --app BASE    the real app on the sample server at BASE,
//                               up to the first frame that shows the home
//                               document's content: the weather strip and
//                               the home page filled
//
// Both modes live in one executable so that they load the same libraries.

#include "AppRuntime.h"
#include "launch_frame.h"
#include "platform/StartupTrace.h"
#include "probe_support.h"
#include "views/HomeSmallView.h"

#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQmlExtensionPlugin>
#include <QQuickWindow>

#include <memory>

Q_IMPORT_QML_PLUGIN(DovrelPlugin)

using namespace Qt::Literals::StringLiterals;
using namespace ProbeSupport;

namespace {

qint64 launchUs()
{
    if (const std::optional<qint64> us = LaunchFrame::launchRealtimeUs())
        return *us;
    fail(u"PROBE_LAUNCH_REALTIME_US holds no launch time"_s);
}

void markFrame()
{
    StartupTrace::mark("frame of interest");
}

int showBare(ProbeCommand &)
{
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
    LaunchFrame::Watch watch(window, launchUs(), "bare", markFrame);
    watch.arm();
    return QGuiApplication::exec();
}

int showApp(ProbeCommand &command)
{
    AppRuntime &runtime = command.startedApp();
    DovrelNewsMobileApp &shell = runtime.shell();
    auto *home = qobject_cast<HomeSmallView *>(shell.currentScreen());
    if (!home)
        fail(u"the first screen is not the home screen"_s);
    QQuickWindow *window = runtime.window();
    LaunchFrame::Watch watch(window, launchUs(), "app", markFrame);
    // The shell and the home screen each ask for the home document: the
    // content is in once both answers are, in either order. A kept home
    // document is in from the screens' creation on.
    bool weatherShown = shell.imageWeatherVisible();
    const auto armWhenShown = [&] {
        if (weatherShown && home->hasContent())
            watch.arm();
    };
    QObject::connect(&shell, &DovrelNewsMobileApp::weatherChanged, window, [&] {
        weatherShown = true;
        armWhenShown();
    });
    QObject::connect(home, &HomeSmallView::contentChanged, window, armWhenShown);
    armWhenShown();
    return QGuiApplication::exec();
}

} // namespace

int main(int argc, char *argv[])
{
    return runProbe(argc, argv, "startup_probe",
                    {{"--bare", {}, showBare}, {"--app", {}, showApp}});
}
