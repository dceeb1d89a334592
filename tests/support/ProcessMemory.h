#pragma once

#include <QtGlobal>

// This process's resident memory, as the kernel counts it.
namespace ProcessMemory {

// What is resident now, in KiB (VmRSS).
qint64 residentKiB();
// The most that was resident since the last resetPeak(), in KiB (VmHWM).
qint64 peakKiB();
// Starts the peak again from what is resident now.
void resetPeak();

} // namespace ProcessMemory
