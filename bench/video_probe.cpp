// Video page probe: the real app against the sample feed server. A top video
// of the home screen opens the first video page; then, RUNS times, a related
// video of that page is tapped (the item's tap, as the list calls it) and the
// time from the tap to the first frame swapped after its page was filled
// (the details, then the lists) is taken; back, the first page is made again
// and waited for. Beside it, the bare round trip of the same two requests in
// turn (POST getVideoDetails.aspx, then POST GetVideoDcontrols.aspx) through
// a plain QNetworkAccessManager, and the goal: at most those round trips plus
// two frames.
//
//   video_probe BASE [RUNS]      RUNS default 20
//
// Prints figures; exits non-zero only when the app did not get there.

#include "AppRuntime.h"
#include "Components/HighlightedVideoBlock.h"
#include "Components/PopupPair.h"
#include "Components/VideoItemOpener.h"
#include "Components/loaderPopup.h"
#include "feed/FeedListModel.h"
#include "probe_support.h"
#include "views/HomeSmallView.h"
#include "views/VideosDetailsView.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QQmlExtensionPlugin>
#include <QQuickWindow>
#include <QUrlQuery>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

Q_IMPORT_QML_PLUGIN(DovrelPlugin)

using namespace Qt::Literals::StringLiterals;
using namespace ProbeSupport;

namespace {

constexpr int WaitMs = 20000;
// Lets the page's own slide and its ticker's request end before each tap.
constexpr int SettleMs = 700;
constexpr double FrameMs = 1000.0 / 60.0;

using SteadyClock = std::chrono::steady_clock;

// The video page on top with its lists in.
VideosDetailsView *filledPage(DovrelNewsMobileApp &shell)
{
    auto *page = qobject_cast<VideosDetailsView *>(shell.currentScreen());
    return page && page->lstRelVideos()->count() > 0 && !page->popups()->loader()->opened()
               ? page
               : nullptr;
}

struct Opened
{
    double ms;
    QString videoId;
    qint64 categoryId;
};

// From the tap on a related video to the first swapped frame of its filled
// page; then back to the page it was tapped on.
Opened openRelated(AppRuntime &runtime, int row)
{
    DovrelNewsMobileApp &shell = runtime.shell();
    require([&] { return filledPage(shell) != nullptr; }, WaitMs, "the first video page");
    spin(SettleMs);
    VideosDetailsView *from = filledPage(shell);
    const int related = row % from->lstRelVideos()->count();

    FirstFrameAfter frame(runtime.window());
    const SteadyClock::time_point tapped = SteadyClock::now();
    from->opener()->open(from->lstRelVideos(), related);
    auto *page = qobject_cast<VideosDetailsView *>(shell.currentScreen());
    if (!page || page == from)
        fail(u"related video %1 opened no page"_s.arg(related));
    const QMetaObject::Connection filled =
        QObject::connect(page, &VideosDetailsView::listsApplied, [&frame] { frame.arm(); });
    const double ms = frame.msSince(tapped, WaitMs, "the filled page's frame");
    QObject::disconnect(filled);
    const Opened opened{ms, page->params().value(u"VideoId"_s).toString(), page->MyCategory()};
    shell.GoBack();
    return opened;
}

// Milliseconds of one bare form POST.
double post(QNetworkAccessManager &network, const QUrl &url, const QUrlQuery &form)
{
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::ContentTypeHeader, u"application/x-www-form-urlencoded"_s);
    QElapsedTimer clock;
    clock.start();
    QNetworkReply *reply = network.post(request, form.query(QUrl::FullyEncoded).toUtf8());
    require([reply] { return reply->isFinished(); }, WaitMs, "the bare request");
    const double ms = double(clock.nsecsElapsed()) / 1e6;
    if (reply->error() != QNetworkReply::NoError || reply->readAll().isEmpty())
        fail(u"the bare request failed: "_s + reply->errorString());
    reply->deleteLater();
    return ms;
}

// The details and then the lists of one video, as the page asks for them.
double bareRoundTrips(QNetworkAccessManager &network, const QUrl &feeds, const Opened &video)
{
    QUrlQuery details;
    details.addQueryItem(u"VideoID"_s, video.videoId);
    QUrlQuery lists;
    lists.addQueryItem(u"CatID"_s, QString::number(video.categoryId));
    lists.addQueryItem(u"VID"_s, video.videoId);
    return post(network, feeds.resolved(QUrl(u"getVideoDetails.aspx"_s)), details) +
           post(network, feeds.resolved(QUrl(u"GetVideoDcontrols.aspx"_s)), lists);
}

double print(const char *what, std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const double median = percentile(values, 0.5);
    std::printf("%-52s median %7.1f ms   p90 %7.1f ms   min %7.1f ms   (%zu runs)\n", what, median,
                percentile(values, 0.9), values.front(), values.size());
    return median;
}

int measure(ProbeCommand &command)
{
    const int runs = command.count;
    AppRuntime &runtime = command.startedApp();
    DovrelNewsMobileApp &shell = runtime.shell();
    require(
        [&] {
            auto *home = qobject_cast<HomeSmallView *>(shell.currentScreen());
            return home && home->lstVideos()->count() > 0;
        },
        WaitMs, "the home screen's top videos");
    qobject_cast<HomeSmallView *>(shell.currentScreen())->openTopVideo(0);

    std::vector<Opened> opened;
    for (int run = 0; run < runs; ++run)
        opened.push_back(openRelated(runtime, run));

    QNetworkAccessManager network;
    std::vector<double> tapToFrame;
    std::vector<double> bare;
    for (const Opened &video : opened) {
        tapToFrame.push_back(video.ms);
        bare.push_back(bareRoundTrips(network, command.settings.feedsLocation, video));
    }

    std::printf("platform: %s\n", qPrintable(QGuiApplication::platformName()));
    const double page = print("tap on a related video -> its filled page", tapToFrame);
    const double trips = print("bare getVideoDetails + GetVideoDcontrols round trips", bare);
    std::printf("goal: at most the round trips + 2 frames = %.1f ms; the app's own share of the "
                "median: %.1f ms (%.1f frames of %.1f ms)\n",
                trips + 2 * FrameMs, page - trips, (page - trips) / FrameMs, FrameMs);
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    return runProbe(argc, argv, "video_probe", {{{}, {"RUNS", 20, 1, 30}, measure}});
}
