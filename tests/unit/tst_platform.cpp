/*
 * Exercises the desktop platform services through their public interfaces: web views on an
 * overlay, sharing by clipboard, and a device that follows a window's shape and holds off the
 * screen saver. Most tests build their own objects and drive them from data rows. The keep-awake
 * test is the exception: it relies on a private D-Bus daemon started once in initTestCase, with a
 * fake screen saver service on it that logs calls. Everything runs on one thread, so the fake and
 * the device make progress only while the event loop runs, which is what settleBus arranges.
 */
#include "platform/ClipboardShareService.h"
#include "platform/QtDevice.h"
#include "platform/QuickWebOverlay.h"
#include "platform/QuickWebView.h"

#include <QClipboard>
#include <QDBusConnection>
#include <QDBusPendingCall>
#include <QGuiApplication>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>
#include <QWindow>

#include <memory>
#include <set>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace {

// The screen saver service on a private bus: it logs every call it gets.
class FakeScreenSaver : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.ScreenSaver")

public:
    // Puts the cookie back to 100 so that the first Inhibit of every row answers 101, the number
    // the expected logs contain.
    void reset()
    {
        log.clear();
        m_lastCookie = 100;
    }

    QStringList log;

public Q_SLOTS:
    // Each call gets a fresh cookie, so a second inhibition after a release would get 102 and the
    // log can tell the two apart.
    uint Inhibit(const QString &, const QString &)
    {
        log << u"Inhibit"_s;
        return ++m_lastCookie;
    }
    // The cookie goes into the log to show that the device hands back the one it was given.
    void UnInhibit(uint cookie) { log << u"UnInhibit %1"_s.arg(cookie); }
    // Calls from one connection arrive in order: once this one has come
    // back, everything sent before it has been seen.
    void Mark() {}

private:
    uint m_lastCookie = 100;
};

// Reaches the QuickWebView behind the WebView interface without taking ownership. The result is
// null for an empty pointer or another type.
QuickWebView *quickView(const std::unique_ptr<WebView> &view)
{
    return dynamic_cast<QuickWebView *>(view.get());
}

} // namespace

// The desktop's platform services: the web overlay, the clipboard share
// sheet and the device's orientation and keep-awake.
class TestPlatform : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void acceptsNavigation_data();
    void acceptsNavigation();
    void loadKeepsOnlyWebAddresses_data();
    void loadKeepsOnlyWebAddresses();
    void overlayShowsAttachedLiveViews_data();
    void overlayShowsAttachedLiveViews();
    void stopAllSoundMutesLiveViewsUntilTheirNextLoad();
    void viewOutlivesOverlay();
    void shareCopiesTextAndLink_data();
    void shareCopiesTextAndLink();
    void orientationFollowsTheWindowsShape_data();
    void orientationFollowsTheWindowsShape();
    void keepAwakeInhibitsScreenSaver_data();
    void keepAwakeInhibitsScreenSaver();

private:
    void settleBus();

    // Runs for the whole class. Its state also tells the keep-awake test whether there is a bus to
    // test on.
    QProcess m_bus;
    FakeScreenSaver m_screenSaver;
};

