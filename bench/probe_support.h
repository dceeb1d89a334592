#pragma once

// What the probes that drive the real app share: waiting on the event loop,
// giving up with a message, and the app's settings for a sample server.

#include "AppSettings.h"

#include <QUrl>

#include <functional>
#include <vector>

namespace ProbeSupport {

// The application object named and directed as main() does it; the names
// choose the app's private folders.
void setUpApplicationAsMain();

// The probe's name in its messages.
void setProgramName(const char *name);
[[noreturn]] void fail(const QString &message);

// Runs the event loop for that long.
void spin(int ms);
bool waitUntil(const std::function<bool()> &done, int timeoutMs);
// As waitUntil, failing the probe on a time-out.
void require(const std::function<bool()> &done, int timeoutMs, const char *what);

// Every location under the sample server's base, as the run command sets
// them; nothing when the base is not a server's.
std::optional<AppSettings> settingsFor(const QUrl &base, const char *program);

// Linear interpolation between the closest ranks of sorted values.
double percentile(const std::vector<double> &sorted, double p);

} // namespace ProbeSupport
