#include "FeedShape.h"

#include "FeedCharacters.h"
#include "FeedDocument.h"

#include <QByteArrayView>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string_view>
#include <vector>

namespace {

bool isEncodingName(std::string_view name)
{
    const auto isLetter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
    if (name.empty() || !isLetter(name.front()))
        return false;
    return std::all_of(name.begin(), name.end(), [&](char c) {
        return isLetter(c) || (c >= '0' && c <= '9') || c == '.' || c == '_' || c == '-';
    });
}

// "1." and digits: a 1.x document is read as XML 1.0.
bool isVersionNumber(std::string_view version)
{
    return version.size() > 2 && version.starts_with("1.") &&
           std::all_of(version.begin() + 2, version.end(),
                       [](char c) { return c >= '0' && c <= '9'; });
}

// version="1.x", then an encoding name, then standalone yes or no; the last
// two may be left out, nothing else may be there.
bool isWellFormedDeclaration(pugi::xml_node declaration)
{
    pugi::xml_attribute a = declaration.first_attribute();
    if (std::strcmp(declaration.name(), "xml") != 0 || !a ||
        std::strcmp(a.name(), "version") != 0 || !isVersionNumber(a.value()))
        return false;
    a = a.next_attribute();
    if (a && std::strcmp(a.name(), "encoding") == 0) {
        if (!isEncodingName(a.value()))
            return false;
        a = a.next_attribute();
    }
    if (a && std::strcmp(a.name(), "standalone") == 0) {
        if (std::strcmp(a.value(), "yes") != 0 && std::strcmp(a.value(), "no") != 0)
            return false;
        a = a.next_attribute();
    }
    return !a;
}

// "--" may only close a comment.
bool isWellFormedComment(std::string_view text)
{
    return text.find("--") == std::string_view::npos && !text.ends_with('-');
}

// Any name but "xml" in any case, which only the declaration may carry.
bool isProcessingTarget(std::string_view name)
{
    return name.size() != 3 || std::tolower(name[0]) != 'x' || std::tolower(name[1]) != 'm' ||
           std::tolower(name[2]) != 'l';
}

// Attributes named once each, with XML names. A '<' in a value is noted for
// the parse that sees references as written: "&lt;" is well formed.
bool hasWellFormedAttributes(pugi::xml_node element, bool &angle)
{
    std::vector<std::string_view> names;
    for (pugi::xml_attribute a = element.first_attribute(); a; a = a.next_attribute()) {
        if (std::strchr(a.value(), '<'))
            angle = true;
        if (!FeedCharacters::isName(a.name()))
            return false;
        names.emplace_back(a.name());
    }
    if (names.size() < 2)
        return true;
    std::sort(names.begin(), names.end());
    return std::adjacent_find(names.begin(), names.end()) == names.end();
}

// Visits every node below root in document order, with its depth (1 for
// root's children), until visit returns false. pugixml's own traversal: it
// needs no recursion and no call into the library per step.
template <typename Visit> bool everyNodeBelow(pugi::xml_node root, Visit visit)
{
    class Walker : public pugi::xml_tree_walker
    {
    public:
        explicit Walker(Visit &visit) : m_visit(visit) {}
        bool for_each(pugi::xml_node &node) override { return m_visit(node, depth() + 1); }

    private:
        Visit &m_visit;
    } walker(visit);
    return root.traverse(walker);
}

} // namespace

std::optional<FeedShape::Summary> FeedShape::summary(const pugi::xml_document &document,
                                                     int bomLength)
{
    qsizetype roots = 0;
    Summary summary;
    const bool ok = everyNodeBelow(document, [&](pugi::xml_node node, int depth) {
        switch (node.type()) {
        case pugi::node_element:
            if (depth == 1)
                ++roots;
            return roots <= 1 && depth <= FeedDocument::MaxDepth &&
                   FeedCharacters::isName(node.name()) &&
                   hasWellFormedAttributes(node, summary.angleInAttribute);
        case pugi::node_cdata:
            ++summary.cdataSections;
            return depth > 1;
        case pugi::node_pcdata:
            return depth > 1; // text beside the root element
        case pugi::node_declaration:
            return node == document.first_child() && node.offset_debug() == bomLength + 2 &&
                   isWellFormedDeclaration(node);
        case pugi::node_comment:
            return isWellFormedComment(node.value());
        case pugi::node_pi:
            return isProcessingTarget(node.name()) && FeedCharacters::isName(node.name());
        default: // a DTD
            return false;
        }
    });
    if (!ok || roots != 1)
        return std::nullopt;
    return summary;
}

bool FeedShape::textsWellFormed(const pugi::xml_document &document)
{
    return everyNodeBelow(document, [](pugi::xml_node node, int) {
        switch (node.type()) {
        case pugi::node_element:
            for (pugi::xml_attribute a = node.first_attribute(); a; a = a.next_attribute()) {
                if (std::strchr(a.value(), '<') || !FeedCharacters::onlyReferences(a.value()))
                    return false;
            }
            [[fallthrough]]; // an element's value is its lone text
        case pugi::node_pcdata: {
            const QByteArrayView text(node.value());
            return FeedCharacters::onlyReferences(text) && !text.contains("]]>");
        }
        default:
            return true;
        }
    });
}
