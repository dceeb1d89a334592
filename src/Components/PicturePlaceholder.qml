import QtQuick

// Shown over a picture until it has loaded (or when it cannot be loaded).
ContentPlaceholder {
    required property Image picture

    visible: picture.status !== Image.Ready
}
