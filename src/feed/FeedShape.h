#pragma once

#include <QtGlobal>

#include <pugixml.hpp>

#include <optional>

// Checks of a parsed feed document that pugixml, a lenient parser, leaves to
// its caller: what a well-formed document without a DTD may hold.
namespace FeedShape {

// The number of CDATA sections of a document that has exactly one root
// element, nothing but well-formed comments and processing instructions
// beside it, an
// XML declaration only at its very start (after a byte order mark of
// bomLength bytes) and well formed, no DTD, elements nested at most
// FeedDocument::MaxDepth deep and attributes named once each with no '<' in their values. Nothing
// for any other document.
std::optional<qsizetype> cdataSections(const pugi::xml_document &document, int bomLength);

// For a document parsed with its references left as written: every text and
// attribute value holds only references that need no DTD, and no text holds
// "]]>".
bool textsWellFormed(const pugi::xml_document &document);

} // namespace FeedShape
