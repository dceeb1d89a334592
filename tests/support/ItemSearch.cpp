/*
 * Walks the visual tree depth first, adding a parent before its children and siblings in
 * childItems() order, so the first match is the one nearest the start of the tree.
 */
#include "ItemSearch.h"

#include <QQuickItem>

namespace {

void collect(QQuickItem *item, const QString &objectName, QList<QQuickItem *> &found)
{
    if (item->objectName() == objectName)
        found.append(item);
    const QList<QQuickItem *> children = item->childItems();
    for (QQuickItem *child : children)
        collect(child, objectName, found);
}

} // namespace

QList<QQuickItem *> itemsNamed(QQuickItem *root, const QString &objectName)
{
    QList<QQuickItem *> found;
    collect(root, objectName, found);
    return found;
}

QString textOf(const QQuickItem *item)
{
    return item ? item->property("text").toString() : QString();
}
