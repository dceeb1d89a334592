#include "AppSettings.h"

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
    QTest::addRow("unknown option")
        << (QStringList{good} << u"--feeds"_s << u"x"_s) << u"Unknown option"_s;
}

void TestSettings::commandLine()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, error);

    const AppSettings::Parsed parsed = AppSettings::parse(QStringList{u"app"_s} + arguments);
    if (error.isEmpty()) {
        QVERIFY(std::holds_alternative<AppSettings>(parsed));
        QCOMPARE(std::get<AppSettings>(parsed).windowSize, QSizeF(375, 667));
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
               "window-size=800x1280\n");
    file.close();
    const AppSettings::Parsed parsed =
        AppSettings::parse({u"app"_s, u"--settings"_s, file.fileName(), u"--site-location"_s,
                            u"https://cli.example/site/"_s});
    QVERIFY(std::holds_alternative<AppSettings>(parsed));
    const AppSettings &settings = std::get<AppSettings>(parsed);
    QCOMPARE(settings.feedsLocation.toString(), u"https://file.example/feeds/"_s);
    QCOMPARE(settings.siteLocation.toString(), u"https://cli.example/site/"_s); // command line wins
    QCOMPARE(settings.windowSize, QSizeF(800, 1280));

    const AppSettings::Parsed missing =
        AppSettings::parse({u"app"_s, u"--settings"_s, u"/no/such/file.ini"_s});
    QVERIFY(std::holds_alternative<AppSettings::Error>(missing));
}

void TestSettings::help()
{
    const AppSettings::Parsed parsed = AppSettings::parse({u"app"_s, u"--help"_s});
    QVERIFY(std::holds_alternative<AppSettings::Help>(parsed));
    const QString text = std::get<AppSettings::Help>(parsed).text;
    for (const QString &option :
         {u"--feeds-location"_s, u"--site-location"_s, u"--maker-location"_s, u"--vod-location"_s,
          u"--youtube-location"_s, u"--settings"_s})
        QVERIFY2(text.contains(option), qPrintable(option));
}

QTEST_GUILESS_MAIN(TestSettings)
#include "tst_settings.moc"
