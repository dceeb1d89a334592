// Category probe: the real app against the sample feed server.
//
//   category_probe --open BASE [RUNS]   RUNS default 20: for each run, the
//       category screen is pushed as the side menu's entry pushes it, and the
//       time from that tap to the first frame swapped after its first page was
//       applied is taken; then back to the home screen. Beside it, the bare
//       round trip of the same request (POST getCategoryNews.aspx) through a
//       plain QNetworkAccessManager, and the goal: at most that round trip
//       plus two frames.
//   category_probe --frames BASE   frame times while the list of a category's
//       120 news is flicked for 5 s with its rows cached as bitmaps, then for
//       5 s with the cache switched off on every row, twice in turn, each
//       beside a bare window's list flicked the same way (meant for xcb on
//       Xvfb).
//   category_probe --memory BASE   resident memory and the rows alive as that
//       list pages from 40 to 120 news, and after it went back to its top and
//       down to its end again.
//
// Prints figures; exits non-zero only when the app did not get there.

#include "AppRuntime.h"
#include "feed/FeedListModel.h"
#include "flick_frames.h"
#include "list_memory.h"
#include "probe_support.h"
#include "views/CategoryView.h"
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
// 50 news: the first page is a full one.
const QString OpenedCategory = u"21"_s;
// 120 news: three full pages to flick through.
const QString FlickedCategory = u"1"_s;

using SteadyClock = std::chrono::steady_clock;

bool homeShown(DovrelNewsMobileApp &shell)
{
    auto *home = qobject_cast<HomeSmallView *>(shell.currentScreen());
    return home && home->lstLatestNews()->count() > 0;
}

void pushCategory(DovrelNewsMobileApp &shell, const QString &id)
{
    shell.push(u"CategoryView"_s, {{u"CategoryId"_s, id}, {u"CategoryName"_s, u"الشرق الأوسط"_s}});
}

// Milliseconds from the tap to the first swapped frame after the first page.
double openCategory(AppRuntime &runtime)
{
    DovrelNewsMobileApp &shell = runtime.shell();
    require([&] { return homeShown(shell); }, WaitMs, "the home screen");
    spin(SettleMs);

    FirstFrameAfter frame(runtime.window());
    const SteadyClock::time_point tapped = SteadyClock::now();
    pushCategory(shell, OpenedCategory);
    auto *category = qobject_cast<CategoryView *>(shell.currentScreen());
    if (!category)
        fail(u"the push showed no category screen"_s);
    const QMetaObject::Connection filled = QObject::connect(
        category->lstCategoryNews(), &FeedListModel::countChanged, [&frame] { frame.arm(); });
    const double ms = frame.msSince(tapped, WaitMs, "the filled list's frame");
    QObject::disconnect(filled);
    shell.GoBack();
    return ms;
}

// Milliseconds of one bare POST of the category's first page.
double bareRoundTrip(QNetworkAccessManager &network, const QUrl &url)
{
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::ContentTypeHeader, u"application/x-www-form-urlencoded"_s);
    QUrlQuery form;
    form.addQueryItem(u"CategoryId"_s, OpenedCategory);
    form.addQueryItem(u"LastIndex"_s, u"0"_s);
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

double print(const char *what, std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const double median = percentile(values, 0.5);
    std::printf("%-44s median %7.1f ms   p90 %7.1f ms   min %7.1f ms   (%zu runs)\n", what, median,
                percentile(values, 0.9), values.front(), values.size());
    return median;
}

int measureOpening(AppRuntime &runtime, const AppSettings &settings, int runs)
{
    std::vector<double> tapToFrame;
    for (int run = 0; run < runs; ++run)
        tapToFrame.push_back(openCategory(runtime));

    QNetworkAccessManager network;
    const QUrl url = settings.feedsLocation.resolved(QUrl(u"getCategoryNews.aspx"_s));
    std::vector<double> bare;
    for (int run = 0; run < runs; ++run)
        bare.push_back(bareRoundTrip(network, url));

    std::printf("platform: %s\n", qPrintable(QGuiApplication::platformName()));
    const double app = print("tap on a category -> its filled list", tapToFrame);
    const double trip = print("bare getCategoryNews.aspx round trip", bare);
    std::printf("goal: at most the round trip + 2 frames = %.1f ms; the app's own share of the "
                "median: %.1f ms (%.1f frames of %.1f ms)\n",
                trip + 2 * FrameMs, app - trip, (app - trip) / FrameMs, FrameMs);
    return 0;
}

