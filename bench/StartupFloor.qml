import QtQuick

// What the app's first screen shows once the home document is in, and no
// more: the action bar with the weather strip, the breaking news with its
// first headline, the first top news, the first video page and the edge of
// the next, the headings, and the latest-news list whose rows lie below the
// fold. The same fonts, sizes and weights; sizes scale by ratio as the app's.
// Pixel sizes drop their fraction, as the app's bindings compiled to C++ do;
// these, left to the JavaScript engine, would round it.
Window {
    id: window
    required property real ratio
    required property real coof
    // The site's base location, where the pictures are.
    required property string site
    property var weather: ({})
    property var breakingNews: []
    property var topNews: []
    property var topVideos: []
    property var latestNews: []
    readonly property real pageWidth: 600 * ratio

    visible: true
    title: "دوفرل"
    color: "white"
    LayoutMirroring.enabled: true
    LayoutMirroring.childrenInherit: true

    component Label: Text {
        horizontalAlignment: Text.AlignLeft
        textFormat: Text.PlainText
        font.family: "Noto Naskh Arabic"
        elide: Text.ElideRight
    }
    component Heading: Item {
        property alias text: headingText.text
        width: parent.width
        height: 76 * window.ratio
        Rectangle {
            id: mark
            anchors.left: parent.left
            anchors.leftMargin: 16 * window.ratio
            anchors.verticalCenter: parent.verticalCenter
            width: 8 * window.ratio
            height: 40 * window.ratio
            color: "#8c1d18"
        }
        Label {
            id: headingText
            anchors.left: mark.right
            anchors.leftMargin: 12 * window.ratio
            anchors.verticalCenter: parent.verticalCenter
            color: "#1d1d1d"
            font.bold: true
            font.pixelSize: Math.floor(32 * window.ratio * window.coof)
        }
    }
    component Icon: Image {
        required property real size
        sourceSize.width: Math.round(size)
        sourceSize.height: Math.round(size)
        asynchronous: true
    }

    Rectangle {
        id: actionBar
        width: parent.width
        height: 100 * window.ratio
        color: "#8c1d18"

        Icon {
            anchors.left: parent.left
            anchors.leftMargin: 16 * window.ratio
            anchors.verticalCenter: parent.verticalCenter
            source: "qrc:/StartupFloor/menu.svg"
            size: 48 * window.ratio
        }
        Image {
            anchors.centerIn: parent
            source: "qrc:/StartupFloor/logo.svg"
            sourceSize.height: 64 * window.ratio
            fillMode: Image.PreserveAspectFit
            asynchronous: true
        }
        Row {
            anchors.right: parent.right
            anchors.rightMargin: 16 * window.ratio
            anchors.verticalCenter: parent.verticalCenter
            spacing: 12 * window.ratio

            Column {
                anchors.verticalCenter: parent.verticalCenter
                Label {
                    text: window.weather.city ?? ""
                    color: "white"
                    font.pixelSize: Math.floor(24 * window.ratio)
                }
                Label {
                    text: (window.weather.temperature ?? "") + "C°"
                    color: "white"
                    font.pixelSize: Math.floor(28 * window.ratio)
                    font.bold: true
                }
            }
            Image {
                anchors.verticalCenter: parent.verticalCenter
                width: 64 * window.ratio
                height: width
                source: window.weather.picture
                        ? window.site + "weatherstateimages/" + window.weather.picture : ""
                fillMode: Image.PreserveAspectFit
                asynchronous: true
            }
            Icon {
                anchors.verticalCenter: parent.verticalCenter
                source: "qrc:/StartupFloor/triangle-up.svg"
                size: 20 * window.ratio
            }
        }
    }

    ListView {
        anchors.top: actionBar.bottom
        anchors.bottom: parent.bottom
        width: parent.width
        cacheBuffer: 0
        // No current row: the view would make it, in view or not. A model
        // of its own keeps that: a new model would make row 0 current.
        currentIndex: -1
        model: ListModel {
            id: rows
        }
        Connections {
            target: window
            function onLatestNewsChanged() {
                rows.clear()
                rows.append(window.latestNews.map(news => ({ title: news.Title,
                                                              thumbnail: news.Thumbnail })))
            }
        }

        header: Column {
            width: window.width

            Rectangle {
                width: parent.width
                height: 33 * window.ratio
                color: "#C4161C"
                Label {
                    anchors.left: parent.left
                    anchors.leftMargin: 16 * window.ratio
                    anchors.verticalCenter: parent.verticalCenter
                    text: "عاجل"
                    color: "white"
                    font.pixelSize: Math.floor(22 * window.ratio)
                    font.bold: true
                }
                Icon {
                    anchors.right: parent.right
                    anchors.rightMargin: 16 * window.ratio
                    anchors.verticalCenter: parent.verticalCenter
                    source: "qrc:/StartupFloor/triangle-up.svg"
                    size: 12 * window.ratio
                }
            }
            Rectangle {
                width: parent.width
                height: 2 * headlineMetrics.height + 20 * window.ratio
                color: "#F4F4F4"
                FontMetrics {
                    id: headlineMetrics
                    font.family: "Noto Naskh Arabic"
                    font.pixelSize: Math.floor(24 * window.ratio * window.coof)
                }
                Label {
                    anchors.fill: parent
                    anchors.leftMargin: 16 * window.ratio
                    anchors.rightMargin: 16 * window.ratio
                    verticalAlignment: Text.AlignVCenter
                    wrapMode: Text.WordWrap
                    maximumLineCount: 2
                    text: window.breakingNews.length > 0 ? window.breakingNews[0].Title : ""
                    color: "#222222"
                    font.pixelSize: headlineMetrics.font.pixelSize
                }
            }

            Rectangle {
                width: parent.width
                height: width * 159 / 267
                color: "#d9d9d9"
                Image {
                    anchors.fill: parent
                    source: window.topNews.length > 0
                            ? window.site + "newsimages/" + window.topNews[0].Picture : ""
                    sourceSize.width: width
                    sourceSize.height: height
                    fillMode: Image.PreserveAspectCrop
                    asynchronous: true
                }
                Rectangle {
                    anchors.bottom: parent.bottom
                    width: parent.width
                    height: topHeadline.implicitHeight + 24 * window.ratio
                    gradient: Gradient {
                        GradientStop { position: 0; color: "#00000000" }
                        GradientStop { position: 1; color: "#cc000000" }
                    }
                    Label {
                        id: topHeadline
                        anchors.fill: parent
                        anchors.margins: 12 * window.ratio
                        verticalAlignment: Text.AlignBottom
                        text: window.topNews.length > 0 ? window.topNews[0].Title : ""
                        color: "white"
                        font.bold: true
                        font.pixelSize: Math.floor(30 * window.ratio * window.coof)
                        wrapMode: Text.WordWrap
                        maximumLineCount: 2
                    }
                }
            }

            Heading { text: "فيديو" }

            Rectangle {
                width: parent.width
                height: videoPages.pageHeight + dots.height + 24 * window.ratio
                color: "#1f1f1f"
                clip: true

                // The carousel starts at its right-hand end: the first page
                // there, the edge of the second to its left.
                Repeater {
                    id: videoPages
                    readonly property real pageHeight: window.pageWidth * 469 / 751
                                                       + 80 * window.ratio
                    model: window.topVideos.slice(0, 2)
                    delegate: Item {
                        id: page
                        required property int index
                        required property var modelData
                        x: window.width - (index + 1) * window.pageWidth
                        y: 12 * window.ratio
                        width: window.pageWidth
                        height: videoPages.pageHeight

                        Rectangle {
                            id: pictureFrame
                            x: 10 * window.ratio
                            width: window.pageWidth - 20 * window.ratio
                            height: width * 469 / 751
                            color: "#e0e0e0"
                            Image {
                                anchors.fill: parent
                                source: window.site + "VideosImages/" + page.modelData.Thumbnail
                                sourceSize.width: width
                                sourceSize.height: height
                                fillMode: Image.PreserveAspectCrop
                                asynchronous: true
                            }
                            Rectangle {
                                anchors.centerIn: parent
                                width: 90 * window.ratio
                                height: width
                                radius: width / 2
                                color: "#99000000"
                                border.color: "white"
                                border.width: Math.max(1, width / 20)
                                Image {
                                    anchors.fill: parent
                                    source: "qrc:/StartupFloor/play.svg"
                                    sourceSize.width: width
                                    sourceSize.height: height
                                }
                            }
                        }
                        Label {
                            anchors.top: pictureFrame.bottom
                            anchors.topMargin: 8 * window.ratio
                            x: pictureFrame.x
                            width: pictureFrame.width
                            text: page.modelData.Title
                            color: "white"
                            font.pixelSize: Math.floor(26 * window.ratio * window.coof)
                            wrapMode: Text.WordWrap
                            maximumLineCount: 2
                        }
                    }
                }

                Row {
                    id: dots
                    y: 12 * window.ratio + videoPages.pageHeight
                    anchors.horizontalCenter: parent.horizontalCenter
                    height: 16 * window.ratio
                    spacing: 12 * window.ratio
                    Repeater {
                        model: Math.min(5, window.topVideos.length)
                        delegate: Rectangle {
                            width: dots.height
                            height: dots.height
                            radius: width / 2
                            color: "#a30129"
                        }
                    }
                }
            }

            Heading { text: "آخر الأخبار" }
        }

        // Below the fold: none is made for the first frame.
        delegate: Rectangle {
            id: row
            required property int index
            required property string title
            required property string thumbnail
            width: window.width
            height: 160 * window.ratio
            color: index % 2 === 0 ? "#eaeaea" : "#f8f8f8"
            Image {
                id: thumbnail
                anchors.left: parent.left
                anchors.leftMargin: 16 * window.ratio
                anchors.verticalCenter: parent.verticalCenter
                width: 180 * window.ratio
                height: width * 469 / 751
                source: window.site + "newsimages/" + row.thumbnail
                sourceSize.width: width
                sourceSize.height: height
                asynchronous: true
            }
            Label {
                anchors.left: thumbnail.right
                anchors.right: parent.right
                anchors.margins: 16 * window.ratio
                anchors.verticalCenter: parent.verticalCenter
                text: row.title
                font.pixelSize: Math.floor(26 * window.ratio * window.coof)
                wrapMode: Text.WordWrap
                maximumLineCount: 2
            }
        }
    }
}
