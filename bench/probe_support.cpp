/*
 * Turns a probe's arguments into a mode and a command, makes the Qt application and runs the mode,
 * and gives modes their waiting, percentile and frame-timing helpers. The command is read before
 * the application exists, so a wrong one ends in the usage text alone; the app under test is built
 * later, when a mode first asks for it. Waits turn the event loop in short spins, so the app keeps
 * working meanwhile. startedApp, require and msSince do not return a failure to the mode: they end
 * the process through fail.
 */
#include "probe_support.h"

#include "AppRuntime.h"
#include "platform/StartupTrace.h"
#include "platform/WebEngineSetup.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QQuickWindow>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <utility>

using namespace Qt::Literals::StringLiterals;

namespace {

const char *programName = "probe";

using ProbeSupport::ProbeCommand;
using ProbeSupport::ProbeMode;

int usage(const std::vector<ProbeMode> &modes)
{
    QByteArray text = "usage:";
    for (const ProbeMode &mode : modes) {
        if (&mode != &modes.front())
            text += " |";
        text += ' ' + QByteArray(programName);
        if (!mode.name.isEmpty())
            text += ' ' + mode.name;
        text += " BASE";
        if (mode.count.name)
            text += " [" + QByteArray(mode.count.name) + ']';
    }
    text += "\n  BASE: the sample feed server's base location, e.g. http://127.0.0.1:4000/\n";
    std::fputs(text.constData(), stderr);
    return 2;
}

// The mode and the command that argv names, or nothing when it names none.
std::pair<const ProbeMode *, std::unique_ptr<ProbeCommand>>
readCommand(int argc, char *argv[], const std::vector<ProbeMode> &modes)
{
    const QByteArray first = argc > 1 ? QByteArray(argv[1]) : QByteArray();
    // An unnamed mode matches whatever the first argument is, so modes listed after it are not
    // reached.
    const auto named = std::find_if(modes.cbegin(), modes.cend(), [&](const ProbeMode &mode) {
        return mode.name.isEmpty() || mode.name == first;
    });
    if (named == modes.cend())
        return {};
    // For `--frames BASE 5`, baseAt is 2, countAt is 3 and argc is 4, the most allowed; a mode
    // without a count allows 3.
    const int baseAt = named->name.isEmpty() ? 1 : 2;
    const int countAt = baseAt + 1;
    if (argc <= baseAt || argc > (named->count.name ? countAt + 1 : countAt))
        return {};
    const QUrl base(QString::fromLocal8Bit(argv[baseAt]));
    const std::optional<AppSettings> settings = ProbeSupport::settingsFor(base, argv[0]);
    int count = named->count.fallback;
    bool countOk = true;
    if (argc > countAt)
        count = QByteArray(argv[countAt]).toInt(&countOk);
    // The range check covers the fallback too, so a fallback outside least..most rejects a command
    // that leaves the count out.
    if (!settings || !countOk ||
        (named->count.name && (count < named->count.least || count > named->count.most)))
        return {};
    // The mode pointer points into the caller's vector, which must outlive the run.
    return {&*named, std::make_unique<ProbeCommand>(named->name, base, *settings, count)};
}

} // namespace

ProbeCommand::ProbeCommand(QByteArray mode, QUrl base, AppSettings settings, int count)
    : mode(std::move(mode)), base(std::move(base)), settings(std::move(settings)), count(count)
{}

// Defined here because the header only forward-declares AppRuntime, and unique_ptr needs the
// complete type to delete it.
ProbeCommand::~ProbeCommand() = default;

AppRuntime &ProbeCommand::runtime()
{
    if (!m_runtime)
        m_runtime = std::make_unique<AppRuntime>(settings);
    return *m_runtime;
}

AppRuntime &ProbeCommand::startedApp()
{
    AppRuntime &app = runtime();
    // A window already there means an earlier call started the app, so repeated calls do not start
    // it twice.
    if (!app.window() && !app.start())
        fail(u"the QML did not load"_s);
    return app;
}

