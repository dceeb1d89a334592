import QtQuick
import QtQuick.Layouts
import Dovrel

// The action bar's frame (bcHeader > actionBarContent > the navigation,
// title and action groups) with the shell's controls in it. It collapses
// and comes back when the shell plays SlideDown and SlideUp. Each control
// sits in a touch target of at least 44 x 44 units.
Rectangle {
    id: bcHeader
    required property DovrelNewsMobileApp shell
    // The scroller that move-to-top takes back to 0, or null.
    property Flickable moveToTopTarget: null
    readonly property real ratio: shell.sharedConstants.Ratio
    readonly property real fullHeight: 100 * ratio
    property real collapse: 0

    function menuIconTakesKeyboard() { menuIcon.takeKeyboard() }

    objectName: "bcHeader"
    implicitHeight: fullHeight * (1 - collapse)
    clip: true
    color: "#8c1d18"

    RowLayout {
        id: actionBarContent
        objectName: "actionBarContent"
        width: parent.width
        height: bcHeader.fullHeight
        anchors.bottom: parent.bottom
        spacing: 16 * bcHeader.ratio

        RowLayout {
            id: navigationGroup
            Layout.leftMargin: 16 * bcHeader.ratio
            spacing: 16 * bcHeader.ratio

            MenuIcon {
                id: menuIcon
                objectName: "imageSettingsTouchTarget"
                pictureName: "imageSettings"
                ratio: bcHeader.ratio
                onActivated: bcHeader.shell.iconSettingsClick()
            }

            TouchTarget {
                objectName: "imageBackTouchTarget"
                visible: bcHeader.shell.imageBackVisible
                control: imageBack
                onClicked: bcHeader.shell.GoBack()

                // Its label is made the first time it is shown: the home
                // screen, shown first, hides it.
                Loader {
                    id: imageBack
                    objectName: "imageBack"
                    anchors.centerIn: parent
                    active: bcHeader.shell.imageBackVisible || item !== null
                    Accessible.role: Accessible.Button
                    Accessible.name: "رجوع"
                    Accessible.onPressAction: bcHeader.shell.GoBack()
                    Accessible.ignored: !visible
                    // Unbound: Qt 6.4's Loader cannot make a component bound to its file
                    // (ComponentBehavior: Bound), so it reaches the file's ids through the
                    // unbound context, which qmllint cannot follow.
                    // qmllint disable unqualified
                    sourceComponent: RtlText {
                        text: "‹ رجوع"
                        color: "white"
                        font.pixelSize: 30 * bcHeader.ratio
                        Accessible.ignored: true
                    }
                    // qmllint enable unqualified
                }
            }
        }

        Item {
            id: titleGroup
            Layout.fillWidth: true
            Layout.fillHeight: true

            TouchTarget {
                objectName: "logoTouchTarget"
                anchors.verticalCenter: parent.verticalCenter
                control: logo
                onClicked: bcHeader.shell.logo_clickHandler()

                Image {
                    id: logo
                    objectName: "logo"
                    anchors.centerIn: parent
                    source: "qrc:/qt/qml/Dovrel/assets/logo.svg"; asynchronous: true
                    sourceSize.height: 64 * bcHeader.ratio
                    fillMode: Image.PreserveAspectFit
                    Accessible.role: Accessible.Button
                    Accessible.name: "الصفحة الرئيسية"
                    Accessible.onPressAction: bcHeader.shell.logo_clickHandler()
                }
            }
        }

        RowLayout {
            id: actionGroup
            Layout.rightMargin: 16 * bcHeader.ratio
            spacing: 12 * bcHeader.ratio

            TouchTarget {
                objectName: "VGlblWeatherTouchTarget"
                visible: bcHeader.shell.weatherStripVisible
                control: vgLblWeather
                onClicked: bcHeader.shell.weather_clickHandler()

                ColumnLayout {
                    id: vgLblWeather
                    objectName: "VGlblWeather"
                    anchors.centerIn: parent
                    spacing: 0
                    Accessible.role: Accessible.Button
                    Accessible.name: "الطقس: " + lblCity.text + " " + lblTemp.text
                    Accessible.onPressAction: bcHeader.shell.weather_clickHandler()
                    Accessible.ignored: !visible

                    RtlText {
                        id: lblCity
                        objectName: "lblCity"
                        text: bcHeader.shell.lblCityText
                        color: "white"
                        font.pixelSize: 24 * bcHeader.ratio
                    }
                    RtlText {
                        id: lblTemp
                        objectName: "lblTemp"
                        text: bcHeader.shell.lblTempText
                        color: "white"
                        font.pixelSize: 28 * bcHeader.ratio
                        font.bold: true
                    }
                }
            }

            TouchTarget {
                objectName: "VGImgWeatherTouchTarget"
                visible: bcHeader.shell.weatherStripVisible && bcHeader.shell.imageWeatherVisible
                control: vgImgWeather
                onClicked: bcHeader.shell.weather_clickHandler()

                Item {
                    id: vgImgWeather
                    objectName: "VGImgWeather"
                    anchors.centerIn: parent
                    implicitWidth: 64 * bcHeader.ratio
                    implicitHeight: 64 * bcHeader.ratio
                    Accessible.role: Accessible.Button
                    Accessible.name: "الطقس"
                    // The strip beside it does the same for a reader.
                    Accessible.ignored: true

                    Image {
                        id: imageWeather
                        objectName: "imageWeather"
                        anchors.fill: parent
                        source: bcHeader.shell.imageWeatherSource
                        fillMode: Image.PreserveAspectFit
                        asynchronous: true
                    }
                }
            }

            TouchTarget {
                objectName: "btnMoveToTopTouchTarget"
                control: btnMoveToTop
                onClicked: bcHeader.shell.actionBarSkin.MoveToTop_clickHandler()

                // A picture, not the glyph: the app's fonts lack it, and
                // looking through the fallback fonts costs start-up dearly.
                Image {
                    id: btnMoveToTop
                    objectName: "btnMoveToTop"
                    anchors.centerIn: parent
                    source: "qrc:/qt/qml/Dovrel/assets/triangle-up.svg"
                    sourceSize.width: Math.round(20 * bcHeader.ratio)
                    sourceSize.height: Math.round(20 * bcHeader.ratio)
                    asynchronous: true
                    Accessible.role: Accessible.Button
                    Accessible.name: "إلى أعلى الصفحة"
                    Accessible.onPressAction: bcHeader.shell.actionBarSkin.MoveToTop_clickHandler()
                    // Offered only where there is a page to take back up.
                    Accessible.ignored: !visible || bcHeader.moveToTopTarget === null
                }
            }
        }
    }

    Rectangle {
        id: headerShade
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: 2
        color: "#5e120f"
    }

    NumberAnimation {
        id: anim1
        target: bcHeader.moveToTopTarget
        property: "contentY"
        to: bcHeader.moveToTopTarget ? bcHeader.moveToTopTarget.originY : 0
        duration: 400
        easing.type: Easing.OutCubic
    }

    // SlideDown collapses the header, SlideUp restores it; each starts its
    // two companions and reports its end to the shell.
    NumberAnimation {
        id: slideDown
        target: bcHeader; property: "collapse"; to: 1; duration: 250
        onStarted: { slideDown2.restart(); slideDown3.restart() }
        onStopped: bcHeader.shell.headerEffectFinished()
    }
    NumberAnimation { id: slideDown2; target: actionBarContent; property: "opacity"; to: 0; duration: 200 }
    NumberAnimation { id: slideDown3; target: headerShade; property: "opacity"; to: 0; duration: 250 }
    NumberAnimation {
        id: slideUp
        target: bcHeader; property: "collapse"; to: 0; duration: 250
        onStarted: { slideUp2.restart(); slideUp3.restart() }
        onStopped: bcHeader.shell.headerEffectFinished()
    }
    NumberAnimation { id: slideUp2; target: actionBarContent; property: "opacity"; to: 1; duration: 250 }
    NumberAnimation { id: slideUp3; target: headerShade; property: "opacity"; to: 1; duration: 250 }

    Connections {
        target: bcHeader.shell
        function onPlaySlideDown() { slideUp.stop(); slideDown.restart() }
        function onPlaySlideUp() { slideDown.stop(); slideUp.restart() }
    }
    Connections {
        target: bcHeader.shell.actionBarSkin
        function onPlayAnim1() { anim1.restart() }
    }
}