void TestPlatform::initTestCase()
{
    // A bus of our own, so that the user's screen saver is never touched. It
    // must be in place before anything first asks for the session bus.
    const QString daemon = QStandardPaths::findExecutable(u"dbus-daemon"_s);
    // Returning early leaves m_bus not running. The keep-awake test then skips itself and the
    // other tests still run.
    if (daemon.isEmpty())
        return;
    // Without a fork the daemon stays this process's child, so cleanup can kill it. The address is
    // printed to descriptor 1, the standard output read below.
    m_bus.start(daemon, {u"--session"_s, u"--nofork"_s, u"--print-address=1"_s});
    QVERIFY(m_bus.waitForStarted());
    // Waits for a whole line, since a partial read would give a cut-off address.
    QTRY_VERIFY(m_bus.canReadLine());
    const QByteArray address = m_bus.readLine().trimmed();
    qputenv("DBUS_SESSION_BUS_ADDRESS", address);

    // The fake gets a named connection of its own, apart from sessionBus(), so calls made there
    // travel over the bus as they would to another process.
    QDBusConnection service =
        QDBusConnection::connectToBus(QString::fromUtf8(address), u"fakeScreenSaver"_s);
    QVERIFY(service.isConnected());
    QVERIFY(service.registerObject(u"/org/freedesktop/ScreenSaver"_s, &m_screenSaver,
                                   QDBusConnection::ExportAllSlots));
    QVERIFY(service.registerService(u"org.freedesktop.ScreenSaver"_s));
    // Opens the shared session connection now, while the variable set above points at the private
    // daemon; later calls to sessionBus() get this same connection.
    QVERIFY(QDBusConnection::sessionBus().isConnected());
}

void TestPlatform::cleanupTestCase()
{
    QDBusConnection::disconnectFromBus(u"fakeScreenSaver"_s);
    // There is no process to stop when no daemon was found. Waiting after the kill lets the child
    // end before m_bus is destroyed.
    if (m_bus.state() != QProcess::NotRunning) {
        m_bus.kill();
        m_bus.waitForFinished();
    }
}

void TestPlatform::acceptsNavigation_data()
{
    QTest::addColumn<QUrl>("loaded");
    QTest::addColumn<QUrl>("target");
    QTest::addColumn<bool>("mainFrame");
    QTest::addColumn<bool>("accepted");

    const QUrl embed(u"https://youtube.test/embed/abc?autoplay=1"_s);
    auto url = [](const char *text) { return QUrl(QString::fromLatin1(text)); };

    // In the main frame the target must match the loaded address in scheme, host and port, while
    // path and query may differ. The rows down to "nothing loaded" change one of these at a time
    // or leave the web schemes altogether.
    QTest::addRow("the loaded address") << embed << embed << true << true;
    QTest::addRow("same host, other path")
        << embed << url("https://youtube.test/watch?v=x") << true << true;
    QTest::addRow("same host, other case")
        << embed << url("https://YouTube.TEST/embed/b") << true << true;
    // Port 443 is what https implies, so writing it out must not count as another port.
    QTest::addRow("default port written out")
        << embed << url("https://youtube.test:443/embed/b") << true << true;
    QTest::addRow("other host") << embed << url("https://ads.test/") << true << false;
    QTest::addRow("sub-domain of the host")
        << embed << url("https://www.youtube.test/embed/abc") << true << false;
    QTest::addRow("other port") << embed << url("https://youtube.test:8443/embed/abc") << true
                                << false;
    QTest::addRow("same host over http")
        << embed << url("http://youtube.test/embed/abc") << true << false;
    QTest::addRow("loopback stream, same port")
        << url("http://127.0.0.1:8080/vod/1.m3u8") << url("http://127.0.0.1:8080/vod/2.m3u8")
        << true << true;
    QTest::addRow("loopback stream, other port")
        << url("http://127.0.0.1:8080/vod/1.m3u8") << url("http://127.0.0.1:9090/vod/1.m3u8")
        << true << false;
    QTest::addRow("file:") << embed << url("file:///etc/passwd") << true << false;
    QTest::addRow("javascript:") << embed << url("javascript:alert(1)") << true << false;
    QTest::addRow("data:") << embed << url("data:text/html,<b>x</b>") << true << false;
    // With no page loaded there is nothing to match, so even an ordinary https address is refused
    // in the main frame.
    QTest::addRow("nothing loaded") << QUrl() << embed << true << false;
    // Sub-frames may go to any host, since embedded pages bring in frames from elsewhere, but only
    // over http or https. The blob: row shows that an allowed address inside another scheme
    // doesn't help.
    QTest::addRow("sub-frame, https elsewhere")
        << embed << url("https://googleads.test/frame") << false << true;
    QTest::addRow("sub-frame, http elsewhere") << embed << url("http://cdn.test/") << false << true;
    QTest::addRow("sub-frame, file:") << embed << url("file:///home/") << false << false;
    QTest::addRow("sub-frame, data:") << embed << url("data:text/html,x") << false << false;
    QTest::addRow("sub-frame, blob:")
        << embed << url("blob:https://youtube.test/1") << false << false;
    QTest::addRow("not an address") << embed << QUrl() << false << false;
}

