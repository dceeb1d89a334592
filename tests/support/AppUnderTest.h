#pragma once

#include "AppRuntime.h"
#include "PrivateHome.h"
#include "SampleServerProcess.h"

#include <QQuickItem>

#include <functional>
#include <memory>

// The real app, started against its own sample server, for UI tests: items
// are found by objectName, screenshots go under the build tree. Each one has
// private folders of its own from its construction on, empty at first, so a
// test may write a preferences file before startApp() and sees nothing that
// another test left.
class AppUnderTest
{
public:
    // The server, then the app at windowSize() with arguments added; false
    // (with a message) when the server or the window did not come up.
    bool start(QString *error, const QStringList &arguments = {});
    // The same for a test that needs a real window: false without an X server.
    bool startInWindow(QString *error, const QStringList &arguments = {});
    // The same in two steps, so a test can set up the server's faults before
    // the app's first request; arguments are added to the app's settings.
    // beforeStart sees the runtime made but not yet started, so a test can
    // watch the first screen from its creation.
    bool startServer(QString *error, const QStringList &serverArguments = {});
    bool startApp(QString *error, const QStringList &arguments = {},
                  const std::function<void(AppRuntime &)> &beforeStart = {});
    // The app gone, its private folders and the server left as they are:
    // the next startApp() is a second run on what the first one stored.
    void stopApp() { m_runtime.reset(); }

    // The window size a UI test runs at: the phone's unless
    // DOVREL_TEST_WINDOW_SIZE names another (CTest's tablet runs do).
    static QString windowSize();
    // The app's settings for a push socket in the private home folder, and
    // the project's sender tool delivering to it: its exit status, or -1.
    // The caller's event loop runs meanwhile, since it is the app that answers.
    QStringList pushSocketArguments() const;
    int sendPush(const QStringList &senderArguments) const;

    AppRuntime &runtime() { return *m_runtime; }
    SampleServerProcess &server() { return m_server; }
    // Items are searched in the visual tree: views make their delegates
    // without an object parent, so the object tree does not reach them.
    QQuickItem *item(const QString &objectName) const;
    QList<QQuickItem *> items(const QString &objectName) const;
    bool screenshot(const QString &name) const;
    // The top screen's page has slid in to rest and the one it covered is
    // gone: a page still sliding is not where its items will be, so a tap
    // aimed at one of them would miss.
    bool pageAtRest() const;
    // Back to the first screen with the side menu closed by pressBack, one
    // press at a time, each seen to have taken effect (the back key on the
    // first screen would leave the app); false when one did not.
    bool backToFirstScreen(const std::function<void()> &pressBack);

private:
    PrivateHome m_home; // first made and last gone: the app writes there until it goes
    SampleServerProcess m_server;
    std::unique_ptr<AppRuntime> m_runtime;
};
