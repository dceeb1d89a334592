#include "AppRuntime.h"

#include "platform/StartupTrace.h"
#include "platform/TlsTrust.h"
#include "views/HomeSmallView.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QIcon>
#include <QQmlComponent>
#include <QQuickWindow>

#include <memory>
#include <utility>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString &appFamily()
{
    static const QString family = u"Noto Naskh Arabic"_s;
    return family;
}

// The app's texts are Arabic: where the platform has no Arabic font of its
// own, the bundled one serves. Its headlines carry Latin letters and
// digits, which it lacks: the fonts that stand in for them are looked up
// here too, once, as Qt keeps that list for every thread; otherwise the
// GUI thread looks it up with the first such text it lays out.
void prepareFonts()
{
    const QString &family = appFamily();
    if (!QFontDatabase::hasFamily(family)) {
        for (const QString &face : {u"Regular"_s, u"Bold"_s})
            QFontDatabase::addApplicationFont(u":/qt/qml/Dovrel/assets/fonts/NotoNaskhArabic-"_s +
                                              face + u".ttf"_s);
    }
    QFontMetricsF(QFont(family)).horizontalAdvance(u"FIFA 2026 24C°"_s);
}

// Every text names the app's family, and the default font is that family
// too: otherwise Qt also asks for the platform's default ("Sans Serif", an
// alias that fontconfig sorts all fonts against) with the first text laid
// out, on the GUI thread while the window is made.
void useAppFamilyByDefault()
{
    QFont font = QGuiApplication::font();
    font.setFamilies({appFamily()});
    QGuiApplication::setFont(font);
}

const QUrl &windowSource()
{
    static const QUrl source(u"qrc:/qt/qml/Dovrel/qml/Main.qml"_s);
    return source;
}

// The engine, set up to compile the module's QML.
QQmlEngine *readyToCompile(QQmlApplicationEngine &engine)
{
    StartupTrace::watch(engine);
    engine.addImportPath(u"qrc:/qt/qml"_s);
    return &engine;
}

} // namespace

AppRuntime::AppRuntime(const AppSettings &settings)
    : m_fonts(std::async(std::launch::async, prepareFonts)), m_engine(std::in_place),
      m_windowCompilation(std::in_place, readyToCompile(*m_engine), windowSource(),
                          QQmlComponent::Asynchronous),
      m_transport(m_network, m_clock), m_feedTransport(m_transport, m_firstFrame),
      m_device(settings.windowSize),
      m_saved(SavedAnswerStore::defaultDirectory(), settings.feedsLocation),
      m_feeds(m_feedTransport, settings.feedsLocation, &m_saved),
      m_vod(m_feedTransport, settings.vodLocation), m_push(settings.pushSocket),
      m_shell(
          {m_clock, m_feeds, m_device, m_links, m_storage, m_share, m_webOverlay, m_vod, m_push},
          settings),
      m_pictures(m_clock)
{
    useAppFamilyByDefault();
    // Without certificates of its own the platform's TLS settings apply, and
    // its TLS library is loaded by the first https connection.
    if (!settings.trustedCertificates.isEmpty()) {
        const QSslConfiguration tls = TlsTrust::configuration(settings.trustedCertificates);
        m_transport.setTlsConfiguration(tls);
        m_pictures.setTlsConfiguration(tls);
    }
    // The app runs on without the socket: only notifications cannot come.
    if (!m_push.listenError().isEmpty())
        qWarning("No push notifications: %s", qPrintable(m_push.listenError()));
    QObject::connect(&m_device, &QtDevice::soundStopRequested, &m_webOverlay,
                     &QuickWebOverlay::muteAll);
    StartupTrace::mark("services and shell made");
}

AppRuntime::~AppRuntime()
{
    m_windowCompilation.reset();
    m_engine.reset();
}

