#pragma once

#include <QByteArray>

#include <optional>

// The bytes of a feed answer in UTF-8, decided as an XML reader does: a byte
// order mark, or the "<?" of a declaration in UTF-16 without one, whatever
// the declaration then names; otherwise the encoding that the declaration
// names, otherwise UTF-8. Besides UTF-8 and UTF-16 only windows-1256,
// ISO-8859-6, ISO-8859-1 and US-ASCII are read. Nothing for any other
// encoding, and for bytes that the encoding cannot decode. Bytes already in
// UTF-8 come back as they are, unchecked.
namespace FeedEncoding {

std::optional<QByteArray> toUtf8(const QByteArray &bytes);

} // namespace FeedEncoding
