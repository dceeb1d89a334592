/*
 * Flicks a list for a fixed time, records every swapped frame and prints the timings next to those
 * of a plain reference list. measure() sets up the pacing driver, passes it to both runs and takes
 * it out before printing. flick() does one run on whichever window it is given and reduces the
 * recorder's raw series to one Flicked, whose sample series are sorted. flickReference() builds
 * the bare window from BareList, hands it to the same flick() and then restores the app's window.
 * The print functions only read the finished results, so no output is written between the two
 * runs. cacheRows() stands apart from this and switches a property on a list's rows.
 */
#include "flick_frames.h"

#include "frame_recorder.h"
#include "probe_support.h"
#include "steady_animation_driver.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QScreen>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

using namespace Qt::Literals::StringLiterals;
using namespace ProbeSupport;

namespace {

constexpr double FrameBudgetMs = 1000.0 / 60.0;
constexpr int FlickSeconds = 5;
constexpr int FlickPeriodMs = 1000;
constexpr double FlickVelocity = 4000;
constexpr int WaitMs = 20000;

// The reference: plain rows in two greys like the app's, as many as the
// list has and as high as its rows on average, so that it is as long and
// meets its ends as often.
const char BareList[] = R"(
import QtQuick
Window {
    property alias list: list
    property int rowCount: 100
    property real rowHeight: 100
    visible: true
    color: "white"
    ListView {
        id: list
        anchors.fill: parent
        model: rowCount
        delegate: Rectangle {
            required property int index
            width: ListView.view.width
            height: rowHeight
            color: index % 2 ? "#f8f8f8" : "#eaeaea"
        }
    }
}
)";

// Takes its argument by value, so the caller's series keeps its order while the copy is sorted.
// The printing relies on the result being ascending, as it takes back() for the maximum.
std::vector<double> sorted(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values;
}

// A value equal to the limit is not counted: with a limit of 20, the values 19, 20 and 21 give 1.
long long countOver(const std::vector<double> &values, double limit)
{
    return static_cast<long long>(
        std::count_if(values.cbegin(), values.cend(), [limit](double v) { return v > limit; }));
}

// What one run of the flicks gave.
struct Flicked
{
    // Holds one value fewer than the frames swapped, since each lies between two neighbouring
    // swaps.
    std::vector<double> intervals; // sorted
    std::vector<double> work;      // sorted
    std::vector<double> advance;   // sorted
    std::vector<double> polish;    // sorted
    std::vector<double> swap;      // sorted
    // Between the frames a display with its vertical sync on the pacing grid
    // would show, sorted; a frame swapped in the same tick as the next one
    // is never shown.
    std::vector<double> shown;
    // Stays 0, as do late and ticked, when the run had no steady driver.
    long long unshown = 0;
    long long late = 0;
    long long ticked = 0; // frames moved by a tick of the grid
    double seconds = 0;
    // Sum of the absolute moves, so ways down and up add: 100 px down and 100 px back give 200,
    // not 0.
    double travelled = 0;
    double guiLoad = 0;
    double swappingLoad = 0;
    double processLoad = 0;
    // The item count at both ends of the run shows whether the list grew while it was flicked.
    int countBefore = 0;
    int countAfter = 0;

    double p95() const { return percentile(intervals, 0.95); }
    // Unlike intervals, which flick() checks for being empty, shown may have no values: without
    // the driver, or when no tick moved a frame.
    double shownP95() const { return shown.empty() ? 0.0 : percentile(shown, 0.95); }
    double workP95() const { return work.empty() ? 0.0 : percentile(work, 0.95); }
};

