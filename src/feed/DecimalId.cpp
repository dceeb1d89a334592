#include "DecimalId.h"

#include <algorithm>

bool DecimalId::isPlain(QStringView text)
{
    return !text.isEmpty() && text.size() <= MaxDigits &&
           std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}
