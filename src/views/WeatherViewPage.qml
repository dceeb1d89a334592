pragma ComponentBehavior: Bound
import QtQuick
import Dovrel

// The weather screen: the strip of cities over the chosen city's current
// weather and its three-day outlook, which refresh when pulled.
ScreenPage {
    id: view
    required property WeatherView screen
    required property DovrelNewsMobileApp shell
    // No mainScroller: the move-to-top control has nothing to move here.
    keyScroller: weatherScroller
    readonly property WeatherDetails details: screen.details
    readonly property real ratio: shell.sharedConstants.Ratio
    readonly property real textScale: ratio * shell.ViewCoof

    objectName: "WeatherView"
    Component.onCompleted: screen.view_addedToStageHandler()

    // A caption and its value on one line, the caption first.
    component CaptionedValue: Row {
        id: captioned
        property alias caption: captionText.text
        property alias value: valueText.text
        property alias valueName: valueText.objectName
        property real textScale: 1
        spacing: 8 * textScale

        RtlText {
            id: captionText
            color: "#d8e2ee"
            font.pixelSize: 24 * captioned.textScale
        }
        RtlText {
            id: valueText
            color: "white"
            font.pixelSize: 24 * captioned.textScale
            font.bold: true
        }
    }

    // One day of the outlook: its name and date, picture, high and low.
    component DayColumn: Column {
        id: day
        required property string prefix // "D2", "D3" or "D4"
        property string dayName
        property string month
        property url picture
        property string high
        property string low
        property bool pictureShown
        property real ratio: 1
        property real textScale: 1
        spacing: 6 * ratio
        topPadding: 20 * ratio
        bottomPadding: 20 * ratio

        RtlText {
            objectName: "lbl" + day.prefix + "Name"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: day.dayName
            color: "#051F40"
            font.pixelSize: 26 * day.textScale
            font.bold: true
        }
        RtlText {
            objectName: "lbl" + day.prefix + "Month"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: day.month
            color: "#555555"
            font.pixelSize: 22 * day.textScale
        }
        Image {
            objectName: "img" + day.prefix
            anchors.horizontalCenter: parent.horizontalCenter
            visible: day.pictureShown
            width: 96 * day.ratio
            height: width
            source: day.picture
            sourceSize.width: width
            sourceSize.height: height
            fillMode: Image.PreserveAspectFit
            asynchronous: true
        }
        RtlText {
            objectName: "lbl" + day.prefix + "High"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: day.high
            color: "#8c1d18"
            font.pixelSize: 22 * day.textScale
        }
        RtlText {
            objectName: "lbl" + day.prefix + "Low"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: day.low
            color: "#1f4e8c"
            font.pixelSize: 22 * day.textScale
        }
    }

    Rectangle {
        id: menuScroller1
        objectName: "MenuScroller1"
        // The screen's width at every size.
        width: view.width
        height: Math.max(44, 96 * view.ratio)
        color: "#f2f2f2"

        ListView {
            id: lstCities
            objectName: "lstCities"
            KeyScroll.enabled: true
            anchors.fill: parent
            orientation: ListView.Horizontal
            boundsBehavior: Flickable.StopAtBounds
            clip: true
            model: view.screen.lstCities
            delegate: WeatherLstRender {
                shell: view.shell
                onTapped: (row) => view.screen.GOtoWeather_clickHandler(row)
            }
        }
    }

    Flickable {
        id: weatherScroller
        objectName: "WeatherScroller"
        KeyScroll.enabled: true
        anchors.top: menuScroller1.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        clip: true
        // Pulled for a refresh even when the whole content fits.
        flickableDirection: Flickable.VerticalFlick
        boundsBehavior: Flickable.DragOverBounds
        contentWidth: width
        contentHeight: content.height

        readonly property real position: contentY - originY

        Column {
            id: content
            width: weatherScroller.width

            SavedAtNotice { line: view.screen.savedAtLine; shell: view.shell }
            LoadingIndicator {
                pull: view.screen.pull
                shell: view.shell
                width: parent.width
            }

            Item {
                id: bcCurrent
                objectName: "BCCurrent"
                width: parent.width
                height: current.height + 60 * view.ratio

                Image {
                    objectName: "imgPicture"
                    anchors.fill: parent
                    source: view.details.imgPicture
                    fillMode: Image.PreserveAspectCrop
                    asynchronous: true
                }
                // Keeps the white texts readable over any background.
                Rectangle {
                    anchors.fill: parent
                    color: "#8c051F40"
                }

                Column {
                    id: current
                    x: 30 * view.ratio
                    y: 30 * view.ratio
                    width: parent.width - 60 * view.ratio
                    spacing: 10 * view.ratio

                    RtlText {
                        objectName: "lblCityName"
                        width: parent.width
                        text: view.details.lblCityName
                        color: "white"
                        font.pixelSize: 44 * view.textScale
                        font.bold: true
                    }
                    RtlText {
                        objectName: "lblCurrentState"
                        width: parent.width
                        text: view.details.lblCurrentState
                        color: "white"
                        font.pixelSize: 28 * view.textScale
                    }
                    Row {
                        spacing: 24 * view.ratio
                        Image {
                            objectName: "weatherPicture1"
                            anchors.verticalCenter: parent.verticalCenter
                            visible: view.details.picturesShown
                            width: 150 * view.ratio
                            height: width
                            source: view.details.weatherPicture1
                            sourceSize.width: width
                            sourceSize.height: height
                            fillMode: Image.PreserveAspectFit
                            asynchronous: true
                        }
                        RtlText {
                            objectName: "lblTemperature"
                            anchors.verticalCenter: parent.verticalCenter
                            text: view.details.lblTemperature
                            color: "white"
                            font.pixelSize: 110 * view.textScale
                            font.bold: true
                        }
                    }
                    Row {
                        spacing: 30 * view.ratio
                        RtlText {
                            objectName: "lblHigh"
                            text: view.details.lblHigh
                            color: "white"
                            font.pixelSize: 28 * view.textScale
                        }
                        RtlText {
                            objectName: "lblLow"
                            text: view.details.lblLow
                            color: "white"
                            font.pixelSize: 28 * view.textScale
                        }
                    }
                    CaptionedValue {
                        caption: "الرطوبة"
                        value: view.details.lblHumidity
                        valueName: "lblHumidity"
                        textScale: view.textScale
                    }
                    CaptionedValue {
                        caption: "الرياح"
                        value: view.details.lblWindC
                        valueName: "lblWindC"
                        textScale: view.textScale
                    }
                    CaptionedValue {
                        caption: "آخر تحديث"
                        value: view.details.lblLastUpdateTime
                        valueName: "lblLastUpdateTime"
                        textScale: view.textScale
                    }
                }
            }

            Row {
                objectName: "HGDays"
                width: parent.width

                DayColumn {
                    prefix: "D2"
                    width: parent.width / 3
                    ratio: view.ratio
                    textScale: view.textScale
                    pictureShown: view.details.picturesShown
                    dayName: view.details.lblD2Name
                    month: view.details.lblD2Month
                    picture: view.details.imgD2
                    high: view.details.lblD2High
                    low: view.details.lblD2Low
                }
                DayColumn {
                    prefix: "D3"
                    width: parent.width / 3
                    ratio: view.ratio
                    textScale: view.textScale
                    pictureShown: view.details.picturesShown
                    dayName: view.details.lblD3Name
                    month: view.details.lblD3Month
                    picture: view.details.imgD3
                    high: view.details.lblD3High
                    low: view.details.lblD3Low
                }
                DayColumn {
                    prefix: "D4"
                    width: parent.width / 3
                    ratio: view.ratio
                    textScale: view.textScale
                    pictureShown: view.details.picturesShown
                    dayName: view.details.lblD4Name
                    month: view.details.lblD4Month
                    picture: view.details.imgD4
                    high: view.details.lblD4High
                    low: view.details.lblD4Low
                }
            }
        }
    }

    VMobileScrollbar { flickable: weatherScroller; z: 1 }

    // Touch start and release on the scroller. Lying above it and grabbing
    // nothing, it sees the release before the content springs back from a
    // pull.
    Item {
        anchors.fill: weatherScroller
        z: 1
        PointHandler {
            onActiveChanged: view.screen.WeatherScrollerDragging(active, weatherScroller.position)
        }
    }

    FrameAnimation {
        objectName: "pullFrames"
        running: view.screen.pull.tracking
        onTriggered: view.screen.pull.onEnterFrame(weatherScroller.position)
    }

    PullIndicator {
        anchors.top: weatherScroller.top
        pull: view.screen.pull
        shell: view.shell
        width: parent.width
        clip: true
        height: Math.max(0, -weatherScroller.position)
    }

    ScreenPopups { pair: view.screen.popups; page: view }
}
