import QtQuick
import Dovrel

// One slide of the article's gallery: its picture over the whole picture
// area. A tap on it does nothing.
Item {
    id: slide
    required property int index
    required property string pictureUrl
    required property real slideWidth
    required property real slideHeight

    width: slideWidth
    height: slideHeight

    Row {
        id: masterHGroup
        width: slide.slideWidth
        height: slide.slideHeight

        Image {
            id: imgNewsThumbRTL
            objectName: "imgNewsThumbRTL"
            width: slide.slideWidth
            height: slide.slideHeight
            source: slide.pictureUrl
            sourceSize.width: width
            sourceSize.height: height
            fillMode: Image.PreserveAspectCrop
            asynchronous: true
            Accessible.role: Accessible.Graphic
            Accessible.name: "صورة " + (slide.index + 1) + " من معرض الصور"
        }
    }
    PicturePlaceholder { anchors.fill: parent; picture: imgNewsThumbRTL }
}
