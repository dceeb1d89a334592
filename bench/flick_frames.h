#pragma once

class QQuickItem;
class QQuickWindow;

// Frame times while a list is flicked: down twice, up twice, down, each
// flick before the last one has slowed to a stop, so the list moves the whole
// time. Prints the intervals between swapped frames against the 16.7 ms
// budget, each frame's time from synchronisation to swap, and the CPU load of
// the GUI thread, the swapping thread and the process.
namespace FlickFrames {

void measure(QQuickWindow *window, QQuickItem *list);

} // namespace FlickFrames
