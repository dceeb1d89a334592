import QtQuick

// Text of the app: right to left, aligned to the start of its line. The
// window mirrors the layout, which turns AlignLeft into the right edge.
Text {
    horizontalAlignment: Text.AlignLeft
    textFormat: Text.PlainText
    font.family: "Noto Naskh Arabic"
    elide: Text.ElideRight
}
