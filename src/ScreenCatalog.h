#pragma once

#include <QString>
#include <QVariantMap>

#include <functional>

class ScreenContext;
class Screen;

// Every screen the stack can hold: its QML file, what it does to the
// shell's action-bar controls when it is created, and how its logic is made.
namespace ScreenCatalog {

enum class Show
{
    Hidden,
    Shown,
    Unchanged
};

struct Entry
{
    QString name;
    QString qmlFile;  // under the module's views/ folder
    QString title;    // what the window's title calls it
    Show back;        // imageBack; without a back key it shows on every screen above the first
    Show weather;     // VGImgWeather and VGlblWeather
    bool hasQuitItem; // the options menu's item that ends the app
    std::function<Screen *(ScreenContext &shell, const QVariantMap &params)> create;
};

// Null for a name that is not a screen.
const Entry *find(const QString &name);

} // namespace ScreenCatalog
