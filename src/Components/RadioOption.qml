pragma ComponentBehavior: Bound
import QtQuick
import Dovrel

// One option of a settings group, drawn by its selected picture (name +
// "Chk") or its unselected one (name + "Unchk"), exactly one of them shown.
// Each is tappable across the whole row with the caption, and forwards a tap
// by its own name.
Item {
    id: option
    required property string name
    required property string caption
    required property bool selected
    required property real ratio
    // The caption's factor: the ratio with the reader's text size.
    required property real textScale
    signal tapped(string picture)

    implicitHeight: Math.max(44, 88 * ratio)

    Repeater {
        model: [
            { suffix: "Chk", selectedPicture: true,
              source: "qrc:/qt/qml/Dovrel/assets/radio-checked.svg" },
            { suffix: "Unchk", selectedPicture: false,
              source: "qrc:/qt/qml/Dovrel/assets/radio-unchecked.svg" }
        ]

        TouchTarget {
            id: picture
            required property var modelData

            objectName: option.name + modelData.suffix
            visible: modelData.selectedPicture === option.selected
            anchors.fill: parent
            onClicked: option.tapped(objectName)
            Accessible.role: Accessible.RadioButton
            Accessible.name: option.caption
            Accessible.checkable: true
            Accessible.checked: option.selected
            Accessible.onPressAction: option.tapped(objectName)
            Accessible.onToggleAction: option.tapped(objectName)
            // One of the two pictures is drawn; the other is not there.
            Accessible.ignored: !visible

            Image {
                id: mark
                objectName: "mark"
                anchors.left: parent.left
                anchors.leftMargin: 40 * option.ratio
                anchors.verticalCenter: parent.verticalCenter
                source: picture.modelData.source
                sourceSize.width: Math.round(40 * option.ratio)
                sourceSize.height: Math.round(40 * option.ratio)
            }
            RtlText {
                objectName: "caption"
                anchors.left: mark.right
                anchors.leftMargin: 20 * option.ratio
                anchors.right: parent.right
                anchors.rightMargin: 40 * option.ratio
                anchors.verticalCenter: parent.verticalCenter
                text: option.caption
                color: "#1d1d1d"
                font.pixelSize: 30 * option.textScale
            }
        }
    }
}
