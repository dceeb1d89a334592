import QtQuick
import Dovrel

// A share control: its picture and caption on a coloured pill, in a touch
// target at least 44 units high.
TouchTarget {
    id: button
    required property real ratio
    // The caption's factor: the ratio with the reader's text size.
    required property real textScale
    required property string icon
    required property string label
    required property string accessibleName
    property alias color: pill.color
    signal tapped()

    control: pill
    onClicked: button.tapped()

    Rectangle {
        id: pill
        anchors.centerIn: parent
        implicitWidth: row.implicitWidth + 36 * button.ratio
        implicitHeight: 64 * button.ratio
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
                sourceSize.width: width
                sourceSize.height: height
            }
            RtlText {
                anchors.verticalCenter: parent.verticalCenter
                text: button.label
                color: "white"
                font.pixelSize: 24 * button.textScale
            }
        }
    }

    Accessible.role: Accessible.Button
    Accessible.name: accessibleName
    Accessible.onPressAction: button.tapped()
}
