import QtQuick
import Dovrel

// One top video: its picture with the play mark, the title below.
Item {
    id: item
    required property int index
    required property string title
    required property string pictureUrl
    required property DovrelNewsMobileApp shell
    required property real pageWidth
    signal tapped(int row)

    readonly property real ratio: shell.sharedConstants.Ratio
    width: pageWidth
    height: pictureFrame.height + titleLabel.height + 16 * ratio

    Item {
        id: pictureFrame
        x: 10 * item.ratio
        width: item.pageWidth - 20 * item.ratio
        height: width * 469 / 751

        Image {
            id: imgNewsThumbRTL
            objectName: "imgNewsThumbRTL"
            anchors.fill: parent
            source: item.pictureUrl
            // The frame's size, known when the picture starts to load (see
            // ListTopNews).
            sourceSize.width: pictureFrame.width
            sourceSize.height: pictureFrame.height
            fillMode: Image.PreserveAspectCrop
            asynchronous: true
        }
        PicturePlaceholder { anchors.fill: parent; picture: imgNewsThumbRTL }
        PlayMark {
            id: btnPlayVideo
            objectName: "btnPlayVideo"
            anchors.centerIn: parent
            size: 90 * item.ratio
        }
    }

    RtlText {
        id: titleLabel
        anchors.top: pictureFrame.bottom
        anchors.topMargin: 8 * item.ratio
        x: pictureFrame.x
        width: pictureFrame.width
        text: item.title
        color: "white"
        font.pixelSize: 26 * item.ratio * item.shell.ViewCoof
        wrapMode: Text.WordWrap
        maximumLineCount: 2
    }

    Accessible.role: Accessible.Button
    Accessible.name: "فيديو: " + title
    Accessible.onPressAction: item.tapped(item.index)
    TapHandler { onTapped: item.tapped(item.index) }
    KeyboardControl { onActivated: item.tapped(item.index) }
}
