/*
 * Gives the probes waits that keep the event loop running, an abort with a message, and timing of
 * window frames. The waits build on each other: spin runs the loop briefly, waitUntil repeats it
 * between tests of a condition, require turns a time-out into fail, and msSince uses require to
 * wait for a swap.
 */
#include "probe_support.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QQuickWindow>
#include <QTimer>

#include <cmath>
#include <cstdio>
#include <cstdlib>

using namespace Qt::Literals::StringLiterals;

namespace {

// Only the pointer is kept, so the string given to setProgramName must outlive any later fail.
const char *programName = "probe";

} // namespace

void ProbeSupport::setUpApplicationAsMain()
{
    QGuiApplication::setApplicationName(u"DovrelNews"_s);
    QGuiApplication::setOrganizationName(u"Dovrel"_s);
    QGuiApplication::setLayoutDirection(Qt::RightToLeft);
}

void ProbeSupport::setProgramName(const char *name)
{
    programName = name;
}

void ProbeSupport::fail(const QString &message)
{
    std::fprintf(stderr, "%s: %s\n", programName, qPrintable(message));
    // _Exit need not flush stdio buffers, so figures already printed could be lost without this.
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
    while (!done()) {
        // The condition is tested before the clock, so one that already holds succeeds even with a
        // time-out of 0.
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
    // The folders are appended as plain text: a base path of /news would give /newsfeeds/.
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
    // With 10, 20, 30, 40 and p = 0.9 the rank is 2.7, giving 30 + 10 * 0.7 = 37. p must lie
    // within 0 to 1.
    const double rank = p * double(sorted.size() - 1);
    const auto low = std::size_t(std::floor(rank));
    const auto high = std::size_t(std::ceil(rank));
    return sorted.at(low) + (sorted.at(high) - sorted.at(low)) * (rank - double(low));
}

ProbeSupport::FirstFrameAfter::FirstFrameAfter(QQuickWindow *window)
    : m_swaps(QObject::connect(
          window, &QQuickWindow::frameSwapped, window,
          [this] {
              // 0 stands for no frame yet, so later swaps leave the first time in place.
              if (m_armed.load() && m_swappedAt.load() == 0)
                  m_swappedAt = Clock::now().time_since_epoch().count();
          },
          Qt::DirectConnection))
{}

ProbeSupport::FirstFrameAfter::~FirstFrameAfter()
{
    // The connection is tied to the window, which may outlive this object, while its lambda holds
    // this.
    QObject::disconnect(m_swaps);
}

double ProbeSupport::FirstFrameAfter::msSince(Clock::time_point from, int timeoutMs,
                                              const char *what)
{
    require([this] { return m_swappedAt.load() != 0; }, timeoutMs, what);
    const Clock::time_point swapped{Clock::duration(m_swappedAt.load())};
    return std::chrono::duration<double, std::milli>(swapped - from).count();
}
