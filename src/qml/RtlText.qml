import QtQuick

// Text of the app: right to left, aligned to the start of its line. The
// window mirrors the layout, which turns AlignLeft into the right edge.
// A screen reader reads it as shown; an empty or hidden one is not there.
Text {
    horizontalAlignment: Text.AlignLeft
    textFormat: Text.PlainText
    font.family: "Noto Naskh Arabic"
    elide: Text.ElideRight
    Accessible.role: Accessible.StaticText
    Accessible.name: text
    Accessible.ignored: !visible || text.length === 0
}
