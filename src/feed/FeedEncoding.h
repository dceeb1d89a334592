#pragma once

#include <QByteArray>

#include <optional>

// The bytes of a feed answer in UTF-8, decided as an XML reader does: a byte
// order mark, or the "<?" of a declaration in UTF-16 without one, whatever
// the declaration then names; otherwise the encoding that the declaration
// names, otherwise UTF-8. Nothing for an encoding that this machine cannot
// decode, for UTF-32, and for bytes that the encoding cannot decode. Bytes
// already in UTF-8 come back as they are, unchecked.
namespace FeedEncoding {

std::optional<QByteArray> toUtf8(const QByteArray &bytes);

} // namespace FeedEncoding
