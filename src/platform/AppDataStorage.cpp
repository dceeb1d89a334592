/*
 * Keeps named files in one PrivateFolder, with MaxFileSize bounding reads and writes alike.
 */
#include "AppDataStorage.h"

AppDataStorage::AppDataStorage() : AppDataStorage(PrivateFolder::appDataLocation()) {}

AppDataStorage::AppDataStorage(QString directory) : m_folder(std::move(directory)) {}

std::optional<QByteArray> AppDataStorage::read(const QString &name) const
{
    return m_folder.read(name, MaxFileSize);
}

bool AppDataStorage::write(const QString &name, const QByteArray &content)
{
    // Content over the bound is turned away before the folder is asked, so the file stays as it
    // was.
    return content.size() <= MaxFileSize && m_folder.write(name, content);
}

void AppDataStorage::tidyUp(const QString &name)
{
    m_folder.closeToOthers(name);
    m_folder.removeUnfinishedWrites(name);
}
