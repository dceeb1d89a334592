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

// What the first bytes say, as XML reads them: a byte order mark, or the
// "<?" of a declaration in UTF-16 without one.
std::optional<Encoding> signature(QByteArrayView bytes)
{
    if (bytes.startsWith(Utf8Bom))
        return Encoding::Utf8;
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith(QByteArrayView("<\0?\0", 4)))
        return Encoding::Utf16LE;
    if (bytes.startsWith("\xFE\xFF") || bytes.startsWith(QByteArrayView("\0<\0?", 4)))
        return Encoding::Utf16BE;
    return std::nullopt;
}

bool isWide(Encoding e)
{
    return e == Encoding::Utf16 || e == Encoding::Utf16LE || e == Encoding::Utf16BE ||
           e == Encoding::Utf32 || e == Encoding::Utf32LE || e == Encoding::Utf32BE;
}

// Nothing when a byte sequence is not one of the encoding's: XML makes that a
// fatal error, and a U+FFFD in its place would pass for text. The decoder is
// stateless so that a sequence cut at the end counts too; a UTF-16 tail too
// short for a unit, and a surrogate that the UTF-16 decoder lets through
// unpaired, are caught here.
std::optional<QByteArray> decoded(QStringDecoder &decoder, const QByteArray &bytes, int unitSize)
{
    if (bytes.size() % unitSize != 0)
        return std::nullopt;
    const QString text = decoder.decode(bytes);
    if (decoder.hasError() || !text.isValidUtf16())
        return std::nullopt;
    return text.toUtf8();
}

} // namespace

std::optional<QByteArray> FeedEncoding::toUtf8(const QByteArray &bytes)
{
    // The signature decides; a declaration of another encoding is taken for
    // one left behind when the document was saved anew.
    const std::optional<Encoding> mark = signature(bytes);
    if (mark == Encoding::Utf8)
        return bytes;
    if (mark) {
        QStringDecoder decoder(*mark, QStringConverter::Flag::Stateless);
        return decoded(decoder, bytes, 2);
    }

    const QByteArray declared = declaredEncoding(bytes);
    const std::optional<Encoding> named = QStringConverter::encodingForName(declared.constData());
    if (declared.isEmpty() || named == Encoding::Utf8)
        return bytes;
    // UTF-16 without its signature, and UTF-32, which XML does not ask a
    // reader to know; or "Locale", which names this machine's own encoding,
    // not the document's.
    if (named && (isWide(*named) || *named == Encoding::System))
        return std::nullopt;
    QStringDecoder decoder(declared.constData(), QStringConverter::Flag::Stateless);
    if (!decoder.isValid())
        return std::nullopt;
    return decoded(decoder, bytes, 1);
}
