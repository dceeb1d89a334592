#pragma once

#include <QString>

#include <functional>
#include <optional>

class FileSerializer;

// The device's own identifier for the feed server, kept in the preferences
// record from the first registration on.
namespace DeviceIdentifier {

// Shorter stored values (the default " " among them) count as missing.
constexpr qsizetype MinLength = 8;

using Generator = std::function<QString()>;

// 36 characters: upper-case hexadecimal in groups of 8, 4, 4, 4 and 12.
QString randomUuid();

// The stored identifier, or a new one from the generator (in upper case),
// stored in the record before it is returned. Nothing when a new one could
// not be stored: one sent without being kept would name a device that no
// later request can name again.
std::optional<QString> obtain(FileSerializer &prefsFile, const Generator &generator = randomUuid);

} // namespace DeviceIdentifier
