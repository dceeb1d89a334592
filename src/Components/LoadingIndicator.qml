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

    // Its animation and text are made the first time a refresh loads.
    MadeWhenShown {
        id: loadGroup
        anchors.centerIn: parent
        shown: indicator.visible
        // qmllint disable unqualified
        sourceComponent: Row {
            spacing: 8 * indicator.ratio

            Spinner {
                width: 25
                height: 25
            }
            RtlText {
                anchors.verticalCenter: parent.verticalCenter
                text: indicator.shell.sharedConstants.strLoadingText
                color: "#555555"
                font.pixelSize: 24 * indicator.ratio
            }
        }
        // qmllint enable unqualified
    }
}
