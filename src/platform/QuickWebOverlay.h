#pragma once

#include "WebView.h"

#include <QList>
#include <QObject>
#include <QQmlListProperty>
#include <QtQml/qqmlregistration.h>

class QuickWebView;

// Makes the web views and tells the window's overlay layer which of them to
// show. The views belong to whoever asked for them; a destroyed one leaves.
class QuickWebOverlay : public QObject, public WebViewFactory
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the runtime")

    // The attached, live views, the latest attached last (on top).
    Q_PROPERTY(QQmlListProperty<QuickWebView> views READ viewList NOTIFY viewsChanged FINAL)

public:
    explicit QuickWebOverlay(QObject *parent = nullptr);
    ~QuickWebOverlay() override;

    std::unique_ptr<WebView> createWebView() override;

    QList<QuickWebView *> views() const { return m_attached; }
    // The same, read-only, as QML lists it.
    QQmlListProperty<QuickWebView> viewList();

    // Silences every live view, attached or not.
    void muteAll();

Q_SIGNALS:
    void viewsChanged();

private:
    friend class QuickWebView;
    void attachedChanged(QuickWebView *view);
    void forget(QuickWebView *view);

    QList<QuickWebView *> m_live;
    QList<QuickWebView *> m_attached;
};
