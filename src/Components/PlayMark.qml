import QtQuick

// The round play mark of items that carry a video.
Rectangle {
    id: mark
    property real size: 40

    width: size
    height: size
    radius: size / 2
    color: "#99000000"
    border.color: "white"
    border.width: Math.max(1, size / 20)

    Canvas {
        anchors.fill: parent
        onPaint: {
            const ctx = getContext("2d")
            ctx.reset()
            ctx.fillStyle = "white"
            ctx.beginPath()
            ctx.moveTo(width * 0.40, height * 0.30)
            ctx.lineTo(width * 0.72, height * 0.50)
            ctx.lineTo(width * 0.40, height * 0.70)
            ctx.closePath()
            ctx.fill()
        }
    }
}
