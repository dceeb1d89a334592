pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Dovrel

// The side menu's content: at the top the menu icon, in the place where the
// action bar has it, with the title; the categories; and at the foot the
// settings row, the site link and the maker's credit. Rows draw no
// highlight of their own.
Rectangle {
    id: panel
    required property SideMenu menu
    required property SharedConstants constants
    readonly property real ratio: constants.Ratio

    objectName: "Menu"
    color: "#2b2b2b"

    // The keyboard comes in at the close control, where the menu icon was.
    function takeKeyboard() { closeIcon.takeKeyboard() }

    // A tap on a bare part of the panel stays in it: below lies the dimmed
    // screen, whose tap closes the menu.
    MouseArea {
        anchors.fill: parent
        Accessible.ignored: true
    }

    // As high as the action bar and laid out as it is, so that the icon
    // sits exactly over the action bar's; its tap closes the menu as the
    // icon does.
    RowLayout {
        id: header
        width: parent.width
        height: 100 * panel.ratio
        spacing: 16 * panel.ratio

        MenuIcon {
            id: closeIcon
            objectName: "imageSettingsOverMenu"
            Layout.leftMargin: 16 * panel.ratio
            ratio: panel.ratio
            onActivated: panel.menu.iconSettingsClick()
            accessibleName: "إغلاق القائمة"
            Accessible.ignored: !visible
        }

        RtlText {
            objectName: "menuTitle"
            Layout.fillWidth: true
            text: "الأقسام"
            color: "#bdbdbd"
            font.pixelSize: 30 * panel.ratio
        }
    }

    ListView {
        id: lstCategories
        objectName: "lstCategories"
        KeyScroll.enabled: true
        anchors.top: header.bottom
        anchors.bottom: foot.top
        width: parent.width
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        currentIndex: -1
        highlightFollowsCurrentItem: false
        model: panel.menu.lstCategories
        delegate: LstCategoriesItemRenderer {
            width: lstCategories.width
            menu: panel.menu
            ratio: panel.ratio
        }
    }

    Column {
        id: foot
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 24 * panel.ratio
        width: parent.width

        Rectangle { width: parent.width; height: 1; color: "#4a4a4a" }

        TouchTarget {
            objectName: "GoToSettings"
            width: parent.width
            height: Math.max(minimumSize, 92 * panel.ratio)
            onClicked: panel.menu.GoToSettings()
            Accessible.role: Accessible.Button
            Accessible.name: "الإعدادات"
            Accessible.onPressAction: panel.menu.GoToSettings()
            Accessible.ignored: !visible

            Image {
                id: gear
                anchors.left: parent.left
                anchors.leftMargin: 32 * panel.ratio
                anchors.verticalCenter: parent.verticalCenter
                source: "qrc:/qt/qml/Dovrel/assets/settings.svg"
                sourceSize.width: Math.round(40 * panel.ratio)
                sourceSize.height: Math.round(40 * panel.ratio)
            }
            RtlText {
                anchors.left: gear.right
                anchors.leftMargin: 20 * panel.ratio
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                text: "الإعدادات"
                color: "white"
                font.pixelSize: 30 * panel.ratio
            }
        }

        TouchTarget {
            objectName: "GoToDovrelWebsite"
            width: parent.width
            height: Math.max(minimumSize, 92 * panel.ratio)
            onClicked: panel.menu.GoToDovrelWebsite()
            Accessible.role: Accessible.Link
            Accessible.name: "موقع دوفرل على الإنترنت"
            Accessible.onPressAction: panel.menu.GoToDovrelWebsite()
            Accessible.ignored: !visible

            RtlText {
                anchors.left: parent.left
                anchors.leftMargin: 32 * panel.ratio
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                text: "زوروا موقع دوفرل"
                color: "#f0c0bb"
                font.pixelSize: 28 * panel.ratio
                font.underline: true
            }
        }

        TouchTarget {
            objectName: "GoToKestrane"
            control: credit
            anchors.horizontalCenter: parent.horizontalCenter
            onClicked: panel.menu.GoToKestrane()
            Accessible.role: Accessible.Link
            Accessible.name: "صانع التطبيق"
            Accessible.onPressAction: panel.menu.GoToKestrane()
            Accessible.ignored: !visible

            Image {
                id: credit
                anchors.centerIn: parent
                source: "qrc:/qt/qml/Dovrel/assets/maker-credit.svg"
                sourceSize.width: Math.round(200 * panel.ratio)
                sourceSize.height: Math.round(60 * panel.ratio)
            }
        }
    }
}
