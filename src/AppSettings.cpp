/*
 * Turns the command line, plus an optional settings file, into a filled AppSettings, a help text
 * or an error. Each value is looked up on the command line first and then in the file, and travels
 * with a note of where it was given, so a message can point at the spot to correct. A check
 * function per kind of value writes its result only when the value passes and returns an empty
 * string for success. Problems with values are collected and reported together. Certificates take
 * a second step: parse() keeps only the path, and readTrustedCertificates() loads the contents
 * later.
 */
#include "AppSettings.h"

#include "SettingsFile.h"
#include "platform/NetworkTransport.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace Qt::Literals::StringLiterals;

namespace {

// One row per required location. The same table registers the options, lists the keys accepted in
// the settings file and drives the checks in parse(), so a new location needs a row here and a
// QUrl field in AppSettings.
struct LocationOption
{
    QString name;        // command-line option and settings-file key
    QString description; // for --help
    // A pointer to member lets one loop in parse() fill a different field for each row, through
    // settings.*location.member.
    QUrl AppSettings::*member;
};

const QList<LocationOption> &locationOptions()
{
    static const QList<LocationOption> options{
        {u"feeds-location"_s, u"Base location of the feed server."_s, &AppSettings::feedsLocation},
        {u"site-location"_s, u"Base location of the news site (pictures and page links)."_s,
         &AppSettings::siteLocation},
        {u"maker-location"_s, u"Base location of the maker's web site."_s,
         &AppSettings::makerLocation},
        {u"vod-location"_s, u"Base location of the video-on-demand platform."_s,
         &AppSettings::vodLocation},
        {u"youtube-location"_s, u"Base location of YouTube's web host."_s,
         &AppSettings::youtubeLocation},
    };
    return options;
}

// Each key serves as option name, settings-file key and lookup name in valueOf(), so all three
// stay the same.
const QString WindowSizeKey = u"window-size"_s;
const QString PushSocketKey = u"push-socket"_s;
const QString TrustedCertificateKey = u"trusted-certificate"_s;

// A value and where it was given: "--name" on the command line, or the
// settings file's name and line.
struct GivenValue
{
    QString text;
    // Starts every message about the value, for example "--vod-location" or "news.ini:3:
    // vod-location".
    QString origin;
};

QString checkLocation(const GivenValue &given, QUrl &out)
{
    // Strict mode rejects malformed text, where the default tolerant mode would try to repair it.
    const QUrl url(given.text, QUrl::StrictMode);
    if (!url.isValid() || url.isRelative() || url.host().isEmpty())
        return u"%1: \"%2\" is not an absolute location."_s.arg(given.origin,
                                                                SettingsFile::shown(given.text));
    if (!NetworkTransport::isAllowedLocation(url))
        return u"%1: \"%2\" must use https (http only to this machine)."_s.arg(
            given.origin, SettingsFile::shown(given.text));
    if (!url.path().endsWith(u'/') || url.hasQuery() || url.hasFragment())
        return u"%1: \"%2\" must end in \"/\", without a query or fragment."_s.arg(
            given.origin, SettingsFile::shown(given.text));
    out = url;
    return {};
}

QString checkWindowSize(const GivenValue &given, QSizeF &out)
{
    // The split takes a small "x" only. "375x667" gives two parts; "375X667" gives one and "1x2x3"
    // three, and both are refused below.
    const QStringList parts = given.text.split(u'x');
    bool okWidth = false;
    bool okHeight = false;
    const int width = parts.size() == 2 ? parts[0].toInt(&okWidth) : 0;
    const int height = parts.size() == 2 ? parts[1].toInt(&okHeight) : 0;
    // With the wrong number of parts neither flag is ever set, so that case fails here too. Both
    // limits are themselves allowed sizes.
    if (!okWidth || !okHeight || width < 200 || height < 200 || width > 8000 || height > 8000)
        return u"%1: \"%2\" is not WIDTHxHEIGHT in layout units (200 to 8000)."_s.arg(
            given.origin, SettingsFile::shown(given.text));
    out = QSizeF(width, height);
    return {};
}

// Looks at the text alone: whether the folder exists or the socket can be opened is not tested
// here.
QString checkSocketPath(const GivenValue &given, QString &out)
{
    if (!QDir::isAbsolutePath(given.text) || given.text.endsWith(u'/'))
        return u"%1: \"%2\" is not an absolute file path."_s.arg(given.origin,
                                                                 SettingsFile::shown(given.text));
    out = given.text;
    return {};
}

// Used twice: as the size limit in the check and as the most that is read later. A file of exactly
// this size still passes.
constexpr qint64 MaxCertificateBytes = 1024 * 1024;

// Opens the file only to prove that it can be read, then records path and origin; the contents are
// not looked at until readTrustedCertificates().
QString checkTrustedCertificate(const GivenValue &given, AppSettings &settings)
{
    const QFileInfo info(given.text);
    QFile file(given.text);
    // isFile() is tested first, so a directory or a pipe is turned away without being opened.
    if (!info.isFile() || !file.open(QIODevice::ReadOnly))
        return u"%1: cannot read \"%2\"."_s.arg(given.origin, SettingsFile::shown(given.text));
    if (info.size() > MaxCertificateBytes)
        return u"%1: \"%2\" is larger than 1 MiB."_s.arg(given.origin,
                                                         SettingsFile::shown(given.text));
    settings.trustedCertificateFile = given.text;
    settings.trustedCertificateOrigin = given.origin;
    return {};
}

} // namespace

