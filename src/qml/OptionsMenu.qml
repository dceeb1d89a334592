import QtQuick
import QtQuick.Controls.Basic
import Dovrel

// The options menu of the device's menu key: on the screens that carry it,
// one item that ends the app. A new screen closes it.
Menu {
    id: menu
    property DovrelNewsMobileApp shell

    objectName: "optionsMenu"
    MenuItem {
        objectName: "quitItem"
        text: "خروج"
        Accessible.name: "خروج من التطبيق"
        onTriggered: menu.shell.quitApplication()
    }
    Connections {
        target: menu.shell
        function onScreenChanged() { menu.close() }
    }
}
