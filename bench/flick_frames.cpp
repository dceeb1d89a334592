#include "flick_frames.h"

#include "frame_recorder.h"
#include "probe_support.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QScreen>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

using namespace Qt::Literals::StringLiterals;
using namespace ProbeSupport;

namespace {

constexpr double FrameBudgetMs = 1000.0 / 60.0;
constexpr int FlickSeconds = 5;
constexpr int FlickPeriodMs = 1000;
constexpr double FlickVelocity = 4000;

std::vector<double> sorted(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values;
}

long long countOver(const std::vector<double> &values, double limit)
{
    return static_cast<long long>(
        std::count_if(values.cbegin(), values.cend(), [limit](double v) { return v > limit; }));
}

} // namespace

void FlickFrames::measure(QQuickWindow *window, QQuickItem *list)
{
    FrameRecorder frames(window);
    double travelled = 0;
    double lastY = list->property("contentY").toDouble();
    QTimer sampler;
    QObject::connect(&sampler, &QTimer::timeout, list, [&] {
        const double y = list->property("contentY").toDouble();
        travelled += std::abs(y - lastY);
        lastY = y;
    });
    sampler.start(4);
    const int countBefore = list->property("count").toInt();
    frames.setRecording(true);
    const double guiCpuStart = threadCpuMs();
    const double processCpuStart = cpuMs(CLOCK_PROCESS_CPUTIME_ID);
    QElapsedTimer clock;
    clock.start();
    // Down twice, up twice, down: each flick comes before the last one has
    // slowed to a stop, so the list moves the whole time.
    for (int i = 0; i < FlickSeconds * 1000 / FlickPeriodMs; ++i) {
        const double direction = (i / 2) % 2 == 0 ? -1.0 : 1.0;
        QMetaObject::invokeMethod(list, "flick", Q_ARG(qreal, 0.0),
                                  Q_ARG(qreal, direction * FlickVelocity));
        spin(int(FlickPeriodMs * (i + 1) - clock.elapsed()));
    }
    frames.setRecording(false);
    const double seconds = double(clock.elapsed()) / 1000.0;
    const double guiLoad = (threadCpuMs() - guiCpuStart) / (seconds * 1000.0);
    const double processLoad =
        (cpuMs(CLOCK_PROCESS_CPUTIME_ID) - processCpuStart) / (seconds * 1000.0);
    sampler.stop();
    QMetaObject::invokeMethod(list, "cancelFlick");

    const std::vector<double> intervals = frames.intervals();
    if (intervals.empty())
        fail(u"no frames were swapped"_s);
    const std::vector<double> byLength = sorted(intervals);
    const std::vector<double> work = sorted(frames.work());

    const QSGRendererInterface *renderer = window->rendererInterface();
    const auto api = renderer ? renderer->graphicsApi() : QSGRendererInterface::Unknown;
    std::printf("platform %s, graphics %s, screen refresh %.1f Hz\n",
                qPrintable(QGuiApplication::platformName()),
                api == QSGRendererInterface::OpenGL     ? "OpenGL"
                : api == QSGRendererInterface::Software ? "software"
                                                        : "other",
                window->screen() ? window->screen()->refreshRate() : 0.0);
    std::printf("flicked %.1f s at +-%.0f px/s every %d ms: moved %.0f px (%.0f px/s), "
                "items %d -> %d\n",
                seconds, FlickVelocity, FlickPeriodMs, travelled, travelled / seconds, countBefore,
                list->property("count").toInt());
    std::printf("frames %zu (%.1f per s)\n", intervals.size() + 1,
                double(intervals.size() + 1) / seconds);
    std::printf("frame interval    median %6.2f ms   p95 %6.2f ms   max %6.2f ms   "
                "(budget %.1f ms)\n",
                percentile(byLength, 0.5), percentile(byLength, 0.95), byLength.back(),
                FrameBudgetMs);
    std::printf("frames over budget: %lld of %zu (%.1f%%); over 1.5x budget (a frame missed): "
                "%lld; over 2x: %lld\n",
                countOver(intervals, FrameBudgetMs), intervals.size(),
                100.0 * double(countOver(intervals, FrameBudgetMs)) / double(intervals.size()),
                countOver(intervals, 1.5 * FrameBudgetMs), countOver(intervals, 2 * FrameBudgetMs));
    if (!work.empty())
        std::printf("sync to swap      median %6.2f ms   p95 %6.2f ms   max %6.2f ms\n",
                    percentile(work, 0.5), percentile(work, 0.95), work.back());
    std::printf("CPU while flicking: GUI thread %.0f%%, swapping thread %.0f%%, whole process "
                "%.0f%% (of one core)\n",
                100.0 * guiLoad, 100.0 * frames.swappingThreadLoad(), 100.0 * processLoad);
    std::fflush(stdout);
}
