import QtQuick
import Dovrel

// One latest news of the home screen.
NewsListRow {
    objectName: "BCLatestNews"
}