int ProbeSupport::runProbe(int argc, char *argv[], const char *name,
                           const std::vector<ProbeMode> &modes, Teardown teardown)
{
    StartupTrace::startFromEnvironment();
    StartupTrace::mark("main");
    // Set before the command is read, since usage and fail print it; only the pointer is kept.
    programName = name;
    auto [mode, command] = readCommand(argc, argv, modes);
    if (!mode)
        return usage(modes);

    prepareWebEngine();
    // Qt sees just the program name, not the probe's own arguments. It keeps a reference to this
    // count, which must therefore outlive the application.
    int qtArgc = 1;
    QGuiApplication app(qtArgc, argv);
    // Named as main() names it: the names choose the app's private folders.
    QGuiApplication::setApplicationName(u"DovrelNews"_s);
    QGuiApplication::setOrganizationName(u"Dovrel"_s);
    QGuiApplication::setLayoutDirection(Qt::RightToLeft);
    StartupTrace::mark("application made");

    const int status = mode->run(*command);
    // _Exit does not flush stdio, so buffered results would be lost without this.
    std::fflush(stdout);
    if (teardown == Teardown::Skipped)
        std::_Exit(status);
    // The command was declared before the application and would otherwise be destroyed after it;
    // the app has to go while the application still exists.
    command.reset();
    return status;
}

void ProbeSupport::fail(const QString &message)
{
    std::fprintf(stderr, "%s: %s\n", programName, qPrintable(message));
    std::fflush(stdout);
    // Skips the app's teardown, which a half-finished run need not survive.
    std::_Exit(1);
}

void ProbeSupport::spin(int ms)
{
    QEventLoop loop;
    // A negative time-out would never fire.
    QTimer::singleShot(std::max(ms, 0), &loop, &QEventLoop::quit);
    loop.exec();
}

bool ProbeSupport::waitUntil(const std::function<bool()> &done, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    // The condition is tested before the clock, so one that already holds succeeds even with a
    // time-out of 0.
    while (!done()) {
        if (clock.elapsed() > timeoutMs)
            return false;
        spin(1);
    }
    return true;
}

void ProbeSupport::require(const std::function<bool()> &done, int timeoutMs, const char *what)
{
    if (!waitUntil(done, timeoutMs))
        fail(u"timed out waiting for "_s + QString::fromLatin1(what));
}

std::optional<AppSettings> ProbeSupport::settingsFor(const QUrl &base, const char *program)
{
    // The locations below are made by appending, so without the final slash `feeds/` would run
    // into the last part of the base.
    if (!base.isValid() || !base.path().endsWith(u'/'))
        return std::nullopt;
    const QString location = base.toString();
    const AppSettings::Parsed parsed = AppSettings::parse(
        {QString::fromLocal8Bit(program), u"--feeds-location"_s, location + u"feeds/"_s,
         u"--site-location"_s, location + u"site/"_s, u"--maker-location"_s, location + u"maker/"_s,
         u"--vod-location"_s, location + u"vod/"_s, u"--youtube-location"_s,
         location + u"youtube/"_s});
    if (const auto *settings = std::get_if<AppSettings>(&parsed))
        return *settings;
    return std::nullopt;
}

double ProbeSupport::percentile(const std::vector<double> &sorted, double p)
{
    if (sorted.empty())
        return 0;
    // With five values and p = 0.9 the rank is 3.6: the result lies 0.6 of the way from sorted[3]
    // to sorted[4]. p must be within 0..1.
    const double rank = p * double(sorted.size() - 1);
    const auto low = std::size_t(std::floor(rank));
    const auto high = std::size_t(std::ceil(rank));
    return sorted.at(low) + (sorted.at(high) - sorted.at(low)) * (rank - double(low));
}

ProbeSupport::FirstFrameAfter::FirstFrameAfter(QQuickWindow *window)
    : m_swaps(QObject::connect(
          window, &QQuickWindow::frameSwapped, window,
          [this] {
              // Zero stands for no frame yet, so later swaps leave the first time alone; it is not
              // reset, so one object times one frame. The direct connection takes the time on the
              // swapping thread, without waiting for the GUI thread, hence the atomics.
              if (m_armed.load() && m_swappedAt.load() == 0)
                  m_swappedAt = Clock::now().time_since_epoch().count();
          },
          Qt::DirectConnection))
{}

ProbeSupport::FirstFrameAfter::~FirstFrameAfter()
{
    // The window may outlive this object, and the connected lambda uses `this`.
    QObject::disconnect(m_swaps);
}

double ProbeSupport::FirstFrameAfter::msSince(Clock::time_point from, int timeoutMs,
                                              const char *what)
{
    require([this] { return m_swappedAt.load() != 0; }, timeoutMs, what);
    const Clock::time_point swapped{Clock::duration(m_swappedAt.load())};
    return std::chrono::duration<double, std::milli>(swapped - from).count();
}
