#pragma once

#include <QSizeF>
#include <QString>

class Device
{
public:
    virtual ~Device() = default;

    // The operating system's version text, e.g. "Android 14" or "iOS 17.2".
    virtual QString osVersionText() const = 0;
    // The application's current size in layout units (160 dpi).
    virtual QSizeF applicationSize() const = 0;
    // Ends the application at once.
    virtual void quit() = 0;
};
