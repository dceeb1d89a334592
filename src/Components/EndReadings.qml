import QtQuick

// Reports a list's readings for load-more: its position from the content's
// top, the content and view heights the position was measured against, and
// whether the list itself says it rests at its end. Any move, new measure or
// change of the list's own end may be the one that shows the end; the reading
// is taken once they are all done, later in the same turn of the event loop,
// since while they come one at a time the list's own end still tells of the
// content before.
QtObject {
    id: readings
    required property Flickable flickable
    signal measured(real position, real contentHeight, real viewHeight, bool atYEnd)

    function report() {
        const f = readings.flickable
        readings.measured(f.contentY - f.originY, f.contentHeight, f.height, f.atYEnd)
    }
    function changed() { Qt.callLater(readings.report) }

    readonly property Connections changes: Connections {
        target: readings.flickable
        function onContentYChanged() { readings.changed() }
        function onContentHeightChanged() { readings.changed() }
        function onOriginYChanged() { readings.changed() }
        function onHeightChanged() { readings.changed() }
        function onAtYEndChanged() { readings.changed() }
    }
}
