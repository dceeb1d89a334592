import QtQuick
import Dovrel

// Shows the shell's top screen: the shell keeps the records, this only
// slides the new top screen in from the right over the old one, which is
// then dropped. Two loaders take turns as the incoming and the leaving one.
Item {
    id: stackView
    required property DovrelNewsMobileApp shell
    readonly property ScreenPage currentItem: front.item as ScreenPage
    // The pages move on the render thread: their x is only set at the end,
    // so this is what says whether a page is still on its way.
    readonly property bool sliding: slide.running
    property Loader front: loaderA
    property Loader back: loaderB

    clip: true

    function showCurrentScreen() {
        focusReturn.screenChanging(front.item, shell.stackDepth)
        back.setSource(shell.currentScreenSource, { screen: shell.currentScreen, shell: shell })
    }
    function arrived(loader) {
        if (loader !== back)
            return
        shell.screenViewLoaded(loader.item.screen, loader.item)
        back = front
        front = loader
        front.z = 1
        back.z = 0
        slide.restart()
        focusReturn.screenShown(front.item, shell.stackDepth)
    }

    FocusReturn { id: focusReturn }

    Loader {
        id: loaderA
        objectName: "screenSlotA"
        width: stackView.width
        height: stackView.height
        // A page's carousels reach past its edges; while it slides they would
        // paint over the other page.
        clip: true
        onLoaded: stackView.arrived(loaderA)
    }
    Loader {
        id: loaderB
        objectName: "screenSlotB"
        width: stackView.width
        height: stackView.height
        clip: true
        onLoaded: stackView.arrived(loaderB)
    }

    ParallelAnimation {
        id: slide
        XAnimator {
            target: stackView.front
            from: stackView.width
            to: 0
            duration: stackView.shell.lastTransitionDuration
        }
        XAnimator {
            target: stackView.back
            from: 0
            to: -stackView.width
            duration: stackView.shell.lastTransitionDuration
        }
        onFinished: stackView.back.source = ""
    }

    Connections {
        target: stackView.shell
        function onScreenChanged() { stackView.showCurrentScreen() }
    }
}
