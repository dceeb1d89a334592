pragma ComponentBehavior: Bound
import QtQuick
import Dovrel

// The category screen: the category's name and the breaking news above the
// list of its news, which pages at its end and refreshes when pulled.
ScreenPage {
    id: view
    required property CategoryView screen
    required property DovrelNewsMobileApp shell
    mainScroller: lstCategoryNews
    readonly property real ratio: shell.sharedConstants.Ratio

    objectName: "CategoryView"

    Column {
        id: header
        width: parent.width

        Rectangle {
            width: parent.width
            height: lblCatName.height + 24 * view.ratio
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

        SavedAtNotice { line: view.screen.savedAtLine; shell: view.shell }

        Column {
            objectName: "VGBreakingNews"
            width: parent.width
            z: 1
            BreakingNewsBlock { block: view.screen.BreakingNewsBlock; shell: view.shell }
        }

        LoadingIndicator {
            pull: view.screen.pull
            shell: view.shell
            width: parent.width
        }
    }

    ListView {
        id: lstCategoryNews
        objectName: "lstCategoryNews"
        KeyScroll.enabled: true
        // Its rows beyond the view come by a screen reader's scroll actions.
        Accessible.role: Accessible.List
        Accessible.name: "أخبار القسم"
        Accessible.onScrollDownAction: KeyScroll.scroll(Qt.Key_PageDown)
        Accessible.onScrollUpAction: KeyScroll.scroll(Qt.Key_PageUp)
        anchors.top: header.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        clip: true
        boundsBehavior: Flickable.DragOverBounds
        model: view.screen.lstCategoryNews
        reuseItems: true

        readonly property real position: contentY - originY
        readonly property real endY: originY + Math.max(0, contentHeight - height)
        readonly property EndReadings endReadings: EndReadings {
            flickable: lstCategoryNews
            onMeasured: (position, contentHeight, viewHeight, atYEnd) =>
                        view.screen.lstCategoryNewsMeasured(position, contentHeight, viewHeight,
                                                            atYEnd)
        }

        delegate: CategoryViewInnerClass0 {
            shell: view.shell
            onSelected: (row) => view.screen.lstCategoryNews_changeHandler(row)
        }
    }

    Connections {
        target: view.screen
        function onPlaceDue() {
            const row = lstCategoryNews.indexAt(lstCategoryNews.width / 2, lstCategoryNews.contentY)
            view.screen.placeRead(row, lstCategoryNews.contentY
                                       - (lstCategoryNews.itemAtIndex(row)?.y ?? 0),
                                  lstCategoryNews.position)
        }
        function onScrollToRow(row: int, offset: real) {
            lstCategoryNews.positionViewAtIndex(row, ListView.Beginning)
            lstCategoryNews.contentY = Math.min(lstCategoryNews.contentY + offset,
                                                lstCategoryNews.endY)
        }
        function onScrollListTo(position: real) {
            lstCategoryNews.contentY = Math.min(lstCategoryNews.originY + position,
                                                lstCategoryNews.endY)
        }
    }

    VMobileScrollbar { flickable: lstCategoryNews; z: 1 }

    // Touch start and release on the list. Lying above it and grabbing
    // nothing, it sees the release before the list springs back from a pull.
    Item {
        anchors.fill: lstCategoryNews
        z: 1
        PointHandler {
            onActiveChanged: view.screen.lstCategoryNewsDragging(active, lstCategoryNews.position)
        }
    }

    FrameAnimation {
        objectName: "pullFrames"
        running: view.screen.pull.tracking
        onTriggered: view.screen.pull.onEnterFrame(lstCategoryNews.position)
    }

    PullIndicator {
        anchors.top: lstCategoryNews.top
        pull: view.screen.pull
        shell: view.shell
        width: parent.width
        clip: true
        height: Math.max(0, -lstCategoryNews.position)
    }

    ScreenPopups { pair: view.screen.popups; page: view }
}
