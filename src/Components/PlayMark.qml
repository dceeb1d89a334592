import QtQuick

// The round play mark of items that carry a video.
Rectangle {
    id: mark
    property real size: 40

    width: size
    height: size
    radius: size / 2
    color: "#99000000"
    border.color: "white"
    border.width: Math.max(1, size / 20)

    Image {
        anchors.fill: parent
        source: "qrc:/qt/qml/Dovrel/assets/play.svg"
        sourceSize.width: width
        sourceSize.height: height
    }
}
