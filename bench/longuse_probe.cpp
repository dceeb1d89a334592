// Long-use probe: the real app against the sample feed server, through a
// long run of navigations.
//
//   longuse_probe BASE [STEPS]   STEPS default 1000
//
// Each step pushes one of the screens with its record, or goes back, in a
// fixed pseudo-random order (the same on every run), then waits until the
// page has slid in to rest and its content is in. Prints the resident memory
// after the first 100 steps and at the end, with their ratio (goal: at most
// 1.10), and how many of the screens that were made are still alive besides
// the ones on the stack (goal: none): a screen's timers and requests belong
// to it, so none of a discarded screen can still fire.
//
// Exits non-zero only when the app did not get there.

#include "AppRuntime.h"
#include "probe_support.h"
#include "screen_items.h"

#include <QFile>
#include <QGuiApplication>
#include <QPointer>
#include <QQmlExtensionPlugin>
#include <QQuickWindow>

#include <cstdio>

Q_IMPORT_QML_PLUGIN(DovrelPlugin)

using namespace Qt::Literals::StringLiterals;
using namespace ProbeSupport;
using namespace ScreenItems;

namespace {

constexpr int WaitMs = 30000;
constexpr int DeepestStack = 6;
constexpr int MeasuredAfter = 100;

qint64 residentKiB()
{
    QFile status(u"/proc/self/status"_s);
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    }
    return 0;
}

// A fixed linear congruential sequence.
class Sequence
{
public:
    quint32 next()
    {
        m_state = m_state * 1664525u + 1013904223u;
        return m_state >> 8;
    }

private:
    quint32 m_state = 20261224u;
};

int measure(ProbeCommand &command)
{
    const int steps = command.count;
    AppRuntime &runtime = command.startedApp();
    DovrelNewsMobileApp &shell = runtime.shell();
    QQuickWindow *window = runtime.window();
    QList<QPointer<Screen>> made;
    QObject::connect(&shell, &DovrelNewsMobileApp::screenChanged, &shell, [&] {
        if (Screen *current = shell.currentScreen(); current && !made.contains(current))
            made << current;
    });
    require([&] { return pageAtRest(window) && shownWithContent(window, u"homeScroller"_s); },
            WaitMs, "the home screen");

    Sequence sequence;
    qint64 early = 0;
    QMap<QString, int> visits;
    for (int step = 1; step <= steps; ++step) {
        const quint32 draw = sequence.next();
        const bool back =
            shell.stackDepth() >= DeepestStack || (shell.stackDepth() > 1 && draw % 3 == 0);
        if (back) {
            shell.GoBack();
        } else {
            const ProbedScreen &screen = screens().at(int(draw / 3 % screens().size()));
            shell.push(screen.name, screen.params);
        }
        const QString shown = shell.currentScreen()->screenName();
        ++visits[shown];
        const QString ready = [&] {
            for (const ProbedScreen &screen : screens()) {
                if (screen.name == shown)
                    return screen.readyItem;
            }
            return QString();
        }();
        require([&] { return pageAtRest(window) && shownWithContent(window, ready); }, WaitMs,
                "a screen's content");
        if (step == MeasuredAfter) {
            spin(500);
            early = residentKiB();
        }
    }
    spin(500);
    const qint64 late = residentKiB();
    int alive = 0;
    for (const QPointer<Screen> &screen : std::as_const(made))
        alive += screen ? 1 : 0;
    std::printf("steps %d, screens made %lld, visits:", steps, static_cast<long long>(made.size()));
    for (auto it = visits.cbegin(); it != visits.cend(); ++it)
        std::printf(" %s %d", qPrintable(it.key()), it.value());
    std::printf("\nresident after %d steps %lld KiB, after %d steps %lld KiB, ratio %.3f "
                "(goal: at most 1.10)\n",
                MeasuredAfter, static_cast<long long>(early), steps, static_cast<long long>(late),
                double(late) / double(early));
    std::printf("screens alive beside the top one: %d (goal: 0)\n", alive - 1);
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    // The leak check at exit wants the app torn down.
    return runProbe(argc, argv, "longuse_probe",
                    {{{}, {"STEPS", 1000, MeasuredAfter + 1}, measure}}, Teardown::Run);
}
