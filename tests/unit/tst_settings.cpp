#include "AppSettings.h"
#include "TestCertificates.h"

#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

// Settings: every location is required and checked; nothing falls back to a
// default place.
class TestSettings : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void commandLine_data();
    void commandLine();
    void settingsFile();
    void settingsFileForms_data();
    void settingsFileForms();
    void settingsFileProblems_data();
    void settingsFileProblems();
    void valuesInMessages_data();
    void valuesInMessages();
    void unusableSettingsFile_data();
    void unusableSettingsFile();
    void trustedCertificate_data();
    void trustedCertificate();
    void help();
};

static QStringList allLocations(const QString &base)
{
    return {u"--feeds-location"_s,   base + u"feeds/"_s,  u"--site-location"_s, base + u"site/"_s,
            u"--maker-location"_s,   base + u"maker/"_s,  u"--vod-location"_s,  base + u"vod/"_s,
            u"--youtube-location"_s, base + u"youtube/"_s};
}

void TestSettings::commandLine_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("error"); // empty: accepted

    const QStringList good = allLocations(u"https://news.example/"_s);
    QTest::addRow("all https") << good << QString();
    QTest::addRow("http to loopback") << allLocations(u"http://127.0.0.1:8080/"_s) << QString();
    QTest::addRow("http to localhost") << allLocations(u"http://localhost:8080/"_s) << QString();
    QTest::addRow("nothing given") << QStringList{} << u"--feeds-location is missing."_s;
    QTest::addRow("one missing") << good.mid(0, 8) << u"--youtube-location is missing."_s;
    QTest::addRow("cleartext elsewhere")
        << (QStringList{good} << u"--feeds-location"_s << u"http://news.example/feeds/"_s)
        << u"must use https"_s;
    QTest::addRow("cleartext to a lookalike host")
        << (QStringList{good} << u"--site-location"_s << u"http://127.0.0.1.evil.example/"_s)
        << u"must use https"_s;
    QTest::addRow("no trailing slash")
        << (QStringList{good} << u"--feeds-location"_s << u"https://news.example/feeds"_s)
        << u"must end in \"/\""_s;
    QTest::addRow("with a query") << (QStringList{good} << u"--feeds-location"_s
                                                        << u"https://news.example/?a=/"_s)
                                  << u"must end in \"/\""_s;
    QTest::addRow("relative") << (QStringList{good} << u"--vod-location"_s << u"vod/"_s)
                              << u"is not an absolute location"_s;
    QTest::addRow("another scheme")
        << (QStringList{good} << u"--vod-location"_s << u"file:///etc/"_s)
        << u"is not an absolute location"_s;
    QTest::addRow("bad window size")
        << (QStringList{good} << u"--window-size"_s << u"wide"_s) << u"--window-size"_s;
    QTest::addRow("relative push socket")
        << (QStringList{good} << u"--push-socket"_s << u"push.sock"_s)
        << u"--push-socket: \"push.sock\" is not an absolute file path."_s;
    QTest::addRow("push socket that is a folder")
        << (QStringList{good} << u"--push-socket"_s << u"/run/dovrel/"_s)
        << u"is not an absolute file path."_s;
    QTest::addRow("unknown option") << (QStringList{good} << u"--feeds"_s << u"x"_s)
                                    << u"Unknown option 'feeds'.\nSee --help."_s;
    QTest::addRow("an argument that is no option")
        << (QStringList{good} << u"news.example"_s)
        << u"Unexpected argument \"news.example\".\nSee --help."_s;
    QTest::addRow("no trusted certificate file")
        << (QStringList{good} << u"--trusted-certificate"_s << u"/no/such/certificate.pem"_s)
        << u"--trusted-certificate: cannot read \"/no/such/certificate.pem\"."_s;
    QTest::addRow("a folder as the trusted certificate")
        << (QStringList{good} << u"--trusted-certificate"_s << u"/"_s)
        << u"--trusted-certificate: cannot read \"/\"."_s;
    QTest::addRow("option without its value")
        << (QStringList{good} << u"--vod-location"_s)
        << u"Missing value after '--vod-location'.\nSee --help."_s;
}

