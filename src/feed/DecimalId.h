#pragma once

#include <QString>
#include <QStringView>

#include <optional>

// Ids that the feed documents give and the screens pass on in their records
// stay texts. One that is passed on must be a plain decimal number: ASCII
// digits only, no sign, short enough for any 64-bit integer that a server
// may keep it in. Documents may wrap a value in blanks (white space around
// it), which are no part of it.
namespace DecimalId {

constexpr qsizetype MaxDigits = 18;

// Whether the text itself, blanks and all, is plain.
bool isPlain(QStringView text);
// The id without its surrounding blanks, when that is plain; nothing for any
// other text (empty, blanks only, a sign, letters, a blank inside).
std::optional<QString> plain(QStringView text);
// A plain decimal number, or one with a minus sign before it, read as a
// number once its surrounding blanks are dropped; nothing for any other text.
std::optional<qint64> number(QStringView text);

} // namespace DecimalId
