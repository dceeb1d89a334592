import QtQuick
import Dovrel

// The loading popup: a 60 x 60 box without background holding the looping
// animation where the popup says.
Item {
    id: box
    required property LoaderPopup popup

    objectName: "loaderPopup"
    x: popup.x
    y: popup.y
    width: popup.width
    height: popup.height
    visible: popup.opened

    Item {
        id: grp
        anchors.fill: parent
        Spinner {
            id: test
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
}
