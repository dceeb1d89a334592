import QtQuick
import QtQuick.Controls

// A vertical scroll bar drawn as a thumb on a track, no arrow buttons.
ScrollBar {
    id: bar
    objectName: "TrackThumbOnlyHSBSkin"
    orientation: Qt.Vertical
    policy: ScrollBar.AsNeeded
    contentItem: Rectangle {
        implicitWidth: 4
        radius: 2
        color: "#80000000"
        opacity: bar.active ? 1 : 0
        Behavior on opacity { NumberAnimation { duration: 300 } }
    }
    background: Item {}
}
