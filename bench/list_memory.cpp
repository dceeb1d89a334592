/*
 * Reads the process's memory and follows a list's rows, so that both can be printed together. A
 * RowCounter scans the content item on attach() and again whenever its children change; a row
 * leaves the alive set when destroyed, while the made count never falls. printReading() flushes
 * pending deletions before it samples, and needs an attached counter because inList() goes through
 * the content item.
 */
#include "list_memory.h"

#include "probe_support.h"

#include <QCoreApplication>
#include <QFile>
#include <QQuickItem>

#include <cstdio>

#include <malloc.h>

using namespace Qt::Literals::StringLiterals;

void ListMemory::flushDeletes()
{
    // Destroying an object can queue further deletions, so one round may not be enough.
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ProbeSupport::spin(20);
    }
}

ListMemory::Resident ListMemory::resident()
{
    QFile status(u"/proc/self/status"_s);
    Resident result;
    if (!status.open(QIODevice::ReadOnly))
        return result;
    for (const QByteArray &line : status.readAll().split('\n')) {
        // Tabs and padding collapse to single blanks, so "VmRSS:   5120 kB" gives 5120 as field 1.
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() < 2)
            continue;
        if (fields.at(0) == "VmRSS:")
            result.totalKb = fields.at(1).toLongLong();
        else if (fields.at(0) == "VmHWM:")
            result.peakKb = fields.at(1).toLongLong();
        else if (fields.at(0) == "RssAnon:")
            result.anonKb = fields.at(1).toLongLong();
    }
    // uordblks leaves out the blocks malloc mapped directly; hblkhd adds those.
    const struct mallinfo2 heap = mallinfo2();
    result.heapKb = qint64((heap.uordblks + heap.hblkhd) / 1024);
    return result;
}

double ListMemory::megabytes(qint64 kb)
{
    return double(kb) / 1024.0;
}

void ListMemory::RowCounter::attach(QQuickItem *list)
{
    m_content = list->property("contentItem").value<QQuickItem *>();
    if (!m_content)
        ProbeSupport::fail(u"the list has no content item"_s);
    QObject::connect(m_content, &QQuickItem::childrenChanged, &m_context, [this] { scan(); });
    scan();
}

int ListMemory::RowCounter::inList() const
{
    int count = 0;
    for (const QQuickItem *row : m_content->childItems())
        count += row->objectName() == m_rowName;
    return count;
}

void ListMemory::RowCounter::scan()
{
    for (QQuickItem *row : m_content->childItems()) {
        // A row still alive from an earlier scan is skipped, so it counts as made once however
        // often the children change.
        if (row->objectName() != m_rowName || m_alive.contains(row))
            continue;
        ++m_made;
        m_alive.insert(row);
        QObject::connect(row, &QObject::destroyed, &m_context,
                         [this](QObject *gone) { m_alive.remove(gone); });
    }
}

void ListMemory::printReading(const char *label, int items, const RowCounter &rows)
{
    flushDeletes();
    const Resident r = resident();
    std::printf("%-13s items %4d  VmRSS %5.1f  RssAnon %5.1f  heap %5.1f MB  | rows: %2d alive, "
                "%2d in the list, %3d made\n",
                label, items, megabytes(r.totalKb), megabytes(r.anonKb), megabytes(r.heapKb),
                rows.alive(), rows.inList(), rows.made());
    std::fflush(stdout);
}
