import QtQuick
import QtQuick.Controls

// A horizontal scroll bar drawn as a thumb on a track, no arrow buttons. The
// home carousels carry one that is never visible.
ScrollBar {
    id: bar
    objectName: "TrackThumbOnlyHSBSkin"
    orientation: Qt.Horizontal
    policy: ScrollBar.AsNeeded
    contentItem: Rectangle {
        implicitHeight: 4
        radius: 2
        color: "#80000000"
        opacity: bar.active ? 1 : 0
    }
    background: Item {}
}
