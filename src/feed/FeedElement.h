#pragma once

#include <QList>
#include <QString>
#include <QStringView>

#include <memory>

class FeedTree;
namespace pugi {
struct xml_node_struct;
}

// One element of a feed document: its name, its own text and its child
// elements. Values stay texts; readers pick them by path from the root.
// An element is a small handle that shares its document: texts become
// QStrings only when read, and lists hand out handles, never copies of
// subtrees. The document lives as long as any handle on it.
class FeedElement
{
public:
    // The most items kept of one list, and of an element's children: the
    // rest are dropped, so that a document of a million empty items costs
    // no more than this. Real lists are far shorter: a page of category news
    // holds 40 items, the menu and the video sections a few dozen entries,
    // a gallery a few dozen pictures.
    static constexpr qsizetype MaxItems = 500;

    FeedElement() = default;
    // An element of its own, for documents built by hand.
    explicit FeedElement(QString name);
    FeedElement(const FeedElement &other);
    FeedElement(FeedElement &&other) noexcept;
    FeedElement &operator=(const FeedElement &other);
    FeedElement &operator=(FeedElement &&other) noexcept;
    ~FeedElement();

    QString name() const;
    // The texts directly inside the element, CDATA included, in order.
    QString ownText() const;
    // The child elements, in document order, at most MaxItems of them.
    QList<FeedElement> children() const;

    // The first child of that name, or null. The element it points to lives
    // as long as the document does.
    const FeedElement *child(QStringView name) const;
    // The text at a path of child names ("weather/city"); empty when any step
    // is missing.
    QString text(QStringView path) const;
    // A flag element counts as set only when its text is "True".
    bool flag(QStringView path) const;
    // The items of the list at a path of child names ("lstCategory" or
    // "SubCategories"), in document order, at most MaxItems of them; an
    // absent list reads as an empty one.
    QList<FeedElement> items(QStringView listPath, QStringView itemName) const;

    // Changing an element never changes a copy of it, nor the document it
    // was read from: a shared element is copied first.
    void appendText(QStringView text);
    FeedElement &appendChild(FeedElement child);

private:
    friend class FeedTree;
    friend class FeedRowTexts;
    FeedElement(std::shared_ptr<FeedTree> tree, pugi::xml_node_struct *node);

    pugi::xml_node_struct *at(QStringView path) const;
    // A pointer that keeps the document alive, also for the handles that the
    // document keeps of its own elements.
    std::shared_ptr<FeedTree> owner() const;
    void makeWritable();

    // Does not own the document for the handles the document itself keeps
    // (see FeedTree::handle): they would keep it alive for ever.
    std::shared_ptr<FeedTree> m_tree;
    pugi::xml_node_struct *m_node = nullptr;
};
