import QtQuick
import QtQuick.Controls.Basic
import Dovrel

// The options menu of the device's menu key: on the screens that carry it,
// one item that ends the app.
Menu {
    id: menu
    property DovrelNewsMobileApp shell

    objectName: "optionsMenu"
    MenuItem {
        objectName: "quitItem"
        text: "خروج"
        enabled: menu.shell !== null && menu.shell.quitItemAvailable
        Accessible.name: "خروج من التطبيق"
        onTriggered: menu.shell.quitApplication()
    }
}
