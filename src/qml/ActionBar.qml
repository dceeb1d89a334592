import QtQuick
import QtQuick.Layouts
import Dovrel

// The action bar's frame (bcHeader > actionBarContent > the navigation,
// title and action groups) with the shell's controls in it. It collapses
// and comes back when the shell plays SlideDown and SlideUp.
Rectangle {
    id: bcHeader
    required property DovrelNewsMobileApp shell
    // The scroller that move-to-top takes back to 0, or null.
    property Flickable moveToTopTarget: null
    readonly property real ratio: shell.sharedConstants.Ratio
    readonly property real fullHeight: 100 * ratio
    property real collapse: 0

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

            Image {
                id: imageSettings
                objectName: "imageSettings"
                source: "qrc:/qt/qml/Dovrel/assets/menu.svg"
                sourceSize: Qt.size(48 * bcHeader.ratio, 48 * bcHeader.ratio)
                Accessible.role: Accessible.Button
                Accessible.name: "القائمة"
                TapHandler { onTapped: bcHeader.shell.iconSettingsClick() }
            }

            RtlText {
                id: imageBack
                objectName: "imageBack"
                visible: bcHeader.shell.imageBackVisible
                text: "‹ رجوع"
                color: "white"
                font.pixelSize: 30 * bcHeader.ratio
                Accessible.role: Accessible.Button
                Accessible.name: "رجوع"
                TapHandler { onTapped: bcHeader.shell.GoBack() }
            }
        }

        Item {
            id: titleGroup
            Layout.fillWidth: true
            Layout.fillHeight: true

            Image {
                id: logo
                objectName: "logo"
                anchors.verticalCenter: parent.verticalCenter
                source: "qrc:/qt/qml/Dovrel/assets/logo.svg"
                sourceSize.height: 64 * bcHeader.ratio
                fillMode: Image.PreserveAspectFit
                Accessible.role: Accessible.Button
                Accessible.name: "الصفحة الرئيسية"
                TapHandler { onTapped: bcHeader.shell.logo_clickHandler() }
            }
        }

        RowLayout {
            id: actionGroup
            Layout.rightMargin: 16 * bcHeader.ratio
            spacing: 12 * bcHeader.ratio

            ColumnLayout {
                id: vgLblWeather
                objectName: "VGlblWeather"
                visible: bcHeader.shell.weatherStripVisible
                spacing: 0
                Accessible.role: Accessible.Button
                Accessible.name: "الطقس: " + lblCity.text + " " + lblTemp.text

                RtlText {
                    id: lblCity
                    objectName: "lblCity"
                    text: bcHeader.shell.lblCityText
                    color: "white"
                    font.pixelSize: 24 * bcHeader.ratio
                    TapHandler { onTapped: bcHeader.shell.weather_clickHandler() }
                }
                RtlText {
                    id: lblTemp
                    objectName: "lblTemp"
                    text: bcHeader.shell.lblTempText
                    color: "white"
                    font.pixelSize: 28 * bcHeader.ratio
                    font.bold: true
                    TapHandler { onTapped: bcHeader.shell.weather_clickHandler() }
                }
            }

            Item {
                id: vgImgWeather
                objectName: "VGImgWeather"
                visible: bcHeader.shell.weatherStripVisible && bcHeader.shell.imageWeatherVisible
                implicitWidth: 64 * bcHeader.ratio
                implicitHeight: 64 * bcHeader.ratio

                Image {
                    id: imageWeather
                    objectName: "imageWeather"
                    anchors.fill: parent
                    source: bcHeader.shell.imageWeatherSource
                    fillMode: Image.PreserveAspectFit
                    asynchronous: true
                    Accessible.role: Accessible.Button
                    Accessible.name: "الطقس"
                    TapHandler { onTapped: bcHeader.shell.weather_clickHandler() }
                }
            }

            RtlText {
                id: btnMoveToTop
                objectName: "btnMoveToTop"
                text: "▲"
                color: "white"
                font.pixelSize: 26 * bcHeader.ratio
                Accessible.role: Accessible.Button
                Accessible.name: "إلى أعلى الصفحة"
                TapHandler { onTapped: bcHeader.shell.actionBarSkin.MoveToTop_clickHandler() }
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
