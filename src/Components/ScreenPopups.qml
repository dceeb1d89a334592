import QtQuick
import Dovrel

// A screen's loading and error popups. Their places are on the application,
// not on the page below the action bar: declared with the page, they are
// drawn in the window's popup layer, and they go when the page goes.
Item {
    id: popups
    required property PopupPair pair
    // The page that shows them; the application's window holds the layer (a
    // bare window, as in a test of one page, has none: the page holds them).
    required property Item page

    parent: page.Window.window?.popupLayer ?? page
    anchors.fill: parent

    LoaderPopupView { popup: popups.pair.loader; shown: popups.pair.loaderVisible }
    // As wide as the application, at its foot; as high as the message.
    Loader {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        active: popups.pair.message !== null
        // Unbound: Qt 6.4's Loader cannot make a component bound to its file
        // (ComponentBehavior: Bound), so it reaches the file's ids through the
        // unbound context, which qmllint cannot follow.
        // qmllint disable unqualified
        sourceComponent: MessagePopupView { popup: popups.pair.message }
        // qmllint enable unqualified
    }
}
