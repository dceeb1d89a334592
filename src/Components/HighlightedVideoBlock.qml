import QtQuick
import Dovrel

// The video at the top of a video screen: the picture with the play control,
// the name, the date and time, and the WhatsApp share. Before the video's
// document the picture and the name are grey room of their final size; a
// document without a video leaves the picture's room to a short note, with
// nothing to play or share.
Column {
    id: root
    required property HighlightedVideo block
    required property DovrelNewsMobileApp shell
    readonly property real ratio: shell.sharedConstants.Ratio
    readonly property real textScale: ratio * shell.ViewCoof
    readonly property real margin: 24 * ratio

    objectName: "HighlightedVideoBlock"
    width: block.pictureWidth

    Item {
        id: bcMain
        objectName: "BCMain"
        width: root.block.pictureWidth
        height: root.block.pictureHeight

        Image {
            id: videoPicture
            objectName: "VideoPicture"
            anchors.fill: parent
            visible: !root.block.filled || root.block.hasVideo
            source: root.block.pictureSource
            // The frame's size, known when the picture starts to load (see
            // ListTopNews).
            sourceSize.width: bcMain.width
            fillMode: Image.PreserveAspectCrop
            asynchronous: true
            Accessible.role: Accessible.Graphic
            Accessible.name: "صورة الفيديو"
        }
        PicturePlaceholder { anchors.fill: parent; picture: videoPicture }

        Rectangle {
            objectName: "videoEmptyState"
            anchors.fill: parent
            visible: root.block.filled && !root.block.hasVideo
            color: "#f2f2f2"
            RtlText {
                objectName: "lblNoVideo"
                anchors.centerIn: parent
                width: parent.width - 2 * root.margin
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
                text: "لا يتوفر فيديو للعرض حاليًا"
                color: "#666666"
                font.pixelSize: 28 * root.textScale
            }
        }

        TouchTarget {
            objectName: "btnPlayVideo"
            anchors.centerIn: parent
            visible: root.block.playable
            control: playMark
            onClicked: root.block.btnPlayVideo_clickHandler()
            PlayMark {
                id: playMark
                anchors.centerIn: parent
                size: 110 * root.ratio
            }
            Accessible.role: Accessible.Button
            Accessible.name: "تشغيل الفيديو"
            Accessible.onPressAction: root.block.btnPlayVideo_clickHandler()
            Accessible.ignored: !visible
        }
    }

    Column {
        objectName: "videoTexts"
        x: root.margin
        width: parent.width - 2 * root.margin
        visible: !root.block.filled || root.block.hasVideo
        spacing: 10 * root.ratio
        topPadding: 16 * root.ratio
        bottomPadding: 16 * root.ratio

        RtlText {
            objectName: "lblName"
            width: parent.width
            visible: root.block.hasVideo
            text: root.block.lblName
            wrapMode: Text.WordWrap
            maximumLineCount: 3
            font.bold: true
            font.pixelSize: 32 * root.textScale
            color: "#1a1a1a"
        }
        // The room of the name's first line while the document is out.
        ContentPlaceholder {
            objectName: "lblNamePlaceholder"
            visible: !root.block.filled
            width: parent.width * 0.8
            height: 32 * root.textScale * 1.4
        }

        Row {
            // Mirrored: the date starts the line on the right, as the name does.
            anchors.left: parent.left
            spacing: 8 * root.ratio
            RtlText {
                objectName: "lblPubDate"
                text: root.block.lblPubDate
                color: "#666666"
                font.pixelSize: 22 * root.textScale
            }
            RtlText {
                objectName: "separator"
                visible: root.block.hasVideo
                text: "|"
                color: "#999999"
                font.pixelSize: 22 * root.textScale
            }
            RtlText {
                objectName: "lblPubTime"
                text: root.block.lblPubTime
                color: "#666666"
                font.pixelSize: 22 * root.textScale
            }
        }

        Row {
            objectName: "HGSocial"
            // Mirrored: at the start of the line, on the right.
            anchors.left: parent.left
            visible: root.block.hasVideo
            ShareButton {
                objectName: "btnWhatsAppShare"
                ratio: root.ratio
                textScale: root.textScale
                icon: "qrc:/qt/qml/Dovrel/assets/message.svg"
                color: "#1e9e55"
                label: "واتساب"
                accessibleName: "مشاركة الفيديو عبر واتساب"
                onTapped: root.block.onWhatsAppClick()
            }
        }
    }
}
