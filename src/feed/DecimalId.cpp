/*
 * Accepts or refuses id texts by a single digit test, which both readers apply only after dropping
 * the surrounding blanks.
 */
#include "DecimalId.h"

#include <algorithm>

bool DecimalId::isPlain(QStringView text)
{
    return !text.isEmpty() && text.size() <= MaxDigits &&
           std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

std::optional<QString> DecimalId::plain(QStringView text)
{
    const QStringView id = text.trimmed();
    if (!isPlain(id))
        return std::nullopt;
    return id.toString();
}

std::optional<qint64> DecimalId::number(QStringView text)
{
    const QStringView trimmed = text.trimmed();
    const bool negative = trimmed.startsWith(u'-');
    // Blanks are not trimmed again after the sign, so "- 5" is refused, and so is "-" alone, which
    // leaves no digits.
    const QStringView digits = negative ? trimmed.sliced(1) : trimmed;
    if (!isPlain(digits))
        return std::nullopt;
    // At most 18 digits: the value fits.
    qint64 value = 0;
    for (QChar digit : digits)
        value = value * 10 + (digit.unicode() - u'0');
    return negative ? -value : value;
}
