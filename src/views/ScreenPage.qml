import QtQuick

// What the window reads of every screen's page, whichever screen it shows.
Item {
    // The list that the action bar's "to the top" button scrolls, if any.
    property Flickable mainScroller: null
    // The view that the scrolling keys move while the page itself has the
    // keyboard, as it has when it comes to the top.
    property Flickable keyScroller: mainScroller

    Keys.forwardTo: keyScroller ? [keyScroller] : []
    // The page, or a list whose focused row it has dropped, is no stop of
    // its own: Tab goes on from it to the next control, here in the page.
    Keys.onTabPressed: Window.activeFocusItem.nextItemInFocusChain(true)
                       .forceActiveFocus(Qt.TabFocusReason)
    Keys.onBacktabPressed: Window.activeFocusItem.nextItemInFocusChain(false)
                           .forceActiveFocus(Qt.BacktabFocusReason)
}
