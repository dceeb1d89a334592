import QtQuick
import Dovrel

// The window: action bar over the screen stack, and the side menu's panel
// that slides in from the start edge. The stack view shows only the top
// screen; the shell keeps the records of the others.
Window {
    id: window
    required property DovrelNewsMobileApp shell
    required property ClipboardShareService shareService
    required property QuickWebOverlay webOverlay
    readonly property SharedConstants constants: shell.sharedConstants
    // Where the screens' popups are drawn (ScreenPopups).
    readonly property Item popupLayer: popups

    visible: true
    title: shell.windowTitle
    color: "white"
    LayoutMirroring.enabled: true
    LayoutMirroring.childrenInherit: true

    ActionBar {
        id: actionBar
        objectName: "actionBar"
        shell: window.shell
        moveToTopTarget: stack.currentItem ? stack.currentItem.mainScroller : null
        // Under the open side menu nothing takes the keyboard: it stays in
        // the menu until it closes.
        enabled: !sideMenuPanel.visible
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        z: 1
    }

    ScreenStackView {
        id: stack
        objectName: "stack"
        shell: window.shell
        enabled: !sideMenuPanel.visible
        anchors.top: actionBar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
    }

    // While the side menu is in, the rest of the screen is dimmed, and a
    // tap on it closes the menu.
    Rectangle {
        id: sideMenuScrim
        objectName: "sideMenuScrim"
        anchors.fill: parent
        color: "black"
        opacity: 0.5 * Math.min(1, (window.width - sideMenuPanel.x)
                                   / Math.max(1, sideMenuPanel.width))
        visible: opacity > 0
        z: 2

        MouseArea {
            anchors.fill: parent
            onClicked: window.shell.menu.CloseMenu()
            // The panel's own close control serves a reader.
            Accessible.ignored: true
        }
    }

    // The keyboard follows the side menu: a reader on the keyboard goes into
    // it as it comes in, and back to the menu icon as it goes, unless a
    // screen came or went meanwhile, which takes the keyboard itself.
    QtObject {
        id: menuKeyboard
        property bool follows: false
        property int depth: 0
        function onKeyStop() {
            return window.activeFocusItem instanceof KeyboardControl
        }
    }

    Item {
        id: sideMenuPanel
        objectName: "sideMenuPanel"
        // Waits just past the right edge, the start side of the layout,
        // and comes in over the action bar.
        width: window.shell.menu.width
        height: window.shell.menu.height
        x: window.width
        visible: x < window.width
        z: 2
        onVisibleChanged: {
            if (!menuKeyboard.follows)
                return
            if (visible && sideMenuContent.item)
                (sideMenuContent.item as SideMenuPanel).takeKeyboard()
            else if (!visible && window.shell.stackDepth === menuKeyboard.depth)
                actionBar.menuIconTakesKeyboard()
        }

        // Its content is made when the menu first comes in, or once start-up
        // has been shown, whichever is first. Named by its location, the
        // panel's file and its rows' are loaded then, not with the window's.
        Loader {
            id: sideMenuContent
            objectName: "sideMenuContent"
            anchors.fill: parent
            active: window.shell.startupShown || sideMenuPanel.visible
            Component.onCompleted: setSource("SideMenuPanel.qml", { menu: window.shell.menu,
                                                                    constants: window.constants })
        }
    }

    // The popups are placed on the application, over the action bar and the
    // side menu.
    Item {
        id: popups
        objectName: "popupLayer"
        anchors.fill: parent
        z: 3
    }

    // Web views lie over the whole display, above the side menu too.
    WebOverlayLayer {
        objectName: "webOverlayLayer"
        overlay: window.webOverlay
        anchors.fill: parent
        z: 4
    }

    // Stands in for the system's share sheet, which a phone shows above
    // the app's web views as well.
    ShareNotice {
        share: window.shareService
        z: 5
    }

    // move1 brings the side menu into view, move2 takes it out of view.
    NumberAnimation {
        id: move1
        target: sideMenuPanel
        property: "x"
        to: window.width - sideMenuPanel.width
        duration: 250
        easing.type: Easing.OutCubic
    }
    NumberAnimation {
        id: move2
        target: sideMenuPanel
        property: "x"
        to: window.width
        duration: 250
        easing.type: Easing.InCubic
    }

    Connections {
        target: window.shell
        function onPlayMove1() {
            menuKeyboard.follows = menuKeyboard.onKeyStop()
            menuKeyboard.depth = window.shell.stackDepth
            move2.stop()
            move1.restart()
        }
        function onPlayMove2() {
            // While the menu is in, only its own stops take the keyboard.
            menuKeyboard.follows = sideMenuPanel.visible && menuKeyboard.onKeyStop()
            move1.stop()
            move2.restart()
        }
    }

    // The options menu is made the first time the device's menu key asks on
    // a screen that carries it; on the others the key opens nothing.
    Loader {
        id: optionsMenu
        objectName: "optionsMenuLoader"
        active: false
        source: "OptionsMenu.qml"
        onLoaded: (item as OptionsMenu).shell = window.shell
    }

    Shortcut {
        sequence: "Menu"
        enabled: window.shell.quitItemAvailable
        onActivated: { optionsMenu.active = true; (optionsMenu.item as OptionsMenu).popup() }
    }
    // On a desktop, Escape and Alt+Left stand in for the device's back key.
    // An open menu takes them itself: it closes, and the screen stays.
    Shortcut {
        sequences: ["Back", "Esc", "Alt+Left"]
        enabled: !(optionsMenu.item && (optionsMenu.item as OptionsMenu).visible)
        onActivated: window.shell.deviceBack()
    }
}
