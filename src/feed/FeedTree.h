#pragma once

#include "FeedElement.h"

#include <QByteArray>

#include <pugixml.hpp>

#include <memory>
#include <mutex>
#include <unordered_map>

// The document behind feed elements: pugixml's tree over a buffer of its own,
// parsed in place, or a tree built by hand. Shared by every element of it.
class FeedTree : public std::enable_shared_from_this<FeedTree>
{
public:
    // A tree built by hand, empty.
    FeedTree() = default;
    // A tree to parse from these UTF-8 bytes.
    explicit FeedTree(QByteArray utf8) : m_buffer(std::move(utf8)) {}
    FeedTree(const FeedTree &) = delete;
    FeedTree &operator=(const FeedTree &) = delete;

    // Parses the buffer in place, once; false when pugixml finds it malformed.
    bool parse(unsigned int options);
    bool parsed() const { return m_parsed; }

    pugi::xml_document &document() { return m_document; }
    const pugi::xml_document &document() const { return m_document; }

    // An element that keeps this tree alive.
    FeedElement element(pugi::xml_node_struct *node);
    // An element kept by the tree itself, one per node, so that callers can
    // hold a pointer to it for as long as the tree lives.
    FeedElement &handle(pugi::xml_node_struct *node);
    // Calls text(const char *) with each text directly inside element, CDATA
    // included, in order; nothing for a null element. A parsed element
    // keeps a lone text as its own value; texts beside child elements, CDATA
    // sections and texts appended by hand are text children.
    template <typename Text> static void forEachOwnText(pugi::xml_node element, Text &&text)
    {
        if (!element)
            return;
        text(element.value());
        for (pugi::xml_node c = element.first_child(); c; c = c.next_sibling()) {
            const pugi::xml_node_type type = c.type();
            if (type == pugi::node_pcdata || type == pugi::node_cdata)
                text(c.value());
        }
    }

    // How many elements keep this tree alive.
    long owners() const { return weak_from_this().use_count(); }

private:
    // Declared first: the document points into it.
    QByteArray m_buffer;
    pugi::xml_document m_document;
    bool m_parsed = false;
    std::mutex m_handlesMutex;
    std::unordered_map<pugi::xml_node_struct *, std::unique_ptr<FeedElement>> m_handles;
};
