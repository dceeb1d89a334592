#pragma once

class QQuickItem;
class QQuickWindow;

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

} // namespace FlickFrames
