#include "FeedTree.h"

bool FeedTree::parse(unsigned int options)
{
    m_parsed = true;
    if (m_buffer.isEmpty())
        return false; // no document; and an empty QByteArray's bytes are not writable
    // The terminating zero that QByteArray keeps after its bytes is handed
    // over too, so that pugixml never cuts the last character of a text.
    const pugi::xml_parse_result result = m_document.load_buffer_inplace(
        m_buffer.data(), std::size_t(m_buffer.size()) + 1, options, pugi::encoding_utf8);
    return bool(result);
}

FeedElement FeedTree::element(pugi::xml_node_struct *node)
{
    return FeedElement(shared_from_this(), node);
}

FeedElement &FeedTree::handle(pugi::xml_node_struct *node)
{
    const std::lock_guard lock(m_handlesMutex);
    std::unique_ptr<FeedElement> &kept = m_handles[node];
    if (!kept) {
        // Shares no ownership: a pointer to this tree that does not count.
        std::shared_ptr<FeedTree> unowned(std::shared_ptr<FeedTree>(), this);
        kept.reset(new FeedElement(std::move(unowned), node));
    }
    return *kept;
}
