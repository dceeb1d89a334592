#pragma once

#include <QMetaObject>

class QQuickItem;
class QQuickWindow;
class QString;

// Frame times while a list is flicked: down twice, up twice, down, each
// flick before the last one has slowed to a stop, so the list moves the whole
// time, with the animations on the steady 60 Hz grid of SteadyAnimationDriver
// (FRAME_PACING=qt leaves them to Qt's timer). Prints against the 16.7 ms
// budget the intervals between swaps, the intervals between the frames a
// display with its vertical sync on that grid would show, each frame's work
// (FrameRecorder) and its parts, and the CPU load of the GUI thread, the
// swapping thread and the process.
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
