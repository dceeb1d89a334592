import QtQuick
import Dovrel

// The loading indicator of a pull's refresh. Placed above the content in a
// column, it takes its room there while the refresh loads and none after,
// so nothing of the page lies under it.
Item {
    id: indicator
    required property PullToRefresh pull
    required property DovrelNewsMobileApp shell
    readonly property real ratio: shell.sharedConstants.Ratio

    objectName: "loadGroup"
    visible: pull.state === "loading"
    height: loadGroup.height + 16 * ratio
    Accessible.role: Accessible.AlertMessage
    Accessible.name: "جار التحديث"
    Accessible.ignored: !visible

    Row {
        id: loadGroup
        anchors.centerIn: parent
        spacing: 8 * indicator.ratio

        Spinner {
            width: 25
            height: 25
        }
        RtlText {
            id: loadanim
            anchors.verticalCenter: parent.verticalCenter
            text: indicator.shell.sharedConstants.strLoadingText
            color: "#555555"
            font.pixelSize: 24 * indicator.ratio
        }
    }
}
