import QtQuick
import Dovrel

// The error popup: a bar as high as its text, which the screen's popups put
// across the foot of the application, over the end of the page rather than
// over what is being read.
Rectangle {
    id: grp
    required property MessagePopup popup

    objectName: "messageBox"
    height: lblMessage.implicitHeight + 2 * popup.padding
    visible: popup.shown
    color: "#2b2b2b"

    Text {
        id: lblMessage
        objectName: "lblMessage"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        anchors.margins: grp.popup.padding
        text: grp.popup.message
        color: "white"
        font.pixelSize: grp.popup.textPixelSize
        wrapMode: Text.WordWrap
        horizontalAlignment: Text.AlignHCenter
        textFormat: Text.PlainText
        Accessible.role: Accessible.AlertMessage
        Accessible.name: text
        Accessible.ignored: !visible
    }
}
