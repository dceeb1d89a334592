pragma ComponentBehavior: Bound

import QtQuick
import Dovrel

// The breaking-news ticker: a header row that collapses and expands the
// block, over a strip of headlines that starts at its right-hand end. The
// logic decides; this file reports readings and plays the commands.
Item {
    id: root
    required property BreakingNews block
    required property DovrelNewsMobileApp shell
    readonly property real ratio: shell.sharedConstants.Ratio
    readonly property real headlinePixelSize: 24 * ratio * shell.ViewCoof

    objectName: "BreakingNewsBlock"
    width: block.width
    height: bcBreakingNews.height
    visible: block.shown
    // Above the blocks after it, which the header row's touch target reaches into.
    z: 1

    Binding { target: root.block; property: "openHeight"; value: breakingNewsContent.height }
    Binding { target: root.block; property: "stripX"; value: topBreakingNewsScroller.contentX }
    Binding { target: root.block; property: "stripContentWidth"; value: topBreakingNewsScroller.contentWidth }
    Binding { target: root.block; property: "stripAnimating"; value: anim.running }
    Binding { target: root.block; property: "isOnStage"; value: root.Window.window !== null }

    Connections {
        target: root.block
        function onAnimateStrip(to: real, durationMs: int) {
            anim.stop()
            anim.to = to
            anim.duration = durationMs
            anim.start()
        }
        function onPlaceStrip(x: real) {
            anim.stop()
            topBreakingNewsScroller.contentX = x
        }
        function onPlaySlideDown() {
            slideUp.stop()
            slideDown.start()
        }
        function onPlaySlideUp() {
            slideDown.stop()
            slideUp.start()
        }
    }

    FontMetrics {
        id: headlineMetrics
        font.family: "Noto Naskh Arabic"
        font.pixelSize: root.headlinePixelSize
    }

    Rectangle {
        id: bcBreakingNews
        objectName: "BCBreakingNews"
        width: parent.width
        clip: true
        color: "#F4F4F4"

        // At rest the frame shows the logic's height; while a slide plays,
        // the slide moves it.
        Binding on height {
            value: root.block.frameHeight
            when: !slideDown.running && !slideUp.running
            restoreMode: Binding.RestoreNone
        }
        NumberAnimation {
            id: slideDown
            objectName: "SlideDown"
            target: bcBreakingNews
            property: "height"
            to: root.block.collapsedHeight
            duration: 250
            easing.type: Easing.OutCubic
        }
        NumberAnimation {
            id: slideUp
            objectName: "SlideUp"
            target: bcBreakingNews
            property: "height"
            to: root.block.openHeight
            duration: 250
            easing.type: Easing.OutCubic
        }

        Column {
            id: breakingNewsContent
            objectName: "BreakingNewsContent"
            width: parent.width

            Rectangle {
                id: headerRow
                objectName: "headerBreakingNews"
                width: parent.width
                height: 33 * root.ratio
                color: "#C4161C"

                RtlText {
                    objectName: "lblBreakingTitle"
                    anchors.left: parent.left
                    anchors.leftMargin: 16 * root.ratio
                    anchors.verticalCenter: parent.verticalCenter
                    text: "عاجل"
                    color: "white"
                    font.pixelSize: 22 * root.ratio
                    font.bold: true
                }
                // A picture, not the glyph: the app's fonts lack it, and
                // looking through the fallback fonts costs start-up dearly.
                Image {
                    id: iconArrowBreakingNews
                    objectName: "IconArrowBreakingNews"
                    anchors.right: parent.right
                    anchors.rightMargin: 16 * root.ratio
                    anchors.verticalCenter: parent.verticalCenter
                    source: "qrc:/qt/qml/Dovrel/assets/triangle-up.svg"
                    sourceSize.width: Math.round(12 * root.ratio)
                    sourceSize.height: Math.round(12 * root.ratio)
                    asynchronous: true
                    rotation: root.block.arrowRotation
                }
            }

            // Keeps its height while the strip is hidden, so the open height
            // does not change during a load.
            Item {
                width: parent.width
                height: topBreakingNewsScroller.height

                Flickable {
                    id: topBreakingNewsScroller
                    objectName: "topBreakingNewsScroller"
                    width: parent.width
                    height: 2 * headlineMetrics.height + 20 * root.ratio
                    contentWidth: lstLatestBreakingNews.width
                    contentHeight: height
                    flickableDirection: Flickable.HorizontalFlick
                    boundsBehavior: Flickable.StopAtBounds
                    clip: true
                    visible: root.block.stripVisible

                    TouchWatcher {
                        parent: topBreakingNewsScroller
                        onTouched: (down) => root.block.topBreakingNewsScrollerTouched(down)
                    }

                    // Mirrored with the window, so the first item sits at the
                    // right-hand end while contentX still counts from the left.
                    Row {
                        id: lstLatestBreakingNews
                        objectName: "lstLatestBreakingNews"

                        Repeater {
                            model: root.block.model
                            delegate: ListTopBreakingNews {
                                block: root.block
                                shell: root.shell
                                headlinePixelSize: root.headlinePixelSize
                                height: topBreakingNewsScroller.height
                            }
                        }
                    }

                    NumberAnimation {
                        id: anim
                        objectName: "anim"
                        target: topBreakingNewsScroller
                        property: "contentX"
                        easing.type: Easing.InOutQuad
                    }
                }
            }
        }
    }

    // The header row is drawn thinner than a finger. A tap anywhere on it
    // toggles; a finger's room is kept around its arrow alone, reaching down
    // over the strip's end or what follows, so that the headlines and the top
    // news below keep their taps everywhere else. Outside the frame, whose
    // clip would cut it.
    MouseArea {
        width: headerRow.width
        height: headerRow.height
        onClicked: root.block.iconBreakingClick()
        // The touch target below is the control a reader and the keyboard meet.
        Accessible.ignored: true
    }
    TouchTarget {
        objectName: "headerBreakingNewsTouchTarget"
        // Centred on the arrow, mirrored with it, and kept inside the window.
        anchors.right: parent.right
        anchors.rightMargin: Math.max(0, 16 * root.ratio + iconArrowBreakingNews.width / 2 - width / 2)
        width: minimumSize
        height: Math.max(minimumSize, headerRow.height)
        onClicked: root.block.iconBreakingClick()
        Accessible.role: Accessible.Button
        Accessible.name: root.block.headerAccessibleName
        Accessible.onPressAction: root.block.iconBreakingClick()
    }
}
