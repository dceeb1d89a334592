/*
 * Wraps a page type in a generated Window, shows it and lets tests search it. The constructor
 * prepares the engine before anything loads, so the import path, the picture factory and the
 * warning list cover the first page too. show() builds the QML from text, takes ownership of the
 * window and waits for exposure; item() needs a window that show() has made.
 */
#include "PageWindow.h"

#include "ItemSearch.h"

#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

PageWindow::PageWindow()
{
    m_engine.addImportPath(u"qrc:/qt/qml"_s);
    m_engine.setNetworkAccessManagerFactory(&m_pictures);
    m_engine.setOutputWarningsToStandardError(false);
    QObject::connect(&m_engine, &QQmlEngine::warnings, &m_engine,
                     [this](const QList<QQmlError> &list) { m_warnings += list; });
}

// Defined here, where QQuickWindow is a complete type, as the unique_ptr's deleter needs.
PageWindow::~PageWindow() = default;

bool PageWindow::show(const QString &pageType, QObject *screen, QObject *shell, QSizeF size,
                      QString *error)
{
    QQmlComponent component(&m_engine);
    component.setData(uR"(
        import QtQuick
        import Dovrel
        Window {
            id: window
            required property QtObject screen
            required property QtObject shell
            color: "white"
            visible: true
            LayoutMirroring.enabled: true
            LayoutMirroring.childrenInherit: true
            %1 {
                anchors.fill: parent
                screen: window.screen
                shell: window.shell
            }
        }
    )"_s.arg(pageType)
                          .toUtf8(),
                      QUrl(u"qrc:/tests/PageWindow.qml"_s));
    // Required properties must have their values at creation, or the component makes no object.
    QObject *root =
        component.createWithInitialProperties({{u"screen"_s, QVariant::fromValue(screen)},
                                               {u"shell"_s, QVariant::fromValue(shell)},
                                               {u"width"_s, size.width()},
                                               {u"height"_s, size.height()}});
    m_window.reset(qobject_cast<QQuickWindow *>(root));
    if (!m_window) {
        // A root that is not a window is still ours to delete; deleting null does nothing.
        delete root;
        *error = component.errorString();
        return false;
    }
    if (!QTest::qWaitForWindowExposed(m_window.get())) {
        *error = u"the window was not shown"_s;
        return false;
    }
    return true;
}

QQuickItem *PageWindow::item(const QString &objectName) const
{
    return itemsNamed(m_window->contentItem(), objectName).value(0);
}
