import QtQuick
import Dovrel

// One top news: its picture across the whole width, the headline over it.
Item {
    id: item
    required property int index
    required property string headline
    required property string pictureUrl
    required property DovrelNewsMobileApp shell
    signal tapped(int row)

    width: shell.sharedConstants.AppWidth
    height: width * 159 / 267

    Rectangle {
        id: bcMain
        objectName: "BCMain"
        anchors.fill: parent
        color: "#d9d9d9"

        Image {
            id: topNewsImage
            objectName: "TopNewsImage"
            anchors.fill: parent
            source: item.pictureUrl
            // Decoded off the GUI thread at the size shown, cropped to cover it.
            // The size is the item's own, known when the picture starts to
            // load: the anchors' size comes a moment later, and each change
            // of the decode size fetches the picture again.
            sourceSize.width: item.width
            sourceSize.height: item.height
            fillMode: Image.PreserveAspectCrop
            asynchronous: true
            cache: true
            Accessible.ignored: true
        }
        PicturePlaceholder { anchors.fill: parent; picture: topNewsImage }
    }

    Rectangle {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: headlineLabel.implicitHeight + 24 * item.shell.sharedConstants.Ratio
        gradient: Gradient {
            GradientStop { position: 0; color: "#00000000" }
            GradientStop { position: 1; color: "#cc000000" }
        }
        RtlText {
            id: headlineLabel
            anchors.fill: parent
            anchors.margins: 12 * item.shell.sharedConstants.Ratio
            verticalAlignment: Text.AlignBottom
            text: item.headline
            color: "white"
            font.bold: true
            font.pixelSize: 30 * item.shell.sharedConstants.Ratio * item.shell.ViewCoof
            wrapMode: Text.WordWrap
            maximumLineCount: 2
        }
    }

    Accessible.role: Accessible.Button
    Accessible.name: headline
    Accessible.onPressAction: item.tapped(item.index)
    TapHandler { onTapped: item.tapped(item.index) }
    KeyboardControl { onActivated: item.tapped(item.index) }
}
