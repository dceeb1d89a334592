pragma ComponentBehavior: Bound
import QtQuick
import Dovrel

// The article screen: the whole article scrolls in NewsDetailsScroller; the
// close control of an open video sits in the strip below it.
ScreenPage {
    id: view
    required property DetailsView screen
    required property DovrelNewsMobileApp shell
    mainScroller: newsDetailsScroller
    readonly property SharedConstants constants: shell.sharedConstants
    readonly property real ratio: constants.Ratio
    readonly property real textScale: ratio * shell.ViewCoof
    readonly property real margin: 24 * ratio

    objectName: "DetailsView"
    Component.onCompleted: screen.view1_addedToStageHandler()

    Flickable {
        id: newsDetailsScroller
        objectName: "NewsDetailsScroller"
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
            width: newsDetailsScroller.width

            SavedAtNotice { line: view.screen.savedAtLine; shell: view.shell }
            BreakingNewsBlock { block: view.screen.BreakingNewsBlock; shell: view.shell }

            Rectangle {
                id: bordercont
                objectName: "bordercont"
                width: view.screen.pictureWidth
                height: view.screen.pictureHeight
                color: "#e0e0e0"

                Item {
                    id: pictureContainer
                    anchors.fill: parent

                    // The large placeholder behind the picture.
                    Rectangle {
                        objectName: "placeholderBackground"
                        anchors.fill: parent
                        visible: view.screen.placeholderBackgroundVisible
                        color: "#e0e0e0"
                        Image {
                            anchors.centerIn: parent
                            width: parent.width * 0.4
                            height: width * 0.8
                            source: "qrc:/qt/qml/Dovrel/assets/logo.svg"
                            sourceSize.width: width
                            sourceSize.height: height
                            fillMode: Image.PreserveAspectFit
                            opacity: 0.25
                        }
                    }

                    Image {
                        id: imgPicture
                        objectName: "imgPicture"
                        anchors.horizontalCenter: parent.horizontalCenter
                        width: view.screen.pictureWidth
                        height: view.screen.pictureHeight
                        visible: view.screen.imgPictureVisible
                        source: view.screen.imgPictureSource
                        fillMode: Image.PreserveAspectCrop
                        asynchronous: true
                        Accessible.role: Accessible.Graphic
                        Accessible.name: "صورة الخبر"
                    }

                    ListView {
                        id: sliderPicturesGallery
                        objectName: "sliderPicturesGallery"
                        KeyScroll.enabled: true
                        anchors.fill: parent
                        visible: view.screen.sliderPicturesGalleryVisible
                        orientation: ListView.Horizontal
                        boundsBehavior: Flickable.StopAtBounds
                        model: view.screen.lstPicturesGallery
                        delegate: DetailsViewInnerClass0 {
                            slideWidth: view.screen.pictureWidth
                            slideHeight: view.screen.pictureHeight
                        }
                        readonly property real x0: contentX - originX
                        // A flick would fight the snap that the end of the touch starts.
                        onDraggingChanged: cancelFlick()
                        TouchWatcher {
                            parent: sliderPicturesGallery
                            onTouched: (down) => view.screen.sliderPicturesGalleryDragging(
                                           down, sliderPicturesGallery.x0,
                                           sliderPicturesGallery.contentWidth)
                        }
                        Connections {
                            target: view.screen
                            function onGalleryRotationDue() {
                                view.screen.rotateTopNews(sliderPicturesGallery.x0,
                                                          sliderPicturesGallery.contentWidth,
                                                          anim.running)
                            }
                            function onAnimateGallery(to: real, durationMs: int) {
                                anim.play(sliderPicturesGallery, to, durationMs)
                            }
                            function onAlignTopNewsToRight() {
                                sliderPicturesGallery.positionViewAtBeginning()
                            }
                        }
                    }

                    PlayMark {
                        id: btnPlayVideo
                        objectName: "btnPlayVideo"
                        size: 110 * view.ratio
                        anchors.centerIn: parent
                        anchors.verticalCenterOffset: view.screen.btnPlayVideoRaised
                                                      ? -24 * view.ratio : 0
                        visible: view.screen.btnPlayVideoVisible
                        Accessible.role: Accessible.Button
                        Accessible.name: "تشغيل الفيديو"
                        Accessible.onPressAction: view.screen.btnPlayVideo_clickHandler()
                        Accessible.ignored: !visible
                        TapHandler { onTapped: view.screen.btnPlayVideo_clickHandler() }
                        KeyboardControl { onActivated: view.screen.btnPlayVideo_clickHandler() }
                    }
                }
            }

            Column {
                x: view.margin
                width: parent.width - 2 * view.margin
                spacing: 12 * view.ratio
                topPadding: 20 * view.ratio
                bottomPadding: 30 * view.ratio

                RtlText {
                    id: lblTitle
                    objectName: "lblTitle"
                    width: parent.width
                    text: view.screen.lblTitle
                    wrapMode: Text.WordWrap
                    elide: Text.ElideNone
                    font.bold: true
                    font.pixelSize: 36 * view.textScale
                    color: "#1a1a1a"
                    Accessible.role: Accessible.Heading
                }

                Flow {
                    width: parent.width
                    spacing: 10 * view.ratio

                    RtlText {
                        id: lblCategory
                        objectName: "lblCategory"
                        text: view.screen.lblCategory
                        color: "#a30129"
                        font.bold: true
                        font.pixelSize: 24 * view.textScale
                        Accessible.role: Accessible.Link
                        Accessible.name: "أخبار " + text
                        Accessible.onPressAction: view.screen.lblCategory_clickHandler()
                        // Reaches past the line, over the texts around it.
                        TouchTarget {
                            objectName: "lblCategoryTouchTarget"
                            anchors.centerIn: parent
                            width: Math.max(minimumSize, parent.width)
                            height: Math.max(minimumSize, parent.height)
                            onClicked: view.screen.lblCategory_clickHandler()
                        }
                    }
                    RtlText {
                        objectName: "lblDate"
                        text: view.screen.lblDate
                        color: "#666666"
                        font.pixelSize: 22 * view.textScale
                    }
                    RtlText {
                        objectName: "lblTime"
                        text: view.screen.lblTime
                        color: "#666666"
                        font.pixelSize: 22 * view.textScale
                    }
                    RtlText {
                        objectName: "lblInfoSep"
                        visible: view.screen.viewCountVisible
                        text: view.screen.lblInfoSep
                        color: "#999999"
                        font.pixelSize: 22 * view.textScale
                    }
                    RtlText {
                        objectName: "lblViews"
                        visible: view.screen.viewCountVisible
                        text: "المشاهدات: " + view.screen.lblViews
                        color: "#666666"
                        font.pixelSize: 22 * view.textScale
                    }
                }

                RtlText {
                    objectName: "lblMouharrer"
                    width: parent.width
                    text: view.screen.lblMouharrer
                    color: "#444444"
                    font.pixelSize: 22 * view.textScale
                }

                Row {
                    id: grpButtons
                    objectName: "grpButtons"
                    // Mirrored: at the start of the line, on the right.
                    anchors.left: parent.left
                    visible: view.screen.grpButtonsVisible
                    spacing: 16 * view.ratio

                    ShareButton {
                        objectName: "btnFBShare"
                        ratio: view.ratio
                        textScale: view.textScale
                        icon: "qrc:/qt/qml/Dovrel/assets/share.svg"
                        color: "#3b5998"
                        label: "مشاركة"
                        accessibleName: "مشاركة الخبر"
                        onTapped: view.screen.ShareTrigger()
                    }
                    ShareButton {
                        objectName: "btnWhatsAppShare"
                        ratio: view.ratio
                        textScale: view.textScale
                        icon: "qrc:/qt/qml/Dovrel/assets/message.svg"
                        color: "#1e9e55"
                        label: "واتساب"
                        accessibleName: "مشاركة الخبر عبر واتساب"
                        onTapped: view.screen.onWhatsAppClick()
                    }
                }

                // The body: the document's own rich text. Each paragraph
                // states its direction; unmirrored, AlignLeft puts each at
                // its own leading edge.
                Text {
                    id: rc
                    objectName: "rc"
                    width: parent.width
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

                Rectangle {
                    id: endLine
                    width: parent.width
                    height: 2 * view.ratio
                    color: "#d0d0d0"
                }
            }
        }
    }

    VMobileScrollbar { flickable: newsDetailsScroller; z: 1 }

    BottomCloseButton {
        id: bottomCloseButton
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        playback: view.screen.playback
        ratio: view.ratio
    }

    // The gallery's one slide animation; a rotation tick waits while it plays.
    NumberAnimation {
        id: anim
        objectName: "galleryAnim"
        property: "contentX"
        easing.type: Easing.InOutQuad
        function play(scroller: Flickable, to: real, durationMs: int) {
            stop()
            target = scroller
            from = scroller.contentX
            anim.to = scroller.originX + to
            duration = durationMs
            start()
        }
    }

    ScreenPopups { pair: view.screen.popups; page: view }
}
