import QtQuick
import Dovrel

// The pull indicator (arrow and text), shown only while pulled, just above
// the dragged content.
Item {
    id: indicator
    required property PullToRefresh pull
    required property DovrelNewsMobileApp shell
    readonly property real ratio: shell.sharedConstants.Ratio

    height: loadingGroup.height

    // The arrow and its text are made the first time a pull shows them.
    MadeWhenShown {
        id: loadingGroup
        objectName: "loadingGroup"
        y: indicator.pull.loadGroupY
        anchors.horizontalCenter: parent.horizontalCenter
        height: 60 * indicator.ratio
        visible: indicator.pull.state === "pulled"
        shown: visible
        onHeightChanged: indicator.pull.setLoadingGroupHeight(height)
        Component.onCompleted: indicator.pull.setLoadingGroupHeight(height)

        // qmllint disable unqualified
        sourceComponent: Row {
            spacing: 12 * indicator.ratio

            // A double arrow pointing up; the pull turns it.
            Image {
                objectName: "arrowImage"
                anchors.verticalCenter: parent.verticalCenter
                width: 30 * indicator.ratio
                height: 40 * indicator.ratio
                source: "qrc:/qt/qml/Dovrel/assets/pull-arrow.svg"
                sourceSize.width: width
                sourceSize.height: height
                rotation: indicator.pull.arrowRotation
                Behavior on rotation { NumberAnimation { duration: 150 } }
            }
            RtlText {
                objectName: "loadText"
                anchors.verticalCenter: parent.verticalCenter
                text: indicator.pull.loadText
                color: "#555555"
                font.pixelSize: 26 * indicator.ratio
            }
        }
        // qmllint enable unqualified
    }
}
