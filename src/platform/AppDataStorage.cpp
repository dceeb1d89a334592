#include "AppDataStorage.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr mode_t FolderMode = 0700;
constexpr mode_t FileMode = 0600;
constexpr mode_t OthersBits = 077;

// What group and others may do goes; what the owner may do stays.
bool closeToOthers(int handle, const struct stat &status)
{
    return (status.st_mode & OthersBits) == 0 ||
           ::fchmod(handle, status.st_mode & 07777 & ~OthersBits) == 0;
}

} // namespace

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

bool AppDataStorage::makeFolderPrivate() const
{
    const QByteArray folder = QFile::encodeName(m_directory);
    // Made closed, not opened and then closed; the folders above are the
    // platform's and keep the umask's mode.
    if (!QFileInfo::exists(m_directory) &&
        (!QDir().mkpath(QFileInfo(m_directory).path()) ||
         (::mkdir(folder.constData(), FolderMode) != 0 && errno != EEXIST)))
        return false;
    const int handle = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (handle < 0)
        return false;
    struct stat status;
    const bool closed = ::fstat(handle, &status) == 0 && closeToOthers(handle, status);
    ::close(handle);
    return closed;
}

bool AppDataStorage::write(const QString &name, const QByteArray &content)
{
    // A file that others could read holds nothing of the app's.
    if (content.size() > MaxFileSize || !makeFolderPrivate())
        return false;
    const QString path = pathOf(name);
    // The save file writes through a link to its target and cannot replace
    // a pipe or a device: whatever else holds the name goes first.
    struct stat status;
    if (::lstat(QFile::encodeName(path).constData(), &status) == 0 && !S_ISREG(status.st_mode) &&
        !S_ISDIR(status.st_mode) && ::unlink(QFile::encodeName(path).constData()) != 0)
        return false;
    QSaveFile file(path);
    // The save file takes the mode of the file it replaces, or the umask's.
    if (!file.open(QIODevice::WriteOnly) || ::fchmod(file.handle(), FileMode) != 0)
        return false;
    if (file.write(content) != content.size())
        return false; // QSaveFile discards the partial file
    return file.commit();
}

void AppDataStorage::tidyUp(const QString &name)
{
    // A folder and a file an earlier version left open to others; never
    // what a link leads to.
    const int handle = QFileInfo::exists(m_directory) && makeFolderPrivate()
                           ? ::open(QFile::encodeName(pathOf(name)).constData(),
                                    O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC)
                           : -1;
    if (handle >= 0) {
        struct stat status;
        if (::fstat(handle, &status) == 0 && S_ISREG(status.st_mode))
            closeToOthers(handle, status);
        ::close(handle);
    }

    // A save file writes to the name with six characters appended unless the
    // file system offers unnamed files; a write cut short leaves that behind.
    QDir directory(m_directory);
    const QStringList unfinished = directory.entryList(
        {name + QStringLiteral(".??????")},
        QDir::Files | QDir::Hidden | QDir::NoSymLinks | QDir::System | QDir::CaseSensitive);
    for (const QString &file : unfinished)
        directory.remove(file);
}
