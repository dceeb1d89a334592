#include "AppDataStorage.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QStandardPaths>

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
    QFile file(pathOf(name));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.readAll();
}

bool AppDataStorage::write(const QString &name, const QByteArray &content)
{
    if (!QDir().mkpath(m_directory))
        return false;
    QSaveFile file(pathOf(name));
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (file.write(content) != content.size())
        return false; // QSaveFile discards the partial file
    return file.commit();
}
