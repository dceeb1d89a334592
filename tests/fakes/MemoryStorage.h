/*
 * Keeps files by name in a hash for tests, with one switch to fail reads and one to fail writes.
 */
#pragma once

#include "platform/PrivateStorage.h"

#include <QHash>
#include <QStringList>

class MemoryStorage final : public PrivateStorage
{
public:
    std::optional<QByteArray> read(const QString &name) const override
    {
        const auto it = files.constFind(name);
        if (failReads || it == files.cend())
            return std::nullopt;
        return *it;
    }
    bool write(const QString &name, const QByteArray &content) override
    {
        // A refused write leaves the earlier content under that name as it was.
        if (failWrites)
            return false;
        files.insert(name, content);
        return true;
    }

    void tidyUp(const QString &name) override { tidiedUp << name; }

    QHash<QString, QByteArray> files;
    QStringList tidiedUp;
    bool failWrites = false;
    bool failReads = false; // every file reads as unreadable
};