void TestPlatform::acceptsNavigation()
{
    QFETCH(QUrl, loaded);
    QFETCH(QUrl, target);
    QFETCH(bool, mainFrame);
    QFETCH(bool, accepted);

    QuickWebOverlay overlay;
    std::unique_ptr<WebView> view = overlay.createWebView();
    // Skipping the load leaves a newly made view, which is the state the "nothing loaded" row is
    // about.
    if (!loaded.isEmpty())
        view->load(loaded);
    QCOMPARE(quickView(view)->acceptsNavigation(target, mainFrame), accepted);
}

void TestPlatform::loadKeepsOnlyWebAddresses_data()
{
    QTest::addColumn<QUrl>("requested");
    QTest::addColumn<QUrl>("shown");

    const QUrl embed(u"https://youtube.test/embed/abc"_s);
    QTest::addRow("https") << embed << embed;
    QTest::addRow("http to loopback")
        << QUrl(u"http://127.0.0.1:8080/v.mp4"_s) << QUrl(u"http://127.0.0.1:8080/v.mp4"_s);
    QTest::addRow("file:") << QUrl(u"file:///etc/passwd"_s) << QUrl();
    QTest::addRow("javascript:") << QUrl(u"javascript:alert(1)"_s) << QUrl();
    // The scheme is accepted but there is no host, so the address is refused all the same.
    QTest::addRow("no host") << QUrl(u"https:///embed"_s) << QUrl();
    QTest::addRow("empty") << QUrl() << QUrl();
}

void TestPlatform::loadKeepsOnlyWebAddresses()
{
    QFETCH(QUrl, requested);
    QFETCH(QUrl, shown);

    QuickWebOverlay overlay;
    std::unique_ptr<WebView> view = overlay.createWebView();
    // A first page is loaded so that a refused request has something to clear. This is why even
    // the empty row expects one change: the address goes from "before" to none.
    view->load(QUrl(u"https://youtube.test/embed/before"_s));
    // Created after the first load, so that only the second one is counted.
    QSignalSpy urlChanged(quickView(view), &QuickWebView::urlChanged);
    view->load(requested);
    QCOMPARE(quickView(view)->url(), shown);
    QCOMPARE(urlChanged.count(), 1);
    // A refused address leaves no page to navigate from.
    QCOMPARE(quickView(view)->acceptsNavigation(requested, true), !shown.isEmpty());
}

void TestPlatform::overlayShowsAttachedLiveViews_data()
{
    // Three views are made; each step names one: a(ttach), d(etach), x (destroy).
    QTest::addColumn<QString>("steps");
    QTest::addColumn<QList<int>>("shown");
    QTest::addColumn<int>("changes");

    QTest::addRow("none attached") << u""_s << QList<int>{} << 0;
    QTest::addRow("one attached") << u"a1"_s << QList<int>{1} << 1;
    // Attaching an attached view changes neither the list nor its order, and no signal is sent.
    QTest::addRow("attached twice") << u"a1 a1"_s << QList<int>{1} << 1;
    // The list runs from bottom to top, so the view attached last stands at the end.
    QTest::addRow("latest attached on top") << u"a2 a0"_s << QList<int>{2, 0} << 2;
    QTest::addRow("detached") << u"a0 a1 d0"_s << QList<int>{1} << 3;
    QTest::addRow("detached, never attached") << u"d0"_s << QList<int>{} << 0;
    // The list goes {0}, {0, 1}, {1}, {1, 0}: four changes, and view 0 has lost its old place at
    // the bottom.
    QTest::addRow("attached again goes on top") << u"a0 a1 d0 a0"_s << QList<int>{1, 0} << 4;
    QTest::addRow("attached one destroyed") << u"a0 a1 x0"_s << QList<int>{1} << 3;
    // View 1 was never in the list, so its end is not a change; only the attach counts.
    QTest::addRow("detached one destroyed") << u"a0 x1"_s << QList<int>{0} << 1;
    // Three attaches and three destructions of attached views, each reported once.
    QTest::addRow("all destroyed") << u"a0 a1 a2 x2 x0 x1"_s << QList<int>{} << 6;
}

