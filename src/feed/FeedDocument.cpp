#include "FeedDocument.h"

#include "FeedCharacters.h"
#include "FeedEncoding.h"
#include "FeedShape.h"
#include "FeedTree.h"

namespace {

// pugixml never reads a DTD's entities nor any file: a DOCTYPE becomes a node
// that the shape check refuses, as do malformed comments and processing
// instructions. A text of whitespace only is kept where it is an element's
// whole text; the indentation between elements is dropped. A lone text is
// kept as its element's value, which saves a node per field.
constexpr unsigned int Options = pugi::parse_cdata | pugi::parse_escapes | pugi::parse_eol |
                                 pugi::parse_declaration | pugi::parse_doctype | pugi::parse_pi |
                                 pugi::parse_comments | pugi::parse_fragment |
                                 pugi::parse_embed_pcdata | pugi::parse_ws_pcdata_single;

// pugixml keeps an '&' that starts no reference it knows as it stands, takes
// "]]>" in a text for a text and a '<' in an attribute value for a
// character; all are errors outside CDATA sections and comments. Whether
// they are there is seen in a second parse that keeps references as
// written; only documents that may hold one need it.
bool textsWellFormed(const QByteArray &utf8)
{
    FeedTree written(utf8);
    return written.parse(Options & ~pugi::parse_escapes) &&
           FeedShape::textsWellFormed(written.document());
}

// pugixml reads references in the declaration's values too, where XML has
// none: "1.0&#0;" would pass for "1.0".
bool declarationHasReference(QByteArrayView utf8, int bomLength)
{
    utf8 = utf8.sliced(bomLength);
    if (!utf8.startsWith("<?xml") || utf8.size() < 6 || !QChar::isSpace(uchar(utf8.at(5))))
        return false;
    const qsizetype end = utf8.indexOf("?>");
    return (end < 0 ? utf8 : utf8.first(end)).contains('&');
}

} // namespace

std::optional<FeedElement> FeedDocument::parse(const QByteArray &bytes)
{
    const std::optional<QByteArray> utf8 = FeedEncoding::toUtf8(bytes);
    if (!utf8 || !FeedCharacters::allowed(*utf8))
        return std::nullopt;

    const int bomLength = utf8->startsWith("\xEF\xBB\xBF") ? 3 : 0;
    if (declarationHasReference(*utf8, bomLength))
        return std::nullopt;
    auto tree = std::make_shared<FeedTree>(*utf8);
    if (!tree->parse(Options))
        return std::nullopt;
    const std::optional<FeedShape::Summary> shape = FeedShape::summary(tree->document(), bomLength);
    if (!shape)
        return std::nullopt;
    if ((shape->angleInAttribute || !FeedCharacters::onlyReferences(*utf8) ||
         FeedCharacters::cdataEnds(*utf8) != shape->cdataSections) &&
        !textsWellFormed(*utf8))
        return std::nullopt;
    return tree->element(tree->document().document_element().internal_object());
}
