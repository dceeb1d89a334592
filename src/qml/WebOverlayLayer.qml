import QtQuick
// Qualified: the module's own Screen type would shadow the display's. The
// display's comes with QtQuick itself; QtQuick.Window would load a plugin more.
import QtQuick as QtQuickTypes
import Dovrel

// The attached web views over everything else, each at its view port, which
// is in display pixels. QtWebEngine is loaded with the first view, so none
// of it is on the start-up path.
Item {
    id: layer
    required property QuickWebOverlay overlay

    Repeater {
        model: layer.overlay.views
        delegate: Loader {
            required property QuickWebView modelData

            x: modelData.viewPort.x / QtQuickTypes.Screen.devicePixelRatio
            y: modelData.viewPort.y / QtQuickTypes.Screen.devicePixelRatio
            width: modelData.viewPort.width / QtQuickTypes.Screen.devicePixelRatio
            height: modelData.viewPort.height / QtQuickTypes.Screen.devicePixelRatio
            Component.onCompleted: setSource("PlaybackWebView.qml", { view: modelData })
        }
    }
}
