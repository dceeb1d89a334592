#pragma once

#include <QString>

#include <optional>

namespace UrlSegment {

// The text as one path segment, with every character outside the unreserved
// set percent-encoded, so it cannot add a segment, a query or a fragment.
// Nothing for "." and "..": however they are encoded, browsers and
// QUrl::resolved() take them as moves within the path.
std::optional<QString> encode(const QString &text);

} // namespace UrlSegment
