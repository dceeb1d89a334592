/*
 * Takes the program from its arguments to the event loop, leaving early when a step fails. The
 * exit code is 0 after the help text, 2 for bad settings or certificates, 1 when the runtime does
 * not start, and otherwise the event loop's own.
 */
#include "AppRuntime.h"
#include "platform/StartupTrace.h"
#include "platform/WebEngineSetup.h"

#include <QGuiApplication>
#include <QQmlExtensionPlugin>

#include <cstdio>

// A statically linked QML plugin has to be imported by name, or it is not registered.
Q_IMPORT_QML_PLUGIN(DovrelPlugin)

using namespace Qt::Literals::StringLiterals;

int main(int argc, char *argv[])
{
    StartupTrace::startFromEnvironment();
    StartupTrace::mark("main");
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

    // Qt WebEngine needs its set-up done before the application object exists.
    prepareWebEngine();
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(u"DovrelNews"_s);
    QGuiApplication::setOrganizationName(u"Dovrel"_s);
    QGuiApplication::setApplicationVersion(QStringLiteral(DOVREL_VERSION));
    QGuiApplication::setLayoutDirection(Qt::RightToLeft);
    StartupTrace::mark("application made");

    AppSettings settings = std::get<AppSettings>(parsed);
    if (const QString problem = settings.readTrustedCertificates(); !problem.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(problem));
        return 2;
    }
    // Declared after app, so it is destroyed while the application still exists.
    AppRuntime runtime(settings);
    if (!runtime.start())
        return 1;
    return QGuiApplication::exec();
}
