// Long-list probe: the real app against a sample feed server that answers
// one endpoint with a list of absurd length (the run script sets the fault).
// The app is launched and one screen opened the way the app opens it; after
// the hostile answers have come and gone and the screen has had time to
// show what it kept, the probe prints the process's peak and current
// resident memory.
//
//   long_list_probe BASE SCREEN [SECONDS]
//       SCREEN start: only the app's start (home, ticker, weather strip);
//              menu: the side menu opened after the start;
//              more: the home screen asks for its next page of news;
//              or a screen's label: article, category, video categories,
//              video listing, video, weather.
//       SECONDS default 8, after the screen is opened.
//
// Prints figures; exits non-zero only when the app did not get going.

#include "AppRuntime.h"
#include "list_memory.h"
#include "probe_support.h"
#include "screen_items.h"
#include "views/HomeSmallView.h"

#include <QGuiApplication>
#include <QQmlExtensionPlugin>

#include <cstdio>

Q_IMPORT_QML_PLUGIN(DovrelPlugin)

using namespace Qt::Literals::StringLiterals;
using namespace ProbeSupport;
using namespace ScreenItems;

namespace {

constexpr int WaitMs = 20000;

bool open(DovrelNewsMobileApp &shell, const QString &screen)
{
    if (screen == "start"_L1)
        return true;
    if (screen == "menu"_L1) {
        shell.iconSettingsClick();
        return true;
    }
    if (screen == "more"_L1) {
        auto *home = qobject_cast<HomeSmallView *>(shell.currentScreen());
        if (home)
            home->LoadMoreNews(u"30"_s);
        return home;
    }
    for (const ProbedScreen &probed : screens()) {
        if (screen == QLatin1StringView(probed.label)) {
            shell.push(probed.name, probed.params);
            return true;
        }
    }
    return false;
}

} // namespace

int main(int argc, char *argv[])
{
    setProgramName("long_list_probe");
    setUpApplicationAsMain();
    QGuiApplication app(argc, argv);
    QGuiApplication::setLayoutDirection(Qt::RightToLeft);
    const QStringList args = QGuiApplication::arguments();
    if (args.size() < 3) {
        std::fputs("usage: long_list_probe BASE SCREEN [SECONDS]\n", stderr);
        return 2;
    }
    const std::optional<AppSettings> settings = settingsFor(QUrl(args.at(1)), "long_list_probe");
    if (!settings)
        fail(u"BASE must be the sample server's base location"_s);
    const int seconds = args.size() > 3 ? args.at(3).toInt() : 8;

    AppRuntime runtime(*settings);
    if (!runtime.start())
        fail(u"the window did not load"_s);
    require([&] { return pageAtRest(runtime.window()); }, WaitMs, "the first screen");
    if (!open(runtime.shell(), args.at(2)))
        fail(u"no screen "_s + args.at(2));
    spin(seconds * 1000);
    const ListMemory::Resident resident = ListMemory::resident();
    std::printf("peak resident %lld MiB, resident at the end %lld MiB\n",
                static_cast<long long>(resident.peakKb / 1024),
                static_cast<long long>(resident.totalKb / 1024));
    return 0;
}