// Runs the event loop between flicks so that the GUI thread can animate and draw, then evaluates
// what the recorder gathered. The window must outlive this call, because the recorder takes its
// event filter off the window when it goes out of scope.
Flicked flick(QQuickWindow *window, QQuickItem *list, const SteadyAnimationDriver *driver)
{
    FrameRecorder frames(window, driver);
    Flicked result;
    double lastY = list->property("contentY").toDouble();
    QTimer sampler;
    QObject::connect(&sampler, &QTimer::timeout, list, [&] {
        const double y = list->property("contentY").toDouble();
        result.travelled += std::abs(y - lastY);
        lastY = y;
    });
    // Several samples fall within one 16.7 ms frame, so little of the path is missed when the
    // direction turns.
    sampler.start(4);
    result.countBefore = list->property("count").toInt();
    frames.setRecording(true);
    // Reads the clock of the calling thread, so this has to run on the GUI thread for guiLoad to
    // mean what it says.
    const double guiCpuStart = threadCpuMs();
    const double processCpuStart = cpuMs(CLOCK_PROCESS_CPUTIME_ID);
    QElapsedTimer clock;
    clock.start();
    // Down twice, up twice, down: each flick comes before the last one has
    // slowed to a stop, so the list moves the whole time.
    for (int i = 0; i < FlickSeconds * 1000 / FlickPeriodMs; ++i) {
        // i / 2 pairs the flicks: i = 0 and 1 give -1, 2 and 3 give +1, 4 gives -1. A negative
        // velocity moves contentY up, that is, towards the list's end.
        const double direction = (i / 2) % 2 == 0 ? -1.0 : 1.0;
        QMetaObject::invokeMethod(list, "flick", Q_ARG(qreal, 0.0),
                                  Q_ARG(qreal, direction * FlickVelocity));
        // Waits until a point counted from the start, not for a fixed period, so delays do not add
        // up: if the second flick is sent at 1030 ms, the wait is 970 ms and the third is still
        // due at 2000 ms.
        spin(int(FlickPeriodMs * (i + 1) - clock.elapsed()));
    }
    // Recording ends before the clock is read and the flick cancelled, so the frames of the
    // tidying up below stay out of the figures.
    frames.setRecording(false);
    result.seconds = double(clock.elapsed()) / 1000.0;
    // CPU milliseconds over wall milliseconds: 2500 ms of CPU time in 5 s gives 0.5, printed as
    // 50%.
    result.guiLoad = (threadCpuMs() - guiCpuStart) / (result.seconds * 1000.0);
    result.processLoad =
        (cpuMs(CLOCK_PROCESS_CPUTIME_ID) - processCpuStart) / (result.seconds * 1000.0);
    result.swappingLoad = frames.swappingThreadLoad();
    sampler.stop();
    QMetaObject::invokeMethod(list, "cancelFlick");
    result.countAfter = list->property("count").toInt();
    result.intervals = sorted(frames.intervals());
    result.work = sorted(frames.work());
    result.advance = sorted(frames.advance());
    result.polish = sorted(frames.polish());
    result.swap = sorted(frames.swap());
    if (driver) {
        // A frame is shown at the first tick after its swap; one shown more
        // than a tick after the tick that moved it is late. Intervals count
        // between frames moved by ticks of the same run, so that the list at
        // rest between flicks is no gap.
        const std::vector<SteadyTime> swaps = frames.swaps();
        // The recorder appends to swaps and ticks together, so index i means the same frame in
        // both. Both are in the order of the swaps, which the walk below depends on.
        const auto ticks = frames.ticks();
        std::optional<FrameRecorder::Tick> last;
        long long lastShown = -1;
        for (std::size_t i = 0; i < swaps.size(); ++i) {
            const long long shownAt = driver->tickAtOrAfter(swaps.at(i));
            // Only the last of several frames that fall to one tick is shown; each earlier one is
            // counted here.
            if (i + 1 < swaps.size() && driver->tickAtOrAfter(swaps.at(i + 1)) == shownAt)
                ++result.unshown;
            // A frame that no tick moved is skipped without touching last, so the next interval
            // reaches back across it.
            const std::optional<FrameRecorder::Tick> &tick = ticks.at(i);
            if (!tick)
                continue;
            ++result.ticked;
            // A frame moved by tick 100 and shown at 101 is on time; shown at 102 the difference
            // is 2, and it is late.
            result.late += shownAt - tick->index > 1;
            // Shown at ticks 101 and then 103, two frames of one run add an interval of two ticks,
            // about 33 ms. A frame shown at the same tick as the one before adds nothing, which
            // keeps zero intervals out.
            if (last && last->run == tick->run && shownAt > lastShown)
                result.shown.push_back(double(shownAt - lastShown) *
                                       SteadyAnimationDriver::tickMs());
            last = tick;
            lastShown = shownAt;
        }
        result.shown = sorted(result.shown);
    }
    // At least two swaps are needed for an interval. The check comes before any result is returned
    // because print() divides by the number of intervals and reads the last one.
    if (result.intervals.empty())
        fail(u"no frames were swapped"_s);
    return result;
}

