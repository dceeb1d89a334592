import QtQuick
import QtQuick.Layouts
import Dovrel

// The action bar: menu icon and back control at the start, the logo, and
// the weather strip at the end.
Rectangle {
    id: bar
    required property DovrelNewsMobileApp shell
    readonly property real ratio: shell.sharedConstants.Ratio

    implicitHeight: 100 * ratio
    color: "#8c1d18"

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 16 * bar.ratio
        anchors.rightMargin: 16 * bar.ratio
        spacing: 16 * bar.ratio

        Image {
            id: imageSettings
            objectName: "imageSettings"
            source: "qrc:/qt/qml/Dovrel/assets/menu.svg"
            sourceSize: Qt.size(48 * bar.ratio, 48 * bar.ratio)
            Accessible.role: Accessible.Button
            Accessible.name: "القائمة"
            TapHandler { onTapped: bar.shell.iconSettingsClick() }
        }

        RtlText {
            id: imageBack
            objectName: "imageBack"
            visible: bar.shell.imageBackVisible
            text: "‹ رجوع"
            color: "white"
            font.pixelSize: 30 * bar.ratio
            Accessible.role: Accessible.Button
            Accessible.name: "رجوع"
            TapHandler { onTapped: bar.shell.GoBack() }
        }

        Image {
            id: logo
            objectName: "logo"
            source: "qrc:/qt/qml/Dovrel/assets/logo.svg"
            sourceSize.height: 64 * bar.ratio
            fillMode: Image.PreserveAspectFit
            Accessible.role: Accessible.Button
            Accessible.name: "الصفحة الرئيسية"
            TapHandler { onTapped: bar.shell.logo_clickHandler() }
        }

        Item { Layout.fillWidth: true }

        ColumnLayout {
            id: vgLblWeather
            objectName: "VGlblWeather"
            visible: bar.shell.weatherStripVisible
            spacing: 0
            Accessible.role: Accessible.Button
            Accessible.name: "الطقس: " + lblCity.text + " " + lblTemp.text

            RtlText {
                id: lblCity
                objectName: "lblCity"
                text: bar.shell.lblCityText
                color: "white"
                font.pixelSize: 24 * bar.ratio
                TapHandler { onTapped: bar.shell.weather_clickHandler() }
            }
            RtlText {
                id: lblTemp
                objectName: "lblTemp"
                text: bar.shell.lblTempText
                color: "white"
                font.pixelSize: 28 * bar.ratio
                font.bold: true
                TapHandler { onTapped: bar.shell.weather_clickHandler() }
            }
        }

        Item {
            id: vgImgWeather
            objectName: "VGImgWeather"
            visible: bar.shell.weatherStripVisible && bar.shell.imageWeatherVisible
            implicitWidth: 64 * bar.ratio
            implicitHeight: 64 * bar.ratio

            Image {
                id: imageWeather
                objectName: "imageWeather"
                anchors.fill: parent
                source: bar.shell.imageWeatherSource
                fillMode: Image.PreserveAspectFit
                asynchronous: true
                Accessible.role: Accessible.Button
                Accessible.name: "الطقس"
                TapHandler { onTapped: bar.shell.weather_clickHandler() }
            }
        }
    }
}
