// Article probe: the real app against the sample feed server. For each of
// RUNS latest-news rows it taps the row (the row's tap handler, as the list
// calls it) and times the way to the first frame swapped after the article
// document was applied; then it goes back and waits for the home screen.
// Beside it, the bare round trip of the same article requests through a
// plain QNetworkAccessManager, so the app's own share can be read off.
//
//   article_probe BASE [RUNS]      RUNS default 20
//
// Prints the medians and the 90th percentiles; exits non-zero only when the
// app did not get there.

#include "AppRuntime.h"
#include "probe_support.h"
#include "views/DetailsView.h"
#include "views/HomeSmallView.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QQmlExtensionPlugin>
#include <QQuickWindow>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

Q_IMPORT_QML_PLUGIN(DovrelPlugin)

using namespace Qt::Literals::StringLiterals;
using namespace ProbeSupport;

namespace {

constexpr int WaitMs = 20000;
// Lets the home screen's own requests and the slide end before each tap.
constexpr int SettleMs = 700;

using SteadyClock = std::chrono::steady_clock;

HomeSmallView *homeShown(DovrelNewsMobileApp &shell)
{
    auto *home = qobject_cast<HomeSmallView *>(shell.currentScreen());
    return home && home->lstLatestNews()->count() > 0 ? home : nullptr;
}

// Milliseconds from the tap to the first swapped frame after the document.
double openArticle(AppRuntime &runtime, int row)
{
    DovrelNewsMobileApp &shell = runtime.shell();
    require([&] { return homeShown(shell) != nullptr; }, WaitMs, "the home screen");
    spin(SettleMs);

    FirstFrameAfter frame(runtime.window());
    const SteadyClock::time_point tapped = SteadyClock::now();
    homeShown(shell)->openLatestNews(row);
    auto *article = qobject_cast<DetailsView *>(shell.currentScreen());
    if (!article)
        fail(u"row %1 opened no article"_s.arg(row));
    const QMetaObject::Connection applied =
        QObject::connect(article, &DetailsView::documentApplied, [&frame] { frame.arm(); });
    const double ms = frame.msSince(tapped, WaitMs, "the filled article's frame");
    QObject::disconnect(applied);
    shell.GoBack();
    return ms;
}

// Milliseconds of one bare GET of the article document.
double bareRoundTrip(QNetworkAccessManager &network, const QUrl &url)
{
    QElapsedTimer clock;
    clock.start();
    QNetworkReply *reply = network.get(QNetworkRequest(url));
    require([reply] { return reply->isFinished(); }, WaitMs, "the bare request");
    const double ms = double(clock.nsecsElapsed()) / 1e6;
    if (reply->error() != QNetworkReply::NoError || reply->readAll().isEmpty())
        fail(u"the bare request failed: "_s + reply->errorString());
    reply->deleteLater();
    return ms;
}

void print(const char *what, std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    std::printf("%-44s median %7.1f ms   p90 %7.1f ms   min %7.1f ms   (%zu runs)\n", what,
                percentile(values, 0.5), percentile(values, 0.9), values.front(), values.size());
}

int measure(ProbeCommand &command)
{
    const int runs = command.count;
    AppRuntime &runtime = command.startedApp();

    std::vector<double> tapToFrame;
    std::vector<QString> ids;
    for (int row = 0; row < runs; ++row) {
        require([&] { return homeShown(runtime.shell()) != nullptr; }, WaitMs, "the home screen");
        ids.push_back(homeShown(runtime.shell())->lstLatestNews()->text(row, u"Id"_s));
        tapToFrame.push_back(openArticle(runtime, row));
    }

    QNetworkAccessManager network;
    std::vector<double> bare;
    for (const QString &id : ids)
        bare.push_back(
            bareRoundTrip(network, command.settings.feedsLocation.resolved(
                                       QUrl(u"getNewsDetails.aspx?NewsId="_s +
                                            QString::fromLatin1(QUrl::toPercentEncoding(id))))));

    std::printf("platform: %s\n", qPrintable(QGuiApplication::platformName()));
    print("tap on a latest-news row -> filled article", tapToFrame);
    print("bare getNewsDetails.aspx round trip", bare);
    std::vector<double> sortedApp = tapToFrame, sortedBare = bare;
    std::sort(sortedApp.begin(), sortedApp.end());
    std::sort(sortedBare.begin(), sortedBare.end());
    std::printf("the app's own share of the median: %.1f ms\n",
                percentile(sortedApp, 0.5) - percentile(sortedBare, 0.5));
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    return runProbe(argc, argv, "article_probe", {{{}, {"RUNS", 20, 1, 30}, measure}});
}
