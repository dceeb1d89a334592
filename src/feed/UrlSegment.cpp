/*
 * Rejects dot segments, then percent-encodes the text's UTF-8 bytes: "a/b" becomes "a%2Fb".
 */
#include "UrlSegment.h"

#include <QUrl>

using namespace Qt::Literals::StringLiterals;

std::optional<QString> UrlSegment::encode(const QString &text)
{
    if (text == "."_L1 || text == ".."_L1)
        return std::nullopt;
    return QString::fromLatin1(QUrl::toPercentEncoding(text));
}
