import QtQuick
import Dovrel

// The home screen. The whole page is one list (homeScroller): breaking news,
// the two carousels and the headings are its header, the latest news its
// rows and the site link its footer, so rows are made only while visible.
// Until the first home document, placeholders hold the carousels' room and
// the site link waits.
ScreenPage {
    id: view
    required property HomeSmallView screen
    required property DovrelNewsMobileApp shell
    mainScroller: homeScroller
    readonly property SharedConstants constants: shell.sharedConstants
    readonly property real ratio: constants.Ratio


    objectName: "HomeSmallView"

    ListView {
        id: homeScroller
        objectName: "homeScroller"
        KeyScroll.enabled: true
        // Its rows beyond the view come by a screen reader's scroll actions.
        Accessible.role: Accessible.List
        Accessible.name: "آخر الأخبار"
        Accessible.onScrollDownAction: KeyScroll.scroll(Qt.Key_PageDown)
        Accessible.onScrollUpAction: KeyScroll.scroll(Qt.Key_PageUp)
        anchors.fill: parent
        boundsBehavior: Flickable.DragOverBounds
        model: view.screen.lstLatestNews
        reuseItems: true
        // Rows below the fold, and the carousels' items beyond those in view,
        // wait until start-up has been shown; then Qt's default buffer makes
        // them ahead of the flick.
        cacheBuffer: view.shell.startupShown ? 320 : 0
        // Selection opens the article; a current row would only be one more
        // row made, in view or not.
        currentIndex: -1

        readonly property real position: contentY - originY
        readonly property real endY: originY + Math.max(0, contentHeight - height)
        // The blocks above the rows grew or shrank.
        onOriginYChanged: view.screen.pageHeaderResized(contentY - originY)
        // Read inline: in this handler the position binding may still be stale.
        onContentYChanged: view.screen.homeScrolled(contentY - originY)
        readonly property EndReadings endReadings: EndReadings {
            flickable: homeScroller
            onMeasured: (position, contentHeight, viewHeight, atYEnd) =>
                        view.screen.homeScrollerMeasured(position, contentHeight, viewHeight, atYEnd)
        }

        // Unbound: Qt 6.4's ListView cannot make a header or footer bound to
        // this file (ComponentBehavior: Bound), so the list's parts reach the
        // page's ids through the unbound context, which qmllint cannot follow.
        // qmllint disable unqualified
        header: Column {
            width: homeScroller.width

            SavedAtNotice { line: view.screen.savedAtLine; shell: view.shell }

            LoadingIndicator {
                pull: view.screen.pull
                shell: view.shell
                width: parent.width
            }

            Column {
                id: vgBreakingNews
                objectName: "VGBreakingNews"
                width: parent.width
                // Its header row's touch target reaches over the carousel.
                z: 1
                BreakingNewsBlock { block: view.screen.BreakingNewsBlock; shell: view.shell }
            }

            ListView {
                id: topNewsScroller
                objectName: "topNewsScroller"
                KeyScroll.enabled: true
                // Its items beyond the view come by a screen reader's scroll actions.
                Accessible.role: Accessible.List
                Accessible.name: "أهم الأخبار"
                Accessible.onScrollLeftAction: KeyScroll.scroll(Qt.Key_Left)
                Accessible.onScrollRightAction: KeyScroll.scroll(Qt.Key_Right)
                width: parent.width
                height: width * 159 / 267
                visible: view.screen.hasContent
                orientation: ListView.Horizontal
                cacheBuffer: homeScroller.cacheBuffer
                boundsBehavior: Flickable.StopAtBounds
                model: view.screen.lstTopNews
                delegate: ListTopNews {
                    shell: view.shell
                    onTapped: (row) => view.screen.openTopNews(row)
                }
                readonly property real x0: contentX - originX
                // A flick would fight the snap that the end of the touch starts.
                onDraggingChanged: cancelFlick()
                TouchWatcher {
                    parent: topNewsScroller
                    onTouched: (down) => view.screen.topNewsScrollerDragging(
                                   down, topNewsScroller.x0, topNewsScroller.contentWidth)
                }
                CarouselAnimation { id: topNewsAnim; objectName: "topNewsAnim"; scroller: topNewsScroller }
                Connections {
                    target: view.screen
                    function onTopNewsRotationDue() {
                        view.screen.rotateTopNews(topNewsScroller.x0, topNewsScroller.contentWidth,
                                                  topNewsScroller.width, topNewsAnim.running)
                    }
                    function onAnimateTopNews(to: real, durationMs: int) {
                        topNewsAnim.play(to, durationMs)
                    }
                    function onAlignTopNewsToRight() {
                        topNewsAnim.stop()
                        videosAnim.stop()
                        topNewsScroller.positionViewAtBeginning()
                        videosScroller.positionViewAtBeginning()
                    }
                }
            }

            ContentPlaceholder {
                objectName: "topNewsPlaceholder"
                width: parent.width
                height: topNewsScroller.height
                visible: !view.screen.hasContent
            }

            HeadingGroup {
                id: hgVideos
                objectName: "HGVideos"
                width: parent.width
                visible: view.screen.videosVisible || !view.screen.hasContent
                text: "فيديو"
                shell: view.shell
                onTapped: view.screen.GoToVideoPage()
            }

            Rectangle {
                id: bgVideosSlider
                objectName: "BGVideosSlider"
                width: parent.width
                visible: view.screen.videosVisible
                readonly property real fullHeight: videosScroller.height + dots.height
                                                   + 24 * view.ratio
                height: visible ? fullHeight : 0
                color: "#1f1f1f"

                ListView {
                    id: videosScroller
                    objectName: "VideosScroller"
                    KeyScroll.enabled: true
                    // Its items beyond the view come by a screen reader's scroll actions.
                    Accessible.role: Accessible.List
                    Accessible.name: "أحدث الفيديوهات"
                    Accessible.onScrollLeftAction: KeyScroll.scroll(Qt.Key_Left)
                    Accessible.onScrollRightAction: KeyScroll.scroll(Qt.Key_Right)
                    y: 12 * view.ratio
                    width: parent.width
                    height: view.screen.videoPageWidth * 469 / 751 + 80 * view.ratio
                    orientation: ListView.Horizontal
                    cacheBuffer: homeScroller.cacheBuffer
                    boundsBehavior: Flickable.StopAtBounds
                        model: view.screen.lstVideos
                    delegate: VideosLstRenderer {
                        shell: view.shell
                        pageWidth: view.screen.videoPageWidth
                        onTapped: (row) => view.screen.openTopVideo(row)
                    }
                    readonly property real x0: contentX - originX
                    onDraggingChanged: cancelFlick()
                    TouchWatcher {
                        parent: videosScroller
                        onTouched: (down) => view.screen.videosScrollerDragging(
                                       down, videosScroller.x0, videosScroller.contentWidth)
                    }
                    CarouselAnimation { id: videosAnim; objectName: "videosAnim"; scroller: videosScroller }
                    Connections {
                        target: view.screen
                        function onVideosRotationDue() {
                            view.screen.rotateVideos(videosScroller.x0, videosScroller.contentWidth,
                                                     videosAnim.running)
                        }
                        function onAnimateVideos(to: real, durationMs: int) {
                            videosAnim.play(to, durationMs)
                        }
                    }
                }

                Row {
                    id: dots
                    anchors.top: videosScroller.bottom
                    anchors.horizontalCenter: parent.horizontalCenter
                    height: 16 * view.ratio
                    spacing: 12 * view.ratio
                    // Dot i stands for the i-th page counted from the left.
                    LayoutMirroring.enabled: false
                    Repeater {
                        model: view.screen.dotCount
                        delegate: Item {
                            id: vIndex
                            required property int index
                            objectName: "vIndex" + index
                            width: dots.height
                            height: dots.height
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

            // The videos block's room, with a page at its start.
            Rectangle {
                objectName: "videosPlaceholder"
                width: parent.width
                height: bgVideosSlider.fullHeight
                visible: !view.screen.hasContent
                color: bgVideosSlider.color
                ContentPlaceholder {
                    anchors.left: parent.left
                    anchors.leftMargin: 10 * view.ratio
                    y: videosScroller.y
                    width: view.screen.videoPageWidth - 20 * view.ratio
                    height: width * 469 / 751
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
            objectName: "siteLink"
            width: homeScroller.width
            visible: view.screen.hasContent
            height: visible ? 90 * view.ratio : 0
            color: "#8c1d18"
            // Below the rows: its text waits until start-up has been shown.
            Loader {
                anchors.centerIn: parent
                active: view.shell.startupShown
                sourceComponent: RtlText {
                    text: "زوروا موقع دوفرل"
                    color: "white"
                    font.pixelSize: 28 * view.ratio * view.shell.ViewCoof
                }
            }
            Accessible.role: Accessible.Link
            Accessible.name: "فتح موقع دوفرل في المتصفح"
            Accessible.onPressAction: view.screen.GoToDovrelWebsite()
            Accessible.ignored: !visible
            TapHandler { onTapped: view.screen.GoToDovrelWebsite() }
            KeyboardControl { onActivated: view.screen.GoToDovrelWebsite() }
        }
        // qmllint enable unqualified
    }

    Connections {
        target: view.screen
        // In one step: positionViewAtBeginning passes through the first row
        // when the blocks above it are taller than the view.
        function onScrollPageToTop() { homeScroller.contentY = homeScroller.originY }
        function onPlaceDue() {
            const row = homeScroller.indexAt(homeScroller.width / 2, homeScroller.contentY)
            view.screen.placeRead(row, homeScroller.contentY - (homeScroller.itemAtIndex(row)?.y ?? 0),
                                  homeScroller.position)
        }
        function onScrollToRow(row: int, offset: real) {
            homeScroller.positionViewAtIndex(row, ListView.Beginning)
            homeScroller.contentY = Math.min(homeScroller.contentY + offset, homeScroller.endY)
        }
        function onScrollPageTo(position: real) {
            homeScroller.contentY = Math.min(homeScroller.originY + position, homeScroller.endY)
        }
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
        objectName: "pullFrames"
        running: view.screen.pull.tracking
        onTriggered: view.screen.pull.onEnterFrame(homeScroller.position)
    }

    PullIndicator {
        pull: view.screen.pull
        shell: view.shell
        width: parent.width
    }

    ScreenPopups { pair: view.screen.popups; page: view }
}
