import QtQuick
import Dovrel

// The menu icon, imageSettings, in its touch target: it opens and closes
// the side menu. The open menu draws it again in the same place, over
// itself, so the icon stays where the reader found it.
TouchTarget {
    id: menuIcon
    required property real ratio
    // The name of the drawn picture, for the one that tests look for.
    property alias pictureName: imageSettings.objectName
    // What a screen reader calls it: the open menu's copy closes the menu.
    property string accessibleName: "القائمة"
    signal activated()

    control: imageSettings
    onClicked: menuIcon.activated()
    Accessible.role: Accessible.Button
    Accessible.name: menuIcon.accessibleName
    Accessible.onPressAction: menuIcon.activated()

    Image {
        id: imageSettings
        anchors.centerIn: parent
        source: "qrc:/qt/qml/Dovrel/assets/menu.svg"; asynchronous: true
        sourceSize.width: Math.round(48 * menuIcon.ratio)
        sourceSize.height: Math.round(48 * menuIcon.ratio)
    }
}
