#pragma once

#include <QList>
#include <QString>
#include <QStringView>

// One element of a feed document: its name, its own text and its child
// elements. Values stay texts; readers pick them by path from the root.
class FeedElement
{
public:
    FeedElement() = default;
    explicit FeedElement(QString name) : m_name(std::move(name)) {}

    const QString &name() const { return m_name; }
    const QString &ownText() const { return m_text; }
    const QList<FeedElement> &children() const { return m_children; }

    // The first child of that name, or null.
    const FeedElement *child(QStringView name) const;
    // The text at a path of child names ("weather/city"); empty when any step
    // is missing.
    QString text(QStringView path) const;
    // A flag element counts as set only when its text is "True".
    bool flag(QStringView path) const;
    // The items of the list at a path of child names ("lstCategory" or
    // "SubCategories"), in document order; an absent list reads as an empty
    // one.
    QList<FeedElement> items(QStringView listPath, QStringView itemName) const;

    void appendText(QStringView text) { m_text.append(text); }
    FeedElement &appendChild(FeedElement child);

private:
    const FeedElement *at(QStringView path) const;

    QString m_name;
    QString m_text;
    QList<FeedElement> m_children;
};
