import QtQuick
import QtQuick.Controls.Basic
import Dovrel

// The options menu of the device's menu key: on the screens that carry it,
// one item that ends the app.
Menu {
    property DovrelNewsMobileApp shell

    objectName: "optionsMenu"
    MenuItem {
        objectName: "quitItem"
        text: "خروج"
        enabled: shell !== null && shell.quitItemAvailable
        Accessible.name: "خروج من التطبيق"
        onTriggered: shell.quitApplication()
    }
}
