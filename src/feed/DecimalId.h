#pragma once

#include <QStringView>

#include <optional>

// Ids that the feed documents give and the screens pass on in their records
// stay texts. One that is passed on must be a plain decimal number: ASCII
// digits only, no sign, no blanks, short enough for any 64-bit integer that
// a server may keep it in.
namespace DecimalId {

constexpr qsizetype MaxDigits = 18;

bool isPlain(QStringView text);
// A plain decimal number, or one with a minus sign before it, read as a
// number; nothing for any other text (empty, blanks, a plus sign, letters).
std::optional<qint64> number(QStringView text);

} // namespace DecimalId
