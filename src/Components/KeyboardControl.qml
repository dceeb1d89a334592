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

    // The ring is made the first time the stop has the keyboard: most
    // controls of a screen never do, and each would be made with it.
    Loader {
        anchors.fill: parent
        anchors.margins: -2
        visible: key.activeFocus
        active: key.activeFocus || item !== null
        source: "FocusRing.qml"
    }
}