// The category of 120 news pushed and paged to its end, as the reader's
// arrivals at the end bring its pages; paged(list) after each page.
QQuickItem *openAndPage(AppRuntime &runtime, const std::function<void(QQuickItem *)> &paged)
{
    DovrelNewsMobileApp &shell = runtime.shell();
    require([&] { return homeShown(shell); }, WaitMs, "the home screen");
    pushCategory(shell, FlickedCategory);
    auto *category = qobject_cast<CategoryView *>(shell.currentScreen());
    if (!category)
        fail(u"the push showed no category screen"_s);
    QQuickItem *list = nullptr;
    require(
        [&] {
            list = runtime.window()->findChild<QQuickItem *>(u"lstCategoryNews"_s);
            return list && list->property("count").toInt() == 40;
        },
        WaitMs, "the first page");
    paged(list);
    for (const int count : {80, 120}) {
        QMetaObject::invokeMethod(list, "positionViewAtEnd");
        require([&] { return list->property("count").toInt() == count; }, WaitMs, "a page");
        require([&] { return category->hfIsLoading() == u"0"_s; }, WaitMs, "the page applied");
        paged(list);
    }
    return list;
}

int measureMemory(AppRuntime &runtime)
{
    ListMemory::RowCounter rows(u"CategoryViewInnerClass0"_s);
    bool attached = false;
    const auto read = [&](QQuickItem *list) {
        if (!std::exchange(attached, true))
            rows.attach(list);
        spin(300);
        const int count = list->property("count").toInt();
        ListMemory::printReading(qPrintable(u"%1 pages"_s.arg(count / 40)), count, rows);
    };
    QQuickItem *list = openAndPage(runtime, read);
    // Back to the top and down again: the rows made stay as many.
    QMetaObject::invokeMethod(list, "positionViewAtBeginning");
    spin(300);
    QMetaObject::invokeMethod(list, "positionViewAtEnd");
    spin(300);
    ListMemory::printReading("top and end", list->property("count").toInt(), rows);
    std::printf("window %dx%d, rows %.0f units high\n", runtime.window()->width(),
                runtime.window()->height(),
                list->property("contentHeight").toDouble() / list->property("count").toDouble());
    return 0;
}

int measureFrames(AppRuntime &runtime)
{
    QQuickItem *list = openAndPage(runtime, [](QQuickItem *) {});
    QMetaObject::invokeMethod(list, "positionViewAtBeginning");
    spin(1000);

    // Twice in turn, so neither gains from coming second.
    for (const bool cached : {true, false, true, false}) {
        const QMetaObject::Connection rows =
            FlickFrames::cacheRows(list, u"CategoryViewInnerClass0"_s, cached);
        spin(500);
        std::printf("\n-- rows %s\n", cached ? "cached as bitmaps" : "drawn every frame");
        FlickFrames::measure(runtime.window(), list);
        QMetaObject::invokeMethod(list, "cancelFlick");
        QMetaObject::invokeMethod(list, "positionViewAtBeginning");
        spin(500);
        QObject::disconnect(rows);
    }
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    return runProbe(argc, argv, "category_probe",
                    {{"--open",
                      {"RUNS", 20, 1, 50},
                      [](ProbeCommand &command) {
                          return measureOpening(command.startedApp(), command.settings,
                                                command.count);
                      }},
                     {"--frames",
                      {},
                      [](ProbeCommand &command) { return measureFrames(command.startedApp()); }},
                     {"--memory", {}, [](ProbeCommand &command) {
                          return measureMemory(command.startedApp());
                      }}});
}
