#pragma once

#include "platform/PrivateStorage.h"

#include <QHash>

class MemoryStorage final : public PrivateStorage
{
public:
    std::optional<QByteArray> read(const QString &name) const override
    {
        const auto it = files.constFind(name);
        if (it == files.cend())
            return std::nullopt;
        return *it;
    }
    bool write(const QString &name, const QByteArray &content) override
    {
        if (failWrites)
            return false;
        files.insert(name, content);
        return true;
    }

    QHash<QString, QByteArray> files;
    bool failWrites = false;
};
