#pragma once

#include "Device.h"

#include <QMetaObject>
#include <QPointer>
#include <QWindow>

#include <optional>

class QScreen;

// The device as this process sees it: the size is the window's once there
// is one, and the size the window will open with before that.
class QtDevice final : public Device
{
    Q_OBJECT
public:
    explicit QtDevice(QSizeF initialSize, QObject *parent = nullptr);
    ~QtDevice() override;

    void setWindow(QWindow *window);

    QString osVersionText() const override;
    QSizeF applicationSize() const override;
    QSize displaySizePixels() const override;
    void setKeepAwake(bool keepAwake) override;
    void setAutoOrients(bool autoOrients) override;
    void setDefaultOrientation() override;
    void stopAllSound() override;
    bool hasBackKey() const override;
    // Nothing to switch: Qt Quick delivers touches and gestures alike to its
    // handlers, and a desktop sends mouse events.
    void setGestureInputMode() override {}
    void quit() override;

Q_SIGNALS:
    // Sound here comes only from the web views; their overlay mutes them.
    void soundStopRequested();

private:
    void windowResized();
    void followScreen(QScreen *screen);
    void syncInhibition();

    QSizeF m_initialSize;
    QPointer<QWindow> m_window;
    QMetaObject::Connection m_screenConnection;
    QSize m_windowSize;

    bool m_keepAwake = false;
    bool m_inhibitPending = false;
    std::optional<uint> m_inhibitCookie;
};
