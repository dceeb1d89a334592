#pragma once

#include "Device.h"

#include <QPointer>
#include <QWindow>

// The device as this process sees it: the size is the window's once there
// is one, and the size the window will open with before that.
class QtDevice final : public Device
{
public:
    explicit QtDevice(QSizeF initialSize);

    void setWindow(QWindow *window);

    QString osVersionText() const override;
    QSizeF applicationSize() const override;
    void quit() override;

private:
    QSizeF m_initialSize;
    QPointer<QWindow> m_window;
};
