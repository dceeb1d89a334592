#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// Files that belong to the application alone and survive restarts: where
// the platform has file modes, no other user can read them. They are small:
// one over MaxFileSize is neither written nor read.
class PrivateStorage
{
public:
    static constexpr qint64 MaxFileSize = 64 * 1024;

    virtual ~PrivateStorage() = default;

    // Nothing when the file does not exist or cannot be read, and when it is
    // anything but a regular file of at most MaxFileSize bytes.
    virtual std::optional<QByteArray> read(const QString &name) const = 0;
    // Replaces the file whole: on failure the previous content stays.
    virtual bool write(const QString &name, const QByteArray &content) = 0;
    // Removes what writes of the file that were cut short left beside it,
    // and closes the file and the folder to others where they were open.
    virtual void tidyUp(const QString &name) = 0;
};
