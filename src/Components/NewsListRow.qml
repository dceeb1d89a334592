import QtQuick
import Dovrel

// One news of a vertical list: thumbnail at the start, headline and the
// date line beside it, the play mark on news with a video; rows alternate two
// greys. The screens that list news set what their rows show besides.
Rectangle {
    id: row
    required property int index
    required property string headline
    required property string date
    required property bool hasVideo
    required property string thumbnailUrl
    required property bool evenRow
    required property DovrelNewsMobileApp shell
    // The objectName of the thumbnail.
    property string pictureName: "imgNewsThumbRTL"
    // The publishing time after the date and a separator; none when empty.
    property string timeText: ""
    property bool showArrow: false
    property bool showFrame: false
    // The row's texts drawn once into a bitmap that the list then moves.
    property bool cachedAsBitmap: true
    // A horizontal drag reported with dragged.
    property bool swipes: true
    signal selected(int row)
    // A horizontal drag on the row, for the side menu's swipe.
    signal dragged(bool active, real dx, real dy)

    readonly property real ratio: shell.sharedConstants.Ratio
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
            id: thumbnail
            objectName: row.pictureName
            anchors.fill: parent
            source: row.thumbnailUrl
            // The frame's size, known when the picture starts to load (see
            // ListTopNews).
            sourceSize.width: thumbFrame.width
            fillMode: Image.PreserveAspectCrop
            asynchronous: true
        }
        PicturePlaceholder { anchors.fill: parent; picture: thumbnail }
        PlayMark {
            id: btnPlayVideo
            objectName: "btnPlayVideo"
            visible: row.hasVideo
            anchors.centerIn: parent
            size: 56 * row.ratio
        }
    }

    Rectangle {
        id: bgImage
        objectName: "bgImage"
        anchors.fill: parent
        visible: row.showFrame
        color: "transparent"
        border.color: "#d6d6d6"
        border.width: 1
    }

    // At the end of the row; no room when not shown.
    Item {
        id: arrowBox
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        width: row.showArrow ? 40 * row.ratio : 0
        Image {
            id: arrowRTL
            objectName: "arrowRTL"
            visible: row.showArrow
            anchors.centerIn: parent
            width: 14 * row.ratio
            height: 24 * row.ratio
            source: "qrc:/qt/qml/Dovrel/assets/arrow-rtl.svg"
            sourceSize.width: width
            sourceSize.height: height
        }
    }

    FontMetrics { id: headlineMetrics; font: headlineLabel.font }
    FontMetrics { id: dateMetrics; font: dateRTL.font }

    Column {
        id: texts
        anchors.left: parent.left
        anchors.leftMargin: thumbFrame.anchors.leftMargin + thumbFrame.width + 16 * row.ratio
        anchors.right: arrowBox.left
        anchors.rightMargin: 12 * row.ratio
        anchors.verticalCenter: parent.verticalCenter
        spacing: 6 * row.ratio
        // Only the texts go into the bitmap: it is as small as they are,
        // and the frame, the arrow and the picture draw cheaply as they are.
        objectName: "cachedDrawing"
        layer.enabled: row.cachedAsBitmap

        RtlText {
            id: headlineLabel
            width: parent.width
            text: row.headline
            color: "#1d1d1d"
            font.pixelSize: 27 * row.ratio * row.shell.ViewCoof
            wrapMode: Text.WordWrap
            maximumLineCount: 3
        }
        // Date, separator and time, from the start of the line.
        Row {
            width: parent.width
            spacing: 8 * row.ratio
            RtlText {
                id: dateRTL
                objectName: "dateRTL"
                width: Math.min(implicitWidth, parent.width)
                text: row.date
                color: "#8c1d18"
                font.pixelSize: 20 * row.ratio * row.shell.ViewCoof
            }
            RtlText {
                id: separator
                objectName: "separator"
                visible: row.timeText.length > 0
                text: "|"
                Accessible.ignored: true
                color: "#8c1d18"
                font: dateRTL.font
            }
            RtlText {
                id: timeRTL
                objectName: "timeRTL"
                visible: separator.visible
                text: row.timeText
                color: "#8c1d18"
                font: dateRTL.font
            }
        }
    }

    Accessible.role: Accessible.Button
    // Read as one phrase: the headline, then the date and the time.
    Accessible.name: headline + (date ? "، " + date : "") + (timeText ? "، " + timeText : "")
    Accessible.onPressAction: row.selected(row.index)
    TapHandler { onTapped: row.selected(row.index) }
    KeyboardControl { onActivated: row.selected(row.index) }
    DragHandler {
        id: swipe
        enabled: row.swipes
        target: null
        yAxis.enabled: false
        onActiveChanged: row.dragged(active, swipe.centroid.position.x - swipe.centroid.pressPosition.x,
                                     swipe.centroid.position.y - swipe.centroid.pressPosition.y)
    }
}
