#include "AppSettings.h"

#include "platform/NetworkTransport.h"

#include <QCommandLineParser>
#include <QFileInfo>
#include <QSettings>

using namespace Qt::Literals::StringLiterals;

namespace {

struct LocationOption
{
    QString name;        // command-line option and settings-file key
    QString description; // for --help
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

QString checkLocation(const QString &name, const QString &text, QUrl &out)
{
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid() || url.isRelative() || url.host().isEmpty())
        return u"--%1: \"%2\" is not an absolute location."_s.arg(name, text);
    if (!NetworkTransport::isAllowedLocation(url))
        return u"--%1: \"%2\" must use https (http only to this machine)."_s.arg(name, text);
    if (!url.path().endsWith(u'/') || url.hasQuery() || url.hasFragment())
        return u"--%1: \"%2\" must end in \"/\", without a query or fragment."_s.arg(name, text);
    out = url;
    return {};
}

QString checkWindowSize(const QString &text, QSizeF &out)
{
    const QStringList parts = text.split(u'x');
    bool okWidth = false;
    bool okHeight = false;
    const int width = parts.size() == 2 ? parts[0].toInt(&okWidth) : 0;
    const int height = parts.size() == 2 ? parts[1].toInt(&okHeight) : 0;
    if (!okWidth || !okHeight || width < 200 || height < 200 || width > 8000 || height > 8000)
        return u"--window-size: \"%1\" is not WIDTHxHEIGHT in layout units (200 to 8000)."_s.arg(
            text);
    out = QSizeF(width, height);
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
        u"window-size"_s, u"Window size in layout units (default 375x667)."_s, u"WxH"_s);
    parser.addOption(windowOption);

    if (!parser.parse(arguments))
        return Error{parser.errorText()};
    if (parser.isSet(helpOption)) {
        // Parsed before the application object exists, the parser cannot
        // name the program itself.
        const QString program =
            arguments.isEmpty() ? u"dovrel-news"_s : QFileInfo(arguments.first()).fileName();
        return Help{parser.helpText().replace(u"<executable_name>"_s, program)};
    }
    if (!parser.positionalArguments().isEmpty())
        return Error{u"Unexpected argument \"%1\"."_s.arg(parser.positionalArguments().first())};

    std::optional<QSettings> file;
    if (parser.isSet(settingsOption)) {
        const QString path = parser.value(settingsOption);
        if (!QFileInfo(path).isReadable())
            return Error{u"--settings: cannot read \"%1\"."_s.arg(path)};
        file.emplace(path, QSettings::IniFormat);
        if (file->status() != QSettings::NoError)
            return Error{u"--settings: \"%1\" is not a readable settings file."_s.arg(path)};
    }
    const auto valueOf = [&](const QString &name) -> std::optional<QString> {
        if (parser.isSet(name))
            return parser.value(name);
        if (file && file->contains(name))
            return file->value(name).toString();
        return std::nullopt;
    };

    AppSettings settings;
    QStringList problems;
    for (const LocationOption &location : locationOptions()) {
        const std::optional<QString> text = valueOf(location.name);
        if (!text)
            problems << u"--%1 is missing."_s.arg(location.name);
        else if (QString problem = checkLocation(location.name, *text, settings.*location.member);
                 !problem.isEmpty())
            problems << problem;
    }
    if (const std::optional<QString> size = valueOf(u"window-size"_s)) {
        if (QString problem = checkWindowSize(*size, settings.windowSize); !problem.isEmpty())
            problems << problem;
    }
    if (!problems.isEmpty())
        return Error{problems.join(u'\n') + u"\nSee --help."_s};
    return settings;
}
