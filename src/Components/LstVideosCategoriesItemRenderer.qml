pragma ComponentBehavior: Bound
import QtQuick
import Dovrel

// One video category: its row (name, description, number of videos), which
// opens the category's listing, over the strip of its videos, which starts
// at its right-hand end. Not drawn into a bitmap: its strip moves. A
// category without videos says so under its row instead of a count of
// nothing; its row still opens the listing.
Item {
    id: item
    required property int index
    required property string name
    required property string description
    required property string videosCount
    required property FeedListModel videos
    required property DovrelNewsMobileApp shell
    signal categoryTapped(int row)
    signal videoTapped(int categoryRow, int videoRow)

    readonly property real ratio: shell.sharedConstants.Ratio
    readonly property real textScale: ratio * shell.ViewCoof
    readonly property bool hasVideos: videos.count > 0

    objectName: "lstVideosCategoriesItemRenderer"
    width: shell.sharedConstants.AppWidth
    height: categoryRow.height + lstCategoryVideos.height + noVideos.height + 8 * ratio

    Rectangle {
        id: categoryRow
        objectName: "categoryRow"
        width: parent.width
        height: Math.max(44, labels.height + 20 * item.ratio)
        color: "#8c1d18"

        Column {
            id: labels
            anchors.left: parent.left
            anchors.leftMargin: 20 * item.ratio
            anchors.right: lblCount.left
            anchors.rightMargin: 12 * item.ratio
            anchors.verticalCenter: parent.verticalCenter
            RtlText {
                objectName: "lblCategoryName"
                width: parent.width
                text: item.name
                color: "white"
                font.bold: true
                font.pixelSize: 30 * item.textScale
            }
            RtlText {
                objectName: "lblCategoryDescription"
                width: parent.width
                visible: text.length > 0
                text: item.description
                color: "#f3d9d7"
                font.pixelSize: 20 * item.textScale
            }
        }
        RtlText {
            id: lblCount
            objectName: "lblVideosCount"
            anchors.right: arrow.left
            anchors.rightMargin: 12 * item.ratio
            anchors.verticalCenter: parent.verticalCenter
            visible: item.hasVideos && item.videosCount.length > 0
            text: item.videosCount + " فيديو"
            color: "white"
            font.pixelSize: 20 * item.textScale
        }
        // Points to the end of the line, where the listing comes from.
        Image {
            id: arrow
            anchors.right: parent.right
            anchors.rightMargin: 16 * item.ratio
            anchors.verticalCenter: parent.verticalCenter
            width: 14 * item.ratio
            height: 24 * item.ratio
            source: "qrc:/qt/qml/Dovrel/assets/arrow-rtl.svg"
            sourceSize.width: width
            sourceSize.height: height
        }

        Accessible.role: Accessible.Button
        Accessible.name: "فيديوهات " + item.name
        Accessible.onPressAction: item.categoryTapped(item.index)
        TapHandler { onTapped: item.categoryTapped(item.index) }
        KeyboardControl { onActivated: item.categoryTapped(item.index) }
    }

    ListView {
        id: lstCategoryVideos
        objectName: "lstCategoryVideos"
        KeyScroll.enabled: true
        anchors.top: categoryRow.bottom
        width: parent.width
        // Every video row is as high as the first, which reports it.
        property real rowHeight: 0
        height: count > 0 ? rowHeight : 0
        orientation: ListView.Horizontal
        snapMode: ListView.SnapOneItem
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        model: item.videos
        delegate: VideoItem {
            objectName: "lstCategoryVideosItemRenderer"
            shell: item.shell
            onTapped: (row) => item.videoTapped(item.index, row)
            onHeightChanged: if (index === 0) lstCategoryVideos.rowHeight = height
            Component.onCompleted: if (index === 0) lstCategoryVideos.rowHeight = height
        }
    }

    Rectangle {
        id: noVideos
        objectName: "noVideosStrip"
        anchors.top: categoryRow.bottom
        width: parent.width
        visible: !item.hasVideos
        height: visible ? lblNoVideos.height + 40 * item.ratio : 0
        color: "#f2f2f2"
        RtlText {
            id: lblNoVideos
            objectName: "lblNoVideos"
            anchors.centerIn: parent
            width: parent.width - 40 * item.ratio
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            text: "لا توجد فيديوهات في هذا القسم بعد"
            color: "#666666"
            font.pixelSize: 26 * item.textScale
        }
    }
}
