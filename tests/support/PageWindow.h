#pragma once

#include "FlatPictures.h"

#include <QList>
#include <QQmlEngine>
#include <QQmlError>
#include <QSizeF>

#include <memory>

class QQuickItem;
class QQuickWindow;

// One screen's page alone in a mirrored window, on a QML engine whose
// pictures are flat colours; the warnings the engine gives are kept for the
// test to check.
class PageWindow
{
public:
    PageWindow();
    ~PageWindow();

    // Shows the page (a QML type of the app) for the screen, with the shell,
    // and waits until the window is exposed; says what failed otherwise.
    bool show(const QString &pageType, QObject *screen, QObject *shell, QSizeF size,
              QString *error);

    QQuickWindow *window() const { return m_window.get(); }
    // The first item of that objectName in the page's visual tree.
    QQuickItem *item(const QString &objectName) const;
    const QList<QQmlError> &warnings() const { return m_warnings; }

private:
    FlatPicturesFactory m_pictures;
    QQmlEngine m_engine;
    std::unique_ptr<QQuickWindow> m_window;
    QList<QQmlError> m_warnings;
};