void TestPlatform::overlayShowsAttachedLiveViews()
{
    QFETCH(QString, steps);
    QFETCH(QList<int>, shown);
    QFETCH(int, changes);

    // Declared before the views: views that remain at the end report their
    // going to the watcher below, which still reads these.
    std::set<QObject *> alive;
    int changed = 0;
    int stale = 0;
    QuickWebOverlay overlay;
    std::vector<std::unique_ptr<WebView>> views;
    for (int i = 0; i < 3; ++i) {
        views.push_back(overlay.createWebView());
        alive.insert(quickView(views.back()));
    }
    // Making a view doesn't show it; only attach() puts it in the list.
    QVERIFY(overlay.views().isEmpty());

    // The QML reads the list as it changes: a dying view must be gone from it.
    connect(&overlay, &QuickWebOverlay::viewsChanged, this, [&] {
        // Counts signals, while stale counts listed views that are no longer in the alive set,
        // summed over all signals.
        ++changed;
        for (QObject *view : overlay.views())
            stale += alive.count(view) == 0;
    });
    for (const QString &step : steps.split(u' ', Qt::SkipEmptyParts)) {
        // The digits after the first letter are the view's index, so "x0" destroys view 0.
        const auto index = std::size_t(step.mid(1).toInt());
        if (step.startsWith(u'a')) {
            views[index]->attach();
        } else if (step.startsWith(u'd')) {
            views[index]->detach();
        } else {
            // Taken out of the set before it is destroyed, because the signal comes during the
            // destruction. Were the view still listed at that moment, the watcher would count it
            // as stale.
            alive.erase(quickView(views[index]));
            views[index].reset();
        }
    }

    // Built after the steps have run, when the pointers to the surviving views can be compared
    // with the overlay's list.
    QList<QuickWebView *> expected;
    for (int index : shown)
        expected << quickView(views[std::size_t(index)]);
    QCOMPARE(overlay.views(), expected);
    QCOMPARE(changed, changes);
    QCOMPARE(stale, 0);
    for (QuickWebView *view : expected)
        QVERIFY(view->attached());
}

void TestPlatform::stopAllSoundMutesLiveViewsUntilTheirNextLoad()
{
    QuickWebOverlay overlay;
    QtDevice device({375, 667});
    // The device only announces that sound must stop; this connection is what carries the request
    // to the overlay's views.
    connect(&device, &QtDevice::soundStopRequested, &overlay, &QuickWebOverlay::muteAll);
    std::unique_ptr<WebView> shown = overlay.createWebView();
    std::unique_ptr<WebView> hidden = overlay.createWebView();
    std::unique_ptr<WebView> gone = overlay.createWebView();
    shown->attach();
    // Destroyed before the request, so muteAll has to work with a view that has already gone.
    gone.reset();

    device.stopAllSound();
    QVERIFY(quickView(shown)->muted());
    // Muting reaches views that were never attached, since a hidden page can still be playing.
    QVERIFY(quickView(hidden)->muted());

    // A load lifts the mute for its own view alone: the other one stays silent.
    shown->load(QUrl(u"https://youtube.test/embed/next"_s));
    QVERIFY(!quickView(shown)->muted());
    QVERIFY(quickView(hidden)->muted());
}

