/*
 * Reads the identifier from the preferences record, or makes and stores one.
 */
#include "DeviceIdentifier.h"

#include "FileSerializer.h"

#include <QUuid>

QString DeviceIdentifier::randomUuid()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
}

std::optional<QString> DeviceIdentifier::obtain(FileSerializer &prefsFile,
                                                const Generator &generator)
{
    // The whole record is read and written back, so that storing a new identifier keeps the other
    // preferences.
    UserPrefs record = prefsFile.readObjectFromFile().value_or(UserPrefs{});
    if (record.UUID.size() >= MinLength)
        return record.UUID;
    record.UUID = generator().toUpper();
    if (!prefsFile.writeObjectToFile(record))
        return std::nullopt;
    return record.UUID;
}
