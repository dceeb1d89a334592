import QtQuick
import Dovrel

// A video category's listing: the breaking news stay at the top; below them
// the highlighted video, the category's name and its videos scroll as one
// list, which pages at its end. The close control of an open video sits in
// the strip below.
ScreenPage {
    id: view
    required property CategoryVideosListingView screen
    required property DovrelNewsMobileApp shell
    mainScroller: lstVideosCategoriesListing
    readonly property real ratio: shell.sharedConstants.Ratio

    objectName: "CategoryVideosListingView"
    Component.onCompleted: screen.view_addedToStageHandler()

    Column {
        id: vgBreakingNews
        objectName: "VGBreakingNews"
        width: parent.width
        z: 1
        BreakingNewsBlock { block: view.screen.BreakingNewsBlock; shell: view.shell }
    }

    // CategoryVideoScroller: the list scrolls the whole page below the
    // ticker, its header included.
    ListView {
        id: lstVideosCategoriesListing
        objectName: "lstVideosCategoriesListing"
        KeyScroll.enabled: true
        // Its rows beyond the view come by a screen reader's scroll actions.
        Accessible.role: Accessible.List
        Accessible.name: "فيديوهات القسم"
        Accessible.onScrollDownAction: KeyScroll.scroll(Qt.Key_PageDown)
        Accessible.onScrollUpAction: KeyScroll.scroll(Qt.Key_PageUp)
        anchors.top: vgBreakingNews.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: bottomCloseButton.top
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        model: view.screen.lstVideosCategoriesListing
        reuseItems: true

        readonly property EndReadings endReadings: EndReadings {
            flickable: lstVideosCategoriesListing
            onMeasured: (position, contentHeight, viewHeight, atYEnd) =>
                        view.screen.CategoryVideoScrollerMeasured(position, contentHeight,
                                                                  viewHeight, atYEnd)
        }

        // Unbound: Qt 6.4's ListView cannot make a header or footer bound to
        // this file (ComponentBehavior: Bound), so the list's parts reach the
        // page's ids through the unbound context, which qmllint cannot follow.
        // qmllint disable unqualified
        header: Column {
            width: lstVideosCategoriesListing.width
            // A ListView keeps its first row still when its header grows, which
            // would push the header's top out of view as the documents fill
            // it: a reader still at the top keeps seeing it from its top.
            property real laidOutHeight: 0
            onHeightChanged: {
                const grown = height - laidOutHeight
                laidOutHeight = height
                if (lstVideosCategoriesListing.contentY - lstVideosCategoriesListing.originY
                        <= Math.max(0, grown) + 0.5)
                    lstVideosCategoriesListing.positionViewAtBeginning()
            }

            HighlightedVideoBlock { block: view.screen.highlightedVideo; shell: view.shell }

            Rectangle {
                objectName: "BCCatName"
                visible: view.screen.BCCatNameVisible
                width: parent.width
                height: visible ? lblCatName.height + 24 * view.ratio : 0
                color: "#f2f2f2"
                RtlText {
                    id: lblCatName
                    objectName: "lblCatName"
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.margins: 20 * view.ratio
                    anchors.verticalCenter: parent.verticalCenter
                    text: view.screen.lblCatName
                    color: "#8c1d18"
                    font.pixelSize: 34 * view.ratio * view.shell.ViewCoof
                    font.bold: true
                }
            }
        }

        delegate: VideoItem {
            objectName: "lstVideosCategoriesListingItemRenderer"
            shell: view.shell
            onTapped: (row) => view.screen.videoOpener.open(view.screen.lstVideosCategoriesListing,
                                                            row)
        }
        // qmllint enable unqualified
    }

    VMobileScrollbar { flickable: lstVideosCategoriesListing; z: 1 }

    BottomCloseButton {
        id: bottomCloseButton
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        playback: view.screen.highlightedVideo.playback
        ratio: view.ratio
    }

    ScreenPopups { pair: view.screen.popups; page: view }
}
