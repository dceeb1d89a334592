#pragma once

#include <QObject>
#include <QSize>
#include <QSizeF>
#include <QString>

// The device the app runs on, as far as the screens need it.
class Device : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    // The platform code, a blank and the system's version: "AND 14",
    // "IOS 17.2", "LNX 12". Screens tell Android by the "AND".
    virtual QString osVersionText() const = 0;
    // The application's current size in layout units (160 dpi).
    virtual QSizeF applicationSize() const = 0;
    // The display's size in its own pixels: overlays are placed in these.
    virtual QSize displaySizePixels() const = 0;

    // The idle mode: kept awake while a video may play, else the system's.
    virtual void setKeepAwake(bool keepAwake) = 0;
    // Orientation: automatic rotation on or off, and back to the device's
    // default orientation. orientationChanged reports each change.
    virtual void setAutoOrients(bool autoOrients) = 0;
    virtual void setDefaultOrientation() = 0;
    // Silences every sound the application makes.
    virtual void stopAllSound() = 0;
    // Whether the reader has a back key that pops the top screen (Android's).
    // Without one the back control is the only way back.
    virtual bool hasBackKey() const = 0;
    // Touch input read as gestures (swipes) rather than as raw touch points,
    // which the side menu asks for before it loads.
    virtual void setGestureInputMode() = 0;

    // Ends the application at once.
    virtual void quit() = 0;

Q_SIGNALS:
    void orientationChanged();
};
