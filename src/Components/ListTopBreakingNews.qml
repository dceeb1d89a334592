import QtQuick
import Dovrel

// One item of the breaking-news strip: its headline across one application
// width. A tap anywhere on it goes to the block.
Item {
    id: item
    required property int index
    required property string headline
    required property BreakingNews block
    required property DovrelNewsMobileApp shell
    required property real headlinePixelSize

    objectName: "ListTopBreakingNews"
    // The block goes with its screen, which a quick back can delete before
    // the strip's last delegates.
    width: block?.width ?? 0
    Accessible.role: Accessible.Button
    Accessible.name: "عاجل: " + headline
    Accessible.onPressAction: block.lstLatestBreakingNews_clickHandler(index)

    RtlText {
        objectName: "lblTitle"
        anchors.fill: parent
        anchors.leftMargin: 16 * item.shell.sharedConstants.Ratio
        anchors.rightMargin: 16 * item.shell.sharedConstants.Ratio
        verticalAlignment: Text.AlignVCenter
        wrapMode: Text.WordWrap
        maximumLineCount: 2
        text: item.headline
        color: "#222222"
        font.pixelSize: item.headlinePixelSize
    }
    MouseArea {
        anchors.fill: parent
        onClicked: item.block.lstLatestBreakingNews_clickHandler(item.index)
    }
    KeyboardControl {
        onActivated: item.block.lstLatestBreakingNews_clickHandler(item.index)
    }
}
