import QtQuick

// Reports the start of a touch on the item it covers as soon as the finger
// is down, before any drag threshold, and its end when the finger lifts,
// whichever item takes the touch meanwhile: it lies above and grabs nothing.
Item {
    id: watcher
    signal touched(bool down)

    anchors.fill: parent
    z: 1

    PointHandler {
        onActiveChanged: watcher.touched(active)
    }
}
