import QtQuick
import Dovrel

// A share control: its picture and caption on a coloured pill.
Rectangle {
    id: button
    required property real ratio
    required property string icon
    required property string label
    required property string accessibleName
    signal tapped()

    width: row.implicitWidth + 36 * ratio
    height: 64 * ratio
    radius: height / 2

    Row {
        id: row
        anchors.centerIn: parent
        spacing: 10 * button.ratio
        Image {
            anchors.verticalCenter: parent.verticalCenter
            width: 36 * button.ratio
            height: width
            source: button.icon
            sourceSize: Qt.size(width, height)
        }
        RtlText {
            anchors.verticalCenter: parent.verticalCenter
            text: button.label
            color: "white"
            font.pixelSize: 24 * button.ratio
        }
    }

    Accessible.role: Accessible.Button
    Accessible.name: accessibleName
    TapHandler { onTapped: button.tapped() }
}
