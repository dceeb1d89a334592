#include "FeedEncoding.h"

#include <QByteArrayView>
#include <QStringDecoder>

#include <pugixml.hpp>

namespace {

using Encoding = QStringConverter::Encoding;

constexpr QByteArrayView Utf8Bom("\xEF\xBB\xBF");

// The encoding named in the XML declaration at the start, empty when there
// is none. pugixml reads the declaration; the document's own parse judges
// the rest of it.
QByteArray declaredEncoding(QByteArrayView utf8)
{
    if (utf8.startsWith(Utf8Bom))
        utf8 = utf8.sliced(Utf8Bom.size());
    if (!utf8.startsWith("<?xml") || utf8.size() < 6 || !QChar::isSpace(uchar(utf8.at(5))))
        return {};
    const qsizetype end = utf8.indexOf("?>");
    if (end < 0)
        return {};
    pugi::xml_document declaration;
    declaration.load_buffer(utf8.data(), std::size_t(end) + 2, pugi::parse_declaration,
                            pugi::encoding_utf8);
    return QByteArray(declaration.child("xml").attribute("encoding").value());
}

bool isUtf16(Encoding e)
{
    return e == Encoding::Utf16 || e == Encoding::Utf16LE || e == Encoding::Utf16BE;
}

bool isUtf32(Encoding e)
{
    return e == Encoding::Utf32 || e == Encoding::Utf32LE || e == Encoding::Utf32BE;
}

std::optional<Encoding> builtIn(const QByteArray &name)
{
    return QStringConverter::encodingForName(name.constData());
}

// Nothing when a byte sequence is not one of the encoding's: XML makes that a
// fatal error, and a U+FFFD in its place would pass for text. The decoder is
// stateless so that a sequence cut at the end counts too; a UTF-16 or UTF-32
// tail too short for a unit, and a surrogate that the UTF-16 and UTF-32
// decoders let through unpaired, are caught here.
std::optional<QByteArray> decoded(QStringDecoder &decoder, const QByteArray &bytes, int unitSize)
{
    if (bytes.size() % unitSize != 0)
        return std::nullopt;
    const QString text = decoder.decode(bytes);
    if (decoder.hasError() || !text.isValidUtf16())
        return std::nullopt;
    return text.toUtf8();
}

int unitSize(Encoding e)
{
    return isUtf32(e) ? 4 : isUtf16(e) ? 2 : 1;
}

} // namespace

std::optional<QByteArray> FeedEncoding::toUtf8(const QByteArray &bytes)
{
    const std::optional<Encoding> marked = QStringConverter::encodingForData(bytes, u'<');
    if (marked && *marked != Encoding::Utf8) {
        QStringDecoder decoder(*marked, QStringConverter::Flag::Stateless);
        const std::optional<QByteArray> utf8 = decoded(decoder, bytes, unitSize(*marked));
        if (!utf8)
            return std::nullopt;
        // A declaration may only repeat the width the first bytes showed.
        const QByteArray declared = declaredEncoding(*utf8);
        if (!declared.isEmpty()) {
            const std::optional<Encoding> named = builtIn(declared);
            if (!named || isUtf16(*named) != isUtf16(*marked) ||
                isUtf32(*named) != isUtf32(*marked))
                return std::nullopt;
        }
        return utf8;
    }
    // A UTF-8 byte order mark says UTF-8 whatever the declaration names: a
    // document saved as UTF-8 under an older declaration is read as written.
    if (marked)
        return bytes;

    const QByteArray declared = declaredEncoding(bytes);
    const std::optional<Encoding> named = builtIn(declared);
    if (declared.isEmpty() || named == Encoding::Utf8)
        return bytes;
    // UTF-16 or UTF-32 declared in bytes that do not start as such; or
    // "Locale", which names this machine's own encoding, not the document's.
    if (named && (isUtf16(*named) || isUtf32(*named) || *named == Encoding::System))
        return std::nullopt;
    QStringDecoder decoder(declared.constData(), QStringConverter::Flag::Stateless);
    if (!decoder.isValid())
        return std::nullopt;
    return decoded(decoder, bytes, 1);
}
