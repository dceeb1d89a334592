/*
 * Reads a feed document by name and path through light handles, each a node plus a pointer to the
 * tree that holds it. Handles returned by value own the tree, while those the tree keeps for
 * child() and appendChild() do not, so copies and moves use owner() to get a pointer that does.
 * Both append methods call makeWritable() first, which copies the element into a fresh tree unless
 * its tree is unparsed and unshared.
 */
#include "FeedElement.h"

#include "FeedTree.h"

#include <QByteArray>

#include <cstring>

using namespace Qt::Literals::StringLiterals;

namespace {

// Whether a UTF-8 element name equals a step of a path, without making a
// QString of every name on the way: feed names are ASCII.
bool sameName(const char *name, QStringView step)
{
    // For the name "Title", the step "Titles" fails at i = 5, where the name has already ended,
    // and the step "Tit" passes the loop but fails the last test, since 'l' follows.
    for (qsizetype i = 0; i < step.size(); ++i) {
        const char16_t c = step.at(i).unicode();
        // So far each character matched one byte, so name and i stand at the same place and the
        // two rests can be compared as Unicode.
        if (c >= 0x80)
            return QAnyStringView(QUtf8StringView(name)) == QAnyStringView(step.sliced(i));
        if (static_cast<unsigned char>(*name) != c)
            return false;
        ++name;
    }
    return *name == '\0';
}

pugi::xml_node childNamed(pugi::xml_node parent, QStringView name)
{
    // Texts have empty names: the names first, the type only on a match.
    for (pugi::xml_node c = parent.first_child(); c; c = c.next_sibling()) {
        if (sameName(c.name(), name) && c.type() == pugi::node_element)
            return c;
    }
    return {};
}

bool isText(pugi::xml_node node)
{
    return node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata;
}

// A lone text, the common case, is decoded where it stands.
QString ownTextOf(pugi::xml_node element)
{
    pugi::xml_node c = element.first_child();
    while (c && !isText(c))
        c = c.next_sibling();
    if (!c) {
        const char *value = element.value();
        return QString::fromUtf8(value, qsizetype(std::strlen(value)));
    }
    QByteArray text;
    FeedTree::forEachOwnText(element, [&text](const char *piece) { text += piece; });
    return QString::fromUtf8(text);
}

} // namespace

FeedElement::FeedElement(QString name) : m_tree(std::make_shared<FeedTree>())
{
    m_node = m_tree->document().append_child(name.toUtf8().constData()).internal_object();
}

FeedElement::FeedElement(std::shared_ptr<FeedTree> tree, pugi::xml_node_struct *node)
    : m_tree(std::move(tree)), m_node(node)
{}

FeedElement::FeedElement(const FeedElement &other) : m_tree(other.owner()), m_node(other.m_node) {}

// Moving a pointer that does not own the tree would give another such pointer, so in that case the
// new handle asks owner().
FeedElement::FeedElement(FeedElement &&other) noexcept
    : m_tree(other.m_tree.use_count() > 0 ? std::move(other.m_tree) : other.owner()),
      m_node(std::exchange(other.m_node, nullptr))
{}

FeedElement &FeedElement::operator=(const FeedElement &other)
{
    if (this != &other) {
        // The new pointer is taken before the old one is released, so other stays readable even
        // when it lives inside the document this handle was holding.
        m_tree = other.owner();
        m_node = other.m_node;
    }
    return *this;
}

FeedElement &FeedElement::operator=(FeedElement &&other) noexcept
{
    if (this != &other) {
        m_tree = other.m_tree.use_count() > 0 ? std::move(other.m_tree) : other.owner();
        m_node = std::exchange(other.m_node, nullptr);
    }
    return *this;
}

FeedElement::~FeedElement() = default;

std::shared_ptr<FeedTree> FeedElement::owner() const
{
    if (!m_tree || m_tree.use_count() > 0)
        return m_tree;
    // A set pointer with a use count of zero belongs to one of the tree's own handles; the tree
    // itself supplies the owning pointer.
    return m_tree->shared_from_this();
}

QString FeedElement::name() const
{
    return QString::fromUtf8(pugi::xml_node(m_node).name());
}

QString FeedElement::ownText() const
{
    return ownTextOf(pugi::xml_node(m_node));
}

QList<FeedElement> FeedElement::children() const
{
    QList<FeedElement> result;
    const std::shared_ptr<FeedTree> tree = owner();
    for (pugi::xml_node c = pugi::xml_node(m_node).first_child(); c && result.size() < MaxItems;
         c = c.next_sibling()) {
        if (c.type() == pugi::node_element)
            result.append(FeedElement(tree, c.internal_object()));
    }
    return result;
}

const FeedElement *FeedElement::child(QStringView name) const
{
    const pugi::xml_node c = childNamed(pugi::xml_node(m_node), name);
    return c ? &m_tree->handle(c.internal_object()) : nullptr;
}

pugi::xml_node_struct *FeedElement::at(QStringView path) const
{
    pugi::xml_node node(m_node);
    for (QStringView step : path.tokenize(u'/')) {
        // Each step enters the first match and does not come back: for "weather/city", a second
        // "weather" is not tried when the first has no "city".
        node = childNamed(node, step);
        if (!node)
            return nullptr;
    }
    return node.internal_object();
}

QString FeedElement::text(QStringView path) const
{
    const pugi::xml_node node(at(path));
    return node ? ownTextOf(node) : QString();
}

bool FeedElement::flag(QStringView path) const
{
    // The match is exact: "true" and " True" both read as false.
    return text(path) == "True"_L1;
}

QList<FeedElement> FeedElement::items(QStringView listPath, QStringView itemName) const
{
    QList<FeedElement> result;
    const pugi::xml_node list(at(listPath));
    if (!list)
        return result;
    const std::shared_ptr<FeedTree> tree = owner();
    const QByteArray name = itemName.toUtf8();
    // Only matching elements count towards MaxItems; other siblings are passed over.
    for (pugi::xml_node c = list.first_child(); c && result.size() < MaxItems;
         c = c.next_sibling()) {
        if (std::strcmp(c.name(), name.constData()) == 0 && c.type() == pugi::node_element)
            result.append(FeedElement(tree, c.internal_object()));
    }
    return result;
}

void FeedElement::makeWritable()
{
    if (m_tree && !m_tree->parsed() && m_tree->owners() <= 1)
        return;
    // Copy on write: this element's subtree into a tree of its own.
    auto tree = std::make_shared<FeedTree>();
    // The copy must come before m_tree is replaced, since that may free the tree m_node points
    // into. An element without a node becomes a nameless one.
    const pugi::xml_node copy = m_node ? tree->document().append_copy(pugi::xml_node(m_node))
                                       : tree->document().append_child(pugi::node_element);
    m_tree = std::move(tree);
    m_node = copy.internal_object();
}

void FeedElement::appendText(QStringView text)
{
    makeWritable();
    const QByteArray utf8 = text.toUtf8();
    pugi::xml_node(m_node)
        .append_child(pugi::node_pcdata)
        .set_value(utf8.constData(), std::size_t(utf8.size()));
}

FeedElement &FeedElement::appendChild(FeedElement child)
{
    // child is held by value, so its nodes outlive this call even if it shared the document being
    // replaced. The reference returned is to the copy.
    makeWritable();
    pugi::xml_node element(m_node);
    const pugi::xml_node added = child.m_node ? element.append_copy(pugi::xml_node(child.m_node))
                                              : element.append_child(pugi::node_element);
    return m_tree->handle(added.internal_object());
}
