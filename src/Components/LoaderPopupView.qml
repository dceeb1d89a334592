import QtQuick
import Dovrel

// The loading popup: a 60 x 60 box without background holding the looping
// animation where the popup says, drawn while the screen's popups say so.
Item {
    id: box
    required property LoaderPopup popup
    required property bool shown

    objectName: "loaderPopup"
    x: popup.x
    y: popup.y
    width: popup.width
    height: popup.height
    visible: shown

    // Made the first time it shows.
    MadeWhenShown {
        anchors.fill: parent
        shown: box.shown
        // qmllint disable unqualified
        sourceComponent: Item {
            Spinner {
                objectName: "loaderAnimation"
                x: box.popup.animationX
                y: box.popup.animationY
                width: box.popup.animationSize
                height: box.popup.animationSize
                // Announced as it comes, and gone from a reader's way after.
                Accessible.role: Accessible.AlertMessage
                Accessible.name: "جار التحميل"
                Accessible.ignored: !visible
            }
        }
        // qmllint enable unqualified
    }
}
