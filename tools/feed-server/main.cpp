/*
 * Starts a local sample feed server from its command line and runs it until it is told to stop.
 * Options are parsed and checked first, then the content, server, optional certificate, fault
 * rules and log are set up, and only then does the server start listening. Standard output carries
 * nothing but the base location and, with TLS, the certificate path, since another program reads
 * them; errors go to standard error. Bad option values, and a log that cannot be opened, end with
 * status 2; a failed certificate, signal watch or start ends with status 1.
 */
#include "FeedServer.h"
#include "SampleCertificate.h"
#include "SampleContent.h"
#include "ShutdownWatcher.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

// The fault modes are written out by hand here, unlike the certificate kinds, which come from
// kindNames(), so a new mode has to be added to this text too. It is read with fromLatin1, so keep
// it to Latin-1 characters.
const char description[] =
    "Sample feed server of the news reader: serves Arabic sample news on 127.0.0.1.\n"
    "The first line written to standard output is the base location, e.g.\n"
    "http://127.0.0.1:43121/ ; with --tls it is https and the second line is the\n"
    "path of the certificate made at start, for clients to trust. Below the base:\n"
    "  feeds/          the feed endpoints (getHomePageV2.aspx, getNews.aspx, ...)\n"
    "  site/           the news site: newsimages/, VideosImages/, weatherstateimages/,\n"
    "                  GalleryImages/, default.aspx?fdt=1, news/<id>/<title>,\n"
    "                  videos/<id>/<title>/ar\n"
    "  maker/          the maker's web page\n"
    "  vod/            the VOD platform: mobilefeed/<vodId>, stream/<vodId>\n"
    "  youtube/        YouTube's host: embed/<id>\n"
    "  _control/       GET log[?since=SEQ], GET faults, POST reset,\n"
    "                  POST fail?path=P&mode=M&count=N[&delayMs=D]\n"
    "Fault modes: 500, drop, slow, malformed, encoding1256, endless, oversized,\n"
    "trickle, redirect, downgrade, offsite, notapicture, hugepicture, gzip, gzipbomb,\n"
    "longlist (its delay field is the number of items, default a million); a path ending\n"
    "in * takes in every path below.";

// Only prints: the caller must still return its own exit status.
void fatal(const QString &message)
{
    std::fprintf(stderr, "dovrel-feed-server: %s\n", qPrintable(message));
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(u"dovrel-feed-server"_s);

    QCommandLineParser parser;
    parser.setApplicationDescription(QString::fromLatin1(description));
    parser.addHelpOption();
    const QCommandLineOption portOption(u"port"_s, u"Port to listen on; 0 takes any free port."_s,
                                        u"N"_s, u"0"_s);
    const QCommandLineOption logOption(
        u"log"_s, u"Append every answered request to FILE as JSON lines."_s, u"FILE"_s);
    const QCommandLineOption failOption(
        u"fail"_s,
        u"Fail the next COUNT requests of PATH, as with _control/fail; repeatable. "
        u"RULE is path:mode:count or path:mode:count:delayMs."_s,
        u"RULE"_s);
    const QCommandLineOption stdinOption(u"exit-on-stdin-close"_s,
                                         u"Stop when standard input closes."_s);
    const QCommandLineOption latestNewsOption(
        u"latest-news"_s,
        u"Length of the latest-news sequence (default %1); a longer one repeats the categories' "
        u"order, so they grow with it."_s.arg(SampleContent::DefaultLatestNewsCount),
        u"N"_s, QString::number(SampleContent::DefaultLatestNewsCount));
    const QCommandLineOption tlsOption(
        u"tls"_s, u"Serve HTTPS with a certificate made at start by the openssl command."_s);
    const QCommandLineOption certificateOption(
        u"tls-certificate"_s,
        u"With --tls, the certificate to make: %1 (default valid)."_s.arg(
            SampleCertificate::kindNames()),
        u"KIND"_s, u"valid"_s);
    parser.addOptions({portOption, logOption, failOption, stdinOption, latestNewsOption, tlsOption,
                       certificateOption});
    // On --help or an unknown option this call ends the program itself, so the checks below see
    // only options that parsed.
    parser.process(app);

    bool portOk = false;
    const uint port = parser.value(portOption).toUInt(&portOk);
    // The range check matters because the port is later narrowed to 16 bits: 65536 would parse,
    // then turn into 0 and quietly take any free port.
    if (!portOk || port > 65535) {
        fatal(u"--port needs a number from 0 to 65535"_s);
        return 2;
    }

    bool countOk = false;
    const int latestNews = parser.value(latestNewsOption).toInt(&countOk);
    if (!countOk || latestNews < SampleContent::MinimumLatestNewsCount ||
        latestNews > SampleContent::MaximumLatestNewsCount) {
        fatal(u"--latest-news needs a number from %1 to %2"_s
                  .arg(SampleContent::MinimumLatestNewsCount)
                  .arg(SampleContent::MaximumLatestNewsCount));
        return 2;
    }

    const std::optional<SampleCertificate::Kind> certificateKind =
        SampleCertificate::kindFromName(parser.value(certificateOption));
    if (!certificateKind) {
        fatal(u"--tls-certificate needs one of: "_s + SampleCertificate::kindNames());
        return 2;
    }
    // The option has a default, so its value alone can't show whether the user gave it; isSet can.
    // Without this check a chosen kind would be ignored and the server would run without TLS.
    if (parser.isSet(certificateOption) && !parser.isSet(tlsOption)) {
        fatal(u"--tls-certificate needs --tls"_s);
        return 2;
    }

    SampleContent content(latestNews);
    FeedServer server(content);
    QString error;
    // Declared outside the branch because its path is printed once the server has started.
    std::optional<SampleCertificate> certificate;
    if (parser.isSet(tlsOption)) {
        certificate = SampleCertificate::make(*certificateKind, &error);
        if (!certificate) {
            fatal(u"--tls: "_s + error);
            return 1;
        }
        server.useTls(certificate->certificate(), certificate->key());
    }
    // Rules are set before the server starts, so they already apply to the first request. With a
    // count of 2, the next two requests of that path fail.
    for (const QString &text : parser.values(failOption)) {
        const std::optional<FaultInjector::Rule> rule = FaultInjector::parseRule(text, &error);
        if (!rule) {
            fatal(u"--fail: "_s + error);
            return 2;
        }
        server.faults().set(*rule);
    }
    if (parser.isSet(logOption) && !server.log().openFile(parser.value(logOption), &error)) {
        fatal(u"--log: "_s + error);
        return 2;
    }

    ShutdownWatcher watcher;
    // Connected before signals or standard input are watched, so a shutdown request finds its
    // receiver.
    QObject::connect(&watcher, &ShutdownWatcher::shutdownRequested, &app, &QCoreApplication::quit);
    if (!watcher.watchSignals(&error)) {
        fatal(error);
        return 1;
    }
    if (parser.isSet(stdinOption))
        watcher.watchStandardInput();

    // With port 0 the real port is known only after this succeeds, so the base location is printed
    // afterwards.
    if (!server.start(quint16(port), &error)) {
        fatal(error);
        return 1;
    }
    // Whoever started us reads this line to learn where we are, and the
    // next to learn which certificate to trust.
    std::fprintf(stdout, "%s\n", qPrintable(server.baseLocation()));
    if (certificate)
        std::fprintf(stdout, "%s\n", qPrintable(certificate->certificatePath()));
    // Output to a pipe is buffered, so without the flush the reader could wait for these lines as
    // long as the event loop runs.
    std::fflush(stdout);

    return app.exec();
}
