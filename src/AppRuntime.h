#pragma once

#include "AppSettings.h"
#include "DovrelNewsMobileApp.h"
#include "feed/FeedClient.h"
#include "feed/SavedAnswerStore.h"
#include "platform/AppDataStorage.h"
#include "platform/ClipboardShareService.h"
#include "platform/DesktopLinkOpener.h"
#include "platform/FirstFrameHold.h"
#include "platform/HoldingTransport.h"
#include "platform/LocalPushService.h"
#include "platform/NetworkTransport.h"
#include "platform/PictureNetworkFactory.h"
#include "platform/QtClock.h"
#include "platform/QtDevice.h"
#include "platform/QuickWebOverlay.h"

#include <QNetworkAccessManager>
#include <QQmlApplicationEngine>
#include <QQmlComponent>

#include <future>
#include <optional>

class QQuickWindow;

// The running app: the real services, the shell and the QML window, built
// in the order start-up needs. main() and the UI tests make one each.
class AppRuntime
{
public:
    explicit AppRuntime(const AppSettings &settings);
    ~AppRuntime();

    // Loads the window and shows the first screen; false when the QML failed.
    bool start();

    DovrelNewsMobileApp &shell() { return m_shell; }
    QQuickWindow *window() const { return m_window; }
    QQmlApplicationEngine &engine() { return *m_engine; }
    QtDevice &device() { return m_device; }
    ClipboardShareService &shareService() { return m_share; }
    LocalPushService &pushService() { return m_push; }
    QuickWebOverlay &webOverlay() { return m_webOverlay; }
    FirstFrameHold &firstFrameHold() { return m_firstFrame; }

private:
    // Start-up counts as shown at the first frame that has the home
    // document's content in; what the first screen does not show waits for it.
    void watchStartupShown();
    // The home screen and the weather strip are on view from their creation.
    bool showsKeptContent() const;

    // First: the font database is filled (fontconfig reads every font), and
    // the fonts for the Latin letters looked up, while the rest is built and
    // the window's QML compiles; only the window's texts need them.
    std::future<void> m_fonts;
    // Next: the window's QML compiles on the QML loader thread while the
    // services below are built. Both go first (~AppRuntime()), since the
    // window's objects use the services.
    std::optional<QQmlApplicationEngine> m_engine;
    std::optional<QQmlComponent> m_windowCompilation;
    QtClock m_clock;
    QNetworkAccessManager m_network;
    NetworkTransport m_transport;
    // The feeds' answers that come in before the first frame wait for it
    // while the first screen shows what the launch before kept.
    FirstFrameHold m_firstFrame;
    HoldingTransport m_feedTransport;
    QtDevice m_device;
    DesktopLinkOpener m_links;
    AppDataStorage m_storage;
    // The last good answers, read again when the network fails.
    SavedAnswerStore m_saved;
    FeedClient m_feeds;
    FeedClient m_vod;
    ClipboardShareService m_share;
    LocalPushService m_push;
    // Before the shell, whose screens own the views it shows.
    QuickWebOverlay m_webOverlay;
    DovrelNewsMobileApp m_shell;
    PictureNetworkFactory m_pictures;
    QQuickWindow *m_window = nullptr;
};
