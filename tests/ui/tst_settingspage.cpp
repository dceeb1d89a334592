#include "AppUnderTest.h"
#include "FileSerializer.h"
#include "ItemSearch.h"
#include "platform/AppDataStorage.h"

#include <QAccessible>
#include <QJsonObject>
#include <QQmlContext>
#include <QQmlExtensionPlugin>
#include <QQmlProperty>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QTest>

Q_IMPORT_QML_PLUGIN(DovrelPlugin)

using namespace Qt::Literals::StringLiterals;

namespace {

const QString Identifier = u"5D0C8E3A-1F2B-4C6D-8E9F-0A1B2C3D4E5F"_s;

} // namespace

// The settings screen by taps in the real app under an X server, against the
// sample server, at the phone's size unless DOVREL_TEST_WINDOW_SIZE names
// another: the menu icon, the side menu's settings row, the two groups of
// options as radio buttons a finger reaches, and choices that are stored and
// reported to the server; the text size reaches the shell when the screen is
// opened again. The app keeps its preferences in a folder of this run alone.
class TestSettingsPage : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init() { QTest::failOnWarning(QRegularExpression(u".*"_s)); }
    void menuSettingsRowOpensTheScreen();
    void optionsAreRadioButtons_data();
    void optionsAreRadioButtons();
    void choicesAreStoredAndReported();
    void textSizeReachesTheShellWhenOpenedAgain();

private:
    QQuickWindow *window() { return m_app.runtime().window(); }
    DovrelNewsMobileApp &shell() { return m_app.runtime().shell(); }
    QQuickItem *item(const QString &objectName) const { return m_app.item(objectName); }
    bool shown(const QString &objectName) const
    {
        const QQuickItem *it = item(objectName);
        return it && it->isVisible();
    }
    void tap(const QQuickItem *target)
    {
        QVERIFY(target && target->isVisible());
        const QPointF centre = target->mapToScene({target->width() / 2, target->height() / 2});
        QTest::mouseClick(window(), Qt::LeftButton, {}, centre.toPoint());
    }
    void tapWhenAtRest(const QString &objectName)
    {
        QTRY_VERIFY(m_app.pageAtRest() && shown(objectName));
        tap(item(objectName));
    }
    void screenshot(const QString &name) const
    {
        QTRY_VERIFY(m_app.pageAtRest());
        QVERIFY(m_app.screenshot(name + u'-' + m_size));
    }
    // From the home screen by the menu icon and the side menu's settings row.
    void openSettings();
    // The device-settings requests the server logged, each as its method,
    // identifier and kind of notifications, in the order they came.
    QStringList settingsReports()
    {
        QStringList reports;
        for (const QJsonValue &entry : m_app.server().log()) {
            const QJsonObject request = entry.toObject();
            if (request.value(u"path"_s).toString() != "feeds/DeviceSettings.aspx"_L1)
                continue;
            const QJsonObject query = request.value(u"query"_s).toObject();
            reports << request.value(u"method"_s).toString() + u' ' +
                           query.value(u"UDID"_s).toString() + u" | "_s +
                           query.value(u"PushType"_s).toString();
        }
        return reports;
    }
    std::optional<UserPrefs> stored()
    {
        return FileSerializer(shell().services().storage).readObjectFromFile();
    }

    AppUnderTest m_app;
    QString m_size;
};

void TestSettingsPage::initTestCase()
{
    QVERIFY2(!qEnvironmentVariableIsEmpty("DISPLAY"),
             "needs an X server: run it under xvfb-run, as scripts/test.sh does");
    m_size = AppUnderTest::windowSize();
    QString error;
    QVERIFY2(m_app.startServer(&error), qPrintable(error));
    // The push registration has given the device its identifier.
    AppDataStorage storage;
    QVERIFY(FileSerializer(storage).writeObjectToFile(
        {u"Set Off"_s, u"Set ALL"_s, Identifier, u"No"_s}));
    QVERIFY2(m_app.startApp(&error, {u"--window-size"_s, m_size}), qPrintable(error));
    QTRY_VERIFY(item(u"HomeSmallView"_s));
}

void TestSettingsPage::openSettings()
{
    tapWhenAtRest(u"imageSettingsTouchTarget"_s);
    QQuickItem *panel = item(u"sideMenuPanel"_s);
    QTRY_COMPARE(panel->x(), window()->width() - panel->width());
    tap(item(u"GoToSettings"_s));
    QTRY_VERIFY(shell().currentScreen()->screenName() == "SettingsViewPanel"_L1);
    QTRY_VERIFY(m_app.pageAtRest() && item(u"SettingsViewPanel"_s));
    QTRY_VERIFY(!panel->isVisible());
}

void TestSettingsPage::menuSettingsRowOpensTheScreen()
{
    m_app.server().reset();
    openSettings();
    QCOMPARE(shell().sideMenuState(), u"Two"_s);
    // Over the home screen the weather strip stays; a desktop has no back
    // key, so the back control shows.
    QVERIFY(shell().imageBackVisible());
    QVERIFY(shell().weatherStripVisible());
    // The stored choices are marked: one picture of each pair shown.
    for (const char *name : {"asasiChk", "kabirUnchk", "alltabChk", "mostimpUnchk", "notabUnchk"})
        QVERIFY2(shown(QString::fromLatin1(name)), name);
    for (const char *name : {"asasiUnchk", "kabirChk", "alltabUnchk", "mostimpChk", "notabChk"})
        QVERIFY2(!shown(QString::fromLatin1(name)), name);
    screenshot(u"settings"_s);
    QCOMPARE(settingsReports(), QStringList{});
}

