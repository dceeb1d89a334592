#pragma once

#include "platform/PrivateFolder.h"

#include <QByteArray>
#include <QHash>
#include <QString>

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

// The changes to a folder of saved answers, made on a thread of its own so
// that a save and its sync never hold the thread that asks for them. Only
// the latest change asked for a file is made: a newer write of it replaces
// one still waiting, and the files are taken in the order they were first
// changed. The thread starts with the first change; where none can be
// started, each change is made at once, on the thread that asks.
class SavedAnswerWriter
{
public:
    // Called on the writing thread before each write.
    using BeforeWrite = std::function<void()>;

    SavedAnswerWriter(PrivateFolder &folder, BeforeWrite beforeWrite);
    // Makes the changes still waiting first: nothing asked for is lost.
    ~SavedAnswerWriter();

    SavedAnswerWriter(const SavedAnswerWriter &) = delete;
    SavedAnswerWriter &operator=(const SavedAnswerWriter &) = delete;

    // On failure the previous content stays.
    void write(const QString &name, const QByteArray &content);
    void remove(const QString &name);
    // Sets the modification time after the changes waiting for the file;
    // false when none waits, and then none will until the next write or
    // removal of it from the thread that asks.
    bool touchAfterChanges(const QString &name, qint64 usedAt);
    // The content of the newest write of the file not yet made.
    std::optional<QByteArray> pendingContent(const QString &name) const;
    // Returns when every change asked for so far is made.
    void flush();

private:
    struct Change
    {
        enum class Kind
        {
            Write,
            Remove,
            Touch,
        };
        Kind kind = Kind::Touch;
        QByteArray content;
        std::optional<qint64> usedAt;
    };

    void ask(const QString &name, Change change);
    void run();
    void make(const QString &name, const Change &change);

    PrivateFolder &m_folder;
    BeforeWrite m_beforeWrite;
    mutable std::mutex m_mutex;
    std::condition_variable m_asked;
    std::condition_variable m_idle;
    QHash<QString, Change> m_waiting;
    std::deque<QString> m_order; // the names of m_waiting, the first changed first
    QString m_makingName;
    std::optional<Change> m_making;
    bool m_stopping = false;
    std::thread m_thread;
};