void TestSettings::commandLine()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, error);

    const AppSettings::Parsed parsed = AppSettings::parse(QStringList{u"app"_s} + arguments);
    if (error.isEmpty()) {
        QVERIFY(std::holds_alternative<AppSettings>(parsed));
        QCOMPARE(std::get<AppSettings>(parsed).windowSize, QSizeF(375, 667));
        QCOMPARE(std::get<AppSettings>(parsed).pushSocket, QString()); // no socket
        QVERIFY(std::get<AppSettings>(parsed).trustedCertificates.isEmpty());
    } else {
        QVERIFY(std::holds_alternative<AppSettings::Error>(parsed));
        const QString message = std::get<AppSettings::Error>(parsed).message;
        QVERIFY2(message.contains(error), qPrintable(message));
    }
}

void TestSettings::settingsFile()
{
    QTemporaryFile file;
    QVERIFY(file.open());
    file.write("feeds-location=https://file.example/feeds/\n"
               "site-location=https://file.example/site/\n"
               "maker-location=https://file.example/maker/\n"
               "vod-location=https://file.example/vod/\n"
               "youtube-location=https://file.example/yt/\n"
               "window-size=800x1280\n"
               "push-socket=/run/user/1000/dovrel/push.sock\n");
    file.close();
    const AppSettings::Parsed parsed =
        AppSettings::parse({u"app"_s, u"--settings"_s, file.fileName(), u"--site-location"_s,
                            u"https://cli.example/site/"_s});
    QVERIFY(std::holds_alternative<AppSettings>(parsed));
    const AppSettings &settings = std::get<AppSettings>(parsed);
    QCOMPARE(settings.feedsLocation.toString(), u"https://file.example/feeds/"_s);
    QCOMPARE(settings.siteLocation.toString(), u"https://cli.example/site/"_s); // command line wins
    QCOMPARE(settings.windowSize, QSizeF(800, 1280));
    QCOMPARE(settings.pushSocket, u"/run/user/1000/dovrel/push.sock"_s);

    const AppSettings::Parsed missing =
        AppSettings::parse({u"app"_s, u"--settings"_s, u"/no/such/file.ini"_s});
    QVERIFY(std::holds_alternative<AppSettings::Error>(missing));
}

static const QByteArray CompleteFile = "feeds-location=https://file.example/feeds/\n"
                                       "site-location=https://file.example/site/\n"
                                       "maker-location=https://file.example/maker/\n"
                                       "vod-location=https://file.example/vod/\n"
                                       "youtube-location=https://file.example/yt/\n";

static AppSettings::Parsed parseFile(const QByteArray &contents, QString *path)
{
    QTemporaryFile file;
    if (!file.open())
        return AppSettings::Error{u"no temporary file"_s};
    file.write(contents);
    file.close();
    *path = file.fileName();
    return AppSettings::parse({u"app"_s, u"--settings"_s, file.fileName()});
}

void TestSettings::settingsFileForms_data()
{
    QTest::addColumn<QByteArray>("contents");

    QTest::addRow("plain") << CompleteFile;
    QTest::addRow("comments and blank lines")
        << "; the sample server\n\n# all five\n" + CompleteFile + "\n\n";
    QTest::addRow("under a [General] heading") << "[General]\n" + CompleteFile;
    QTest::addRow("CR LF line ends") << QByteArray(CompleteFile).replace("\n", "\r\n");
    QTest::addRow("byte order mark") << "\xEF\xBB\xBF" + CompleteFile;
    QTest::addRow("blanks and quotes")
        << QByteArray(CompleteFile).replace("=", " = ").replace("feeds/\n", "feeds/  \n") +
               "window-size = \"375x667\"\n";
    QTest::addRow("no line end at the end") << CompleteFile.chopped(1);
}

