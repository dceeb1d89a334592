import QtQuick

// A vertical scroll bar drawn as a thumb on a track, no arrow buttons, in one
// state; it shows while its list moves.
Item {
    id: bar
    required property Flickable flickable

    objectName: "TrackThumbOnlyHSBSkin"
    width: 4
    anchors.top: flickable.top
    anchors.bottom: flickable.bottom
    anchors.right: flickable.right
    opacity: flickable.moving ? 1 : 0
    Behavior on opacity { NumberAnimation { duration: 300 } }

    Rectangle {
        id: thumb
        width: parent.width
        radius: width / 2
        color: "#80000000"
        y: bar.flickable.visibleArea.yPosition * bar.height
        height: Math.max(12, bar.flickable.visibleArea.heightRatio * bar.height)
    }
}
