// Outage probe: the real app against the sample feed server, which fails
// every request for a while and then recovers.
//
//   outage_probe BASE MODE [OUTAGE_MS]
//       MODE error: every request is answered with HTTP 500 at once;
//       MODE hang: no request is answered until the app's transfer time-out.
//       OUTAGE_MS default 60000.
//
// For each screen in turn: the home screen at rest, the outage starts, the
// screen is opened the way the app opens it, and after OUTAGE_MS the server
// is sane again. One row per screen: the requests the app sent during the
// outage and the most in any one second, whether the error popup showed, and
// the time from the recovery to the first frame that shows the screen's
// content ("shown throughout" for a screen that asks for nothing, "none"
// when it never came within the wait).
//
// Prints figures; exits non-zero only when the app did not get going.

#include "AppRuntime.h"
#include "probe_support.h"
#include "screen_items.h"

#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QQmlExtensionPlugin>
#include <QQuickItem>
#include <QQuickWindow>
#include <QUrlQuery>

#include <algorithm>
#include <cstdio>
#include <deque>

Q_IMPORT_QML_PLUGIN(DovrelPlugin)

using namespace Qt::Literals::StringLiterals;
using namespace ProbeSupport;
using namespace ScreenItems;

namespace {

constexpr int WaitMs = 30000;
// Long enough that a held request only ends by the app's own time-out.
constexpr int HangDelayMs = 3'600'000;

class ServerControl
{
public:
    explicit ServerControl(const QUrl &base) : m_base(base) {}

    QByteArray call(const QByteArray &method, const QString &relative)
    {
        QNetworkRequest request(m_base.resolved(QUrl(u"_control/"_s + relative)));
        QNetworkReply *reply = m_network.sendCustomRequest(request, method);
        require([reply] { return reply->isFinished(); }, WaitMs, "the server's control");
        const QByteArray body = reply->readAll();
        reply->deleteLater();
        return body;
    }
    void fail(const QString &mode)
    {
        const QString delay = mode == "slow"_L1 ? u"&delayMs=%1"_s.arg(HangDelayMs) : QString();
        call("POST", u"fail?path=*&mode=%1&count=1000000%2"_s.arg(mode, delay));
    }
    QJsonArray log() { return QJsonDocument::fromJson(call("GET", u"log"_s)).array(); }
    void reset() { call("POST", u"reset"_s); }

private:
    QUrl m_base;
    QNetworkAccessManager m_network;
};

// The most log entries that fall in any one second.
int busiestSecond(const QJsonArray &log)
{
    std::deque<double> window;
    int most = 0;
    for (const QJsonValue &entry : log) {
        const double at = entry[u"timeMs"_s].toDouble();
        window.push_back(at);
        while (window.front() <= at - 1000)
            window.pop_front();
        most = std::max(most, int(window.size()));
    }
    return most;
}

void probe(AppRuntime &runtime, ServerControl &server, const ProbedScreen &screen,
           const QString &faultMode, int outageMs)
{
    DovrelNewsMobileApp &shell = runtime.shell();
    QQuickWindow *window = runtime.window();
    while (shell.stackDepth() > 1)
        shell.GoBack();
    require([&] { return pageAtRest(window) && shownWithContent(window, u"homeScroller"_s); },
            WaitMs, "the home screen");

    server.reset();
    server.fail(faultMode);
    if (screen.name == "HomeSmallView"_L1)
        shell.logo_clickHandler();
    else
        shell.push(screen.name, screen.params);
    bool popupShown = false;
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(outageMs);
    while (std::chrono::steady_clock::now() < until) {
        spin(50);
        popupShown = popupShown || shownWithContent(window, u"lblMessage"_s);
    }
    const QJsonArray during = server.log();

    // A screen that asks for nothing shows its content through the outage.
    const bool shownThroughout = shownWithContent(window, screen.readyItem);
    FirstFrameAfter frame(window);
    server.reset();
    const auto recovered = FirstFrameAfter::Clock::now();
    const bool content =
        waitUntil([&] { return shownWithContent(window, screen.readyItem); }, outageMs + WaitMs);
    std::printf("%-18s %-6s requests %4lld  busiest second %2d  error popup %-3s  content ",
                screen.label, faultMode == "slow"_L1 ? "hang" : "error",
                static_cast<long long>(during.size()), busiestSecond(during),
                popupShown ? "yes" : "no");
    if (shownThroughout) {
        std::printf("shown throughout\n");
    } else if (content) {
        frame.arm();
        std::printf("%8.0f ms after the recovery\n", frame.msSince(recovered, WaitMs, "a frame"));
    } else {
        std::printf("none\n");
    }
    std::fflush(stdout);
}

} // namespace

int main(int argc, char *argv[])
{
    setProgramName("outage_probe");
    setUpApplicationAsMain();
    QGuiApplication app(argc, argv);
    QGuiApplication::setLayoutDirection(Qt::RightToLeft);
    const QStringList args = QGuiApplication::arguments();
    const QString mode = args.value(2);
    if (args.size() < 3 || (mode != "error"_L1 && mode != "hang"_L1)) {
        std::fputs("usage: outage_probe BASE error|hang [OUTAGE_MS]\n", stderr);
        return 2;
    }
    const QUrl base(args.at(1));
    const int outageMs = args.size() > 3 ? args.at(3).toInt() : 60000;
    const std::optional<AppSettings> settings = settingsFor(base, "outage_probe");
    if (!settings || outageMs <= 0)
        return 2;

    AppRuntime runtime(*settings);
    if (!runtime.start())
        fail(u"the window did not load"_s);
    ServerControl server(base);
    for (const ProbedScreen &screen : screens())
        probe(runtime, server, screen, mode == "hang"_L1 ? u"slow"_s : u"500"_s, outageMs);
    return 0;
}
