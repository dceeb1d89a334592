#include "AppUnderTest.h"
#include "FileSerializer.h"
#include "platform/AppDataStorage.h"

#include <QDir>
#include <QJsonObject>
#include <QQmlExtensionPlugin>
#include <QStandardPaths>
#include <QTest>

Q_IMPORT_QML_PLUGIN(DovrelPlugin)

using namespace Qt::Literals::StringLiterals;

// Apps under test keep what they store to themselves: one started after
// another sees neither the preferences the first was given before its start
// nor those its push registration wrote, and neither touches the folders of
// the one who runs the tests.
class TestAppUnderTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void nothingStoredReachesTheNextApp_data();
    void nothingStoredReachesTheNextApp();

private:
    // Starts the app and returns the identifier its push registration sent.
    QString registeredIdentifier(AppUnderTest &app);
};

QString TestAppUnderTest::registeredIdentifier(AppUnderTest &app)
{
    QString error;
    if (!app.startApp(&error)) {
        qWarning("%s", qPrintable(error));
        return {};
    }
    const auto sent = [&app] {
        for (const QJsonValue &entry : app.server().log()) {
            const QJsonObject request = entry.toObject();
            if (request.value(u"path"_s).toString() == "feeds/SetDeviceForPushNotification.aspx"_L1)
                return request.value(u"query"_s).toObject().value(u"UDID"_s).toString();
        }
        return QString();
    };
    if (!QTest::qWaitFor([&sent] { return !sent().isEmpty(); }, 20000))
        return {};
    return sent();
}

void TestAppUnderTest::nothingStoredReachesTheNextApp_data()
{
    QTest::addColumn<QString>(
        "written"); // identifier in preferences written before the first start

    QTest::addRow("preferences written by the registration") << QString();
    QTest::addRow("preferences written before the start")
        << u"6E1D9F4B-2A3C-4D7E-9F0A-1B2C3D4E5F60"_s;
}

void TestAppUnderTest::nothingStoredReachesTheNextApp()
{
    QFETCH(QString, written);
    const QString developersHome = QDir::homePath();

    QString first;
    QString firstData;
    {
        AppUnderTest app;
        QString error;
        QVERIFY2(app.startServer(&error), qPrintable(error));
        firstData = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
        if (!written.isEmpty()) {
            AppDataStorage storage;
            QVERIFY(FileSerializer(storage).writeObjectToFile(
                {u"Set Off"_s, u"Set ALL"_s, written, u"No"_s}));
        }
        first = registeredIdentifier(app);
    }
    QVERIFY(!first.isEmpty());
    QVERIFY2(!firstData.startsWith(developersHome + u'/'), qPrintable(firstData));
    if (!written.isEmpty())
        QCOMPARE(first, written);
    // Gone with the app that wrote there.
    QVERIFY(!QDir(firstData).exists());
    QCOMPARE(QDir::homePath(), developersHome);

    AppUnderTest app;
    QString error;
    QVERIFY2(app.startServer(&error), qPrintable(error));
    const QString second = registeredIdentifier(app);
    QVERIFY(!second.isEmpty());
    QVERIFY2(second != first, qPrintable(second));
}

QTEST_MAIN(TestAppUnderTest)
#include "tst_appundertest.moc"
