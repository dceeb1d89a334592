#pragma once

#include <QList>
#include <QString>

class QQuickItem;

// The items of that objectName in the visual tree under root, root included,
// in tree order. Views make their delegates without an object parent, so the
// object tree does not reach them.
QList<QQuickItem *> itemsNamed(QQuickItem *root, const QString &objectName);

// The item's "text"; empty while there is no item, as for a part made only
// the first time it shows.
QString textOf(const QQuickItem *item);