AppSettings::Parsed AppSettings::parse(const QStringList &arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        u"Dovrel news reader. Every location below is required, on the command line or in the "
        "settings file (INI, one key per option name, e.g. feeds-location=https://...)."_s);
    const QCommandLineOption helpOption(QStringList{u"h"_s, u"help"_s}, u"Show this help."_s);
    parser.addOption(helpOption);
    const QCommandLineOption settingsOption(u"settings"_s, u"Settings file to read."_s, u"file"_s);
    parser.addOption(settingsOption);
    for (const LocationOption &location : locationOptions())
        parser.addOption(QCommandLineOption(location.name, location.description, u"url"_s));
    const QCommandLineOption windowOption(
        WindowSizeKey, u"Window size in layout units (default 375x667)."_s, u"WxH"_s);
    parser.addOption(windowOption);
    const QCommandLineOption pushSocketOption(
        PushSocketKey,
        u"Local socket on which the desktop push service takes notifications from "
        "dovrel-push-send; its folder must be closed to other users (mode 0700)."_s,
        u"path"_s);
    parser.addOption(pushSocketOption);
    parser.addOption(QCommandLineOption(TrustedCertificateKey,
                                        u"A PEM certificate to trust for https, on top of the "
                                        "system's (e.g. the sample server's with --tls)."_s,
                                        u"file"_s));

    // parse() only reports a failure, whereas process() would print it and end the program itself.
    if (!parser.parse(arguments))
        return Error{parser.errorText() + u"\nSee --help."_s};
    // Answered before locations and settings file are looked at, so --help works without any of
    // them.
    if (parser.isSet(helpOption)) {
        // Parsed before the application object exists, the parser cannot
        // name the program itself.
        const QString program =
            arguments.isEmpty() ? u"dovrel-news"_s : QFileInfo(arguments.first()).fileName();
        return Help{parser.helpText().replace(u"<executable_name>"_s, program)};
    }
    if (!parser.positionalArguments().isEmpty())
        return Error{u"Unexpected argument \"%1\".\nSee --help."_s.arg(
            SettingsFile::shown(parser.positionalArguments().first()))};

    // Without --settings this stays empty, and the lookups and the list of unknown keys below need
    // no special case.
    SettingsFile file;
    QString filePath;
    if (parser.isSet(settingsOption)) {
        filePath = parser.value(settingsOption);
        QStringList keys{WindowSizeKey, PushSocketKey, TrustedCertificateKey};
        for (const LocationOption &location : locationOptions())
            keys << location.name;
        auto read = SettingsFile::read(filePath, keys);
        // A file that cannot be read is its only problem: what it would
        // have given is not also reported missing.
        if (const auto *error = std::get_if<SettingsFile::Error>(&read))
            return Error{error->message};
        file = std::get<SettingsFile>(std::move(read));
    }
    // An option set on the command line hides the file's entry even when its value is empty. If it
    // is repeated there, value() gives the last one.
    const auto valueOf = [&](const QString &name) -> std::optional<GivenValue> {
        if (parser.isSet(name))
            return GivenValue{parser.value(name), u"--"_s + name};
        // The places are filled in a single arg() call, so a "%2" inside the file's path is not
        // taken for a place to fill.
        if (const auto it = file.values.constFind(name); it != file.values.cend())
            return GivenValue{it->text,
                              u"%1:%2: %3"_s.arg(filePath, QString::number(it->line), name)};
        return std::nullopt;
    };

    AppSettings settings;
    // Unknown keys come first in the list, and checking goes on after each problem, so one run can
    // name several mistakes.
    QStringList problems = file.unknownKeys;
    for (const LocationOption &location : locationOptions()) {
        const std::optional<GivenValue> given = valueOf(location.name);
        if (!given)
            problems << u"--%1 is missing."_s.arg(location.name);
        else if (QString problem = checkLocation(*given, settings.*location.member);
                 !problem.isEmpty())
            problems << problem;
    }
    // The remaining settings are optional: when one is not given, its field keeps the default from
    // AppSettings, here 375 by 667.
    if (const std::optional<GivenValue> size = valueOf(WindowSizeKey)) {
        if (QString problem = checkWindowSize(*size, settings.windowSize); !problem.isEmpty())
            problems << problem;
    }
    if (const std::optional<GivenValue> socket = valueOf(PushSocketKey)) {
        if (QString problem = checkSocketPath(*socket, settings.pushSocket); !problem.isEmpty())
            problems << problem;
    }
    if (const std::optional<GivenValue> trusted = valueOf(TrustedCertificateKey)) {
        if (QString problem = checkTrustedCertificate(*trusted, settings); !problem.isEmpty())
            problems << problem;
    }
    // A single problem discards all settings, so a caller never receives a partly checked set.
    if (!problems.isEmpty())
        return Error{problems.join(u'\n') + u"\nSee --help."_s};
    return settings;
}

// Does nothing when no file was named. The file is opened afresh, since it may have been removed
// or changed after parse() checked it.
QString AppSettings::readTrustedCertificates()
{
    if (trustedCertificateFile.isEmpty())
        return {};
    QFile file(trustedCertificateFile);
    if (!file.open(QIODevice::ReadOnly))
        return u"%1: cannot read \"%2\"."_s.arg(trustedCertificateOrigin,
                                                SettingsFile::shown(trustedCertificateFile));
    // The read is capped again because the file may have grown since its size was checked;
    // anything beyond the limit is left out.
    trustedCertificates = QSslCertificate::fromData(file.read(MaxCertificateBytes), QSsl::Pem);
    if (trustedCertificates.isEmpty())
        return u"%1: \"%2\" holds no PEM certificate."_s.arg(
            trustedCertificateOrigin, SettingsFile::shown(trustedCertificateFile));
    return {};
}
