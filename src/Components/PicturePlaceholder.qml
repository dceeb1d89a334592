import QtQuick

// Shown over a picture until it has loaded (or when it cannot be loaded).
Rectangle {
    required property Image picture

    visible: picture.status !== Image.Ready
    color: "#e0e0e0"

    Rectangle {
        anchors.centerIn: parent
        width: Math.min(parent.width, parent.height) * 0.3
        height: width * 0.75
        radius: 4
        color: "#c8c8c8"
    }
}
