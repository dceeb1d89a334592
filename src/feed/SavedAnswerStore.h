#pragma once

#include "SavedAnswerWriter.h"
#include "SavedAnswers.h"
#include "platform/PrivateFolder.h"

#include <QDateTime>
#include <QHash>
#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

class SavedAnswerFile;

// The saved answers, one file each in a private folder. Opening the store
// lists the folder once; a read opens only the file asked for. When an
// answer is read or kept its file's modification time is set to the time of
// that use, so that the least recently used go first also after a restart.
// A store keeps the answers of one feed server, named by its location.
// Its files are written, removed and dated on a thread of its own, while
// what it answers takes in every keep at once; it is used from one thread.
class SavedAnswerStore final : public SavedAnswers
{
public:
    // The whole store's bound, headers included.
    static constexpr qint64 MaxBytes = 20 * 1024 * 1024;

    // The platform's application data folder, "saved" inside it.
    static QString defaultDirectory();

    // Nothing is made before the first answer is kept. beforeWrite runs on
    // the writing thread before each write: a test holds the writes with it.
    SavedAnswerStore(QString directory, QUrl feedsLocation,
                     std::function<QDateTime()> now = &QDateTime::currentDateTimeUtc,
                     SavedAnswerWriter::BeforeWrite beforeWrite = {});

    std::optional<Saved> read(Kind kind, const QString &path, const QByteArray &values) override;
    // A body byte for byte the one kept for the request is not written
    // again: its use is recorded and it keeps the moment it was saved.
    void keep(Kind kind, const QString &path, const QByteArray &values,
              const QByteArray &body) override;
    // Returns when every file kept so far is written; the store's end
    // waits for them too.
    void flush();

private:
    struct Entry
    {
        Kind kind = Kind::Home;
        qint64 size = 0;
        qint64 usedAt = 0; // milliseconds since the epoch
    };

    void scan();
    // The content of the request's file; one still waiting to be written
    // comes before the one on disk.
    std::optional<QByteArray> contentOf(const SavedAnswerFile &file) const;
    // The file's size when it holds this very body, read back whole.
    std::optional<qint64> sizeKeeping(const SavedAnswerFile &file, const QByteArray &body);
    // Later than every use before it, so that the order holds also when the
    // clock stands still or steps back.
    qint64 nextUse();
    void use(const QString &name, qint64 size, Kind kind);
    void forget(const QString &name);
    void evictBeyondBounds();

    PrivateFolder m_folder;
    QUrl m_feedsLocation;
    std::function<QDateTime()> m_now;
    QHash<QString, Entry> m_entries;
    qint64 m_bytes = 0;
    qint64 m_lastUse = 0;
    SavedAnswerWriter m_writer; // last: it ends first, while the folder is there
};
