// Video listing probe: the real app against the sample feed server.
//
//   video_listing_probe --open BASE [RUNS]   RUNS default 20: for each run the sports
//       category's listing is pushed as its row in the video section pushes
//       it, and two times are taken: from that tap to the first frame swapped
//       after its first page was applied, and from the list's jump to its end
//       to the first frame after the second page was appended; then back to
//       the home screen. Beside them, the bare round trips of the same
//       requests through a plain QNetworkAccessManager: the highlighted video
//       and the first page sent together, as the screen sends them, and the
//       second page alone; and the goal, at most a round trip plus two frames.
//   video_listing_probe --frames BASE   frame times while the reports
//       category's listing, all its 35 videos paged in, is flicked for 5 s with
//       its video items' texts cached as bitmaps, then for 5 s with the cache
//       switched off on every item, twice in turn, each beside a bare
//       window's list flicked the same way (meant for xcb on Xvfb).
//   video_listing_probe --memory BASE   resident memory and the video items
//       alive as that listing pages from 10 to 35 videos, and after it went
//       back to its top and down to its end again.
//
// Prints figures; exits non-zero only when the app did not get there.

#include "AppRuntime.h"
#include "feed/FeedListModel.h"
#include "flick_frames.h"
#include "list_memory.h"
#include "probe_support.h"
#include "views/CategoryVideosListingView.h"
#include "views/HomeSmallView.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QQmlExtensionPlugin>
#include <QQuickItem>
#include <QQuickWindow>
#include <QUrlQuery>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <utility>
#include <vector>

Q_IMPORT_QML_PLUGIN(DovrelPlugin)

using namespace Qt::Literals::StringLiterals;
using namespace ProbeSupport;

namespace {

constexpr int WaitMs = 20000;
// Lets the home screen's own requests and the slide end before each tap.
constexpr int SettleMs = 700;
constexpr double FrameMs = 1000.0 / 60.0;
// 23 videos: two full pages and a short third.
const QString Category = u"103"_s;
// 35 videos: three full pages and a short fourth, to flick through.
const QString FlickedCategory = u"101"_s;
constexpr int FlickedVideos = 35;

using SteadyClock = std::chrono::steady_clock;

bool homeShown(DovrelNewsMobileApp &shell)
{
    auto *home = qobject_cast<HomeSmallView *>(shell.currentScreen());
    return home && home->lstLatestNews()->count() > 0;
}

struct Run
{
    double open;
    double nextPage;
};

// Milliseconds from the action to the first frame swapped after the list's
// row count changed.
double toFrameAfterRows(QQuickWindow *window, const FeedListModel *rows,
                        const std::function<void()> &action, const char *what)
{
    FirstFrameAfter frame(window);
    const QMetaObject::Connection counted =
        QObject::connect(rows, &FeedListModel::countChanged, [&frame] { frame.arm(); });
    const SteadyClock::time_point start = SteadyClock::now();
    action();
    const double ms = frame.msSince(start, WaitMs, what);
    QObject::disconnect(counted);
    return ms;
}

Run measureOnce(AppRuntime &runtime)
{
    DovrelNewsMobileApp &shell = runtime.shell();
    require([&] { return homeShown(shell); }, WaitMs, "the home screen");
    spin(SettleMs);

    Run run{};
    FirstFrameAfter frame(runtime.window());
    const SteadyClock::time_point tapped = SteadyClock::now();
    shell.push(u"CategoryVideosListingView"_s,
               {{u"CategoryId"_s, Category}, {u"CategoryName"_s, u"رياضة"_s}});
    auto *listing = qobject_cast<CategoryVideosListingView *>(shell.currentScreen());
    if (!listing)
        fail(u"the push showed no listing"_s);
    const FeedListModel *rows = listing->lstVideosCategoriesListing();
    // Answers come on later turns of the event loop: none before this.
    const QMetaObject::Connection counted =
        QObject::connect(rows, &FeedListModel::countChanged, [&frame] { frame.arm(); });
    run.open = frame.msSince(tapped, WaitMs, "the filled list's frame");
    QObject::disconnect(counted);

    QQuickItem *list = nullptr;
    require(
        [&] {
            list = runtime.window()->findChild<QQuickItem *>(u"lstVideosCategoriesListing"_s);
            return list && listing->loadMore().armed();
        },
        WaitMs, "the first page laid out");
    spin(100);
    run.nextPage = toFrameAfterRows(
        runtime.window(), rows, [list] { QMetaObject::invokeMethod(list, "positionViewAtEnd"); },
        "the second page's frame");
    shell.GoBack();
    return run;
}

QNetworkRequest formRequest(const QUrl &url)
{
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::ContentTypeHeader, u"application/x-www-form-urlencoded"_s);
    return request;
}

