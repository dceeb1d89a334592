import QtQuick
import Dovrel

// The settings screen: the text size and the notifications, one option
// selected in each group, and the maker's credit at the foot.
ScreenPage {
    id: view
    required property SettingsViewPanel screen
    required property DovrelNewsMobileApp shell
    mainScroller: settingsScroller
    readonly property real ratio: shell.sharedConstants.Ratio
    readonly property real textScale: ratio * shell.ViewCoof

    objectName: "SettingsViewPanel"

    component GroupCaption: Rectangle {
        id: groupCaption
        required property real ratio
        required property real textScale
        property alias text: caption.text
        width: parent.width
        height: caption.height + 28 * ratio
        color: "#f2f2f2"
        RtlText {
            id: caption
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.margins: 40 * groupCaption.ratio
            anchors.verticalCenter: parent.verticalCenter
            color: "#8c1d18"
            font.pixelSize: 32 * groupCaption.textScale
            font.bold: true
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }
    }

    Flickable {
        id: settingsScroller
        objectName: "settingsScroller"
        KeyScroll.enabled: true
        anchors.fill: parent
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        contentHeight: content.height

        Column {
            id: content
            width: parent.width

            RtlText {
                objectName: "lblSettingsTitle"
                width: parent.width
                leftPadding: 40 * view.ratio
                rightPadding: 40 * view.ratio
                topPadding: 30 * view.ratio
                bottomPadding: 30 * view.ratio
                text: "الإعدادات"
                color: "#1d1d1d"
                font.pixelSize: 38 * view.textScale
                font.bold: true
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }

            GroupCaption {
                objectName: "lblFontGroup"
                ratio: view.ratio
                textScale: view.textScale
                text: "حجم خط الأخبار"
            }
            RadioOption {
                name: "asasi"
                caption: "عادي"
                selected: view.screen.asasiSelected
                width: parent.width
                ratio: view.ratio
                textScale: view.textScale
                onTapped: (picture) => view.screen.toggleCheck(picture)
            }
            RadioOption {
                name: "kabir"
                caption: "كبير"
                selected: view.screen.kabirSelected
                width: parent.width
                ratio: view.ratio
                textScale: view.textScale
                onTapped: (picture) => view.screen.toggleCheck(picture)
            }

            GroupCaption {
                objectName: "lblPushGroup"
                ratio: view.ratio
                textScale: view.textScale
                text: "التنبيهات"
            }
            RadioOption {
                name: "alltab"
                caption: "كل الأخبار"
                selected: view.screen.alltabSelected
                width: parent.width
                ratio: view.ratio
                textScale: view.textScale
                onTapped: (picture) => view.screen.toggleCheck(picture)
            }
            RadioOption {
                name: "mostimp"
                caption: "الأخبار الأهم فقط"
                selected: view.screen.mostimpSelected
                width: parent.width
                ratio: view.ratio
                textScale: view.textScale
                onTapped: (picture) => view.screen.toggleCheck(picture)
            }
            RadioOption {
                name: "notab"
                caption: "بلا تنبيهات"
                selected: view.screen.notabSelected
                width: parent.width
                ratio: view.ratio
                textScale: view.textScale
                onTapped: (picture) => view.screen.toggleCheck(picture)
            }

            Item { width: parent.width; height: 60 * view.ratio }

            TouchTarget {
                objectName: "GoToKestrane"
                control: credit
                anchors.horizontalCenter: parent.horizontalCenter
                onClicked: view.screen.GoToKestrane()
                Accessible.role: Accessible.Link
                Accessible.name: "صانع التطبيق"
                Accessible.onPressAction: view.screen.GoToKestrane()

                Image {
                    id: credit
                    anchors.centerIn: parent
                    source: "qrc:/qt/qml/Dovrel/assets/maker-credit.svg"
                    sourceSize.width: Math.round(200 * view.ratio)
                    sourceSize.height: Math.round(60 * view.ratio)
                }
            }

            Item { width: parent.width; height: 40 * view.ratio }
        }
    }

    VMobileScrollbar { flickable: settingsScroller; z: 1 }
}
