import QtQuick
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

            x: modelData.viewPort.x / Screen.devicePixelRatio
            y: modelData.viewPort.y / Screen.devicePixelRatio
            width: modelData.viewPort.width / Screen.devicePixelRatio
            height: modelData.viewPort.height / Screen.devicePixelRatio
            Component.onCompleted: setSource("PlaybackWebView.qml", { view: modelData })
        }
    }
}
