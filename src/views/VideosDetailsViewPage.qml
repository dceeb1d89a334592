pragma ComponentBehavior: Bound
import QtQuick
import Dovrel

// The page of one video: the ticker, the video with play and share, its
// description, then the most viewed videos as rows and the related ones as
// tiles, all in VideosCategoriesScroller; the close control of an open video
// sits in the strip below it.
ScreenPage {
    id: view
    required property VideosDetailsView screen
    required property DovrelNewsMobileApp shell
    mainScroller: videosCategoriesScroller
    readonly property real ratio: shell.sharedConstants.Ratio
    readonly property real textScale: ratio * shell.ViewCoof
    readonly property real margin: 24 * ratio

    objectName: "VideosDetailsView"
    Component.onCompleted: screen.view1_addedToStageHandler()

    // A list's heading and its videos, in room that stays when the group is
    // hidden for want of videos.
    component VideoGroup: Item {
        id: group
        required property string heading
        required property FeedListModel videos
        required property bool shown
        property alias groupName: groupContent.objectName
        property alias listName: list.objectName
        property bool tiles: false

        width: parent.width
        height: groupContent.height

        Column {
            id: groupContent
            width: parent.width
            visible: group.shown
            topPadding: 12 * view.ratio

            RtlText {
                x: view.margin
                width: parent.width - 2 * view.margin
                text: group.heading
                color: "#8c1d18"
                font.bold: true
                font.pixelSize: 30 * view.textScale
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }
            // Room for every video in the column, and over it a view of
            // the part in the scroller's sight: only the videos in sight are
            // made, however long the list.
            Item {
                id: room
                width: parent.width
                height: list.contentHeight

                ListView {
                    id: list
                    // Where the room is in the scroller's content.
                    readonly property real roomTop: group.y + room.y
                    readonly property real sightTop: Math.max(
                        0, videosCategoriesScroller.contentY - roomTop)
                    width: parent.width
                    height: Math.min(room.height, videosCategoriesScroller.height)
                    y: Math.min(sightTop, room.height - height)
                    contentY: originY + y
                    interactive: false
                    reuseItems: true
                    model: group.videos
                    delegate: VideoItem {
                        shell: view.shell
                        tile: group.tiles
                        onTapped: (row) => view.screen.opener.open(group.videos, row)
                    }
                }
            }
        }
    }

    Flickable {
        id: videosCategoriesScroller
        objectName: "VideosCategoriesScroller"
        KeyScroll.enabled: true
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: bottomCloseButton.top
        contentWidth: width
        contentHeight: content.height
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        Column {
            id: content
            width: videosCategoriesScroller.width
            bottomPadding: 30 * view.ratio

            Column {
                objectName: "VGBreakingNews"
                width: parent.width
                z: 1
                BreakingNewsBlock { block: view.screen.BreakingNewsBlock; shell: view.shell }
            }

            HighlightedVideoBlock { block: view.screen.block; shell: view.shell }

            // The description: the document's own rich text. Each paragraph
            // states its direction; unmirrored, AlignLeft puts each at its
            // own leading edge.
            Text {
                id: rc
                objectName: "rc"
                x: view.margin
                width: parent.width - 2 * view.margin
                LayoutMirroring.enabled: false
                textFormat: Text.RichText
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignLeft
                font.family: "Noto Naskh Arabic"
                font.pixelSize: 26 * view.textScale
                color: "#222222"
                linkColor: "#a30129"
                text: view.screen.rcText
                onLinkActivated: (link) => view.screen.openBodyLink(link)
                Accessible.ignored: true
                ReadParagraphs {
                    paragraphs: view.screen.bodyParagraphs
                    onLinkPressed: (link) => view.screen.openBodyLink(link)
                }
                Binding { target: view.screen; property: "bodyWidth"; value: rc.width }
            }

            VideoGroup {
                groupName: "HGmostVideos"
                heading: "الأكثر مشاهدة"
                videos: view.screen.lstCategoryVideos
                shown: view.screen.HGmostVideosVisible
                listName: "lstCategoryVideos"
            }

            VideoGroup {
                groupName: "HGrelVideos"
                heading: "فيديوهات ذات صلة"
                videos: view.screen.lstRelVideos
                shown: view.screen.HGrelVideosVisible
                listName: "lstRelVideos"
                tiles: true
            }
        }
    }

    VMobileScrollbar { flickable: videosCategoriesScroller; z: 1 }

    BottomCloseButton {
        id: bottomCloseButton
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        playback: view.screen.block.playback
        ratio: view.ratio
    }

    ScreenPopups { pair: view.screen.popups; page: view }
}