// Paced says whether the grid's ticks moved the lists: the threaded loop
// installs a driver of its own over the probe's.
void printPlatform(QQuickWindow *window, bool paced)
{
    // Without a renderer interface the API stays Unknown and is printed as "other".
    const QSGRendererInterface *renderer = window->rendererInterface();
    const auto api = renderer ? renderer->graphicsApi() : QSGRendererInterface::Unknown;
    const QByteArray loop = qgetenv("QSG_RENDER_LOOP");
    std::printf("platform %s, graphics %s, render loop %s, swap interval %d, screen refresh "
                "%.1f Hz, window %dx%d\n",
                qPrintable(QGuiApplication::platformName()),
                api == QSGRendererInterface::OpenGL     ? "OpenGL"
                : api == QSGRendererInterface::Software ? "software"
                                                        : "other",
                loop.isEmpty() ? "Qt's default" : loop.constData(), window->format().swapInterval(),
                window->screen() ? window->screen()->refreshRate() : 0.0, window->width(),
                window->height());
    const QByteArray idle = qgetenv("QT_QPA_UPDATE_IDLE_TIME");
    // paced is asked first, so the render loop's name only matters when the grid's ticks did not
    // move both lists.
    std::printf("animations paced by %s; update request %s ms after the change\n",
                paced                ? "a steady 60 Hz grid (the probe's driver)"
                : loop == "threaded" ? "the threaded loop's own driver"
                                     : "Qt's animation timer (16 ms timer events)",
                idle.isEmpty() ? "5 (Qt's default)" : idle.constData());
}

void print(const char *what, const Flicked &f)
{
    const std::size_t count = f.intervals.size();
    std::printf("%s\n", what);
    std::printf("  flicked %.1f s at +-%.0f px/s every %d ms: moved %.0f px (%.0f px/s), "
                "items %d -> %d\n",
                f.seconds, FlickVelocity, FlickPeriodMs, f.travelled, f.travelled / f.seconds,
                f.countBefore, f.countAfter);
    // 299 intervals come from 300 swaps, hence the added one: over 5.0 s that is 60.0 frames per
    // second.
    std::printf("  frames %zu (%.1f per s)\n", count + 1, double(count + 1) / f.seconds);
    std::printf("  swap interval     median %6.2f ms   p95 %6.2f ms   max %6.2f ms   "
                "(budget %.1f ms; no vertical sync)\n",
                percentile(f.intervals, 0.5), f.p95(), f.intervals.back(), FrameBudgetMs);
    std::printf("    over budget: %lld of %zu (%.1f%%); over 1.5x budget: %lld; over 2x: %lld\n",
                countOver(f.intervals, FrameBudgetMs), count,
                100.0 * double(countOver(f.intervals, FrameBudgetMs)) / double(count),
                countOver(f.intervals, 1.5 * FrameBudgetMs),
                countOver(f.intervals, 2 * FrameBudgetMs));
    // Shown intervals are whole ticks, so the 0.01 ms added to the limit keeps rounding from
    // putting an interval of a single tick over budget.
    if (!f.shown.empty())
        std::printf("  shown interval    median %6.2f ms   p95 %6.2f ms   max %6.2f ms   "
                    "(vertical sync on the grid)\n"
                    "    over budget: %lld; frames shown late: %lld; never shown (the next one "
                    "came in the same tick): %lld\n",
                    percentile(f.shown, 0.5), f.shownP95(), f.shown.back(),
                    countOver(f.shown, FrameBudgetMs + 0.01), f.late, f.unshown);
    // Empty when no recorded frame had its request, synchronisation and end of rendering all
    // stamped; such frames still count as swaps.
    if (!f.work.empty()) {
        std::printf("  frame work        median %6.2f ms   p95 %6.2f ms   max %6.2f ms   "
                    "over budget: %lld\n",
                    percentile(f.work, 0.5), f.workP95(), f.work.back(),
                    countOver(f.work, FrameBudgetMs));
        // The parts need not add up to the work above: each percentile is taken from its own
        // sorted series, and the time from synchronisation to the end of rendering is not listed.
        std::printf("    of it: advance median %.2f p95 %.2f, polish median %.2f p95 %.2f, "
                    "swap median %.2f p95 %.2f ms\n",
                    percentile(f.advance, 0.5), percentile(f.advance, 0.95),
                    percentile(f.polish, 0.5), percentile(f.polish, 0.95), percentile(f.swap, 0.5),
                    percentile(f.swap, 0.95));
    }
    // The process figure sums all threads and can therefore pass 100%.
    std::printf("  CPU while flicking: GUI thread %.0f%%, swapping thread %.0f%%, whole process "
                "%.0f%% (of one core)\n",
                100.0 * f.guiLoad, 100.0 * f.swappingLoad, 100.0 * f.processLoad);
}

