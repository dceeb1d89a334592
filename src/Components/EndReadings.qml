import QtQuick

// Reports a list's readings for load-more: its position from the content's
// top, the content and view heights the position was measured against, and
// whether the list itself says it rests at its end. Any move, new measure or
// change of the list's own end may be the one that shows the end; the reading
// is taken once they are all done, on the next turn of the event loop, since
// while they come one at a time the list's own end still tells of the
// content before.
QtObject {
    id: readings
    required property Flickable flickable
    signal measured(real position, real contentHeight, real viewHeight, bool atYEnd)

    readonly property Timer pending: Timer {
        interval: 0
        onTriggered: {
            const f = readings.flickable
            readings.measured(f.contentY - f.originY, f.contentHeight, f.height, f.atYEnd)
        }
    }
    readonly property Connections changes: Connections {
        target: readings.flickable
        function onContentYChanged() { readings.pending.restart() }
        function onContentHeightChanged() { readings.pending.restart() }
        function onOriginYChanged() { readings.pending.restart() }
        function onHeightChanged() { readings.pending.restart() }
        function onAtYEndChanged() { readings.pending.restart() }
    }
}
