import QtQuick

// A horizontal scroll bar drawn as a thumb on a track, no arrow buttons, in
// one state. The home carousels carry one that is never visible.
Item {
    id: bar
    required property Flickable flickable

    objectName: "TrackThumbOnlyHSBSkin"
    height: 4
    anchors.left: flickable.left
    anchors.right: flickable.right
    anchors.bottom: flickable.bottom
    opacity: flickable.moving ? 1 : 0

    Rectangle {
        id: thumb
        height: parent.height
        radius: height / 2
        color: "#80000000"
        x: bar.flickable.visibleArea.xPosition * bar.width
        width: Math.max(12, bar.flickable.visibleArea.widthRatio * bar.width)
    }
}