QByteArray listingForm(int li)
{
    QUrlQuery form;
    form.addQueryItem(u"li"_s, QString::number(li));
    form.addQueryItem(u"top"_s, u"10"_s);
    form.addQueryItem(u"CatID"_s, Category);
    return form.query(QUrl::FullyEncoded).toUtf8();
}

// Milliseconds until every one of the bare POSTs has its answer.
double bareRoundTrip(QNetworkAccessManager &network,
                     const std::vector<std::pair<QUrl, QByteArray>> &posts)
{
    QElapsedTimer clock;
    clock.start();
    std::vector<QNetworkReply *> replies;
    for (const auto &[url, body] : posts)
        replies.push_back(network.post(formRequest(url), body));
    require(
        [&] {
            return std::all_of(replies.begin(), replies.end(),
                               [](QNetworkReply *r) { return r->isFinished(); });
        },
        WaitMs, "the bare requests");
    const double ms = double(clock.nsecsElapsed()) / 1e6;
    for (QNetworkReply *reply : replies) {
        if (reply->error() != QNetworkReply::NoError || reply->readAll().isEmpty())
            fail(u"a bare request failed: "_s + reply->errorString());
        reply->deleteLater();
    }
    return ms;
}

double print(const char *what, std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const double median = percentile(values, 0.5);
    std::printf("%-50s median %7.1f ms   p90 %7.1f ms   min %7.1f ms   (%zu runs)\n", what, median,
                percentile(values, 0.9), values.front(), values.size());
    return median;
}

void goal(double app, double trip)
{
    std::printf(
        "   goal: at most the round trip + 2 frames = %.1f ms; the app's own share: %.1f ms "
        "(%.1f frames of %.1f ms)\n",
        trip + 2 * FrameMs, app - trip, (app - trip) / FrameMs, FrameMs);
}

int measure(AppRuntime &runtime, const AppSettings &settings, int runs)
{
    std::vector<double> open;
    std::vector<double> nextPage;
    for (int run = 0; run < runs; ++run) {
        const Run taken = measureOnce(runtime);
        open.push_back(taken.open);
        nextPage.push_back(taken.nextPage);
    }

    QNetworkAccessManager network;
    const QUrl highlighted = settings.feedsLocation.resolved(QUrl(u"getVideoHighlighted.aspx"_s));
    const QUrl listing =
        settings.feedsLocation.resolved(QUrl(u"getCategoryVideosListingV2.aspx"_s));
    const QByteArray category = "CatID=" + Category.toLatin1();
    std::vector<double> bareFirst;
    std::vector<double> bareNext;
    for (int run = 0; run < runs; ++run) {
        bareFirst.push_back(
            bareRoundTrip(network, {{highlighted, category}, {listing, listingForm(0)}}));
        bareNext.push_back(bareRoundTrip(network, {{listing, listingForm(10)}}));
    }

    std::printf("platform: %s\n", qPrintable(QGuiApplication::platformName()));
    const double app = print("tap on a category -> its filled listing", open);
    const double trip = print("bare highlighted + first page, sent together", bareFirst);
    goal(app, trip);
    const double more = print("end of the list -> the next page's frame", nextPage);
    const double nextTrip = print("bare second page round trip", bareNext);
    goal(more, nextTrip);
    return 0;
}

