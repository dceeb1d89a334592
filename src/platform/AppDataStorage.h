#pragma once

#include "PrivateStorage.h"

// Files in one folder of the application's own, written atomically.
class AppDataStorage final : public PrivateStorage
{
public:
    // The platform's application data folder.
    AppDataStorage();
    explicit AppDataStorage(QString directory);

    std::optional<QByteArray> read(const QString &name) const override;
    bool write(const QString &name, const QByteArray &content) override;
    void removeUnfinishedWrites(const QString &name) override;

private:
    QString pathOf(const QString &name) const;

    QString m_directory;
};
