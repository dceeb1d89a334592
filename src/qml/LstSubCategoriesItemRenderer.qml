import QtQuick
import Dovrel

// One sub-category under its category: a separator line above it (the
// first one of a list has none and takes no room for it) and its label,
// whose tap opens the sub-category.
Column {
    id: subEntry
    required property int index
    required property string name
    required property CategoryEntry entry
    required property real ratio

    objectName: "lstSubCategoriesItemRenderer"

    Rectangle {
        id: sep
        objectName: "Sep"
        visible: subEntry.index > 0
        x: 40 * subEntry.ratio
        width: subEntry.width - 2 * x
        height: 1
        color: "#4a4a4a"
    }

    TouchTarget {
        id: subRow
        objectName: "lstSubCategoriesRow"
        width: subEntry.width
        height: Math.max(minimumSize, 76 * subEntry.ratio)
        onClicked: subEntry.entry.subEntryToggleSubMenu(subEntry.index)
        Accessible.role: Accessible.Button
        Accessible.name: subEntry.name
        Accessible.onPressAction: subEntry.entry.subEntryToggleSubMenu(subEntry.index)
        Accessible.ignored: !visible

        RtlText {
            anchors.left: parent.left
            anchors.leftMargin: 72 * subEntry.ratio
            anchors.right: parent.right
            anchors.rightMargin: 32 * subEntry.ratio
            anchors.verticalCenter: parent.verticalCenter
            text: subEntry.name
            color: "#d6d6d6"
            font.pixelSize: 27 * subEntry.ratio
        }
    }
}