bool AppRuntime::start()
{
    const QSizeF size = m_device.applicationSize();
    m_engine->setNetworkAccessManagerFactory(&m_pictures);
    m_engine->setInitialProperties({{u"shell"_s, QVariant::fromValue(&m_shell)},
                                    {u"shareService"_s, QVariant::fromValue(&m_share)},
                                    {u"webOverlay"_s, QVariant::fromValue(&m_webOverlay)},
                                    {u"width"_s, size.width()},
                                    {u"height"_s, size.height()}});
    // Compiling since the services were built, beside the font database's
    // filling: a synchronous component waits for the end of it, and load()
    // takes the compiled type from the engine.
    const QQmlComponent compiled(&*m_engine, windowSource());
    StartupTrace::mark("window compiled");
    m_fonts.wait();
    StartupTrace::mark("fonts ready");
    // The first screen's page compiles on the loader thread while the
    // window is made here; the stack's view then takes it from the engine.
    // Asked for only now: queued before the window's own files, it would
    // hold them up.
    const QQmlComponent firstScreen(&*m_engine, m_shell.topScreenSource(),
                                    QQmlComponent::Asynchronous);
    m_engine->load(windowSource());
    m_windowCompilation.reset();
    if (m_engine->rootObjects().isEmpty())
        return false;
    m_window = qobject_cast<QQuickWindow *>(m_engine->rootObjects().constFirst());
    if (!m_window)
        return false;
    StartupTrace::mark("window made");
    StartupTrace::watch(*m_window);
    // Drawing the icon's sizes for the window system can wait as well.
    QObject::connect(
        &m_shell, &DovrelNewsMobileApp::startupShownChanged, m_window,
        [this] {
            StartupTrace::mark("start-up shown");
            m_window->setIcon(QIcon(u":/qt/qml/Dovrel/assets/app-icon.svg"_s));
        },
        Qt::SingleShotConnection);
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
    // The requests go out as the screens are made; their answers cannot
    // come in before the event loop runs. Where the first screen already
    // shows the kept home document, the first frame is drawn before they are
    // read; otherwise they are its content, and are read as they come.
    m_firstFrame.holdUntilDrawn(*m_window);
    m_shell.controlsCreated();
    StartupTrace::mark("first screen made");
    if (!showsKeptContent())
        m_firstFrame.release();
    watchStartupShown();
    return true;
}

bool AppRuntime::showsKeptContent() const
{
    const auto *home = qobject_cast<const HomeSmallView *>(m_shell.currentScreen());
    return home && home->hasContent() && m_shell.imageWeatherVisible();
}

void AppRuntime::watchStartupShown()
{
    // The shell and the first screen each ask for the home document, and
    // the answers may be drawn in different frames: start-up has been shown
    // at the first frame after both, the weather strip and the home page. A
    // first screen left before its content leaves the weather alone.
    auto *home = qobject_cast<HomeSmallView *>(m_shell.currentScreen());
    auto pending = std::make_shared<int>(home ? 2 : 1);
    const auto arrived = [this, pending] {
        // Queued, as from the threaded render loop's thread: what waited for
        // start-up is made after the frame, not inside its swap.
        if (--*pending == 0)
            QObject::connect(m_window, &QQuickWindow::frameSwapped, &m_shell,
                             &DovrelNewsMobileApp::setStartupShown,
                             Qt::ConnectionType(Qt::SingleShotConnection | Qt::QueuedConnection));
    };
    const auto weatherDone = [arrived] {
        StartupTrace::mark("weather shown");
        arrived();
    };
    // A kept home document is on view from the screens' creation on: the
    // first frame already has it, whatever the network does.
    if (m_shell.imageWeatherVisible())
        weatherDone();
    else
        QObject::connect(&m_shell, &DovrelNewsMobileApp::weatherChanged, m_window, weatherDone,
                         Qt::SingleShotConnection);
    if (!home)
        return;
    const auto homeDone = [arrived, done = std::make_shared<bool>(false)] {
        if (!std::exchange(*done, true)) {
            StartupTrace::mark("home content shown");
            arrived();
        }
    };
    if (home->hasContent()) {
        homeDone();
        return;
    }
    QObject::connect(home, &HomeSmallView::contentChanged, m_window, homeDone,
                     Qt::SingleShotConnection);
    QObject::connect(&m_shell, &DovrelNewsMobileApp::screenChanged, m_window, homeDone,
                     Qt::SingleShotConnection);
}
