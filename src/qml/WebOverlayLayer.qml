import QtQuick
// Qualified: the module's own Screen type would shadow the display's.
import QtQuick.Window as QtWindow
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

            x: modelData.viewPort.x / QtWindow.Screen.devicePixelRatio
            y: modelData.viewPort.y / QtWindow.Screen.devicePixelRatio
            width: modelData.viewPort.width / QtWindow.Screen.devicePixelRatio
            height: modelData.viewPort.height / QtWindow.Screen.devicePixelRatio
            Component.onCompleted: setSource("PlaybackWebView.qml", { view: modelData })
        }
    }
}
