import QtQuick

// Where the keyboard reaches a control: Tab and Shift+Tab stop on it, a ring
// shows it, and Enter or Space do what a tap does. Laid over the control it
// serves; hidden or disabled, it is passed over like the control.
Item {
    id: key
    signal activated()

    anchors.fill: parent
    z: 1
    activeFocusOnTab: true
    Keys.onReturnPressed: key.activated()
    Keys.onEnterPressed: key.activated()
    Keys.onSpacePressed: key.activated()

    Rectangle {
        objectName: "focusRing"
        anchors.fill: parent
        anchors.margins: -2
        visible: key.activeFocus
        color: "transparent"
        border.width: 3
        border.color: "#f2b705"
        radius: 4
    }
}
