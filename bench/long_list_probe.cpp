// Long-list probe: the real app against a sample feed server that answers
// one endpoint with a list of absurd length (the run script sets the fault).
// The app is launched and one screen opened the way the app opens it; after
// the hostile answers have come and gone and the screen has had time to
// show what it kept, the probe prints the process's peak and current
// resident memory.
//
//   long_list_probe --SCREEN BASE [SECONDS]
//       SCREEN start: only the app's start (home, ticker, weather strip);
//              menu: the side menu opened after the start;
//              more: the home screen asks for its next page of news;
//              or a screen's label with dashes for blanks: article,
//              category, video-categories, video-listing, video, weather.
//       SECONDS default 8, after the screen is opened.
//
// Prints figures; exits non-zero only when the app did not get going.

#include "AppRuntime.h"
#include "list_memory.h"
#include "probe_support.h"
#include "screen_items.h"
#include "views/HomeSmallView.h"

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

// The screen as the mode, its label's blanks as dashes ("--video-listing").
QByteArray modeName(const char *label)
{
    return "--" + QByteArray(label).replace(' ', '-');
}

int measure(ProbeCommand &command)
{
    AppRuntime &runtime = command.startedApp();
    require([&] { return pageAtRest(runtime.window()); }, WaitMs, "the first screen");
    const QString screen = QString::fromLatin1(command.mode.mid(2)).replace(u'-', u' ');
    if (!open(runtime.shell(), screen))
        fail(u"no screen "_s + screen);
    spin(command.count * 1000);
    const ListMemory::Resident resident = ListMemory::resident();
    std::printf("peak resident %lld MiB, resident at the end %lld MiB\n",
                static_cast<long long>(resident.peakKb / 1024),
                static_cast<long long>(resident.totalKb / 1024));
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    std::vector<ProbeMode> modes;
    const ProbeCount seconds{"SECONDS", 8};
    for (const char *label : {"start", "menu", "more"})
        modes.push_back({modeName(label), seconds, measure});
    for (const ProbedScreen &probed : screens())
        modes.push_back({modeName(probed.label), seconds, measure});
    return runProbe(argc, argv, "long_list_probe", modes);
}
