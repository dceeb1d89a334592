import QtQuick

// The looping loading animation: the embedded spinner picture, turning.
Image {
    id: spinner
    property bool running: visible

    source: "qrc:/qt/qml/Dovrel/assets/spinner.svg"
    sourceSize.width: width
    sourceSize.height: height

    RotationAnimator on rotation {
        from: 0
        to: 360
        duration: 900
        loops: Animation.Infinite
        running: spinner.running
    }
}
