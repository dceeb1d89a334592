#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringView>

#include <optional>

// A folder of the application's own: made with mode 0700, each file written
// with mode 0600 whatever the umask, and replaced whole. A name in it is
// never followed as a link nor waited on as a pipe, and a folder in it is
// never removed or written through: it may hold anything.
class PrivateFolder
{
public:
    struct Entry
    {
        QString name;
        qint64 size = 0;
        qint64 modifiedMSecs = 0; // since the epoch
        bool regular = false;     // a regular file itself, not a link to one
        bool folder = false;
    };

    // The platform's application data folder.
    static QString appDataLocation();
    // The name of the file whose write, cut short, left this one beside it.
    static std::optional<QStringView> unfinishedWriteOf(QStringView name);

    explicit PrivateFolder(QString path);

    // What the folder holds, links as themselves; empty when it cannot be
    // listed.
    QList<Entry> entries() const;
    // Nothing unless the name is a regular file of at most maxSize bytes.
    std::optional<QByteArray> read(const QString &name, qint64 maxSize) const;
    // Makes the folder if need be. A link, pipe or device of the name goes
    // first; a folder of the name stays and the write fails. On failure the
    // previous content stays.
    bool write(const QString &name, const QByteArray &content);
    // Removes a file, a link itself or a pipe; never a folder.
    bool remove(const QString &name);
    bool setModified(const QString &name, qint64 msecsSinceEpoch);
    // Made if need be; false when it is not a folder closed to others.
    bool makePrivate() const;
    // Closes the folder, and the file of the name when one is given, to
    // others where an earlier version left them open; makes nothing.
    void closeToOthers(const QString &name = QString()) const;
    // What writes of the file that were cut short left beside it.
    void removeUnfinishedWrites(const QString &name);

private:
    QByteArray pathOf(const QString &name) const;

    QString m_path;
};
