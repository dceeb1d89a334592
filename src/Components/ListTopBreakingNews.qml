import QtQuick
import Dovrel

// One item of the breaking-news strip: its headline across one application
// width. A tap anywhere on it goes to the block.
Item {
    id: entry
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
    Accessible.onPressAction: entry.block.lstLatestBreakingNews_clickHandler(entry.index)

    // The strip starts at the first headline; the others are laid out once
    // start-up has been shown.
    Loader {
        anchors.fill: parent
        anchors.leftMargin: 16 * entry.shell.sharedConstants.Ratio
        anchors.rightMargin: 16 * entry.shell.sharedConstants.Ratio
        active: entry.index === 0 || entry.shell.startupShown
        // Unbound: Qt 6.4's Loader cannot make a component bound to its file
        // (ComponentBehavior: Bound), so it reaches the file's ids through the
        // unbound context, which qmllint cannot follow.
        // qmllint disable unqualified
        sourceComponent: RtlText {
            objectName: "lblTitle"
            verticalAlignment: Text.AlignVCenter
            wrapMode: Text.WordWrap
            maximumLineCount: 2
            text: entry.headline
            color: "#222222"
            font.pixelSize: entry.headlinePixelSize
        }
        // qmllint enable unqualified
    }
    MouseArea {
        anchors.fill: parent
        onClicked: entry.block.lstLatestBreakingNews_clickHandler(entry.index)
    }
    KeyboardControl {
        onActivated: entry.block.lstLatestBreakingNews_clickHandler(entry.index)
    }
}
