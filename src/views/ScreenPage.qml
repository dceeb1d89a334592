import QtQuick

// What the window reads of every screen's page, whichever screen it shows.
Item {
    // The list that the action bar's "to the top" button scrolls, if any.
    property Flickable mainScroller: null
}
