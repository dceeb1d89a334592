import QtQuick
import Dovrel

// The loading popup: a 60 x 60 box without background holding the looping
// animation.
Item {
    id: box
    required property LoaderPopup popup

    x: popup.x
    y: popup.y
    width: popup.width
    height: popup.height
    visible: popup.opened
    z: 10

    Item {
        id: grp
        anchors.fill: parent
        Spinner {
            id: test
            anchors.centerIn: parent
            width: 30
            height: 30
            Accessible.role: Accessible.Indicator
            Accessible.name: "جار التحميل"
        }
    }
}