// The caller owns the views, so one may outlive the overlay that made it. Nothing is compared
// here: the test passes if detaching, moving and destroying the view after the overlay's end does
// no harm.
void TestPlatform::viewOutlivesOverlay()
{
    auto overlay = std::make_unique<QuickWebOverlay>();
    std::unique_ptr<WebView> view = overlay->createWebView();
    view->attach();
    overlay.reset();
    view->detach();
    view->setViewPort({0, 0, 750, 420});
    view.reset();
}

void TestPlatform::shareCopiesTextAndLink_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QUrl>("link");
    QTest::addColumn<QString>("copied");

    QTest::addRow("title and link") << u"عنوان الخبر"_s << QUrl(u"https://site.test/news/815"_s)
                                    << u"عنوان الخبر\nhttps://site.test/news/815"_s;
    // The link is copied in its encoded form: the first letter of the path, U+0623, becomes its
    // two UTF-8 bytes, %D8%A3. The text before it stays as it is.
    QTest::addRow("Arabic path, encoded")
        << u"خبر"_s << QUrl(u"https://site.test/أخبار/815"_s)
        << u"خبر\nhttps://site.test/%D8%A3%D8%AE%D8%A8%D8%A7%D8%B1/815"_s;
    // The line break stands only between two parts; with one part missing, the other is copied
    // alone.
    QTest::addRow("no link") << u"خبر"_s << QUrl() << u"خبر"_s;
    QTest::addRow("no text") << QString() << QUrl(u"https://site.test/v/3"_s)
                             << u"https://site.test/v/3"_s;
}

void TestPlatform::shareCopiesTextAndLink()
{
    QFETCH(QString, text);
    QFETCH(QUrl, link);
    QFETCH(QString, copied);

    ClipboardShareService share;
    QVERIFY2(share.isAvailable(), "this platform has no clipboard");
    // Clears what an earlier row copied, so that it can't be mistaken for this row's result.
    QGuiApplication::clipboard()->clear();
    QSignalSpy finished(&share, &ShareService::finished);

    // The picture's address is passed as well but must not turn up in the copied text.
    share.share(text, QUrl(u"https://site.test/pictures/815.jpg"_s), link);
    QCOMPARE(QGuiApplication::clipboard()->text(), copied);
    QVERIFY(share.noticeVisible());
    QCOMPARE(finished.count(), 0); // never inside share()

    // The outcome is delivered from the event loop, so a caller has returned from share() before
    // it hears of it.
    QCoreApplication::processEvents();
    QCOMPARE(finished.count(), 1);
    QCOMPARE(finished.first().first().value<ShareService::Outcome>(),
             ShareService::Outcome::Completed);
}

void TestPlatform::orientationFollowsTheWindowsShape_data()
{
    QTest::addColumn<QSize>("from");
    QTest::addColumn<QSize>("to");
    QTest::addColumn<int>("changes");

    QTest::addRow("portrait to landscape") << QSize(375, 667) << QSize(667, 375) << 1;
    QTest::addRow("landscape to portrait") << QSize(667, 375) << QSize(375, 667) << 1;
    // The window stays portrait, yet one signal is expected because the size has changed.
    QTest::addRow("taller portrait") << QSize(375, 667) << QSize(400, 800) << 1;
    // The width stays at 500, so only the height can tell the device that landscape has become
    // portrait. Where both sides change, the window reports each separately, and the rows above
    // still expect a single signal.
    QTest::addRow("only the height") << QSize(500, 400) << QSize(500, 600) << 1;
    QTest::addRow("the same size") << QSize(375, 667) << QSize(375, 667) << 0;
}

void TestPlatform::orientationFollowsTheWindowsShape()
{
    QFETCH(QSize, from);
    QFETCH(QSize, to);
    QFETCH(int, changes);

    QWindow window;
    window.resize(from);
    QtDevice device{QSizeF(from)};
    device.setWindow(&window);
    // Watches only from here, so anything sent while the device took the window isn't counted.
    QSignalSpy orientationChanged(&device, &Device::orientationChanged);

    // The window is never shown, so its size changes at once and the count can be checked without
    // running the event loop.
    window.resize(to);
    QCOMPARE(orientationChanged.count(), changes);
    QCOMPARE(device.applicationSize(), QSizeF(to));
}

