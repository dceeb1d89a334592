#pragma once

#include <QString>
#include <QUrl>

#include <optional>

// Rules for the addresses the app builds from outside text and for those it
// lets out to a browser or a web view.
namespace WebAddress {

// An http or https address with a host: a web page or a stream, nothing a
// device could run or open locally.
bool isWeb(const QUrl &url);

// The text as one path segment, with every character outside the unreserved
// set percent-encoded, so it cannot add a segment, a query or a fragment.
// Nothing for "." and "..": however they are encoded, browsers and
// QUrl::resolved() take them as moves within the path.
std::optional<QString> pathSegment(const QString &text);

} // namespace WebAddress
