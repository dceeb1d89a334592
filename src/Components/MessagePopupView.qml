import QtQuick
import Dovrel

// The error popup: a message box centred over the screen, 50 units lower by
// the popup's own offset.
Item {
    id: popupView
    required property MessagePopup popup

    x: popup.x
    y: popup.y
    width: popup.width
    height: popup.height
    visible: popup.shown

    Rectangle {
        id: grp
        objectName: "messageBox"
        x: popupView.popup.groupX
        y: popupView.popup.groupY
        width: popupView.popup.groupWidth
        height: popupView.popup.groupHeight
        radius: 6
        color: "#cc000000"

        Text {
            id: lblMessage
            objectName: "lblMessage"
            anchors.fill: parent
            anchors.margins: 4
            text: popupView.popup.message
            color: "white"
            font.pixelSize: 11
            wrapMode: Text.WordWrap
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            textFormat: Text.PlainText
            Accessible.role: Accessible.AlertMessage
            Accessible.name: text
            Accessible.ignored: !visible
        }
    }
}
