#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// Files that belong to the application alone and survive restarts.
class PrivateStorage
{
public:
    virtual ~PrivateStorage() = default;

    // Nothing when the file does not exist or cannot be read.
    virtual std::optional<QByteArray> read(const QString &name) const = 0;
    // Replaces the file whole: on failure the previous content stays.
    virtual bool write(const QString &name, const QByteArray &content) = 0;
};
