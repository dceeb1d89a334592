import QtQuick
import Dovrel

// One latest news: thumbnail at the start, headline and date beside it, the
// play mark on news with a video; rows alternate two greys.
Rectangle {
    id: row
    required property int index
    required property string headline
    required property string date
    required property bool hasVideo
    required property string thumbnailUrl
    required property bool evenRow
    required property DovrelNewsMobileApp shell
    signal selected(int row)
    // A horizontal drag on the row, for the side menu's swipe.
    signal dragged(bool active, real dx, real dy)

    readonly property real ratio: shell.sharedConstants.Ratio
    objectName: "BCLatestNews"
    width: shell.sharedConstants.AppWidth
    // Every row is as high as three lines of headline and the date, in whole
    // pixels, so the list knows its exact length without measuring each row
    // and never springs back from a pull because its estimate moved.
    height: Math.ceil(Math.max(thumbFrame.height, headlineMetrics.height * 3 + dateMetrics.height
                                                  + texts.spacing) + 24 * ratio)
    color: evenRow ? "#eaeaea" : "#f8f8f8"

    Item {
        id: thumbFrame
        anchors.left: parent.left
        anchors.leftMargin: 12 * row.ratio
        anchors.verticalCenter: parent.verticalCenter
        width: 220 * row.ratio
        height: width * 469 / 751

        Image {
            id: imgNewsThumbRTL
            objectName: "imgNewsThumbRTL"
            anchors.fill: parent
            source: row.thumbnailUrl
            sourceSize.width: width
            fillMode: Image.PreserveAspectCrop
            asynchronous: true
        }
        PicturePlaceholder { anchors.fill: parent; picture: imgNewsThumbRTL }
        PlayMark {
            id: btnPlayVideo
            objectName: "btnPlayVideo"
            visible: row.hasVideo
            anchors.centerIn: parent
            size: 56 * row.ratio
        }
    }

    FontMetrics { id: headlineMetrics; font: headlineLabel.font }
    FontMetrics { id: dateMetrics; font: dateRTL.font }

    Column {
        id: texts
        anchors.left: thumbFrame.right
        anchors.leftMargin: 16 * row.ratio
        anchors.right: parent.right
        anchors.rightMargin: 12 * row.ratio
        anchors.verticalCenter: parent.verticalCenter
        spacing: 6 * row.ratio

        RtlText {
            id: headlineLabel
            width: parent.width
            text: row.headline
            color: "#1d1d1d"
            font.pixelSize: 27 * row.ratio * row.shell.ViewCoof
            wrapMode: Text.WordWrap
            maximumLineCount: 3
        }
        RtlText {
            id: dateRTL
            objectName: "dateRTL"
            width: parent.width
            text: row.date
            color: "#8c1d18"
            font.pixelSize: 20 * row.ratio * row.shell.ViewCoof
        }
    }

    Accessible.role: Accessible.Button
    Accessible.name: headline
    TapHandler { onTapped: row.selected(row.index) }
    DragHandler {
        id: swipe
        target: null
        yAxis.enabled: false
        onActiveChanged: row.dragged(active, swipe.centroid.position.x - swipe.centroid.pressPosition.x,
                                     swipe.centroid.position.y - swipe.centroid.pressPosition.y)
    }
}