void TestSettings::settingsFileForms()
{
    QFETCH(QByteArray, contents);

    QString path;
    const AppSettings::Parsed parsed = parseFile(contents, &path);
    if (const auto *error = std::get_if<AppSettings::Error>(&parsed))
        QFAIL(qPrintable(error->message));
    const AppSettings &settings = std::get<AppSettings>(parsed);
    QCOMPARE(settings.feedsLocation.toString(), u"https://file.example/feeds/"_s);
    QCOMPARE(settings.youtubeLocation.toString(), u"https://file.example/yt/"_s);
    QCOMPARE(settings.windowSize, QSizeF(375, 667));
}

void TestSettings::settingsFileProblems_data()
{
    QTest::addColumn<QByteArray>("contents");
    QTest::addColumn<QString>("message"); // %1: the file's path

    // A file that cannot be read says so once, and nothing is reported
    // missing because of it.
    QTest::addRow("a line that is no setting")
        << "feeds-location=https://file.example/feeds/\nthis is not a setting\n" + CompleteFile
        << u"%1:2: expected key=value, found \"this is not a setting\"."_s;
    QTest::addRow("another format altogether")
        << QByteArray("{\"feeds\": \"https://file.example/\"}\n")
        << u"%1:1: expected key=value, found \"{\"feeds\": \"https://file.example/\"}\"."_s;
    QTest::addRow("a long line is cut short")
        << "#\n" + QByteArray(100, 'x') + "\n"
        << u"%1:2: expected key=value, found \""_s + QString(60, u'x') + u"...\"."_s;
    QTest::addRow("a section") << "[network]\n" + CompleteFile
                               << u"%1:1: unknown section \"[network]\"; the keys go at the top of "
                                  "the file."_s;
    QTest::addRow("a key set twice")
        << CompleteFile + "site-location=https://other.example/\n"
        << u"%1:6: \"site-location\" is set twice (first on line 2)."_s;
    QTest::addRow("a key with a control character")
        << CompleteFile + "col\x01our=red\n"
        << u"%1:6: unknown key \"col\\u0001our\".\nSee --help."_s;
    QTest::addRow("a value without a key")
        << QByteArray("=https://file.example/feeds/\n") << u"%1:1: a value without a key."_s;
    QTest::addRow("not UTF-8") << CompleteFile + "window-size=\xD7\n" << u"%1:6: not UTF-8 text."_s;
    QTest::addRow("larger than 64 KiB") << CompleteFile + QByteArray(64 * 1024, '#')
                                        << u"--settings: \"%1\" is larger than 64 KiB."_s;

    // Keys the app does not know are named, each with its line, beside what
    // is then missing.
    QTest::addRow("misspelt keys")
        << QByteArray(CompleteFile).replace("feeds-location", "feed-location") + "colour=red\n"
        << u"%1:1: unknown key \"feed-location\".\n%1:6: unknown key \"colour\".\n"
           "--feeds-location is missing.\nSee --help."_s;
    QTest::addRow("the settings option as a key")
        << CompleteFile + "settings=/etc/other.ini\n"
        << u"%1:6: unknown key \"settings\".\nSee --help."_s;
    // A value that is wrong names the line it came from.
    QTest::addRow("a wrong location")
        << QByteArray(CompleteFile).replace("https://file.example/maker/", "ftp://file.example/")
        << u"%1:3: maker-location: \"ftp://file.example/\" must use https (http only to this "
           "machine).\nSee --help."_s;
    QTest::addRow("a wrong window size")
        << CompleteFile + "window-size=wide\n"
        << u"%1:6: window-size: \"wide\" is not WIDTHxHEIGHT in layout units (200 to 8000).\n"
           "See --help."_s;
    QTest::addRow("an empty file names every missing location")
        << QByteArray()
        << u"--feeds-location is missing.\n--site-location is missing.\n--maker-location is "
           "missing.\n--vod-location is missing.\n--youtube-location is missing.\nSee --help."_s;
}

void TestSettings::settingsFileProblems()
{
    QFETCH(QByteArray, contents);
    QFETCH(QString, message);

    QString path;
    const AppSettings::Parsed parsed = parseFile(contents, &path);
    QVERIFY(std::holds_alternative<AppSettings::Error>(parsed));
    QCOMPARE(std::get<AppSettings::Error>(parsed).message, message.arg(path));
}

