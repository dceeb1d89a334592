// Side menu probe: the real app against the sample feed server. The menu is
// opened with the menu icon's action and closed again, ROUNDS times, and the
// frames of each opening slide are recorded: the time from the tap to the
// first frame, the intervals between the slide's frames against the 16.7 ms
// budget, and how long the slide took. Then the same for a reference: a
// bare window of the same size whose one rectangle slides in the same way,
// which shows how the platform paces frames with nothing else to draw.
// Meant for xcb under Xvfb.
//
//   menu_probe BASE [ROUNDS]     ROUNDS defaults to 20
//
// BASE is the server's base location (its first line of output).

#include "AppRuntime.h"
#include "Components/Menu.h"
#include "feed/FeedListModel.h"
#include "frame_recorder.h"
#include "probe_support.h"

#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQmlExtensionPlugin>
#include <QQuickItem>
#include <QQuickWindow>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>

Q_IMPORT_QML_PLUGIN(DovrelPlugin)

using namespace Qt::Literals::StringLiterals;
using namespace ProbeSupport;

namespace {

constexpr double FrameBudgetMs = 1000.0 / 60.0;
constexpr int WaitMs = 20000;

std::vector<double> sorted(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values;
}

// The frames of one slide: from the start until done() holds, and one more
// frame after it.
struct Slide
{
    double firstFrameMs = 0;
    double lengthMs = 0;
    std::vector<double> intervals;
    std::vector<double> work;
    std::size_t frames = 0;
};

Slide recordSlide(FrameRecorder &recorder, const std::function<void()> &start,
                  const std::function<bool()> &done)
{
    recorder.clear();
    recorder.setRecording(true);
    const SteadyTime tap = std::chrono::steady_clock::now();
    start();
    require(done, WaitMs, "a slide to end");
    spin(50);
    recorder.setRecording(false);
    const std::vector<SteadyTime> swaps = recorder.swaps();
    if (swaps.size() < 2)
        fail(u"a slide swapped fewer than two frames"_s);
    return {milliseconds(tap, swaps.front()), milliseconds(swaps.front(), swaps.back()),
            recorder.intervals(), recorder.work(), swaps.size()};
}

// What the figures of a kind of slide add up to.
struct Slides
{
    void add(Slide slide)
    {
        firstFrame.push_back(slide.firstFrameMs);
        lengths.push_back(slide.lengthMs);
        intervals.insert(intervals.end(), slide.intervals.begin(), slide.intervals.end());
        work.insert(work.end(), slide.work.begin(), slide.work.end());
        frames.push_back(double(slide.frames));
    }
    std::vector<double> firstFrame;
    std::vector<double> lengths;
    std::vector<double> intervals;
    std::vector<double> work;
    std::vector<double> frames;
};

// The reference: a bare window of the same size whose one rectangle slides
// in the same way, with nothing else on it.
const char BareSlide[] = R"(
import QtQuick
Window {
    property alias box: box
    visible: true
    color: "white"
    Rectangle {
        id: box
        width: parent.width * 0.8; height: parent.height; x: parent.width
        color: "#2b2b2b"
        NumberAnimation on x { id: slide; running: false; duration: 250; easing.type: Easing.OutCubic }
    }
    function slideIn() { slide.to = width - box.width; slide.restart() }
    function putBack() { slide.stop(); box.x = width }
}
)";

// The first item of that objectName in the visual tree under root.
QQuickItem *findItem(QQuickItem *root, const QString &objectName)
{
    if (root->objectName() == objectName)
        return root;
    for (QQuickItem *child : root->childItems()) {
        if (QQuickItem *found = findItem(child, objectName))
            return found;
    }
    return nullptr;
}

void printSpread(const char *what, const std::vector<double> &values)
{
    const std::vector<double> byValue = sorted(values);
    std::printf("  %-22s median %6.2f ms   p95 %6.2f ms   max %6.2f ms\n", what,
                percentile(byValue, 0.5), percentile(byValue, 0.95), byValue.back());
}

void print(const char *what, const Slides &slides)
{
    const long long over = std::count_if(slides.intervals.cbegin(), slides.intervals.cend(),
                                         [](double v) { return v > FrameBudgetMs; });
    std::printf("%s: %zu slides, %.0f frames each (median)\n", what, slides.lengths.size(),
                percentile(sorted(slides.frames), 0.5));
    printSpread("tap to first frame", slides.firstFrame);
    printSpread("slide, first to last", slides.lengths);
    printSpread("frame interval", slides.intervals);
    printSpread("frame work", slides.work);
    std::printf("  frame intervals over budget (%.1f ms): %lld of %zu (%.1f%%)\n", FrameBudgetMs,
                over, slides.intervals.size(),
                100.0 * double(over) / double(slides.intervals.size()));
}

int measure(ProbeCommand &command)
{
    const int rounds = command.count;
    AppRuntime &runtime = command.startedApp();
    QQuickWindow *window = runtime.window();
    DovrelNewsMobileApp &shell = runtime.shell();
    require([window] { return window->isExposed(); }, WaitMs, "the window to show");
    require([&shell] { return shell.menu()->lstCategories()->count() > 0; }, WaitMs,
            "the menu's categories");
    QQuickItem *panel = findItem(window->contentItem(), u"sideMenuPanel"_s);
    if (!panel)
        fail(u"no side menu panel"_s);
    const auto inView = [window, panel] { return panel->x() == window->width() - panel->width(); };
    const auto away = [window, panel] { return panel->x() == window->width(); };
    spin(1000);

    Slides menu;
    {
        FrameRecorder frames(window);
        for (int round = 0; round < rounds; ++round) {
            menu.add(recordSlide(
                frames, [&shell] { shell.iconSettingsClick(); }, inView));
            shell.menu()->CloseMenu();
            require(away, WaitMs, "the menu to go away");
            spin(200);
        }
    }
    std::printf("platform %s, window %dx%d, menu %.0f wide, %d openings\n",
                qPrintable(QGuiApplication::platformName()), window->width(), window->height(),
                panel->width(), rounds);
    print("the side menu", menu);

    QQmlEngine engine;
    QQmlComponent component(&engine);
    component.setData(BareSlide, QUrl());
    std::unique_ptr<QObject> bare(component.createWithInitialProperties(
        {{u"width"_s, window->width()}, {u"height"_s, window->height()}}));
    auto *bareWindow = qobject_cast<QQuickWindow *>(bare.get());
    if (!bareWindow)
        fail(u"the reference window was not made: "_s + component.errorString());
    window->hide();
    require([bareWindow] { return bareWindow->isExposed(); }, WaitMs, "the reference window");
    auto *box = bareWindow->property("box").value<QQuickItem *>();
    spin(500);
    Slides reference;
    {
        FrameRecorder frames(bareWindow);
        for (int round = 0; round < rounds; ++round) {
            reference.add(recordSlide(
                frames, [bareWindow] { QMetaObject::invokeMethod(bareWindow, "slideIn"); },
                [bareWindow, box] { return box->x() == bareWindow->width() - box->width(); }));
            QMetaObject::invokeMethod(bareWindow, "putBack");
            spin(200);
        }
    }
    print("a bare window's rectangle (reference)", reference);
    std::printf("p95 frame interval, menu / reference: %.2f\n",
                percentile(sorted(menu.intervals), 0.95) /
                    percentile(sorted(reference.intervals), 0.95));
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    return runProbe(argc, argv, "menu_probe", {{{}, {"ROUNDS", 20}, measure}});
}
