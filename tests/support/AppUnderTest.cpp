/*
 * Runs the sample server as a child process and the real app inside the test's own process, then
 * finds items in its window and steers it. startServer() has to succeed before startApp(), because
 * the app's arguments are built from the locations the server printed. The item lookups,
 * screenshots and waits go through m_runtime, so they need a startApp() that got as far as making
 * it.
 */
#include "AppUnderTest.h"

#include "ItemSearch.h"

#include <QDir>
#include <QProcess>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

bool AppUnderTest::start(QString *error, const QStringList &arguments)
{
    // A server that fails ends the start here, so its message stays in error and no app is made.
    return startServer(error) &&
           startApp(error, QStringList{u"--window-size"_s, windowSize()} + arguments);
}

bool AppUnderTest::startInWindow(QString *error, const QStringList &arguments)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        *error = u"needs an X server: run it under xvfb-run, as scripts/test.sh does"_s;
        return false;
    }
    return start(error, arguments);
}

namespace {

// DOVREL_TEST_TLS=1 runs a test over HTTPS: the server makes its certificate
// and the app trusts it, as with DOVREL_TLS=1 ./scripts/run.sh.
bool overTls()
{
    return qEnvironmentVariable("DOVREL_TEST_TLS") == u"1"_s;
}

} // namespace

bool AppUnderTest::startServer(QString *error, const QStringList &serverArguments)
{
    if (!m_home.isValid()) {
        *error = u"no private home folder"_s;
        return false;
    }
    // A caller that already passes --tls keeps its own list, so the option is not given twice.
    if (overTls() && !serverArguments.contains(u"--tls"_s))
        return m_server.start(error, QStringList{u"--tls"_s} + serverArguments);
    return m_server.start(error, serverArguments);
}

QString AppUnderTest::windowSize()
{
    return qEnvironmentVariable("DOVREL_TEST_WINDOW_SIZE", u"375x667"_s);
}

QStringList AppUnderTest::pushSocketArguments() const
{
    return {u"--push-socket"_s, m_home.filePath(u"push.sock"_s)};
}

int AppUnderTest::sendPush(const QStringList &senderArguments) const
{
    QProcess sender;
    // Made before the start, so that even a sender that ends at once is recorded.
    QSignalSpy finished(&sender, &QProcess::finished);
    sender.start(QStringLiteral(PUSH_SENDER),
                 QStringList{u"--socket"_s, m_home.filePath(u"push.sock"_s)} + senderArguments);
    if (!sender.waitForStarted(30000))
        return -1;
    // The spy's wait() runs the event loop, which lets the app in this process answer the sender;
    // a blocking wait on the process would not. Thirty seconds without an end give -1.
    while (finished.isEmpty() && finished.wait(30000)) {
    }
    return finished.isEmpty() ? -1 : sender.exitCode();
}

bool AppUnderTest::startApp(QString *error, const QStringList &arguments,
                            const std::function<void(AppRuntime &)> &beforeStart)
{
    // The first entry takes the place of the program's name. Trust arguments come in by themselves
    // only under DOVREL_TEST_TLS; a test that passes --tls on its own says in arguments what the
    // app is to trust.
    const AppSettings::Parsed parsed =
        AppSettings::parse(QStringList{u"dovrel-news"_s} + m_server.appArguments() +
                           (overTls() ? m_server.trustArguments() : QStringList()) + arguments);
    if (!std::holds_alternative<AppSettings>(parsed)) {
        *error = u"the server's locations were not accepted"_s;
        return false;
    }
    AppSettings settings = std::get<AppSettings>(parsed);
    // An empty message means success, so this also clears what error held before.
    if (*error = settings.readTrustedCertificates(); !error->isEmpty())
        return false;
    m_runtime = std::make_unique<AppRuntime>(settings);
    if (beforeStart)
        beforeStart(*m_runtime);
    if (!m_runtime->start() || !QTest::qWaitForWindowExposed(m_runtime->window())) {
        *error = u"the window did not come up"_s;
        return false;
    }
    return true;
}

QList<QQuickItem *> AppUnderTest::items(const QString &objectName) const
{
    return itemsNamed(m_runtime->window()->contentItem(), objectName);
}

QQuickItem *AppUnderTest::item(const QString &objectName) const
{
    const QList<QQuickItem *> found = items(objectName);
    return found.isEmpty() ? nullptr : found.first();
}

bool AppUnderTest::screenshot(const QString &name) const
{
    QDir().mkpath(QStringLiteral(SCREENSHOT_DIR));
    return m_runtime->window()->grabWindow().save(QStringLiteral(SCREENSHOT_DIR) + u'/' + name +
                                                  u".png"_s);
}

bool AppUnderTest::pageAtRest() const
{
    const QQuickItem *stack = item(QStringLiteral("stack"));
    if (!stack || stack->property("sliding").toBool())
        return false;
    // Exactly one slot may hold a page, and it must be at x 0. During a slide both slots have
    // children, so pages reaches 2 gives false; two empty slots leave 0, also false.
    int pages = 0;
    for (const QString &slot : {QStringLiteral("screenSlotA"), QStringLiteral("screenSlotB")}) {
        const QQuickItem *loader = item(slot);
        if (!loader)
            return false;
        if (!loader->childItems().isEmpty() && (++pages > 1 || loader->x() != 0))
            return false;
    }
    return pages == 1;
}

bool AppUnderTest::backToFirstScreen(const std::function<void()> &pressBack)
{
    DovrelNewsMobileApp &shell = runtime().shell();
    const auto menuOpen = [&shell] { return shell.sideMenuState() == QLatin1StringView("One"); };
    // With the menu open at depth 3 this takes three presses: one closes the menu, then the depth
    // goes to 2 and to 1. Rest is awaited before each press but not after the last one.
    while (shell.stackDepth() > 1 || menuOpen()) {
        const int depth = shell.stackDepth();
        const bool wasOpen = menuOpen();
        if (!QTest::qWaitFor([this] { return pageAtRest(); }, 20000))
            return false;
        pressBack();
        if (!QTest::qWaitFor(
                [&] { return wasOpen ? !menuOpen() : shell.stackDepth() == depth - 1; }, 20000))
            return false;
    }
    return true;
}
