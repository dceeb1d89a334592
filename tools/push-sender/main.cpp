// dovrel-push-send --socket PATH [--tapped|--received] PAYLOAD_JSON
//
// Hands one notification to the app's desktop push service, as the device's
// push service would: tapped by the user (the default) or received while the
// app is active. The payload goes as given, so that malformed ones can be
// tried too. Exit status: 0 taken, 1 refused, 2 wrong use, 3 no connection.

#include "platform/LocalPushMessage.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QLocalSocket>

#include <cstdio>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int TimeoutMs = 5000;

int fail(int status, const QString &message)
{
    std::fprintf(stderr, "dovrel-push-send: %s\n", qPrintable(message));
    return status;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(u"dovrel-push-send"_s);

    QCommandLineParser parser;
    parser.setApplicationDescription(
        u"Delivers a push notification payload (a JSON text) to the running Dovrel app."_s);
    parser.addHelpOption();
    const QCommandLineOption socketOption(u"socket"_s, u"The app's --push-socket."_s, u"path"_s);
    const QCommandLineOption tappedOption(u"tapped"_s, u"The user tapped it (the default)."_s);
    const QCommandLineOption receivedOption(u"received"_s,
                                            u"It arrived while the app was active."_s);
    parser.addOptions({socketOption, tappedOption, receivedOption});
    parser.addPositionalArgument(u"payload"_s, u"The notification's JSON text."_s);
    parser.process(app);

    const QStringList positional = parser.positionalArguments();
    if (!parser.isSet(socketOption) || positional.size() != 1)
        return fail(2, u"give --socket PATH and one payload; see --help."_s);
    if (parser.isSet(tappedOption) && parser.isSet(receivedOption))
        return fail(2, u"--tapped and --received exclude each other."_s);
    const QByteArray payload = positional.first().toUtf8();
    if (payload.size() > LocalPushMessage::MaxPayloadBytes)
        return fail(2, u"the payload is over %1 bytes."_s.arg(LocalPushMessage::MaxPayloadBytes));

    QLocalSocket socket;
    socket.connectToServer(parser.value(socketOption));
    if (!socket.waitForConnected(TimeoutMs))
        return fail(3, socket.errorString());
    const bool tapped = !parser.isSet(receivedOption);
    socket.write(LocalPushMessage::header(tapped, payload.size()) + payload);
    if (!socket.waitForBytesWritten(TimeoutMs))
        return fail(3, socket.errorString());
    QByteArray answer;
    while (!answer.contains('\n') && socket.waitForReadyRead(TimeoutMs))
        answer += socket.readAll();
    answer += socket.readAll();
    if (answer == LocalPushMessage::Accepted)
        return 0;
    if (answer == LocalPushMessage::Refused)
        return fail(1, u"the app refused the notification."_s);
    return fail(3, u"no answer from the app."_s);
}
