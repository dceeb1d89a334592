import QtQuick
import Dovrel

// Where a finger can tap a control: at least 44 x 44 units, however small
// the control is drawn. Around a control it takes that room in the layout
// and draws the control at its own size in its middle; over a thin control
// it is sized by its user and reaches past what is drawn.
MouseArea {
    id: target
    readonly property real minimumSize: 44
    // The drawn control, a child centred in the target; null when the
    // target is laid over what it serves.
    property Item control: null

    implicitWidth: Math.max(minimumSize, control ? control.implicitWidth : 0)
    implicitHeight: Math.max(minimumSize, control ? control.implicitHeight : 0)

    // Gives this control the keyboard, as a Tab to it would.
    function takeKeyboard() { keyStop.forceActiveFocus(Qt.TabFocusReason) }

    KeyboardControl {
        id: keyStop
        onActivated: target.clicked(null)
    }
}
