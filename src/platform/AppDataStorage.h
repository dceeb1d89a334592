#pragma once

#include "PrivateFolder.h"
#include "PrivateStorage.h"

// Files in one folder of the application's own, written atomically: the
// folder has mode 0700 and each file 0600, whatever the umask.
class AppDataStorage final : public PrivateStorage
{
public:
    // The platform's application data folder.
    AppDataStorage();
    explicit AppDataStorage(QString directory);

    std::optional<QByteArray> read(const QString &name) const override;
    bool write(const QString &name, const QByteArray &content) override;
    void tidyUp(const QString &name) override;

private:
    PrivateFolder m_folder;
};
