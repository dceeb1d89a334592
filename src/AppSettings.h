#pragma once

#include <QSizeF>
#include <QSslCertificate>
#include <QStringList>
#include <QUrl>

#include <variant>

// The base locations the app talks to. None has a built-in default: a reader
// pointed at the wrong place silently is worse than one that refuses to
// start.
struct AppSettings
{
    QUrl feedsLocation;   // every feed endpoint path is appended to it
    QUrl siteLocation;    // the news site: image folders and page links
    QUrl makerLocation;   // the maker's web site
    QUrl vodLocation;     // the video-on-demand platform
    QUrl youtubeLocation; // YouTube's web host
    QSizeF windowSize{375, 667};
    // Where the desktop push service listens for notifications; none when
    // empty.
    QString pushSocket;
    // Trusted for https on top of the system's CA certificates; only what
    // is named here, never a certificate a server shows. parse() checks
    // that the file can be read; readTrustedCertificates() reads it once the
    // application object exists, which Qt's TLS backends are loaded through.
    QString trustedCertificateFile;
    QString trustedCertificateOrigin; // where it was given, for messages
    QList<QSslCertificate> trustedCertificates;

    struct Help
    {
        QString text;
    };
    struct Error
    {
        QString message;
    };
    using Parsed = std::variant<AppSettings, Help, Error>;

    // From the command line, which wins over a settings file given with
    // --settings. Every location must be absolute, end in "/", and be https
    // (or http to this machine).
    static Parsed parse(const QStringList &arguments);
    // Empty when the file holds certificates (or none is named), else what
    // is wrong with it, naming the file but never showing what it holds.
    QString readTrustedCertificates();
};