// The reports category's listing pushed and paged to its end, as the
// reader's arrivals at the end bring its pages; paged(list) after each page.
QQuickItem *openAndPage(AppRuntime &runtime, const std::function<void(QQuickItem *)> &paged)
{
    DovrelNewsMobileApp &shell = runtime.shell();
    require([&] { return homeShown(shell); }, WaitMs, "the home screen");
    shell.push(u"CategoryVideosListingView"_s,
               {{u"CategoryId"_s, FlickedCategory}, {u"CategoryName"_s, u"تقارير إخبارية"_s}});
    auto *listing = qobject_cast<CategoryVideosListingView *>(shell.currentScreen());
    if (!listing)
        fail(u"the push showed no listing"_s);
    const FeedListModel *rows = listing->lstVideosCategoriesListing();
    QQuickItem *list = nullptr;
    for (;;) {
        require(
            [&] {
                list = runtime.window()->findChild<QQuickItem *>(u"lstVideosCategoriesListing"_s);
                return list && listing->loadMore().armed();
            },
            WaitMs, "a page laid out");
        paged(list);
        if (rows->count() >= FlickedVideos)
            return list;
        const int before = rows->count();
        QMetaObject::invokeMethod(list, "positionViewAtEnd");
        require([&] { return rows->count() > before; }, WaitMs, "the next page");
    }
}

int measureMemory(AppRuntime &runtime)
{
    ListMemory::RowCounter items(u"lstVideosCategoriesListingItemRenderer"_s);
    bool attached = false;
    int page = 0;
    const auto read = [&](QQuickItem *list) {
        if (!std::exchange(attached, true))
            items.attach(list);
        spin(300);
        ListMemory::printReading(qPrintable(u"%1 pages"_s.arg(++page)),
                                 list->property("count").toInt(), items);
    };
    QQuickItem *list = openAndPage(runtime, read);
    // Back to the top and down again: the items made stay as many.
    QMetaObject::invokeMethod(list, "positionViewAtBeginning");
    spin(300);
    QMetaObject::invokeMethod(list, "positionViewAtEnd");
    spin(300);
    ListMemory::printReading("top and end", list->property("count").toInt(), items);
    std::printf("window %dx%d\n", runtime.window()->width(), runtime.window()->height());
    return 0;
}

int measureFrames(AppRuntime &runtime)
{
    QQuickItem *list = openAndPage(runtime, [](QQuickItem *) {});
    QMetaObject::invokeMethod(list, "positionViewAtBeginning");
    spin(1000);

    // Twice in turn, so neither gains from coming second.
    for (const bool cached : {true, false, true, false}) {
        const QMetaObject::Connection items =
            FlickFrames::cacheRows(list, u"lstVideosCategoriesListingItemRenderer"_s, cached);
        spin(500);
        std::printf("\n-- video items' texts %s\n",
                    cached ? "cached as bitmaps" : "drawn every frame");
        FlickFrames::measure(runtime.window(), list);
        QMetaObject::invokeMethod(list, "positionViewAtBeginning");
        spin(500);
        QObject::disconnect(items);
    }
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    return runProbe(argc, argv, "video_listing_probe",
                    {{"--open",
                      {"RUNS", 20, 1, 50},
                      [](ProbeCommand &command) {
                          return measure(command.startedApp(), command.settings, command.count);
                      }},
                     {"--frames",
                      {},
                      [](ProbeCommand &command) { return measureFrames(command.startedApp()); }},
                     {"--memory", {}, [](ProbeCommand &command) {
                          return measureMemory(command.startedApp());
                      }}});
}
