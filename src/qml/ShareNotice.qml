import QtQuick
import Dovrel

// The desktop share sheet's answer: a brief toast near the bottom of the
// window saying that the title and the link are on the clipboard.
Rectangle {
    id: notice
    required property ClipboardShareService share

    objectName: "shareNotice"
    anchors.horizontalCenter: parent.horizontalCenter
    anchors.bottom: parent.bottom
    anchors.bottomMargin: 48
    width: Math.min(lblNotice.implicitWidth + 32, parent.width - 32)
    height: lblNotice.height + 16
    radius: height / 2
    color: "#323232"
    border.color: "#8a8a8a"
    border.width: 1
    opacity: share.noticeVisible ? 1 : 0
    visible: opacity > 0
    Behavior on opacity { NumberAnimation { duration: 200 } }

    Accessible.role: Accessible.AlertMessage
    Accessible.name: share.noticeText
    Accessible.ignored: !visible

    RtlText {
        id: lblNotice
        objectName: "lblShareNotice"
        anchors.centerIn: parent
        width: notice.width - 32
        text: notice.share.noticeText
        color: "white"
        font.pixelSize: 14
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.WordWrap
        elide: Text.ElideNone
    }
}
