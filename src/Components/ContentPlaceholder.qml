import QtQuick

// Grey room with a faint picture mark where content is still to come.
Rectangle {
    color: "#e0e0e0"

    Rectangle {
        anchors.centerIn: parent
        width: Math.min(parent.width, parent.height) * 0.3
        height: width * 0.75
        radius: 4
        color: "#c8c8c8"
    }
}
