import QtQuick
import Dovrel

// One video of a video list; a tap anywhere on it opens the video's page.
// A row shows the thumbnail beside the name and the date; a tile shows the
// thumbnail above the name, without a date. The play badge only marks the
// video. The texts are drawn once into a bitmap; the thumbnail stays out
// of it, as it arrives later.
Item {
    id: item
    required property int index
    required property string name
    required property string date
    required property string thumbnailUrl
    required property DovrelNewsMobileApp shell
    property bool tile: false
    // The texts drawn once into a bitmap that the list then moves.
    property bool cachedAsBitmap: true
    signal tapped(int row)

    readonly property real ratio: shell.sharedConstants.Ratio
    readonly property real textScale: ratio * shell.ViewCoof
    readonly property real padding: 12 * ratio

    width: shell.sharedConstants.AppWidth
    // Rows: as high as the thumbnail or three lines and the date, in whole
    // pixels, so a list knows its length without measuring each row.
    height: Math.ceil(tile ? thumbFrame.height + nameMetrics.height * 2 + 3 * padding
                           : Math.max(thumbFrame.height, nameMetrics.height * 3 + dateMetrics.height
                                                         + texts.spacing) + 2 * padding)

    FontMetrics { id: nameMetrics; font: nameLabel.font }
    FontMetrics { id: dateMetrics; font: dateRTL.font }

    Item {
        id: thumbFrame
        // Anchored, so the window's mirroring puts it at the right-hand start.
        anchors.left: parent.left
        anchors.leftMargin: item.padding
        y: item.tile ? item.padding : (item.height - height) / 2
        width: item.tile ? item.width - 2 * item.padding : 220 * item.ratio
        height: width * 469 / 751

        Image {
            id: imgNewsThumbRTL
            objectName: "imgNewsThumbRTL"
            anchors.fill: parent
            source: item.thumbnailUrl
            // The frame's size, known when the picture starts to load (see
            // ListTopNews).
            sourceSize.width: thumbFrame.width
            fillMode: Image.PreserveAspectCrop
            asynchronous: true
        }
        PicturePlaceholder { anchors.fill: parent; picture: imgNewsThumbRTL }
        PlayMark {
            objectName: "btnPlayVideo"
            anchors.centerIn: parent
            size: (item.tile ? 80 : 56) * item.ratio
        }
    }

    Column {
        id: texts
        objectName: "cachedDrawing"
        anchors.left: parent.left
        anchors.leftMargin: item.tile ? item.padding
                                      : thumbFrame.anchors.leftMargin + thumbFrame.width
                                        + 16 * item.ratio
        anchors.right: parent.right
        anchors.rightMargin: item.padding
        y: item.tile ? thumbFrame.y + thumbFrame.height + item.padding
                     : (item.height - height) / 2
        spacing: 6 * item.ratio
        layer.enabled: item.cachedAsBitmap

        RtlText {
            id: nameLabel
            objectName: "lblName"
            width: parent.width
            text: item.name
            color: "#1d1d1d"
            font.pixelSize: 26 * item.textScale
            wrapMode: Text.WordWrap
            maximumLineCount: item.tile ? 2 : 3
        }
        RtlText {
            id: dateRTL
            objectName: "dateRTL"
            visible: !item.tile
            width: parent.width
            text: item.date
            color: "#8c1d18"
            font.pixelSize: 20 * item.textScale
        }
    }

    Accessible.role: Accessible.Button
    Accessible.name: "فيديو: " + name
    Accessible.onPressAction: item.tapped(item.index)
    TapHandler { onTapped: item.tapped(item.index) }
    KeyboardControl { onActivated: item.tapped(item.index) }
}
