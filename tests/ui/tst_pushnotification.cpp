#include "AppUnderTest.h"
#include "FileSerializer.h"
#include "platform/AppDataStorage.h"
#include "views/DetailsView.h"
#include "views/HomeSmallView.h"

#include <QJsonObject>
#include <QQmlExtensionPlugin>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QTest>

Q_IMPORT_QML_PLUGIN(DovrelPlugin)

using namespace Qt::Literals::StringLiterals;

// Push notifications in the real app under an X server, against the sample
// server: the device registers at start-up, and notifications come from the
// project's sender tool over the app's push socket. At the phone's size
// unless DOVREL_TEST_WINDOW_SIZE names another.
class TestPushNotification : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void deviceRegistersAtStartUp();
    void tappedNewsNotificationOpensTheArticle();
    void notificationNotTappedChangesNothing();
    void refusedNotificationChangesNothing();

private:
    QQuickItem *item(const QString &objectName) const { return m_app.item(objectName); }
    DovrelNewsMobileApp &shell() { return m_app.runtime().shell(); }
    int send(const QStringList &arguments) const { return m_app.sendPush(arguments); }
    // Entries keep the order of the server's log, so callers take first() or last() by position.
    QList<QJsonObject> logged(const QString &path)
    {
        QList<QJsonObject> entries;
        for (const QJsonValue &entry : m_app.server().log())
            if (entry.toObject().value(u"path"_s).toString() == path)
                entries << entry.toObject();
        return entries;
    }

    AppUnderTest m_app;
    QString m_size;
    QString m_newsId;
    QString m_headline;
};

void TestPushNotification::initTestCase()
{
    m_size = AppUnderTest::windowSize();
    QString error;
    QVERIFY2(m_app.startInWindow(&error, m_app.pushSocketArguments()), qPrintable(error));
    QVERIFY2(m_app.runtime().pushService().isListening(),
             qPrintable(m_app.runtime().pushService().listenError()));
    QTRY_VERIFY(item(u"homeScroller"_s));
    // The rows must be there before row 3 is read below.
    QTRY_COMPARE(item(u"homeScroller"_s)->property("count").toInt(), 30);
    auto *home = qobject_cast<HomeSmallView *>(shell().currentScreen());
    QVERIFY(home);
    // Kept as strings because the home screen is gone once an article has opened.
    m_newsId = home->lstLatestNews()->text(3, u"Id"_s);
    m_headline = home->lstLatestNews()->text(3, u"Title"_s);
    QVERIFY(!m_newsId.isEmpty());
}

void TestPushNotification::deviceRegistersAtStartUp()
{
    const QString path = u"feeds/SetDeviceForPushNotification.aspx"_s;
    // The wait ends as soon as one request is logged; two already logged would fail it.
    QTRY_COMPARE(logged(path).size(), 1);
    const QJsonObject query = logged(path).first().value(u"query"_s).toObject();
    QVERIFY2(QRegularExpression(u"^[0-9a-f]{64}$"_s)
                 .match(query.value(u"deviceID"_s).toString())
                 .hasMatch(),
             "the desktop service's token");
    QCOMPARE(query.value(u"devicetype"_s).toString(), u"IOS"_s); // not Android
    // The identifier sent is the one kept in the preferences.
    AppDataStorage storage;
    const std::optional<UserPrefs> prefs = FileSerializer(storage).readObjectFromFile();
    QVERIFY(prefs);
    // Upper-case hex in groups of 8-4-4-4-12, 36 characters with the hyphens.
    QVERIFY(QRegularExpression(u"^[0-9A-F]{8}(-[0-9A-F]{4}){3}-[0-9A-F]{12}$"_s)
                .match(prefs->UUID)
                .hasMatch());
    QCOMPARE(query.value(u"UDID"_s).toString(), prefs->UUID);
    // The three checked above, so no further parameter is sent.
    QCOMPARE(query.keys().size(), 3);
}

void TestPushNotification::tappedNewsNotificationOpensTheArticle()
{
    // The number the device shows for notifications not yet read.
    m_app.runtime().pushService().setBadgeNumber(3);
    QCOMPARE(send({u"--tapped"_s, uR"({"data":{"PushDetails":"News-%1"}})"_s.arg(m_newsId)}), 0);
    QCOMPARE(shell().stackDepth(), 2);
    auto *details = qobject_cast<DetailsView *>(shell().currentScreen());
    QVERIFY(details);
    QCOMPARE(details->params().value(u"NewsId"_s).toString(), m_newsId);
    QTRY_VERIFY(details->filled());
    QTRY_VERIFY(m_app.pageAtRest());
    QTRY_VERIFY(item(u"DetailsView"_s) && !item(u"HomeSmallView"_s));
    QCOMPARE(details->lblTitle(), m_headline);
    // On screen (the ticker's items carry the same name).
    QTRY_VERIFY([&] {
        for (QQuickItem *title : m_app.items(u"lblTitle"_s))
            if (title->isVisible() && title->property("text").toString() == m_headline)
                return true;
        return false;
    }());
    QCOMPARE(m_app.runtime().pushService().badgeNumber(), 0);
    QVERIFY(m_app.screenshot(u"push-article-"_s + m_size));
    const QList<QJsonObject> asked = logged(u"feeds/getNewsDetails.aspx"_s);
    QVERIFY(!asked.isEmpty());
    QCOMPARE(asked.last().value(u"query"_s).toObject().value(u"NewsId"_s).toString(), m_newsId);
}

void TestPushNotification::notificationNotTappedChangesNothing()
{
    // The pointer is compared as well as the depth, since replacing the top screen would leave the
    // depth unchanged.
    Screen *before = shell().currentScreen();
    const int depth = shell().stackDepth();
    QCOMPARE(send({u"--received"_s, uR"({"PushDetails":"news-815"})"_s}), 0);
    // Taken by the app before the sender ended, and left alone.
    QCOMPARE(shell().stackDepth(), depth);
    QCOMPARE(shell().currentScreen(), before);
}

void TestPushNotification::refusedNotificationChangesNothing()
{
    Screen *before = shell().currentScreen();
    const int depth = shell().stackDepth();
    // Malformed payloads reach the app and open nothing.
    QCOMPARE(send({uR"({"PushDetails":"news-../x"})"_s}), 0);
    QCOMPARE(send({u"not json"_s}), 0);
    // Too large for the socket: the sender refuses before it connects.
    QCOMPARE(send({QString(9000, u'x')}), 2);
    QCOMPARE(shell().stackDepth(), depth);
    QCOMPARE(shell().currentScreen(), before);
    // The app still takes the next one.
    QCOMPARE(send({uR"({"PushDetails":"NEWS-%1"})"_s.arg(m_newsId)}), 0);
    // One more screen even if the same article is already on top: after the tapped test the depth
    // goes from 2 to 3. The prefix matches in capitals too.
    QCOMPARE(shell().stackDepth(), depth + 1);
}

QTEST_MAIN(TestPushNotification)
#include "tst_pushnotification.moc"
