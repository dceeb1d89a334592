import QtQuick
// Qualified: the module's own Screen type would shadow the display's. The
// display's comes with QtQuick itself; QtQuick.Window would load a plugin more.
import QtQuick as QtQuickTypes
import Dovrel

// The close control of a video played in the screen, in the strip that the
// open web view leaves free at the bottom; no room while none is open.
Rectangle {
    id: bottomCloseButton
    required property InlineVideoPlayback playback
    required property real ratio

    objectName: "bottomCloseButton"
    visible: playback.bottomCloseButtonVisible
    height: visible ? playback.freeStripPixels / QtQuickTypes.Screen.devicePixelRatio : 0
    color: "#1a1a1a"

    Image {
        objectName: "btnBottomCloseVideo"
        anchors.centerIn: parent
        height: Math.min(parent.height * 0.7, 80 * bottomCloseButton.ratio)
        width: height
        source: "qrc:/qt/qml/Dovrel/assets/close.svg"
        sourceSize.width: width
        sourceSize.height: height
    }
    Accessible.role: Accessible.Button
    Accessible.name: "إغلاق الفيديو"
    Accessible.onPressAction: bottomCloseButton.playback.btnBottomCloseVideo_clickHandler()
    Accessible.ignored: !visible
    TapHandler { onTapped: bottomCloseButton.playback.btnBottomCloseVideo_clickHandler() }
    KeyboardControl { onActivated: bottomCloseButton.playback.btnBottomCloseVideo_clickHandler() }
}
