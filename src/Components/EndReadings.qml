import QtQuick

// Reports a list's readings for load-more: its position from the content's
// top, the content and view heights the position was measured against, and
// whether the list itself says it rests at its end. One follows every move,
// every new measure of the content or the view, and every change of the
// list's own end, since any of them may be the one that shows the end.
QtObject {
    id: readings
    required property Flickable flickable
    signal measured(real position, real contentHeight, real viewHeight, bool atYEnd)

    function report() {
        const f = readings.flickable
        readings.measured(f.contentY - f.originY, f.contentHeight, f.height, f.atYEnd)
    }

    readonly property Connections changes: Connections {
        target: readings.flickable
        function onContentYChanged() { readings.report() }
        function onContentHeightChanged() { readings.report() }
        function onOriginYChanged() { readings.report() }
        function onHeightChanged() { readings.report() }
        function onAtYEndChanged() { readings.report() }
    }
}
