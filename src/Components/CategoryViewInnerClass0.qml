import QtQuick
import Dovrel

// One news of a category: the latest-news row with the publishing time, the
// arrow and the frame, drawn once into a bitmap that the list then moves.
NewsListRow {
    required property string time

    objectName: "CategoryViewInnerClass0"
    pictureName: "NewsCatImg"
    timeText: time
    showArrow: true
    showFrame: true
    swipes: false
    layer.enabled: true
}
