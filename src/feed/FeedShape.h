#pragma once

#include <QtGlobal>

#include <pugixml.hpp>

#include <optional>

// Checks of a parsed feed document that pugixml, a lenient parser, leaves to
// its caller: what a well-formed document without a DTD may hold.
namespace FeedShape {

struct Summary
{
    qsizetype cdataSections = 0;
    // Some attribute value holds a '<', as written or from a reference.
    bool angleInAttribute = false;
};

// What the document holds, for a document that has exactly one root
// element, nothing but well-formed comments and processing instructions
// beside it, an XML declaration only at its very start (after a byte order
// mark of bomLength bytes) and well formed, no DTD, elements nested at most
// FeedDocument::MaxDepth deep, XML names, and attributes named once each.
// Nothing for any other document.
std::optional<Summary> summary(const pugi::xml_document &document, int bomLength);

// For a document parsed with its references left as written: every text and
// attribute value holds only references that need no DTD and no '<', and no
// text holds "]]>".
bool textsWellFormed(const pugi::xml_document &document);

} // namespace FeedShape
