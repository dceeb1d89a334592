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
// What is resident once the allocator has given back the memory it holds
// free, in KiB: what is still in use, whatever pieces the freed blocks
// came in (which differ from run to run with the machine's load).
qint64 residentInUseKiB();

} // namespace ProcessMemory
