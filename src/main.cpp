#include "AppRuntime.h"

#include <QGuiApplication>
#include <QQmlExtensionPlugin>
#include <QtWebEngineQuick/qtwebenginequickglobal.h>

#include <cstdio>
#include <unistd.h>

Q_IMPORT_QML_PLUGIN(DovrelPlugin)

using namespace Qt::Literals::StringLiterals;

namespace {

// What QtWebEngine needs before the application object exists.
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
    QtWebEngineQuick::initialize();
}

} // namespace

int main(int argc, char *argv[])
{
    // Settings first: --help and a bad location need no display.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const AppSettings::Parsed parsed = AppSettings::parse(arguments);
    if (const auto *help = std::get_if<AppSettings::Help>(&parsed)) {
        std::fputs(qPrintable(help->text), stdout);
        return 0;
    }
    if (const auto *error = std::get_if<AppSettings::Error>(&parsed)) {
        std::fprintf(stderr, "%s\n", qPrintable(error->message));
        return 2;
    }

    prepareWebEngine();
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(u"DovrelNews"_s);
    QGuiApplication::setOrganizationName(u"Dovrel"_s);
    QGuiApplication::setApplicationVersion(QStringLiteral(DOVREL_VERSION));
    QGuiApplication::setLayoutDirection(Qt::RightToLeft);

    AppRuntime runtime(std::get<AppSettings>(parsed));
    if (!runtime.start())
        return 1;
    return QGuiApplication::exec();
}
