pragma ComponentBehavior: Bound
import QtQuick
import Dovrel

// One category of the side menu: its row (the label and the arrow, a tap
// opens or closes the sub-list or opens the category), its go-link, and
// below them the box of its sub-categories, open or shut as the entry
// says: it slides and fades when the entry plays an effect, and a view
// made again shows it as it is, at once.
Item {
    id: categoryEntry
    required property int index
    required property string name
    required property FeedListModel subCategories
    required property SideMenu menu
    required property real ratio
    readonly property CategoryEntry entry: menu.entry(index)
    readonly property int effectMs: 250
    // Set by the entry's effects; the state it holds at creation, or after
    // a refill, is shown without one.
    property bool effectsPlay: false

    objectName: "lstCategoriesItemRenderer"
    height: row.height + bcSubCategory.height

    Item {
        id: row
        width: parent.width
        height: Math.max(lstCategoriesRow.minimumSize, 92 * categoryEntry.ratio)

        TouchTarget {
            id: lstCategoriesRow
            objectName: "lstCategoriesRow"
            anchors.left: parent.left
            anchors.right: goToCatLink.left
            height: parent.height
            onClicked: categoryEntry.entry.ToggleSubMenu()
            Accessible.role: Accessible.Button
            Accessible.name: categoryEntry.name
            Accessible.onPressAction: categoryEntry.entry.ToggleSubMenu()
            Accessible.ignored: !visible

            RtlText {
                anchors.left: parent.left
                anchors.leftMargin: 32 * categoryEntry.ratio
                anchors.right: arrowCat.left
                anchors.rightMargin: 12 * categoryEntry.ratio
                anchors.verticalCenter: parent.verticalCenter
                text: categoryEntry.name
                color: "white"
                font.pixelSize: 31 * categoryEntry.ratio
                font.bold: true
            }

            Image {
                id: arrowCat
                objectName: "ArrowCat"
                anchors.right: parent.right
                anchors.rightMargin: 8 * categoryEntry.ratio
                anchors.verticalCenter: parent.verticalCenter
                visible: categoryEntry.entry.arrowVisible
                source: "qrc:/qt/qml/Dovrel/assets/menu-arrow.svg"
                sourceSize.width: Math.round(36 * categoryEntry.ratio)
                sourceSize.height: Math.round(36 * categoryEntry.ratio)
                rotation: categoryEntry.entry.arrowRotation
                Behavior on rotation {
                    enabled: categoryEntry.effectsPlay
                    NumberAnimation { duration: categoryEntry.effectMs; easing.type: Easing.OutCubic }
                }
            }
        }

        TouchTarget {
            id: goToCatLink
            objectName: "GoToCatLink"
            control: goLinkPicture
            anchors.right: parent.right
            anchors.rightMargin: 8 * categoryEntry.ratio
            anchors.verticalCenter: parent.verticalCenter
            onClicked: categoryEntry.entry.GoToCatLink()
            Accessible.role: Accessible.Button
            Accessible.name: "أخبار " + categoryEntry.name
            Accessible.onPressAction: categoryEntry.entry.GoToCatLink()
            Accessible.ignored: !visible

            Image {
                id: goLinkPicture
                anchors.centerIn: parent
                source: "qrc:/qt/qml/Dovrel/assets/menu-open-category.svg"
                sourceSize.width: Math.round(44 * categoryEntry.ratio)
                sourceSize.height: Math.round(44 * categoryEntry.ratio)
            }
        }

        Rectangle {
            anchors.bottom: parent.bottom
            width: parent.width
            height: 1
            color: "#3c3c3c"
        }
    }

    Item {
        id: bcSubCategory
        objectName: "BcSubCategory"
        anchors.top: row.bottom
        width: parent.width
        height: categoryEntry.entry.subListHeight
        clip: true
        // SlideDown and SlideUp.
        Behavior on height {
            enabled: categoryEntry.effectsPlay
            NumberAnimation { duration: categoryEntry.effectMs; easing.type: Easing.InOutCubic }
        }
        // Shut, its entries are out of a reader's way too.
        visible: height > 0

        Column {
            id: vgSubCategory
            objectName: "VgSubCategory"
            width: parent.width
            opacity: categoryEntry.entry.subListOpen ? 1 : 0
            // FadeIn and FadeOut.
            Behavior on opacity {
                enabled: categoryEntry.effectsPlay
                NumberAnimation { duration: categoryEntry.effectMs }
            }
            // The full height, once laid out: what the sub-list opens to.
            onImplicitHeightChanged: categoryEntry.entry.subListLaidOut(implicitHeight)
            Component.onCompleted: categoryEntry.entry.subListLaidOut(implicitHeight)

            Repeater {
                id: lstSubCategories
                objectName: "lstSubCategories"
                model: categoryEntry.subCategories
                delegate: LstSubCategoriesItemRenderer {
                    width: vgSubCategory.width
                    entry: categoryEntry.entry
                    ratio: categoryEntry.ratio
                }
            }
        }
    }

    Connections {
        target: categoryEntry.entry
        function onPlaySlideDown() { categoryEntry.effectsPlay = true }
        function onPlaySlideUp() { categoryEntry.effectsPlay = true }
        function onCollapse() { categoryEntry.effectsPlay = false }
    }
}
