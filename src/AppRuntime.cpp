#include "AppRuntime.h"

#include "platform/TlsTrust.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QIcon>
#include <QQuickWindow>

using namespace Qt::Literals::StringLiterals;

AppRuntime::AppRuntime(const AppSettings &settings)
    : m_transport(m_network, m_clock), m_device(settings.windowSize),
      m_feeds(m_transport, settings.feedsLocation), m_vod(m_transport, settings.vodLocation),
      m_push(settings.pushSocket), m_shell({m_clock, m_feeds, m_device, m_links, m_storage, m_share,
                                            m_webOverlay, m_vod, m_push},
                                           settings),
      m_pictures(m_clock)
{
    const QSslConfiguration tls = TlsTrust::configuration(settings.trustedCertificates);
    m_transport.setTlsConfiguration(tls);
    m_pictures.setTlsConfiguration(tls);
    // The app runs on without the socket: only notifications cannot come.
    if (!m_push.listenError().isEmpty())
        qWarning("No push notifications: %s", qPrintable(m_push.listenError()));
    QObject::connect(&m_device, &QtDevice::soundStopRequested, &m_webOverlay,
                     &QuickWebOverlay::muteAll);
}

namespace {

// The app's texts are Arabic: where the platform has no Arabic font of its
// own, the bundled one serves.
void ensureArabicFont()
{
    if (QFontDatabase::hasFamily(u"Noto Naskh Arabic"_s))
        return;
    for (const QString &face : {u"Regular"_s, u"Bold"_s})
        QFontDatabase::addApplicationFont(u":/qt/qml/Dovrel/assets/fonts/NotoNaskhArabic-"_s +
                                          face + u".ttf"_s);
}

} // namespace

bool AppRuntime::start()
{
    ensureArabicFont();
    const QSizeF size = m_device.applicationSize();
    m_engine.addImportPath(u"qrc:/qt/qml"_s);
    m_engine.setNetworkAccessManagerFactory(&m_pictures);
    m_engine.setInitialProperties({{u"shell"_s, QVariant::fromValue(&m_shell)},
                                   {u"shareService"_s, QVariant::fromValue(&m_share)},
                                   {u"webOverlay"_s, QVariant::fromValue(&m_webOverlay)},
                                   {u"width"_s, size.width()},
                                   {u"height"_s, size.height()}});
    m_engine.load(QUrl(u"qrc:/qt/qml/Dovrel/qml/Main.qml"_s));
    if (m_engine.rootObjects().isEmpty())
        return false;
    m_window = qobject_cast<QQuickWindow *>(m_engine.rootObjects().constFirst());
    if (!m_window)
        return false;
    m_window->setIcon(QIcon(u":/qt/qml/Dovrel/assets/app-icon.svg"_s));
    m_device.setWindow(m_window);
    SharedConstants *constants = m_shell.sharedConstants();
    QObject::connect(m_window, &QWindow::widthChanged, constants, &SharedConstants::ResizeMe);
    QObject::connect(m_window, &QWindow::heightChanged, constants, &SharedConstants::ResizeMe);
    // Only a return from the background counts: neither the first activation
    // nor a desktop window regaining focus is one.
    QObject::connect(qGuiApp, &QGuiApplication::applicationStateChanged, &m_shell,
                     [this, away = false](Qt::ApplicationState state) mutable {
                         if (state == Qt::ApplicationSuspended || state == Qt::ApplicationHidden)
                             away = true;
                         else if (std::exchange(away, false))
                             m_shell.applicationReturnedToForeground();
                     });
    m_shell.controlsCreated();
    return true;
}
