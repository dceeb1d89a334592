import QtQuick
import Dovrel

// The page of one video.
Item {
    id: view
    required property VideosDetailsView screen
    required property DovrelNewsMobileApp shell

    objectName: "VideosDetailsView"
    Component.onCompleted: screen.view1_addedToStageHandler()
    Component.onDestruction: shell.screenViewDestroyed(screen)

    ScreenPopups { pair: view.screen.popups; page: view }
}
