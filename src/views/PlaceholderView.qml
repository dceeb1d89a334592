import QtQuick
import Dovrel

// A screen whose content is still to come: its name, so navigation can be
// followed on screen.
Item {
    id: view
    required property Screen screen
    required property DovrelNewsMobileApp shell
    readonly property Flickable mainScroller: null

    Component.onDestruction: shell.screenViewDestroyed(screen)

    objectName: screen.screenName

    RtlText {
        anchors.centerIn: parent
        text: view.screen.screenName
        color: "#555555"
        font.pixelSize: 32 * view.shell.sharedConstants.Ratio
    }
}
