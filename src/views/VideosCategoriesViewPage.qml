import QtQuick
import Dovrel

// The video section's first screen: the breaking news and the highlighted
// video above the video categories, all in one vertical scroller; the close
// control of an open video sits in the strip below it.
ScreenPage {
    id: view
    required property VideosCategoriesView screen
    required property DovrelNewsMobileApp shell
    mainScroller: videosCategoriesScroller
    readonly property real ratio: shell.sharedConstants.Ratio

    objectName: "VideosCategoriesView"
    Component.onCompleted: screen.view1_addedToStageHandler()

    ListView {
        id: videosCategoriesScroller
        objectName: "lstVideosCategories"
        KeyScroll.enabled: true
        // Its rows beyond the view come by a screen reader's scroll actions.
        Accessible.role: Accessible.List
        Accessible.name: "أقسام الفيديو"
        Accessible.onScrollDownAction: KeyScroll.scroll(Qt.Key_PageDown)
        Accessible.onScrollUpAction: KeyScroll.scroll(Qt.Key_PageUp)
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: bottomCloseButton.top
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        model: view.screen.lstVideosCategories
        reuseItems: true
        spacing: 12 * view.ratio

        // The list keeps its first category still when the header above it
        // grows; a reader who has not moved it yet stays at its top.
        property bool keepTop: true
        onMovementStarted: keepTop = false
        onMovementEnded: keepTop = atYBeginning

        // Unbound: Qt 6.4's ListView cannot make a header or footer bound to
        // this file (ComponentBehavior: Bound), so the list's parts reach the
        // page's ids through the unbound context, which qmllint cannot follow.
        // qmllint disable unqualified
        header: Column {
            width: videosCategoriesScroller.width
            onHeightChanged: if (videosCategoriesScroller.keepTop)
                                 videosCategoriesScroller.positionViewAtBeginning()
            SavedAtNotice { line: view.screen.savedAtLine; shell: view.shell }
            Column {
                objectName: "VGBreakingNews"
                width: view.shell.sharedConstants.AppWidth
                z: 1
                BreakingNewsBlock { block: view.screen.BreakingNewsBlock; shell: view.shell }
            }
            HighlightedVideoBlock { block: view.screen.highlightedVideo; shell: view.shell }
        }

        delegate: LstVideosCategoriesItemRenderer {
            shell: view.shell
            onCategoryTapped: (row) => view.screen.GoToCategoryVideoListing(row)
            onVideoTapped: (categoryRow, videoRow) => view.screen.GoToVideoDetails(categoryRow,
                                                                                   videoRow)
        }

        // Grey room of two categories until their answer.
        footer: Column {
            width: videosCategoriesScroller.width
            visible: !view.screen.categoriesFilled
            height: visible ? implicitHeight : 0
            spacing: 12 * view.ratio
            Repeater {
                model: 2
                ContentPlaceholder {
                    objectName: "categoryPlaceholder"
                    width: videosCategoriesScroller.width
                    height: 260 * view.ratio
                }
            }
        }
        // qmllint enable unqualified
    }

    VMobileScrollbar { flickable: videosCategoriesScroller; z: 1 }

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
