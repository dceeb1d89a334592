// Outage probe: the real app against the sample feed server, which fails
// every request for a while and then recovers.
//
//   outage_probe --error|--hang BASE [OUTAGE_MS]
//       --error: every request is answered with HTTP 500 at once;
//       --hang: no request is answered until the app's transfer time-out.
//       OUTAGE_MS default 60000.
//
// One row at a time: the outage starts, the row's screen is opened the way
// the app opens it, and after OUTAGE_MS the server is sane again. A screen is
// opened from the home screen at rest; the side menu, which asks for its
// categories only when the app starts, is opened on the home screen of an
// app launched during the outage. Each row prints the requests counted
// during the outage (the menu's own, or every one the app sent), the most in
// any one second, the closest that two requests for the same location came,
// whether the error popup showed, and the time from the recovery to the
// first frame that shows the content ("shown throughout" for a screen that
// asks for nothing, "none" when it never came within the wait).
//
// Prints figures; exits non-zero only when the app did not get going.

#include "AppRuntime.h"
#include "Components/Menu.h"
#include "probe_support.h"
#include "screen_items.h"

#include <QGuiApplication>
#include <QHash>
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
#include <functional>
#include <memory>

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

// The log entries of that path, or every one for an empty path.
QJsonArray requestsTo(const QJsonArray &log, const QString &path)
{
    QJsonArray kept;
    for (const QJsonValue &entry : log) {
        if (path.isEmpty() || entry[u"path"_s].toString() == path)
            kept.append(entry);
    }
    return kept;
}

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

// The shortest time between two entries asking for the same location (path
// and query), or -1 when none was asked for twice: a retry that spins shows
// here first.
double closestRepeatMs(const QJsonArray &log)
{
    QHash<QString, double> lastAt;
    double closest = -1;
    for (const QJsonValue &entry : log) {
        const QString location =
            entry[u"path"_s].toString() + u'?' +
            QString::fromUtf8(
                QJsonDocument(entry[u"query"_s].toObject()).toJson(QJsonDocument::Compact));
        const double at = entry[u"timeMs"_s].toDouble();
        if (const auto previous = lastAt.constFind(location); previous != lastAt.cend())
            closest = closest < 0 ? at - *previous : std::min(closest, at - *previous);
        lastAt.insert(location, at);
    }
    return closest;
}

// The app under the probe, launched anew when a row needs it.
class ProbedApp
{
public:
    explicit ProbedApp(AppSettings settings) : m_settings(std::move(settings)) {}

    // A fresh app with its first screen in place, as a reader launches it.
    void launch()
    {
        m_runtime.reset();
        m_runtime = std::make_unique<AppRuntime>(m_settings);
        if (!m_runtime->start())
            fail(u"the window did not load"_s);
        require([this] { return pageAtRest(window()); }, WaitMs, "the first screen");
    }
    // Back to the home screen, filled and at rest, the side menu away.
    void showHomeAtRest()
    {
        if (!m_runtime)
            launch();
        shell().menu()->CloseMenu();
        while (shell().stackDepth() > 1)
            shell().GoBack();
        require(
            [this] {
                return pageAtRest(window()) && shownWithContent(window(), u"homeScroller"_s) &&
                       !shownWithContent(window(), u"sideMenuPanel"_s);
            },
            WaitMs, "the home screen");
    }
    DovrelNewsMobileApp &shell() { return m_runtime->shell(); }
    QQuickWindow *window() const { return m_runtime->window(); }

private:
    AppSettings m_settings;
    std::unique_ptr<AppRuntime> m_runtime;
};

struct OutageRow
{
    enum class From
    {
        HomeAtRest, // opened from the filled home screen
        Launch,     // opened in an app launched during the outage
    };
    const char *label;
    From from;
    std::function<void(DovrelNewsMobileApp &)> open;
    QString readyItem;
    QString countedPath; // only its requests count; empty: every request
};

// The menu first: it launches the app that the other rows then use.
QList<OutageRow> rows()
{
    QList<OutageRow> all{{"side menu", OutageRow::From::Launch,
                          [](DovrelNewsMobileApp &shell) { shell.iconSettingsClick(); },
                          u"lstCategories"_s, u"feeds/getCategoriesV2.aspx"_s}};
    for (const ProbedScreen &screen : screens()) {
        all.append({screen.label,
                    OutageRow::From::HomeAtRest,
                    [screen](DovrelNewsMobileApp &shell) {
                        if (screen.name == "HomeSmallView"_L1)
                            shell.logo_clickHandler();
                        else
                            shell.push(screen.name, screen.params);
                    },
                    screen.readyItem,
                    {}});
    }
    return all;
}

void probe(ProbedApp &app, ServerControl &server, const OutageRow &row, const QString &faultMode,
           int outageMs)
{
    if (row.from == OutageRow::From::HomeAtRest)
        app.showHomeAtRest();
    server.reset();
    server.fail(faultMode);
    if (row.from == OutageRow::From::Launch)
        app.launch();
    QQuickWindow *window = app.window();
    row.open(app.shell());
    bool popupShown = false;
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(outageMs);
    while (std::chrono::steady_clock::now() < until) {
        spin(50);
        popupShown = popupShown || shownWithContent(window, u"lblMessage"_s);
    }
    const QJsonArray during = requestsTo(server.log(), row.countedPath);

    // A screen that asks for nothing shows its content through the outage.
    const bool shownThroughout = shownWithContent(window, row.readyItem);
    FirstFrameAfter frame(window);
    server.reset();
    const auto recovered = FirstFrameAfter::Clock::now();
    const bool content =
        waitUntil([&] { return shownWithContent(window, row.readyItem); }, outageMs + WaitMs);
    const double closest = closestRepeatMs(during);
    std::printf("%-18s %-6s requests %4lld  busiest second %2d  closest repeat %5s  error popup "
                "%-3s  content ",
                row.label, faultMode == "slow"_L1 ? "hang" : "error",
                static_cast<long long>(during.size()), busiestSecond(during),
                closest < 0 ? "-" : qPrintable(u"%1 ms"_s.arg(closest, 0, 'f', 0)),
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

// Every row through an outage in which the server answers each request with
// the fault.
std::function<int(ProbeCommand &)> throughOutage(const QString &faultMode)
{
    return [faultMode](ProbeCommand &command) {
        ProbedApp probed(command.settings);
        ServerControl server(command.base);
        for (const OutageRow &row : rows())
            probe(probed, server, row, faultMode, command.count);
        return 0;
    };
}

} // namespace

int main(int argc, char *argv[])
{
    const ProbeCount outageMs{"OUTAGE_MS", 60000};
    return runProbe(argc, argv, "outage_probe",
                    {{"--error", outageMs, throughOutage(u"500"_s)},
                     {"--hang", outageMs, throughOutage(u"slow"_s)}});
}
