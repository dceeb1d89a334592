#include "FeedEncoding.h"

#include <QByteArrayView>
#include <QStringDecoder>

#include <pugixml.hpp>

#include <utility>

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

// The encodings read besides UTF-16, by the names they are declared with
// (in any case, as XML asks), and the decoder of each: UTF-8, the encodings
// of Arabic text, and ASCII and Latin-1. XML lets a reader refuse the
// others, and this one does: which bytes a windows-1254 or a Big5 defines
// differs from one decoder's tables to the next, so no reader can promise to
// read them as the writer meant.
const char *decoderFor(const QByteArray &declared)
{
    static constexpr std::pair<const char *, const char *> Known[]{
        {"UTF-8", "UTF-8"},
        {"UTF8", "UTF-8"},
        {"windows-1256", "windows-1256"},
        {"cp1256", "windows-1256"},
        {"ISO-8859-6", "ISO-8859-6"},
        {"ISO_8859-6", "ISO-8859-6"},
        {"ISO-IR-127", "ISO-8859-6"},
        {"ECMA-114", "ISO-8859-6"},
        {"ASMO-708", "ISO-8859-6"},
        {"arabic", "ISO-8859-6"},
        {"ISO-8859-1", "ISO-8859-1"},
        {"ISO_8859-1", "ISO-8859-1"},
        {"latin1", "ISO-8859-1"},
        {"l1", "ISO-8859-1"},
        {"US-ASCII", "US-ASCII"},
        {"ASCII", "US-ASCII"},
    };
    for (const auto &[name, decoder] : Known) {
        if (declared.compare(name, Qt::CaseInsensitive) == 0)
            return decoder;
    }
    return nullptr;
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
    if (declared.isEmpty())
        return bytes;
    const char *decoderName = decoderFor(declared);
    if (!decoderName)
        return std::nullopt;
    if (qstrcmp(decoderName, "UTF-8") == 0)
        return bytes;
    QStringDecoder decoder(decoderName, QStringConverter::Flag::Stateless);
    return decoded(decoder, bytes, 1);
}
