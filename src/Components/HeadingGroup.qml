import QtQuick
import Dovrel

// A section heading of the home page: a red mark at the start and the title.
Item {
    id: heading
    required property DovrelNewsMobileApp shell
    property alias text: title.text
    signal tapped()

    readonly property real ratio: shell.sharedConstants.Ratio
    height: visible ? 76 * ratio : 0

    Rectangle {
        id: mark
        anchors.left: parent.left
        anchors.leftMargin: 16 * heading.ratio
        anchors.verticalCenter: parent.verticalCenter
        width: 8 * heading.ratio
        height: 40 * heading.ratio
        color: "#8c1d18"
    }
    RtlText {
        id: title
        anchors.left: mark.right
        anchors.leftMargin: 12 * heading.ratio
        anchors.verticalCenter: parent.verticalCenter
        color: "#1d1d1d"
        font.bold: true
        font.pixelSize: 32 * heading.ratio * heading.shell.ViewCoof
    }
    Accessible.role: Accessible.Button
    Accessible.name: title.text
    Accessible.onPressAction: heading.tapped()
    // Reaches a little past the heading, over the blocks beside it: the
    // heading lies above them.
    z: 1
    TouchTarget {
        objectName: heading.objectName + "TouchTarget"
        anchors.centerIn: parent
        width: parent.width
        height: Math.max(minimumSize, parent.height)
        onClicked: heading.tapped()
    }
}
