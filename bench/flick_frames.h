#pragma once

#include <QMetaObject>

class QQuickItem;
class QQuickWindow;
class QString;

// Frame times while a list is flicked: down twice, up twice, down, each
// flick before the last one has slowed to a stop, so the list moves the whole
// time. Prints the intervals between swapped frames against the 16.7 ms
// budget, each frame's time from synchronisation to swap, and the CPU load of
// the GUI thread, the swapping thread and the process.
//
// Then the reference, flicked the same way right after: a bare window of the
// same size whose ListView shows plain rectangles as high as the list's rows,
// with the app's window hidden meanwhile so that nothing of it is drawn. Both
// run on the same platform and render loop in the same process, so their
// ratio shows the list's own cost, whatever paces the frames and whatever
// else loads the machine at the time.
namespace FlickFrames {

void measure(QQuickWindow *window, QQuickItem *list);

// Every row of that name the list has, and each it makes while the returned
// connection lasts, drawn with or without the bitmap cache.
QMetaObject::Connection cacheRows(QQuickItem *list, const QString &rowName, bool cached);

} // namespace FlickFrames
