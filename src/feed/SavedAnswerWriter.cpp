/*
 * Passes changes to files from the asking thread to one worker, through a map with the latest
 * change for each name and a queue with the order of the names. The worker moves the front change
 * out of the map and makes it with the mutex released, so that asking need not wait for the disk.
 * Until it is made, a write can still be read back from memory, whether it waits or is in hand.
 */
#include "SavedAnswerWriter.h"

#include <system_error>

SavedAnswerWriter::SavedAnswerWriter(PrivateFolder &folder, BeforeWrite beforeWrite)
    : m_folder(folder), m_beforeWrite(std::move(beforeWrite))
{}

SavedAnswerWriter::~SavedAnswerWriter()
{
    {
        const std::lock_guard lock(m_mutex);
        // Set under the mutex, so that the worker cannot miss it between testing its condition and
        // falling asleep.
        m_stopping = true;
        m_asked.notify_one();
    }
    if (m_thread.joinable())
        m_thread.join();
}

void SavedAnswerWriter::write(const QString &name, const QByteArray &content)
{
    ask(name, {Change::Kind::Write, content, std::nullopt});
}

void SavedAnswerWriter::remove(const QString &name)
{
    ask(name, {Change::Kind::Remove, QByteArray(), std::nullopt});
}

void SavedAnswerWriter::ask(const QString &name, Change change)
{
    const std::lock_guard lock(m_mutex);
    // A name already waiting keeps its place in the queue; the insert below replaces its change,
    // with any use time recorded there.
    if (!m_waiting.contains(name))
        m_order.push_back(name);
    m_waiting.insert(name, std::move(change));
    if (!m_thread.joinable()) {
        try {
            m_thread = std::thread(&SavedAnswerWriter::run, this);
        } catch (const std::system_error &) {
            // No thread to be had: the change is made here and now, as each
            // one before it was.
            m_order.clear();
            make(name, m_waiting.take(name));
            return;
        }
    }
    m_asked.notify_one();
}

bool SavedAnswerWriter::touchAfterChanges(const QString &name, qint64 usedAt)
{
    const std::lock_guard lock(m_mutex);
    const auto waiting = m_waiting.find(name);
    if (waiting != m_waiting.end()) {
        // A file waiting to be removed has no use to record.
        if (waiting->kind != Change::Kind::Remove)
            waiting->usedAt = usedAt;
        return true;
    }
    if (!m_making || m_makingName != name)
        return false;
    // The change in hand was taken without this time, and a time set now could be overwritten by
    // its write, so a touch is queued behind it.
    m_order.push_back(name);
    m_waiting.insert(name, {Change::Kind::Touch, QByteArray(), usedAt});
    m_asked.notify_one();
    return true;
}

std::optional<QByteArray> SavedAnswerWriter::pendingContent(const QString &name) const
{
    const std::lock_guard lock(m_mutex);
    const auto waiting = m_waiting.constFind(name);
    // A touch carries no content: the write it follows may still be in hand, and is looked for
    // below.
    if (waiting != m_waiting.constEnd() && waiting->kind != Change::Kind::Touch) {
        if (waiting->kind == Change::Kind::Remove)
            return std::nullopt;
        return waiting->content;
    }
    if (m_making && m_makingName == name && m_making->kind == Change::Kind::Write)
        return m_making->content;
    return std::nullopt;
}

void SavedAnswerWriter::flush()
{
    std::unique_lock lock(m_mutex);
    // An empty queue is not enough, since the last change leaves it before it is made.
    m_idle.wait(lock, [this] { return m_order.empty() && !m_making; });
}

void SavedAnswerWriter::run()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_asked.wait(lock, [this] { return m_stopping || !m_order.empty(); });
        if (m_order.empty())
            return; // stopping, with nothing left to make
        m_makingName = m_order.front();
        m_order.pop_front();
        m_making = m_waiting.take(m_makingName);
        // Only this thread alters m_making and m_makingName, so make() may read them without the
        // lock.
        lock.unlock();
        make(m_makingName, *m_making);
        lock.lock();
        m_making.reset();
        m_makingName.clear();
        if (m_order.empty())
            m_idle.notify_all();
    }
}

void SavedAnswerWriter::make(const QString &name, const Change &change)
{
    switch (change.kind) {
    case Change::Kind::Write:
        if (m_beforeWrite)
            m_beforeWrite();
        if (!m_folder.write(name, change.content))
            return; // the previous content stays, and its time
        break;
    case Change::Kind::Remove:
        m_folder.remove(name);
        return;
    case Change::Kind::Touch:
        break;
    }
    // Comes after the write, which gives the file a new modification time of its own.
    if (change.usedAt)
        m_folder.setModified(name, *change.usedAt);
}
