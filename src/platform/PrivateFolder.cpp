#include "PrivateFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

#include <cerrno>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr mode_t FolderMode = 0700;
constexpr mode_t FileMode = 0600;
constexpr mode_t OthersBits = 077;
// A save file writes to the name with a dot and six characters appended
// unless the file system offers unnamed files.
constexpr qsizetype UnfinishedSuffixLength = 7;

// What group and others may do goes; what the owner may do stays.
bool closeToOthers(int handle, const struct stat &status)
{
    return (status.st_mode & OthersBits) == 0 ||
           ::fchmod(handle, status.st_mode & 07777 & ~OthersBits) == 0;
}

// Neither a link followed (it could lead to an endless device) nor a writer
// waited for, should the name be a pipe; only then is its kind known.
int openNoFollow(const QByteArray &path)
{
    return ::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
}

} // namespace

QString PrivateFolder::appDataLocation()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

std::optional<QStringView> PrivateFolder::unfinishedWriteOf(QStringView name)
{
    const qsizetype dot = name.size() - UnfinishedSuffixLength;
    if (dot <= 0 || name.at(dot) != u'.')
        return std::nullopt;
    return name.first(dot);
}

PrivateFolder::PrivateFolder(QString path) : m_path(std::move(path)) {}

QByteArray PrivateFolder::pathOf(const QString &name) const
{
    return QFile::encodeName(QDir(m_path).filePath(name));
}

QList<PrivateFolder::Entry> PrivateFolder::entries() const
{
    QList<Entry> entries;
    DIR *folder = ::opendir(QFile::encodeName(m_path).constData());
    if (!folder)
        return entries;
    while (const dirent *item = ::readdir(folder)) {
        const QByteArrayView raw(item->d_name);
        struct stat status;
        if (raw == "." || raw == ".." ||
            ::fstatat(::dirfd(folder), item->d_name, &status, AT_SYMLINK_NOFOLLOW) != 0)
            continue;
        entries.append({QFile::decodeName(item->d_name), qint64(status.st_size),
                        qint64(status.st_mtim.tv_sec) * 1000 + status.st_mtim.tv_nsec / 1000000,
                        S_ISREG(status.st_mode), S_ISDIR(status.st_mode)});
    }
    ::closedir(folder);
    return entries;
}

std::optional<QByteArray> PrivateFolder::read(const QString &name, qint64 maxSize) const
{
    const int handle = openNoFollow(pathOf(name));
    if (handle < 0)
        return std::nullopt;
    QFile file;
    if (!file.open(handle, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(handle);
        return std::nullopt;
    }
    struct stat status;
    if (::fstat(handle, &status) != 0 || !S_ISREG(status.st_mode) || status.st_size > maxSize)
        return std::nullopt;
    const QByteArray content = file.read(maxSize + 1);
    if (content.size() > maxSize)
        return std::nullopt; // it grew while being read
    return content;
}

bool PrivateFolder::makePrivate() const
{
    const QByteArray folder = QFile::encodeName(m_path);
    // Made closed, not opened and then closed; the folders above are the
    // platform's and keep the umask's mode.
    if (!QFileInfo::exists(m_path) &&
        (!QDir().mkpath(QFileInfo(m_path).path()) ||
         (::mkdir(folder.constData(), FolderMode) != 0 && errno != EEXIST)))
        return false;
    const int handle = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (handle < 0)
        return false;
    struct stat status;
    const bool closed = ::fstat(handle, &status) == 0 && ::closeToOthers(handle, status);
    ::close(handle);
    return closed;
}

bool PrivateFolder::write(const QString &name, const QByteArray &content)
{
    // A file that others could read holds nothing of the app's.
    if (!makePrivate())
        return false;
    const QByteArray path = pathOf(name);
    // The save file writes through a link to its target and cannot replace
    // a pipe or a device: whatever else holds the name goes first.
    struct stat status;
    if (::lstat(path.constData(), &status) == 0 && !S_ISREG(status.st_mode) &&
        !S_ISDIR(status.st_mode) && ::unlink(path.constData()) != 0)
        return false;
    QSaveFile file(QFile::decodeName(path));
    // The save file takes the mode of the file it replaces, or the umask's.
    if (!file.open(QIODevice::WriteOnly) || ::fchmod(file.handle(), FileMode) != 0)
        return false;
    if (file.write(content) != content.size())
        return false; // QSaveFile discards the partial file
    return file.commit();
}

bool PrivateFolder::remove(const QString &name)
{
    // unlink() takes a link itself and refuses a folder.
    return ::unlink(pathOf(name).constData()) == 0 || errno == ENOENT;
}

bool PrivateFolder::setModified(const QString &name, qint64 msecsSinceEpoch)
{
    const struct timespec times[2] = {
        {0, UTIME_OMIT},
        {time_t(msecsSinceEpoch / 1000), long(msecsSinceEpoch % 1000) * 1000000},
    };
    return ::utimensat(AT_FDCWD, pathOf(name).constData(), times, AT_SYMLINK_NOFOLLOW) == 0;
}

void PrivateFolder::closeToOthers(const QString &name) const
{
    if (!QFileInfo::exists(m_path) || !makePrivate() || name.isEmpty())
        return;
    const int handle = openNoFollow(pathOf(name));
    if (handle < 0)
        return;
    struct stat status;
    if (::fstat(handle, &status) == 0 && S_ISREG(status.st_mode))
        ::closeToOthers(handle, status);
    ::close(handle);
}

void PrivateFolder::removeUnfinishedWrites(const QString &name)
{
    for (const Entry &entry : entries()) {
        if (!entry.folder && unfinishedWriteOf(entry.name) == name)
            remove(entry.name);
    }
}
