import QtQuick
import Dovrel

// One city of the weather screen's strip: its name, which shows the city,
// the marker under the chosen city's name, and the separator before the
// next city (none after the last).
Row {
    id: item
    required property int index
    required property string cityID
    required property string cityName
    required property bool marked
    required property bool lastRow
    required property DovrelNewsMobileApp shell
    signal tapped(int row)

    readonly property real ratio: shell.sharedConstants.Ratio

    objectName: "WeatherLstRender"
    height: ListView.view ? ListView.view.height : implicitHeight

    TouchTarget {
        id: menuItem
        objectName: "menuItem"
        // The city this label stands for.
        readonly property string identifier: item.cityID
        width: Math.max(minimumSize, lblCity.implicitWidth + 48 * item.ratio)
        height: item.height
        onClicked: item.tapped(item.index)

        Accessible.role: Accessible.Button
        Accessible.name: "الطقس في " + item.cityName
        Accessible.checkable: true
        Accessible.checked: item.marked
        Accessible.onPressAction: item.tapped(item.index)

        RtlText {
            id: lblCity
            objectName: "menuItemText"
            anchors.centerIn: parent
            text: item.cityName
            color: item.marked ? "#051F40" : "#969696"
            font.bold: item.marked
            font.pixelSize: 28 * item.ratio * item.shell.ViewCoof
        }
        Image {
            objectName: "imgArrow"
            anchors.horizontalCenter: parent.horizontalCenter
            anchors.bottom: parent.bottom
            width: 24 * item.ratio
            height: 14 * item.ratio
            visible: item.marked
            source: "qrc:/qt/qml/Dovrel/assets/weather-marker.svg"
            sourceSize.width: width
            sourceSize.height: height
        }
    }

    Rectangle {
        objectName: "image1"
        anchors.verticalCenter: parent.verticalCenter
        // Out of the row when hidden, so the last city takes no more room.
        visible: !item.lastRow
        width: 2
        height: item.height / 2
        color: "#d0d0d0"
    }
}