void TestSettings::valuesInMessages_data()
{
    QTest::addColumn<bool>("inFile"); // else on the command line
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("shown");

    const QString cut = QString(60, u'7') + u"..."_s;
    for (const bool inFile : {true, false}) {
        const char *where = inFile ? "file" : "command line";
        QTest::addRow("%s: 10,000 characters", where) << inFile << QString(10000, u'7') << cut;
        QTest::addRow("%s: 60 characters", where)
            << inFile << QString(60, u'7') << QString(60, u'7');
        QTest::addRow("%s: 61 characters", where) << inFile << QString(61, u'7') << cut;
        QTest::addRow("%s: a NUL inside", where)
            << inFile << u"375\0x667 wide"_s << u"375\\u0000x667 wide"_s;
        QTest::addRow("%s: tab, carriage return, escape", where)
            << inFile << u"375\t667\r\x1b[2J"_s << u"375\\t667\\r\\u001b[2J"_s;
        QTest::addRow("%s: direction override", where)
            << inFile << u"667x375\u202e"_s << u"667x375\\u202e"_s;
        QTest::addRow("%s: arabic", where) << inFile << u"عرض×ارتفاع"_s << u"عرض×ارتفاع"_s;
        QTest::addRow("%s: a character cut in two", where)
            << inFile << QString(59, u'7') + u"\U0001F4F0 wide"_s << QString(59, u'7') + u"..."_s;
    }
    QTest::addRow("command line: a line feed") << false << u"375\n667"_s << u"375\\n667"_s;
}

void TestSettings::valuesInMessages()
{
    QFETCH(bool, inFile);
    QFETCH(QString, value);
    QFETCH(QString, shown);

    // A wrong value is named in one line of its own, whatever it holds.
    QString origin = u"--window-size"_s;
    AppSettings::Parsed parsed;
    if (inFile) {
        QString path;
        parsed = parseFile(CompleteFile + "window-size=" + value.toUtf8() + "\n", &path);
        origin = path + u":6: window-size"_s;
    } else {
        parsed =
            AppSettings::parse(QStringList{u"app"_s} + allLocations(u"https://news.example/"_s) +
                               QStringList{u"--window-size"_s, value});
    }
    QVERIFY(std::holds_alternative<AppSettings::Error>(parsed));
    QCOMPARE(std::get<AppSettings::Error>(parsed).message,
             u"%1: \"%2\" is not WIDTHxHEIGHT in layout units (200 to 8000).\nSee --help."_s.arg(
                 origin, shown));
}

void TestSettings::unusableSettingsFile_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("message");

    QTest::addRow("no such file") << u"/no/such/file.ini"_s
                                  << u"--settings: cannot read \"/no/such/file.ini\"."_s;
    QTest::addRow("a folder") << u"/"_s << u"--settings: \"/\" is not a file."_s;
    // A device could be read for ever.
    QTest::addRow("a device") << u"/dev/zero"_s << u"--settings: \"/dev/zero\" is not a file."_s;
}

void TestSettings::unusableSettingsFile()
{
    QFETCH(QString, path);
    QFETCH(QString, message);

    const AppSettings::Parsed parsed = AppSettings::parse({u"app"_s, u"--settings"_s, path});
    QVERIFY(std::holds_alternative<AppSettings::Error>(parsed));
    QCOMPARE(std::get<AppSettings::Error>(parsed).message, message);
}

