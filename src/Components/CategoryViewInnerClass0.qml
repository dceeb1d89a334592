import QtQuick
import Dovrel

// One news of a category: the latest-news row with the publishing time, the
// arrow and the frame; its drawing is cached as a bitmap.
NewsListRow {
    required property string time

    objectName: "CategoryViewInnerClass0"
    pictureName: "NewsCatImg"
    timeText: time
    showArrow: true
    showFrame: true
    swipes: false
    cachedAsBitmap: true
}
