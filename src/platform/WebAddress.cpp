/*
 * Tests whether a URL names a web host, and turns outside text into a single path segment.
 */
#include "WebAddress.h"

using namespace Qt::Literals::StringLiterals;

bool WebAddress::isWeb(const QUrl &url)
{
    return url.isValid() && (url.scheme() == "https"_L1 || url.scheme() == "http"_L1) &&
           !url.host().isEmpty();
}

std::optional<QString> WebAddress::pathSegment(const QString &text)
{
    if (text == "."_L1 || text == ".."_L1)
        return std::nullopt;
    // The encoded text is pure ASCII: "a/b" becomes "a%2Fb".
    return QString::fromLatin1(QUrl::toPercentEncoding(text));
}
