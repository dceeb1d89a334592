#pragma once

#include <QByteArray>

#include <optional>

// The bytes of a feed answer in UTF-8, decided as an XML reader does: a byte
// order mark or the pattern of a first '<' in UTF-16 or UTF-32, otherwise
// the encoding that the XML declaration names, otherwise UTF-8. Nothing for
// an encoding that this machine cannot decode or one that contradicts the
// byte order mark. Bytes already in UTF-8 come back as they are, unchecked.
namespace FeedEncoding {

std::optional<QByteArray> toUtf8(const QByteArray &bytes);

} // namespace FeedEncoding
