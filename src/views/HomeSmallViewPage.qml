import QtQuick
import Dovrel

// The home screen. The whole page is one list (homeScroller): breaking news,
// the two carousels and the headings are its header, the latest news its
// rows and the site link its footer, so rows are made only while visible.
Item {
    id: view
    required property HomeSmallView screen
    required property DovrelNewsMobileApp shell
    readonly property Flickable mainScroller: homeScroller
    readonly property SharedConstants constants: shell.sharedConstants
    readonly property real ratio: constants.Ratio

    Component.onDestruction: shell.screenViewDestroyed(screen)

    objectName: "HomeSmallView"

    ListView {
        id: homeScroller
        objectName: "homeScroller"
        anchors.fill: parent
        boundsBehavior: Flickable.DragOverBounds
        model: view.screen.lstLatestNews
        reuseItems: true

        readonly property real position: contentY - originY
        // The blocks above the rows grew or shrank.
        onOriginYChanged: view.screen.pageHeaderResized()
        // Read inline: in this handler the position binding may still be stale.
        onContentYChanged: view.screen.homeScrolled(contentY - originY,
                                                    originY + contentHeight - height - contentY)

        header: Column {
            width: homeScroller.width

            Column {
                id: vgBreakingNews
                objectName: "VGBreakingNews"
                width: parent.width
                BreakingNewsBlock { block: view.screen.BreakingNewsBlock; shell: view.shell }
            }

            ListView {
                id: topNewsScroller
                objectName: "topNewsScroller"
                width: parent.width
                height: width * 159 / 267
                orientation: ListView.Horizontal
                boundsBehavior: Flickable.StopAtBounds
                model: view.screen.lstTopNews
                delegate: ListTopNews {
                    shell: view.shell
                    onTapped: (row) => view.screen.openTopNews(row)
                }
                readonly property real x0: contentX - originX
                onDraggingChanged: {
                    cancelFlick()
                    view.screen.topNewsScrollerDragging(dragging, x0, contentWidth)
                }
                Connections {
                    target: view.screen
                    function onTopNewsRotationDue() {
                        view.screen.rotateTopNews(topNewsScroller.x0, topNewsScroller.contentWidth,
                                                  topNewsScroller.width, anim.running)
                    }
                    function onAnimateTopNews(to, durationMs) {
                        anim.play(topNewsScroller, to, durationMs)
                    }
                    function onAlignTopNewsToRight() {
                        topNewsScroller.positionViewAtBeginning()
                        videosScroller.positionViewAtBeginning()
                    }
                }
            }

            HeadingGroup {
                id: hgVideos
                objectName: "HGVideos"
                width: parent.width
                visible: view.screen.videosVisible
                text: "فيديو"
                shell: view.shell
                onTapped: view.screen.GoToVideoPage()
            }

            Rectangle {
                id: bgVideosSlider
                objectName: "BGVideosSlider"
                width: parent.width
                visible: view.screen.videosVisible
                height: visible ? videosScroller.height + dots.height + 24 * view.ratio : 0
                color: "#1f1f1f"

                ListView {
                    id: videosScroller
                    objectName: "VideosScroller"
                    y: 12 * view.ratio
                    width: parent.width
                    height: view.screen.videoPageWidth * 469 / 751 + 80 * view.ratio
                    orientation: ListView.Horizontal
                    boundsBehavior: Flickable.StopAtBounds
                        model: view.screen.lstVideos
                    delegate: VideosLstRenderer {
                        shell: view.shell
                        pageWidth: view.screen.videoPageWidth
                        onTapped: (row) => view.screen.openTopVideo(row)
                    }
                    readonly property real x0: contentX - originX
                    onDraggingChanged: {
                        cancelFlick()
                        view.screen.videosScrollerDragging(dragging, x0, contentWidth)
                    }
                    Connections {
                        target: view.screen
                        function onVideosRotationDue() {
                            view.screen.rotateVideos(videosScroller.x0, videosScroller.contentWidth,
                                                     anim.running)
                        }
                        function onAnimateVideos(to, durationMs) {
                            anim.play(videosScroller, to, durationMs)
                        }
                    }
                }

                Row {
                    id: dots
                    anchors.top: videosScroller.bottom
                    anchors.horizontalCenter: parent.horizontalCenter
                    spacing: 12 * view.ratio
                    // Dot i stands for the i-th page counted from the left.
                    LayoutMirroring.enabled: false
                    Repeater {
                        model: view.screen.dotCount
                        delegate: Item {
                            id: vIndex
                            required property int index
                            objectName: "vIndex" + index
                            width: 16 * view.ratio
                            height: 16 * view.ratio
                            Rectangle {
                                objectName: "Index" + vIndex.index
                                anchors.fill: parent
                                radius: width / 2
                                color: view.screen.dotsActive[vIndex.index] ? "#ffffff" : "#a30129"
                            }
                        }
                    }
                }
            }

            HeadingGroup {
                id: hgLatesNews
                objectName: "HGLatesNews"
                width: parent.width
                visible: view.screen.latestNewsVisible
                text: "آخر الأخبار"
                shell: view.shell
            }
        }

        delegate: ListItemSmallRenderer {
            shell: view.shell
            onSelected: (row) => view.screen.openLatestNews(row)
            onDragged: (active, dx, dy) => view.screen.latestNewsDragged(active, dx, dy)
        }

        footer: Rectangle {
            width: homeScroller.width
            height: 90 * view.ratio
            color: "#8c1d18"
            RtlText {
                anchors.centerIn: parent
                text: "زوروا موقع دوفرل"
                color: "white"
                font.pixelSize: 28 * view.ratio
            }
            Accessible.role: Accessible.Link
            Accessible.name: "فتح موقع دوفرل في المتصفح"
            TapHandler { onTapped: view.screen.GoToDovrelWebsite() }
        }
    }

    Connections {
        target: view.screen
        function onScrollPageToTop() { homeScroller.positionViewAtBeginning() }
    }

    VMobileScrollbar { flickable: homeScroller; z: 1 }

    // Touch start and release over the whole page, the carousels included.
    // Lying above the list and grabbing nothing, it sees the release before
    // the list springs back from a pull.
    Item {
        anchors.fill: homeScroller
        z: 1
        PointHandler {
            onActiveChanged: view.screen.homeScrollerDragging(
                                 active, homeScroller.contentY - homeScroller.originY)
        }
    }

    FrameAnimation {
        running: view.screen.pull.tracking
        onTriggered: view.screen.pull.onEnterFrame(homeScroller.position)
    }

    PullIndicator {
        pull: view.screen.pull
        shell: view.shell
        width: parent.width
    }

    // One animation moves either carousel; a rotation step waits while it plays.
    NumberAnimation {
        id: anim
        property: "contentX"
        easing.type: Easing.InOutQuad
        function play(scroller, to, durationMs) {
            stop()
            target = scroller
            from = scroller.contentX
            anim.to = scroller.originX + to
            duration = durationMs
            start()
        }
    }

    LoaderPopupView { popup: view.screen.popups.loader }
    Loader {
        active: view.screen.popups.message !== null
        sourceComponent: MessagePopupView { popup: view.screen.popups.message }
    }
}
