#include "QtDevice.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QScreen>
#include <QSysInfo>

using namespace Qt::Literals::StringLiterals;

namespace {

QDBusMessage screenSaverCall(const QString &method)
{
    return QDBusMessage::createMethodCall(u"org.freedesktop.ScreenSaver"_s,
                                          u"/org/freedesktop/ScreenSaver"_s,
                                          u"org.freedesktop.ScreenSaver"_s, method);
}

} // namespace

QtDevice::QtDevice(QSizeF initialSize, QObject *parent)
    : Device(parent), m_initialSize(initialSize), m_windowSize(initialSize.toSize())
{}

QtDevice::~QtDevice()
{
    // The inhibition would otherwise last until the bus connection closes.
    if (m_inhibitCookie) {
        QDBusMessage release = screenSaverCall(u"UnInhibit"_s);
        release << *m_inhibitCookie;
        QDBusConnection::sessionBus().send(release);
    }
}

void QtDevice::setWindow(QWindow *window)
{
    if (m_window)
        disconnect(m_window, nullptr, this, nullptr);
    m_window = window;
    followScreen(window ? window->screen() : nullptr);
    if (!window)
        return;
    m_windowSize = window->size();
    // Both signals of one resize come after the whole new size is set.
    connect(window, &QWindow::widthChanged, this, &QtDevice::windowResized);
    connect(window, &QWindow::heightChanged, this, &QtDevice::windowResized);
    connect(window, &QWindow::screenChanged, this, &QtDevice::followScreen);
}

QString QtDevice::osVersionText() const
{
    const QString type = QSysInfo::productType();
    QString code = u"LNX"_s;
    if (type == u"android")
        code = u"AND"_s;
    else if (type == u"ios")
        code = u"IOS"_s;
    else if (type == u"macos" || type == u"osx")
        code = u"MAC"_s;
    else if (type == u"windows")
        code = u"WIN"_s;
    return code + u' ' + QSysInfo::productVersion();
}

QSizeF QtDevice::applicationSize() const
{
    return m_window ? QSizeF(m_window->size()) : m_initialSize;
}

QSize QtDevice::displaySizePixels() const
{
    if (!m_window)
        return m_initialSize.toSize();
    return (QSizeF(m_window->size()) * m_window->devicePixelRatio()).toSize();
}

void QtDevice::setKeepAwake(bool keepAwake)
{
    if (keepAwake == m_keepAwake)
        return;
    m_keepAwake = keepAwake;
    syncInhibition();
}

// Desktop windows do not rotate with the device; the window manager sizes them.
void QtDevice::setAutoOrients(bool) {}

// As above: there is no device orientation for a desktop window to return to.
void QtDevice::setDefaultOrientation() {}

void QtDevice::stopAllSound()
{
    Q_EMIT soundStopRequested();
}

// Only Android has a back key. A desktop's Escape and Alt+Left do pop a
// screen, but a reader with a mouse neither knows nor reaches them, so there
// the control has to show as it does on iOS.
bool QtDevice::hasBackKey() const
{
    return QSysInfo::productType() == u"android";
}

void QtDevice::quit()
{
    QCoreApplication::exit(0);
}

// A desktop window has no orientation of its own, but the user reshapes it
// at will: every new size is the display changing under an open video, so
// it is reported as an orientation change, once per resize.
void QtDevice::windowResized()
{
    if (!m_window || m_window->size() == m_windowSize)
        return;
    m_windowSize = m_window->size();
    Q_EMIT orientationChanged();
}

void QtDevice::followScreen(QScreen *screen)
{
    disconnect(m_screenConnection);
    if (screen)
        m_screenConnection =
            connect(screen, &QScreen::orientationChanged, this, &QtDevice::orientationChanged);
}

// One Inhibit at a time: a change asked for while one is on its way is
// applied when its answer comes.
void QtDevice::syncInhibition()
{
    if (m_inhibitPending)
        return;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return;
    if (m_keepAwake && !m_inhibitCookie) {
        QDBusMessage inhibit = screenSaverCall(u"Inhibit"_s);
        inhibit << QCoreApplication::applicationName() << u"يُشغَّل فيديو"_s;
        m_inhibitPending = true;
        auto *watcher = new QDBusPendingCallWatcher(bus.asyncCall(inhibit), this);
        connect(watcher, &QDBusPendingCallWatcher::finished, this,
                [this](QDBusPendingCallWatcher *call) {
                    call->deleteLater();
                    m_inhibitPending = false;
                    const QDBusPendingReply<uint> reply = *call;
                    // No screen saver service: stay as we are until asked anew.
                    if (!reply.isValid())
                        return;
                    m_inhibitCookie = reply.value();
                    syncInhibition();
                });
    } else if (!m_keepAwake && m_inhibitCookie) {
        QDBusMessage release = screenSaverCall(u"UnInhibit"_s);
        release << *std::exchange(m_inhibitCookie, std::nullopt);
        bus.send(release);
    }
}
