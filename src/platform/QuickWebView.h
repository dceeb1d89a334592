#pragma once

#include "WebView.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

class QuickWebOverlay;

// A web view that the overlay's QML shows while it is attached. Its page
// may stay on the address it was given and its host; nothing else.
class QuickWebView final : public QObject, public WebView
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the web overlay")

    Q_PROPERTY(QRect viewPort READ viewPort NOTIFY viewPortChanged FINAL)
    Q_PROPERTY(QUrl url READ url NOTIFY urlChanged FINAL)
    Q_PROPERTY(bool attached READ attached NOTIFY attachedChanged FINAL)
    Q_PROPERTY(bool muted READ muted NOTIFY mutedChanged FINAL)

public:
    explicit QuickWebView(QuickWebOverlay *overlay);
    ~QuickWebView() override;

    void attach() override;
    void detach() override;
    void setViewPort(const QRect &pixels) override;
    // Only http and https addresses are loaded; any other clears the page.
    void load(const QUrl &url) override;

    // Until the next load: the device was asked to stop all sound.
    void mute();

    QRect viewPort() const { return m_viewPort; }
    QUrl url() const { return m_url; }
    bool attached() const { return m_attached; }
    bool muted() const { return m_muted; }

    // The main frame stays on the loaded address's scheme, host and port;
    // frames anywhere go to http or https only.
    Q_INVOKABLE bool acceptsNavigation(const QUrl &url, bool mainFrame) const;

Q_SIGNALS:
    void viewPortChanged();
    // Also on a load of the same address, which loads it again.
    void urlChanged();
    void attachedChanged();
    void mutedChanged();

private:
    void setMuted(bool muted);

    QPointer<QuickWebOverlay> m_overlay;
    QRect m_viewPort;
    QUrl m_url;
    bool m_attached = false;
    bool m_muted = false;
};
