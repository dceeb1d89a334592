/*
 * Reads the kernel's figures for this process from /proc, so it works on Linux only; a field that
 * cannot be read gives -1.
 */
#include "ProcessMemory.h"

#include <QByteArray>
#include <QFile>

#include <malloc.h>

namespace {

qint64 statusField(const QByteArray &name)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        // A line such as "VmRSS:   1234 kB" is cut after the colon, trimmed and split, which
        // leaves 1234.
        if (line.startsWith(QByteArray(name + ':')))
            return line.mid(name.size() + 1).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

} // namespace

qint64 ProcessMemory::residentKiB()
{
    return statusField("VmRSS");
}

qint64 ProcessMemory::peakKiB()
{
    return statusField("VmHWM");
}

void ProcessMemory::resetPeak()
{
    QFile clearRefs(QStringLiteral("/proc/self/clear_refs"));
    if (clearRefs.open(QIODevice::WriteOnly))
        clearRefs.write("5");
}

qint64 ProcessMemory::residentInUseKiB()
{
    ::malloc_trim(0);
    return residentKiB();
}
