#pragma once

#include <QByteArray>

#include <optional>

// The bytes of a feed answer in UTF-8, decided as an XML reader does: a byte
// order mark or the pattern of a first '<' in UTF-16 or UTF-32, otherwise
// the encoding that the XML declaration names, otherwise UTF-8. A UTF-8 byte
// order mark decides over any declaration. Nothing for an encoding that this
// machine cannot decode, for a UTF-16 or UTF-32 document declaring another
// width, and for bytes that the encoding cannot decode. Bytes already in
// UTF-8 come back as they are, unchecked.
namespace FeedEncoding {

std::optional<QByteArray> toUtf8(const QByteArray &bytes);

} // namespace FeedEncoding
