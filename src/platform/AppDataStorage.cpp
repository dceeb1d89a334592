#include "AppDataStorage.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QStandardPaths>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

AppDataStorage::AppDataStorage()
    : AppDataStorage(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation))
{}

AppDataStorage::AppDataStorage(QString directory) : m_directory(std::move(directory)) {}

QString AppDataStorage::pathOf(const QString &name) const
{
    return QDir(m_directory).filePath(name);
}

std::optional<QByteArray> AppDataStorage::read(const QString &name) const
{
    // Neither a link followed (it could lead to an endless device) nor a
    // writer waited for, should the name be a pipe; only then is its kind known.
    const int handle = ::open(QFile::encodeName(pathOf(name)).constData(),
                              O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (handle < 0)
        return std::nullopt;
    QFile file;
    if (!file.open(handle, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(handle);
        return std::nullopt;
    }
    struct stat status;
    if (::fstat(handle, &status) != 0 || !S_ISREG(status.st_mode) || status.st_size > MaxFileSize)
        return std::nullopt;
    const QByteArray content = file.read(MaxFileSize + 1);
    if (content.size() > MaxFileSize)
        return std::nullopt; // it grew while being read
    return content;
}

bool AppDataStorage::write(const QString &name, const QByteArray &content)
{
    if (content.size() > MaxFileSize || !QDir().mkpath(m_directory))
        return false;
    const QString path = pathOf(name);
    // The save file writes through a link to its target and cannot replace
    // a pipe or a device: whatever else holds the name goes first.
    struct stat status;
    if (::lstat(QFile::encodeName(path).constData(), &status) == 0 && !S_ISREG(status.st_mode) &&
        !S_ISDIR(status.st_mode) && ::unlink(QFile::encodeName(path).constData()) != 0)
        return false;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (file.write(content) != content.size())
        return false; // QSaveFile discards the partial file
    return file.commit();
}

void AppDataStorage::removeUnfinishedWrites(const QString &name)
{
    // A save file writes to the name with six characters appended unless the
    // file system offers unnamed files; a write cut short leaves that behind.
    QDir directory(m_directory);
    const QStringList unfinished = directory.entryList(
        {name + QStringLiteral(".??????")},
        QDir::Files | QDir::Hidden | QDir::NoSymLinks | QDir::System | QDir::CaseSensitive);
    for (const QString &file : unfinished)
        directory.remove(file);
}
