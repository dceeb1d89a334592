#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTest>

#include <optional>

#include <sys/stat.h>

// Files as a test lays them out and looks at them, past the code under test.
namespace TestFiles {

inline void write(const QString &path, const QByteArray &content)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(content), content.size());
}

// Empty when the file cannot be read.
inline QByteArray content(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The status of the name itself, a link not followed; nothing when nothing
// has the name.
inline std::optional<struct stat> status(const QString &path)
{
    struct stat status
    {};
    if (::lstat(QFile::encodeName(path).constData(), &status) != 0)
        return std::nullopt;
    return status;
}

// The permission bits of the name itself; -1 when nothing has the name.
inline int mode(const QString &path)
{
    const std::optional<struct stat> found = status(path);
    return found ? int(found->st_mode & 07777) : -1;
}

// The file's identity, 0 when nothing has the name: a save that writes a new
// file in the name's place changes it.
inline ino_t inode(const QString &path)
{
    const std::optional<struct stat> found = status(path);
    return found ? found->st_ino : 0;
}

} // namespace TestFiles
