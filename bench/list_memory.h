#pragma once

// What the probes read of a list's memory: the process's resident figures
// and the heap, and the list's row items alive.

#include <QObject>
#include <QSet>
#include <QString>

class QQuickItem;

namespace ListMemory {

// Deleted delegates and released pictures go before a reading.
void flushDeletes();

// Memory in kB: resident figures from /proc/self/status, and the heap.
struct Resident
{
    qint64 totalKb = 0; // VmRSS
    qint64 peakKb = 0;  // VmHWM: the most resident so far
    qint64 anonKb = 0;  // RssAnon: without mapped libraries and fonts
    qint64 heapKb = 0;  // malloc'd and not freed, without free chunks kept
};
Resident resident();

double megabytes(qint64 kb);

// Counts the row items of that objectName alive, pooled ones included. Rows
// have no QObject parent, so they are found as children of the list's
// content item, where the view puts each one it makes, and followed until
// destroyed.
class RowCounter
{
public:
    explicit RowCounter(QString rowName) : m_rowName(std::move(rowName)) {}
    void attach(QQuickItem *list);
    int alive() const { return int(m_alive.size()); }
    int made() const { return m_made; }
    // The rows in the list now; the rest of those alive wait in the reuse pool.
    int inList() const;

private:
    void scan();

    QString m_rowName;
    // Ends the connections with the counter: the app's rows outlive it.
    QObject m_context;
    QQuickItem *m_content = nullptr;
    QSet<QObject *> m_alive;
    int m_made = 0;
};

// One line: the items in the list, the process's memory and the rows.
void printReading(const char *label, int items, const RowCounter &rows);

} // namespace ListMemory
