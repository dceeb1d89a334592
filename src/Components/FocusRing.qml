import QtQuick

// The ring that shows which control has the keyboard.
Rectangle {
    objectName: "focusRing"
    color: "transparent"
    border.width: 3
    border.color: "#f2b705"
    radius: 4
}
