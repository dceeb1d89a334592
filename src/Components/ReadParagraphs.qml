import QtQuick

// A rich text as a screen reader reads it: one item a paragraph laid over
// the text, which itself stays out of the reader's way. A paragraph with a
// link is the link, and its press opens it as a tap on it does.
Item {
    id: reading
    required property var paragraphs
    signal linkPressed(string link)

    anchors.fill: parent

    Repeater {
        model: reading.paragraphs
        Item {
            required property var modelData
            anchors.fill: parent
            Accessible.role: modelData.link ? Accessible.Link : Accessible.StaticText
            Accessible.name: modelData.text
            Accessible.onPressAction: {
                if (modelData.link)
                    reading.linkPressed(modelData.link)
            }
        }
    }
}
