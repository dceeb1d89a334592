import QtQuick

// Moves one carousel to a position counted from its left-hand end; each
// carousel has its own, so a step or a snap of one never halts the other.
NumberAnimation {
    id: animation
    required property Flickable scroller

    target: scroller
    property: "contentX"
    easing.type: Easing.InOutQuad

    function play(position: real, durationMs: int) {
        stop()
        from = scroller.contentX
        animation.to = scroller.originX + position
        duration = durationMs
        start()
    }
}
