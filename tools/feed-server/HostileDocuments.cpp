#include "HostileDocuments.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QXmlStreamReader>

#include <zlib.h>

namespace {

struct Element
{
    QString name;
    qint64 start = 0;
    QString childName; // of its child elements, while they all share one
    int children = 0;
    bool mixedChildren = false;
    bool recordChildren = false;
};

// Where the first list's end tag starts, in characters of the document as
// text, and its items' name; -1 when there is none. A list of two or more
// items comes before one of a single item, and of nested lists the outer one
// comes first.
std::pair<qsizetype, QString> firstListEnd(const QString &text)
{
    QXmlStreamReader reader(text);
    QList<Element> open;
    qint64 firstStart = -1;
    bool firstHasMany = false;
    std::pair<qsizetype, QString> first{-1, {}};
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (token == QXmlStreamReader::StartElement) {
            if (!open.isEmpty()) {
                Element &parent = open.last();
                ++parent.children;
                if (parent.childName.isEmpty())
                    parent.childName = reader.name().toString();
                else if (parent.childName != reader.name())
                    parent.mixedChildren = true;
            }
            if (open.size() >= 2)
                open[open.size() - 2].recordChildren = true;
            open.append({reader.name().toString(), reader.characterOffset(), {}, 0, false, false});
        } else if (token == QXmlStreamReader::EndElement) {
            const Element closed = open.takeLast();
            const bool many = closed.children >= 2;
            if (closed.recordChildren && !closed.mixedChildren &&
                (firstStart < 0 || (many && !firstHasMany) ||
                 (many == firstHasMany && closed.start < firstStart))) {
                const qsizetype endTag = closed.name.size() + 3; // "</" name ">"
                firstStart = closed.start;
                firstHasMany = many;
                first = {reader.characterOffset() - endTag, closed.childName};
            }
        }
    }
    return first;
}

QByteArray packed(const QByteArray &document, qint64 blanks)
{
    z_stream stream{};
    // 16 over the window bits: a gzip header and trailer around the data.
    deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 9, Z_DEFAULT_STRATEGY);
    QByteArray out;
    const auto feed = [&](const QByteArray &in, int flush) {
        stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(in.constData()));
        stream.avail_in = uInt(in.size());
        char chunk[64 * 1024];
        do {
            stream.next_out = reinterpret_cast<Bytef *>(chunk);
            stream.avail_out = sizeof chunk;
            deflate(&stream, flush);
            out.append(chunk, qsizetype(sizeof chunk - stream.avail_out));
        } while (stream.avail_out == 0);
    };
    const QByteArray block(1 << 20, ' ');
    feed(document, blanks > 0 ? Z_NO_FLUSH : Z_FINISH);
    for (qint64 left = blanks; left > 0; left -= block.size()) {
        const bool last = left <= block.size();
        feed(last ? block.left(left) : block, last ? Z_FINISH : Z_NO_FLUSH);
    }
    deflateEnd(&stream);
    return out;
}

} // namespace

QByteArray HostileDocuments::withLongList(const QByteArray &document, int items)
{
    const QString text = QString::fromUtf8(document);
    const auto [at, itemName] = firstListEnd(text);
    if (at < 0)
        return document;
    const QByteArray item = '<' + itemName.toUtf8() + "/>";
    const QByteArray before = text.left(at).toUtf8();
    QByteArray flooded;
    flooded.reserve(document.size() + item.size() * items);
    flooded += before;
    for (int i = 0; i < items; ++i)
        flooded += item;
    flooded += document.mid(before.size());
    return flooded;
}

QByteArray HostileDocuments::gzipped(const QByteArray &document)
{
    return packed(document, 0);
}

QByteArray HostileDocuments::gzipBomb(const QByteArray &document)
{
    // Compressing the blanks takes a second: once per document.
    static QHash<QByteArray, QByteArray> made;
    auto found = made.find(document);
    if (found == made.end())
        found = made.insert(document, packed(document, DeflatedBlankBytes));
    return *found;
}
