#pragma once

// What the probes that walk through the app's screens share: the screens
// with the records that open them, and readings of the window's items.

#include <QList>
#include <QString>
#include <QVariantMap>

class QQuickItem;
class QQuickWindow;

namespace ScreenItems {

struct ProbedScreen
{
    const char *label;
    QString name;
    QVariantMap params;
    QString readyItem; // shown, with rows if it is a list, once the content is in
};

// Every screen that shows feed content, with a record the sample server
// answers.
const QList<ProbedScreen> &screens();

QList<QQuickItem *> named(QQuickItem *root, const QString &objectName);
// An item of that name shown (visible up to the window, not faded out, with
// room) and, if it is a list, with rows.
bool shownWithContent(QQuickWindow *window, const QString &objectName);
// The top screen's page has slid in to rest and the one it covered is gone.
bool pageAtRest(QQuickWindow *window);

} // namespace ScreenItems