void TestSettingsPage::optionsAreRadioButtons_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<int>("role");
    QTest::addColumn<bool>("checked");

    QTest::addRow("normal") << u"asasiChk"_s << int(QAccessible::RadioButton) << true;
    QTest::addRow("large") << u"kabirUnchk"_s << int(QAccessible::RadioButton) << false;
    QTest::addRow("all") << u"alltabChk"_s << int(QAccessible::RadioButton) << true;
    QTest::addRow("most important") << u"mostimpUnchk"_s << int(QAccessible::RadioButton) << false;
    QTest::addRow("none") << u"notabUnchk"_s << int(QAccessible::RadioButton) << false;
    QTest::addRow("maker's credit") << u"GoToKestrane"_s << int(QAccessible::Link) << false;
}

void TestSettingsPage::optionsAreRadioButtons()
{
    QFETCH(QString, target);
    QFETCH(int, role);
    QFETCH(bool, checked);

    QTRY_VERIFY(m_app.pageAtRest() && shown(target));
    QQuickItem *it = item(target);
    // At least 44 x 44 units that a finger reaches in the window.
    QRectF rect = it->mapRectToScene(it->boundingRect()) & QRectF(QPointF(), window()->size());
    for (const QQuickItem *up = it->parentItem(); up; up = up->parentItem()) {
        if (up->clip())
            rect &= up->mapRectToScene(up->boundingRect());
    }
    QVERIFY2(rect.width() >= 44 && rect.height() >= 44,
             qPrintable(u"%1 x %2"_s.arg(rect.width()).arg(rect.height())));
    // A radio button named in Arabic, its state told to a screen reader.
    auto accessible = [it](const char *property) {
        return QQmlProperty(it, u"Accessible."_s + QString::fromLatin1(property), qmlContext(it))
            .read();
    };
    QVERIFY2(accessible("name").toString().contains(QRegularExpression(u"\\p{Arabic}"_s)),
             qPrintable(accessible("name").toString()));
    QCOMPARE(accessible("role").toInt(), role);
    QCOMPARE(accessible("checked").toBool(), checked);
    // Right to left: an option's mark stands at the start of its caption.
    const QList<QQuickItem *> marks = itemsNamed(it, u"mark"_s);
    const QList<QQuickItem *> captions = itemsNamed(it, u"caption"_s);
    if (role == int(QAccessible::RadioButton)) {
        QCOMPARE(marks.size(), 1);
        QCOMPARE(captions.size(), 1);
        QVERIFY(marks.first()->mapToScene({0, 0}).x() >
                captions.first()->mapToScene({captions.first()->width(), 0}).x() - 1);
        QVERIFY(marks.first()->mapToScene({0, 0}).x() > window()->width() / 2.0);
    }
}

void TestSettingsPage::choicesAreStoredAndReported()
{
    m_app.server().reset();
    tapWhenAtRest(u"mostimpUnchk"_s);
    QTRY_VERIFY(shown(u"mostimpChk"_s) && !shown(u"alltabChk"_s));
    QTRY_COMPARE_WITH_TIMEOUT(settingsReports(),
                              QStringList{u"GET 5D0C8E3A-1F2B-4C6D-8E9F-0A1B2C3D4E5F | Set MI"_s},
                              20000);

    const double normal = shell().ContentNormalSizeCoof();
    QCOMPARE(shell().ViewCoof(), normal);
    tapWhenAtRest(u"kabirUnchk"_s);
    QTRY_VERIFY(shown(u"kabirChk"_s) && !shown(u"asasiChk"_s));
    QCOMPARE(stored(), std::optional(UserPrefs{u"Set On"_s, u"Set MI"_s, Identifier, u"No"_s}));
    // The text size waits for the screen to be opened again.
    QCOMPARE(shell().ViewCoof(), normal);

    // A report after the text size's tap comes right after the first one:
    // that tap sent nothing.
    tapWhenAtRest(u"notabUnchk"_s);
    QTRY_COMPARE_WITH_TIMEOUT(settingsReports(),
                              (QStringList{u"GET 5D0C8E3A-1F2B-4C6D-8E9F-0A1B2C3D4E5F | Set MI"_s,
                                           u"GET 5D0C8E3A-1F2B-4C6D-8E9F-0A1B2C3D4E5F | Set NO"_s}),
                              20000);
    QCOMPARE(stored(), std::optional(UserPrefs{u"Set On"_s, u"Set NO"_s, Identifier, u"No"_s}));
    screenshot(u"settings-chosen"_s);
}

void TestSettingsPage::textSizeReachesTheShellWhenOpenedAgain()
{
    QTRY_VERIFY(m_app.pageAtRest());
    // The device's back key: the screen shows no back control.
    shell().deviceBack();
    QTRY_VERIFY(shell().currentScreen()->screenName() == "HomeSmallView"_L1);
    QCOMPARE(shell().ViewCoof(), shell().ContentNormalSizeCoof());
    openSettings();
    QCOMPARE(shell().ViewCoof(), shell().ContentLargeSizeCoof());
    QVERIFY(shown(u"kabirChk"_s) && shown(u"notabChk"_s));
    QVERIFY(!shown(u"asasiChk"_s) && !shown(u"alltabChk"_s) && !shown(u"mostimpChk"_s));
}

QTEST_MAIN(TestSettingsPage)
#include "tst_settingspage.moc"