// The bare window, flicked as the list was, with the app's window hidden.
Flicked flickReference(QQuickWindow *window, int rowCount, double rowHeight,
                       const SteadyAnimationDriver *driver)
{
    // Declared before the component and the window, so that it is destroyed after both.
    QQmlEngine engine;
    QQmlComponent component(&engine);
    component.setData(BareList, QUrl());
    window->hide();
    // The values are set as part of creation, so the window starts with the app window's size and
    // the given rows instead of the defaults in BareList.
    std::unique_ptr<QObject> bare(
        component.createWithInitialProperties({{u"width"_s, window->width()},
                                               {u"height"_s, window->height()},
                                               {u"rowCount"_s, rowCount},
                                               {u"rowHeight"_s, rowHeight}}));
    // Null as well when creation failed, in which case the component's error text says why.
    auto *bareWindow = qobject_cast<QQuickWindow *>(bare.get());
    if (!bareWindow)
        fail(u"the reference window was not made: "_s + component.errorString());
    require([bareWindow] { return bareWindow->isExposed(); }, WaitMs, "the reference window");
    // Lets the start of the new window pass before frames are recorded.
    spin(500);
    const Flicked result =
        flick(bareWindow, bareWindow->property("list").value<QQuickItem *>(), driver);
    // The bare window goes before the app's is shown again, so the two are not on screen together.
    bare.reset();
    window->show();
    require([window] { return window->isExposed(); }, WaitMs, "the app's window again");
    spin(500);
    return result;
}

} // namespace

void FlickFrames::measure(QQuickWindow *window, QQuickItem *list)
{
    // FRAME_PACING=qt leaves the animations to Qt's own timer, to compare.
    std::unique_ptr<SteadyAnimationDriver> driver;
    // Any value other than "qt", an unset variable included, installs the driver. Otherwise the
    // pointer stays null, and both runs skip the tick evaluation.
    if (qgetenv("FRAME_PACING") != "qt") {
        driver = std::make_unique<SteadyAnimationDriver>();
        driver->install();
    }
    // At least 1, so that an empty list does not divide by zero below. Read before the flicks, so
    // rows added during the app's run do not lengthen the reference.
    const int rows = std::max(1, list->property("count").toInt());
    // The average height: a content height of 15000 over 150 rows gives 100 for each plain row.
    const double rowHeight = list->property("contentHeight").toDouble() / rows;
    const Flicked app = flick(window, list, driver.get());
    const Flicked reference = flickReference(window, rows, rowHeight, driver.get());
    if (driver)
        driver->uninstall();

    // Both runs must have frames moved by ticks, or the ratio of shown intervals below would lack
    // one of its sides.
    const bool paced = app.ticked > 0 && reference.ticked > 0;
    printPlatform(window, paced);
    print("the list", app);
    char what[120];
    std::snprintf(what, sizeof what,
                  "reference: a bare window's ListView of %d plain %.0f-unit rows, flicked the "
                  "same way",
                  rows, rowHeight);
    print(what, reference);
    // A ratio above 1 means the app's list needs more work than plain rows: 12 ms against 8 ms
    // gives 1.50.
    std::printf("work p95 %.2f ms (budget %.1f ms); reference %.2f ms, ratio %.2f\n", app.workP95(),
                FrameBudgetMs, reference.workP95(), app.workP95() / reference.workP95());
    if (paced)
        std::printf("p95 shown interval, list / reference: %.2f / %.2f ms = %.2f\n", app.shownP95(),
                    reference.shownP95(), app.shownP95() / reference.shownP95());
    std::printf("p95 swap interval, list / reference: %.2f / %.2f ms = %.2f\n", app.p95(),
                reference.p95(), app.p95() / reference.p95());
    std::fflush(stdout);
}

// Sets the rows present now and again goes over all children whenever the content item's children
// change, which catches rows made later. The connection ends when the caller disconnects it or the
// content item is destroyed; disconnecting does not set the rows back.
QMetaObject::Connection FlickFrames::cacheRows(QQuickItem *list, const QString &rowName,
                                               bool cached)
{
    QQuickItem *content = list->property("contentItem").value<QQuickItem *>();
    // Captures by value, since the connection keeps a copy that is called after this function has
    // returned.
    const auto apply = [content, rowName, cached] {
        for (QQuickItem *row : content->childItems()) {
            if (row->objectName() == rowName)
                row->setProperty("cachedAsBitmap", cached);
        }
    };
    apply();
    return QObject::connect(content, &QQuickItem::childrenChanged, content, apply);
}
