import QtQuick

// Reports the start of a touch on the item it covers as soon as the finger
// is down, before any drag threshold, and its end when the finger lifts,
// whichever item takes the touch meanwhile: it lies above and grabs nothing.
// The keyboard in the item (a list, which holds its rows' focus) holds it as
// a finger does, so that a carousel does not turn away from the control the
// keyboard is on.
Item {
    id: watcher
    signal touched(bool down)

    anchors.fill: parent
    z: 1

    PointHandler {
        onActiveChanged: watcher.touched(active)
    }
    Connections {
        target: watcher.parent
        function onActiveFocusChanged() { watcher.touched(watcher.parent.activeFocus) }
    }
}