void TestSettings::trustedCertificate_data()
{
    QTest::addColumn<QByteArray>("contents"); // of the certificate file
    QTest::addColumn<bool>("inSettingsFile"); // or on the command line
    QTest::addColumn<QStringList>("names");   // the trusted certificates' common names
    QTest::addColumn<QString>("message");     // empty: accepted; %1: the certificate's path,
                                              // %2: the settings file's

    QTest::addRow("one certificate")
        << TestCertificates::One << false << QStringList{u"fixture-one.invalid"_s} << QString();
    QTest::addRow("two in one file")
        << TestCertificates::One + TestCertificates::Two << false
        << QStringList{u"fixture-one.invalid"_s, u"fixture-two.invalid"_s} << QString();
    QTest::addRow("from the settings file")
        << TestCertificates::Two << true << QStringList{u"fixture-two.invalid"_s} << QString();
    QTest::addRow("not a certificate")
        << QByteArray("just some text\n") << false << QStringList()
        << u"--trusted-certificate: \"%1\" holds no PEM certificate."_s;
    // Only the path is shown, never what the file holds.
    QTest::addRow("a private key")
        << QByteArray("-----BEGIN PRIVATE KEY-----\nMIGHAgEAMBMGByqGSM49AgEGCCqGSM49AwEHBG0w\n"
                      "-----END PRIVATE KEY-----\n")
        << true << QStringList()
        << u"%2:6: trusted-certificate: \"%1\" holds no PEM certificate."_s;
    QTest::addRow("a damaged certificate")
        << TestCertificates::One.left(200) + TestCertificates::One.right(30) << false
        << QStringList() << u"--trusted-certificate: \"%1\" holds no PEM certificate."_s;
    QTest::addRow("larger than 1 MiB")
        << TestCertificates::One + QByteArray(1024 * 1024, '#') << false << QStringList()
        << u"--trusted-certificate: \"%1\" is larger than 1 MiB.\nSee --help."_s;
}

void TestSettings::trustedCertificate()
{
    QFETCH(QByteArray, contents);
    QFETCH(bool, inSettingsFile);
    QFETCH(QStringList, names);
    QFETCH(QString, message);

    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString certificatePath = folder.filePath(u"trusted.pem"_s);
    QFile certificate(certificatePath);
    QVERIFY(certificate.open(QIODevice::WriteOnly));
    certificate.write(contents);
    certificate.close();
    const QString settingsPath = folder.filePath(u"settings.ini"_s);
    QFile settings(settingsPath);
    QVERIFY(settings.open(QIODevice::WriteOnly));
    settings.write(CompleteFile);
    if (inSettingsFile)
        settings.write("trusted-certificate=" + certificatePath.toUtf8() + "\n");
    settings.close();

    QStringList arguments{u"app"_s, u"--settings"_s, settingsPath};
    if (!inSettingsFile)
        arguments << u"--trusted-certificate"_s << certificatePath;
    // What parse() cannot tell without reading the certificates, reading
    // them does.
    AppSettings::Parsed parsed = AppSettings::parse(arguments);
    if (auto *settings = std::get_if<AppSettings>(&parsed)) {
        if (QString problem = settings->readTrustedCertificates(); !problem.isEmpty())
            parsed = AppSettings::Error{problem};
    }
    if (!message.isEmpty()) {
        QVERIFY(std::holds_alternative<AppSettings::Error>(parsed));
        QCOMPARE(std::get<AppSettings::Error>(parsed).message,
                 message.arg(certificatePath, settingsPath));
        return;
    }
    if (const auto *error = std::get_if<AppSettings::Error>(&parsed))
        QFAIL(qPrintable(error->message));
    QStringList trusted;
    for (const QSslCertificate &each : std::get<AppSettings>(parsed).trustedCertificates)
        trusted << each.subjectInfo(QSslCertificate::CommonName).join(u' ');
    QCOMPARE(trusted, names);
}

void TestSettings::help()
{
    const AppSettings::Parsed parsed = AppSettings::parse({u"app"_s, u"--help"_s});
    QVERIFY(std::holds_alternative<AppSettings::Help>(parsed));
    const QString text = std::get<AppSettings::Help>(parsed).text;
    for (const QString &option :
         {u"--feeds-location"_s, u"--site-location"_s, u"--maker-location"_s, u"--vod-location"_s,
          u"--youtube-location"_s, u"--settings"_s, u"--trusted-certificate"_s})
        QVERIFY2(text.contains(option), qPrintable(option));
}

QTEST_GUILESS_MAIN(TestSettings)
#include "tst_settings.moc"
