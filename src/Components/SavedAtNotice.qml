import QtQuick
import Dovrel

// The line that says when the kept content on view was received. Placed in a
// column above the content, it takes room only while shown, so it covers
// nothing.
Item {
    id: notice
    required property SavedAtLine line
    required property DovrelNewsMobileApp shell
    readonly property real ratio: shell.sharedConstants.Ratio

    objectName: "savedAtNotice"
    visible: line.shown
    width: parent ? parent.width : 0
    height: visible ? lblSavedAt.height + 12 * ratio : 0

    Rectangle {
        anchors.fill: parent
        color: "#f6f1e7"
    }
    RtlText {
        id: lblSavedAt
        objectName: "lblSavedAt"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.margins: 20 * notice.ratio
        anchors.verticalCenter: parent.verticalCenter
        text: notice.line.text
        color: "#5c4a2e"
        font.pixelSize: 22 * notice.ratio * notice.shell.ViewCoof
    }
}
