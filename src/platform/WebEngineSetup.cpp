#include "WebEngineSetup.h"

#include <QCoreApplication>

#include <unistd.h>

void prepareWebEngine()
{
    // Chromium's sandbox refuses to run as root; elsewhere it stays on.
    if (geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    // No update checks or other traffic of Chromium's own, after the user's flags.
    const QByteArray quiet = "--disable-background-networking";
    QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    if (!flags.split(' ').contains(quiet)) {
        if (!flags.isEmpty())
            flags += ' ';
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags + quiet);
    }
    // What QtWebEngineQuick::initialize() would set: the web view draws with
    // the scene graph's OpenGL contexts, so they must share.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
}
