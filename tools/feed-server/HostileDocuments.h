#pragma once

#include <QByteArray>

// Feed answers that are well-formed and absurd, the way a broken or hostile
// server could send them.
namespace HostileDocuments {

// The document with `items` empty items added to its first list: the
// outermost element whose child elements are records (they have children of
// their own) of one name, one with two or more before one with a single
// record. A document without one comes back unchanged.
QByteArray withLongList(const QByteArray &document, int items);

// The document gzip-compressed, as a sane server may send it.
QByteArray gzipped(const QByteArray &document);

// The document followed by DeflatedBlankBytes of blanks, gzip-compressed to
// about a thousandth of that: it decompresses into a well-formed document
// far past any size bound.
inline constexpr qint64 DeflatedBlankBytes = qint64(256) << 20;
QByteArray gzipBomb(const QByteArray &document);

} // namespace HostileDocuments