void TestPlatform::keepAwakeInhibitsScreenSaver_data()
{
    // Steps: on, off, settle (let the bus and the device answer), destroy.
    QTest::addColumn<QString>("steps");
    QTest::addColumn<QStringList>("calls");

    QTest::addRow("on") << u"on"_s << QStringList{u"Inhibit"_s};
    QTest::addRow("off while never on") << u"off"_s << QStringList{};
    QTest::addRow("on twice") << u"on settle on"_s << QStringList{u"Inhibit"_s};
    QTest::addRow("on, then off") << u"on settle off"_s
                                  << QStringList{u"Inhibit"_s, u"UnInhibit 101"_s};
    // "off" comes while the answer to Inhibit is still on its way. The device can't release
    // without the cookie, so it has to remember the wish and send UnInhibit 101 when the answer
    // arrives.
    QTest::addRow("off before the cookie came")
        << u"on off"_s << QStringList{u"Inhibit"_s, u"UnInhibit 101"_s};
    // The last "on" cancels the waiting release, so the inhibition already asked for serves and no
    // second one is sent.
    QTest::addRow("off and on again before the cookie came")
        << u"on off on"_s << QStringList{u"Inhibit"_s};
    QTest::addRow("on, off, on") << u"on settle off on"_s
                                 << QStringList{u"Inhibit"_s, u"UnInhibit 101"_s, u"Inhibit"_s};
    // The destructor has to give the cookie back, as no "off" does it here.
    QTest::addRow("device gone while on")
        << u"on settle destroy"_s << QStringList{u"Inhibit"_s, u"UnInhibit 101"_s};
}

void TestPlatform::keepAwakeInhibitsScreenSaver()
{
    QFETCH(QString, steps);
    QFETCH(QStringList, calls);
    if (m_bus.state() != QProcess::Running)
        QSKIP("dbus-daemon is not installed");

    // The previous row's device may have let go of its inhibition last.
    settleBus();
    m_screenSaver.reset();
    auto device = std::make_unique<QtDevice>(QSizeF(375, 667));
    // Steps run without a pause between them unless a row says "settle"; that is how "on off" gets
    // ahead of the cookie.
    for (const QString &step : steps.split(u' ')) {
        if (step == u"on")
            device->setKeepAwake(true);
        else if (step == u"off")
            device->setKeepAwake(false);
        else if (step == u"destroy")
            device.reset();
        else
            settleBus();
    }
    // Two rounds are needed. For "on off" the first brings the cookie to the device, which only
    // then sends UnInhibit; the second makes sure that this call has reached the fake's log.
    settleBus();
    settleBus();
    QCOMPARE(m_screenSaver.log, calls);
}

// Sends a call after the device's own on the same connection and waits for
// its answer, so the fake has seen the device's calls and the device has its
// answers queued; then lets the device handle them.
void TestPlatform::settleBus()
{
    // Sent without blocking, because the fake lives in this thread and could not answer while the
    // thread stood waiting.
    const QDBusPendingCall mark =
        QDBusConnection::sessionBus().asyncCall(QDBusMessage::createMethodCall(
            u"org.freedesktop.ScreenSaver"_s, u"/org/freedesktop/ScreenSaver"_s,
            u"org.freedesktop.ScreenSaver"_s, u"Mark"_s));
    // Runs the event loop while it waits, which lets the fake's slots be called.
    QTRY_VERIFY(mark.isFinished());
    QVERIFY(!mark.isError());
    QCoreApplication::processEvents();
}

// The window and the clipboard need a GUI application object, which this main function creates.
QTEST_MAIN(TestPlatform)
#include "tst_platform.moc"
