/*
 * Builds the shell on FakeServices and plays the platform's part: a test emits the fake push
 * service's signals, then checks the calls that service received, the requests the fake transport
 * recorded, the stored preferences and the screen stack. The shell does its push set-up while it
 * is constructed, so statuses, stored records and hooks that set-up should meet go in through
 * Fixture's prepare callback, before the shell exists. start() follows where a test looks at
 * screens. Time moves when a test advances the fake clock.
 */
#include "DovrelNewsMobileApp.h"
#include "FakeServices.h"
#include "FileSerializer.h"

#include <QRegularExpression>
#include <QTest>
#include <QUrlQuery>

using namespace Qt::Literals::StringLiterals;

using Authorisation = PushService::Authorisation;

// Lets a row of the waiting-choice table hold a record or none at all.
Q_DECLARE_METATYPE(std::optional<UserPrefs>)

// Push notifications through the shell, on fake services: set-up and
// authorisation, registration with the feed server, and what a notification
// opens.
class TestPushNotifications : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void setUpComesFirst();
    void unsupportedDeviceDoesNothingMore();
    void configuration_data();
    void configuration();
    void authorisationAtSetUp_data();
    void authorisationAtSetUp();
    void answerThatComesAtOnceIsHeard();
    void authorisationChanges_data();
    void authorisationChanges();
    void notification_data();
    void notification();
    void articleOpensOnTopOfWhateverIsShown();
    void deviceType_data();
    void deviceType();
    void registrationRequest_data();
    void registrationRequest();
    void firstRegistrationStoresIdentifierBeforeSending();
    void eachReportSendsANewRequest();
    void identifierThatCannotBeStoredIsNotSent();
    void waitingChoiceFollowsRegistration_data();
    void waitingChoiceFollowsRegistration();

private:
    // Holds one shell and the fakes it runs on, new for each test and each row.
    struct Fixture
    {
        // prepare runs between the making of the fakes and the making of the shell. What a test
        // changes after construction comes too late for set-up, which has already asked for the
        // status and acted on it.
        explicit Fixture(const std::function<void(FakeServices &)> &prepare = {})
        {
            // The default is an empty function, and calling one would throw.
            if (prepare)
                prepare(fakes);
            shell.emplace(fakes.services(), fakes.settings);
            // Gives a plain Screen for whatever name is asked for, so tests can check names and
            // parameters without the real views. It is set after the shell is constructed and
            // before start().
            shell->setScreenMaker(
                [](ScreenContext &app, const QString &name, const QVariantMap &params) {
                    return new Screen(app, name, params, false);
                });
        }
        void start() { shell->controlsCreated(); }
        // Picks the registrations out of everything sent, in sending order, so other requests of
        // the shell do not upset the counts.
        QList<QUrl> registrations() const
        {
            QList<QUrl> urls;
            for (const FakeTransport::Sent &sent : fakes.transport.sent())
                if (sent.request.url.path() == "/SetDeviceForPushNotification.aspx"_L1)
                    urls << sent.request.url;
            return urls;
        }
        // Read afresh from storage at each call. With no record it gives the default UUID, a
        // single space, which NewIdentifier does not match.
        QString storedUuid()
        {
            return FileSerializer(fakes.storage).readObjectFromFile().value_or(UserPrefs{}).UUID;
        }

        // Declared before the shell, so destroyed after it: the shell never outlives the services
        // it was given.
        FakeServices fakes;
        // An optional, so that the shell can be built in the constructor's body, once prepare has
        // run.
        std::optional<DovrelNewsMobileApp> shell;
    };

    // Joins the text in without escaping it, so it must hold no quote or backslash. news-815 gives
    // {"PushDetails":"news-815"}.
    static QByteArray object(const QString &pushDetails)
    {
        return "{\"PushDetails\":\"" + pushDetails.toUtf8() + "\"}";
    }
};

// An identifier made by the shell: capital hexadecimal digits in groups of 8, 4, 4, 4 and 12,
// without braces. The anchors refuse anything before or after it.
const QRegularExpression
    NewIdentifier(u"^[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$"_s);

void TestPushNotifications::setUpComesFirst()
{
    // Starts as true, so the test also fails if initialise is never called and the hook never gets
    // to set it.
    bool shellStartedBefore = true;
    Fixture f([&](FakeServices &fakes) {
        // The hook runs at the moment of the call, so the storage and transport logs show what the
        // shell had done by then. Looking after construction could not tell the order.
        fakes.push.onCall = [&fakes, &shellStartedBefore](const QString &call) {
            if (call == "initialise"_L1)
                shellStartedBefore =
                    !fakes.storage.tidiedUp.isEmpty() || !fakes.transport.sent().isEmpty();
        };
    });
    // value(0) gives an empty string when there were no calls, so the comparison fails where an
    // index would assert.
    QCOMPARE(f.fakes.push.calls.value(0), u"initialise"_s);
    QVERIFY(!shellStartedBefore);
    // The rest of the shell's start-up followed.
    QCOMPARE(f.fakes.storage.tidiedUp, QStringList{u"dovrel.upf"_s});
    // The fake's initial status lets set-up go straight to registerDevice, with no question to the
    // user.
    QCOMPARE(f.fakes.push.actions(),
             (QStringList{u"initialise"_s, u"setUp"_s, u"registerDevice"_s}));
}

// The full call list is compared, not only the actions, to show that after the answer "not
// supported" the service is not even queried again.
void TestPushNotifications::unsupportedDeviceDoesNothingMore()
{
    Fixture f([](FakeServices &fakes) { fakes.push.supported = false; });
    f.start();
    QCOMPARE(f.fakes.push.calls, (QStringList{u"initialise"_s, u"isSupported"_s}));
    // Unheard: no registration, no article, no badge.
    Q_EMIT f.fakes.push.registrationSucceeded(u"token"_s);
    // On a supported device each of these signals would leave a trace: a request and a stored
    // identifier, an article at depth 2, and a requestAuthorisation call.
    Q_EMIT f.fakes.push.notificationSelected(object(u"news-815"_s));
    Q_EMIT f.fakes.push.authorisationChanged(Authorisation::NotDetermined);
    QVERIFY(f.registrations().isEmpty());
    QCOMPARE(f.shell->stackDepth(), 1);
    QCOMPARE(f.fakes.push.calls, (QStringList{u"initialise"_s, u"isSupported"_s}));
    QVERIFY(!f.fakes.storage.files.contains(u"dovrel.upf"_s));
}

// Only the exact text "iOS" chooses Apns here. Another letter case, another platform and an empty
// name all end up with Fcm.
void TestPushNotifications::configuration_data()
{
    QTest::addColumn<QString>("implementation");
    QTest::addColumn<bool>("apns");

    QTest::addRow("iOS") << u"iOS"_s << true;
    QTest::addRow("Android") << u"Android"_s << false;
    QTest::addRow("lower-case ios") << u"ios"_s << false;
    QTest::addRow("Desktop") << u"Desktop"_s << false;
    QTest::addRow("empty") << QString() << false;
}

void TestPushNotifications::configuration()
{
    QFETCH(QString, implementation);
    QFETCH(bool, apns);

    Fixture f([&](FakeServices &fakes) { fakes.push.implementation = implementation; });
    // Checked before it is dereferenced: a failed QVERIFY returns from the test.
    QVERIFY(f.fakes.push.configuration);
    const PushConfiguration &given = *f.fakes.push.configuration;
    QCOMPARE(given.service,
             apns ? PushConfiguration::Service::Apns : PushConfiguration::Service::Fcm);
    // From here on the values do not depend on the platform; each row expects the same ones.
    QVERIFY(given.showWhileActive);
    QCOMPARE(given.channelGroupId, u"Kestrane_channel_group"_s);
    QCOMPARE(given.channelGroupName, u"Channel Group"_s);
    QCOMPARE(given.channelId, u"Kestrane_sound_channel"_s);
    QCOMPARE(given.channelName, u"Sound Channel"_s);
    // The channel refers to its group by id, so this text has to equal channelGroupId above.
    QCOMPARE(given.channelGroup, u"Kestrane_channel_group"_s);
    QCOMPARE(given.sound, u"sound.mp3"_s);
}

// What set-up does with each status: register, ask, send the user to the settings page, or
// nothing. settingsOpenable matters only when the status is Denied.
void TestPushNotifications::authorisationAtSetUp_data()
{
    QTest::addColumn<Authorisation>("status");
    QTest::addColumn<bool>("settingsOpenable");
    QTest::addColumn<QString>("then"); // the call after set-up, if any

    QTest::addRow("authorised") << Authorisation::Authorised << true << u"registerDevice"_s;
    QTest::addRow("not determined")
        << Authorisation::NotDetermined << true << u"requestAuthorisation"_s;
    QTest::addRow("denied, settings page") << Authorisation::Denied << true << u"openSettings"_s;
    // Without a settings page to open, openSettings is not even tried.
    QTest::addRow("denied, no settings page") << Authorisation::Denied << false << QString();
    QTest::addRow("other") << Authorisation::Other << true << QString();
}

void TestPushNotifications::authorisationAtSetUp()
{
    QFETCH(Authorisation, status);
    QFETCH(bool, settingsOpenable);
    QFETCH(QString, then);

    // start() is not called: the decision is made while the shell is constructed.
    Fixture f([&](FakeServices &fakes) {
        fakes.push.status = status;
        fakes.push.settingsOpenable = settingsOpenable;
    });
    QStringList expected{u"initialise"_s, u"setUp"_s};
    // An empty text stands for no further call. Appending it would make the expected list one
    // entry too long.
    if (!then.isEmpty())
        expected << then;
    QCOMPARE(f.fakes.push.actions(), expected);
}

void TestPushNotifications::answerThatComesAtOnceIsHeard()
{
    // The user answers inside the request: the change must already be heard.
    Fixture f([](FakeServices &fakes) {
        fakes.push.status = Authorisation::NotDetermined;
        // The fake runs this from within requestAuthorisation, while the shell is still being
        // constructed. If the shell began listening only after asking, the answer would be lost
        // and registerDevice would be missing below.
        fakes.push.answerAuthorisation = [&fakes] {
            Q_EMIT fakes.push.authorisationChanged(Authorisation::Authorised);
        };
    });
    QCOMPARE(f.fakes.push.actions(), (QStringList{u"initialise"_s, u"setUp"_s,
                                                  u"requestAuthorisation"_s, u"registerDevice"_s}));
}

void TestPushNotifications::authorisationChanges_data()
{
    QTest::addColumn<Authorisation>("atSetUp");
    QTest::addColumn<QList<Authorisation>>("changes");
    QTest::addColumn<bool>("settingsOpenable");
    QTest::addColumn<QStringList>("calls"); // after set-up's own

    const QString reg = u"registerDevice"_s;
    const QString request = u"requestAuthorisation"_s;
    const QString settings = u"openSettings"_s;
    QTest::addRow("allowed") << Authorisation::NotDetermined
                             << QList<Authorisation>{Authorisation::Authorised} << true
                             << QStringList{reg};
    QTest::addRow("refused, settings page")
        << Authorisation::NotDetermined << QList<Authorisation>{Authorisation::Denied} << true
        << QStringList{settings};
    QTest::addRow("refused, no settings page")
        << Authorisation::NotDetermined << QList<Authorisation>{Authorisation::Denied} << false
        << QStringList{};
    // The Denied status at set-up has already opened the settings page. That call comes before the
    // changes and is not counted here.
    QTest::addRow("open again after a refusal")
        << Authorisation::Denied << QList<Authorisation>{Authorisation::NotDetermined} << true
        << QStringList{request};
    // Each report differs from the status before it, so each one acts: Authorised to Denied opens
    // the settings page, Denied to Authorised registers.
    QTest::addRow("revoked, then allowed")
        << Authorisation::Authorised
        << QList<Authorisation>{Authorisation::Denied, Authorisation::Authorised} << true
        << QStringList{settings, reg};
    QTest::addRow("other") << Authorisation::Authorised
                           << QList<Authorisation>{Authorisation::Other} << true << QStringList{};
    // A repeated report is no change: the user is not asked again and again.
    QTest::addRow("still not determined")
        << Authorisation::NotDetermined
        << QList<Authorisation>{Authorisation::NotDetermined, Authorisation::NotDetermined} << true
        << QStringList{};
    // The first report differs from NotDetermined and registers; the second equals the status now
    // known and adds nothing.
    QTest::addRow("authorised twice")
        << Authorisation::NotDetermined
        << QList<Authorisation>{Authorisation::Authorised, Authorisation::Authorised} << true
        << QStringList{reg};
}

void TestPushNotifications::authorisationChanges()
{
    QFETCH(Authorisation, atSetUp);
    QFETCH(QList<Authorisation>, changes);
    QFETCH(bool, settingsOpenable);
    QFETCH(QStringList, calls);

    Fixture f([&](FakeServices &fakes) {
        fakes.push.status = atSetUp;
        fakes.push.settingsOpenable = settingsOpenable;
    });
    f.start();
    // Marks off set-up's own calls. With NotDetermined these are initialise, setUp and
    // requestAuthorisation, so before is 3 and sliced(3) leaves only what the changes caused.
    const qsizetype before = f.fakes.push.actions().size();
    for (Authorisation status : changes)
        Q_EMIT f.fakes.push.authorisationChanged(status);
    QCOMPARE(f.fakes.push.actions().sliced(before), calls);
}

// Two results are checked separately. A tapped payload that is a JSON object within the size bound
// clears the badge even when it names no article; one that is too long or no JSON object changes
// nothing.
void TestPushNotifications::notification_data()
{
    QTest::addColumn<QByteArray>("payload");
    QTest::addColumn<bool>("tapped");
    QTest::addColumn<QString>("newsId"); // empty: no article opens
    QTest::addColumn<QList<int>>("badges");

    // One call that sets the number to 0. An empty list means that the badge was not touched.
    const QList<int> cleared{0};
    QTest::addRow("news-815") << object(u"news-815"_s) << true << u"815"_s << cleared;
    QTest::addRow("data/PushDetails NEWS-12")
        << QByteArray(R"({"data":{"PushDetails":"NEWS-12"}})") << true << u"12"_s << cleared;
    // PushDetails inside data is used only when the object has no such field of its own.
    QTest::addRow("own field before data")
        << QByteArray(R"({"PushDetails":"news-7","data":{"PushDetails":"news-8"}})") << true
        << u"7"_s << cleared;
    // The number is the part between the first and the second dash, so news-12-3 gives 12 and the
    // 3 is ignored.
    QTest::addRow("news-12-3") << object(u"news-12-3"_s) << true << u"12"_s << cleared;
    QTest::addRow("news-") << object(u"news-"_s) << true << QString() << cleared;
    QTest::addRow("news-../x") << object(u"news-../x"_s) << true << QString() << cleared;
    // A blank before the number is dropped, but the next row shows that one between digits makes
    // it invalid.
    QTest::addRow("news- 12") << object(u"news- 12"_s) << true << u"12"_s << cleared;
    QTest::addRow("news-1 2") << object(u"news-1 2"_s) << true << QString() << cleared;
    QTest::addRow("news-+12") << object(u"news-+12"_s) << true << QString() << cleared;
    // U+0661 and U+0662 are digits in Unicode, but only 0 to 9 count.
    QTest::addRow("Arabic-Indic digits")
        << object(u"news-\u0661\u0662"_s) << true << QString() << cleared;
    // The limit is on length, not value: 18 digits pass and 19 do not, although
    // 1234567890123456789 would still fit in a signed 64-bit integer.
    QTest::addRow("18 digits") << object(u"news-123456789012345678"_s) << true
                               << u"123456789012345678"_s << cleared;
    QTest::addRow("19 digits") << object(u"news-1234567890123456789"_s) << true << QString()
                               << cleared;
    QTest::addRow("video-9") << object(u"video-9"_s) << true << QString() << cleared;
    QTest::addRow("no dash") << object(u"news815"_s) << true << QString() << cleared;
    QTest::addRow("no PushDetails")
        << QByteArray(R"({"title":"x"})") << true << QString() << cleared;
    // A PushDetails of the wrong type still counts as present, so the usable one inside data is
    // not tried.
    QTest::addRow("PushDetails not a string")
        << QByteArray(R"({"PushDetails":815,"data":{"PushDetails":"news-1"}})") << true << QString()
        << cleared;
    QTest::addRow("data not an object")
        << QByteArray(R"({"data":"news-815"})") << true << QString() << cleared;
    QTest::addRow("not tapped") << object(u"news-815"_s) << false << QString() << QList<int>{};
    // The closing brace is missing. The payload does not parse, so the badge stays as it is too.
    QTest::addRow("invalid JSON") << QByteArray(R"({"PushDetails":"news-815")") << true << QString()
                                  << QList<int>{};
    QTest::addRow("non-object JSON")
        << QByteArray(R"(["news-815"])") << true << QString() << QList<int>{};
    QTest::addRow("empty") << QByteArray() << true << QString() << QList<int>{};

    // 4096 bytes is the most a payload may have.
    const QByteArray head = R"({"PushDetails":"news-815","pad":")";
    const QByteArray tail = R"("})";
    // The filler takes up what head and tail leave, which makes the payload exactly 4096 bytes.
    // The next row has one more x and is equally valid JSON, so its length alone decides.
    const QByteArray atBound = head + QByteArray(4096 - head.size() - tail.size(), 'x') + tail;
    QTest::addRow("4096 bytes") << atBound << true << u"815"_s << cleared;
    const QByteArray overBound = head + QByteArray(4097 - head.size() - tail.size(), 'x') + tail;
    QTest::addRow("4097 bytes") << overBound << true << QString() << QList<int>{};
    // 1 << 22 is 4,194,304 filler bytes, far beyond the bound.
    QTest::addRow("huge") << head + QByteArray(1 << 22, 'x') + tail << true << QString()
                          << QList<int>{};
}

void TestPushNotifications::notification()
{
    QFETCH(QByteArray, payload);
    QFETCH(bool, tapped);
    QFETCH(QString, newsId);
    QFETCH(QList<int>, badges);

    Fixture f;
    f.start();
    // Same payload, two signals: notificationSelected stands for a tap, notificationReceived for a
    // mere arrival, which must neither open an article nor touch the badge.
    if (tapped)
        Q_EMIT f.fakes.push.notificationSelected(payload);
    else
        Q_EMIT f.fakes.push.notificationReceived(payload);

    QCOMPARE(f.fakes.push.badgeNumbers, badges);
    // No article: the home screen is still the only one on the stack.
    if (newsId.isEmpty()) {
        QCOMPARE(f.shell->stackDepth(), 1);
        QCOMPARE(f.shell->currentScreen()->screenName(), u"HomeSmallView"_s);
        return;
    }
    QCOMPARE(f.shell->stackDepth(), 2);
    QCOMPARE(f.shell->currentScreen()->screenName(), u"DetailsView"_s);
    // The whole map is compared, so the article gets its number as text and no other parameter.
    QCOMPARE(f.shell->stack().last().params, (QVariantMap{{u"NewsId"_s, newsId}}));
}

void TestPushNotifications::articleOpensOnTopOfWhateverIsShown()
{
    Fixture f;
    f.start();
    f.shell->push(u"CategoryView"_s, {{u"CategoryId"_s, u"4"_s}});
    // Opened beforehand, so that the check of its state below can tell whether the article closed
    // it.
    f.shell->openSideMenu();

    Q_EMIT f.fakes.push.notificationSelected(object(u"news-815"_s));
    QCOMPARE(f.shell->stackDepth(), 3);
    QCOMPARE(f.shell->stack().at(1).screen, u"CategoryView"_s);
    QCOMPARE(f.shell->currentScreen()->screenName(), u"DetailsView"_s);
    // The stack's default transition, and the side menu left as it was.
    QCOMPARE(f.shell->lastTransitionDuration(), 300);
    QCOMPARE(f.shell->lastTransitionActionBarMode(), u"none"_s);
    QCOMPARE(f.shell->sideMenuState(), u"One"_s);

    // A second one goes on top of the first.
    Q_EMIT f.fakes.push.notificationSelected(object(u"news-816"_s));
    QCOMPARE(f.shell->stackDepth(), 4);
    QCOMPARE(f.shell->stack().last().params, (QVariantMap{{u"NewsId"_s, u"816"_s}}));
}

// The rule is whether the version text holds "AND" in capitals, at any place. Without it the type
// is IOS, for Linux, macOS and an empty text as well.
void TestPushNotifications::deviceType_data()
{
    QTest::addColumn<QString>("osVersion");
    QTest::addColumn<QString>("deviceType");

    QTest::addRow("AND 14") << u"AND 14"_s << u"Android"_s;
    QTest::addRow("IOS 17.2") << u"IOS 17.2"_s << u"IOS"_s;
    QTest::addRow("LNX 12") << u"LNX 12"_s << u"IOS"_s;
    QTest::addRow("MAC 14.1") << u"MAC 14.1"_s << u"IOS"_s;
    QTest::addRow("AND within") << u"XAND 9"_s << u"Android"_s;
    QTest::addRow("lower-case and") << u"and 14"_s << u"IOS"_s;
    QTest::addRow("empty") << QString() << u"IOS"_s;
}

void TestPushNotifications::deviceType()
{
    QFETCH(QString, osVersion);
    QFETCH(QString, deviceType);

    Fixture f([&](FakeServices &fakes) { fakes.device.osVersion = osVersion; });
    f.start();
    Q_EMIT f.fakes.push.registrationSucceeded(u"T1"_s);
    // Makes sure there is a request before first() is used, which must not be called on an empty
    // list.
    QCOMPARE(f.registrations().size(), 1);
    QCOMPARE(QUrlQuery(f.registrations().first()).queryItemValue(u"devicetype"_s), deviceType);
}

void TestPushNotifications::registrationRequest_data()
{
    QTest::addColumn<QString>("token");
    QTest::addColumn<QString>("storedUuid");
    QTest::addColumn<QString>("expected");

    QTest::addRow("plain")
        << u"a1b2c3"_s << u"0F8E1D2C-3B4A-4958-8776-655443322110"_s
        << u"https://feeds.test/SetDeviceForPushNotification.aspx?deviceID=a1b2c3&devicetype=Android&UDID=0F8E1D2C-3B4A-4958-8776-655443322110"_s;
    // Each reserved character of the token must be escaped. A bare & would end the deviceID value
    // early, and a bare + may be read as a blank. The eight-character identifier also shows that a
    // stored one need not have the form of those the shell makes.
    QTest::addRow("escaped")
        << u"fcm:A/b+c d&e=f"_s << u"12345678"_s
        << u"https://feeds.test/SetDeviceForPushNotification.aspx?deviceID=fcm%3AA%2Fb%2Bc%20d%26e%3Df&devicetype=Android&UDID=12345678"_s;
}

void TestPushNotifications::registrationRequest()
{
    QFETCH(QString, token);
    QFETCH(QString, storedUuid);
    QFETCH(QString, expected);

    Fixture f([&](FakeServices &fakes) {
        UserPrefs prefs;
        prefs.UUID = storedUuid;
        // Written before the shell exists, so the shell finds the record as it would from an
        // earlier run.
        FileSerializer(fakes.storage).writeObjectToFile(prefs);
    });
    f.start();
    const QByteArray fileBefore = f.fakes.storage.files.value(u"dovrel.upf"_s);
    Q_EMIT f.fakes.push.registrationSucceeded(token);
    QCOMPARE(f.registrations().size(), 1);
    // Compared fully encoded, since the default form of toString() decodes some characters and
    // could hide a missing or wrong escape.
    QCOMPARE(f.registrations().first().toString(QUrl::FullyEncoded), expected);
    QCOMPARE(f.fakes.transport.sent().last().request.method, HttpRequest::Method::Get);
    // An identifier that is there is kept as it is.
    QCOMPARE(f.fakes.storage.files.value(u"dovrel.upf"_s), fileBefore);
}

void TestPushNotifications::firstRegistrationStoresIdentifierBeforeSending()
{
    Fixture f;
    f.start();
    // Filled in from inside the transport, so it holds what storage contained at the moment of
    // sending. An identifier stored after the request would leave a single space here.
    QString storedWhenSent;
    f.fakes.transport.setResponder([&](const HttpRequest &request) {
        // Other requests go through this responder too and must not overwrite the value.
        if (request.url.path() == "/SetDeviceForPushNotification.aspx"_L1)
            storedWhenSent = f.storedUuid();
        return FakeTransport::failure();
    });
    Q_EMIT f.fakes.push.registrationSucceeded(u"T1"_s);
    QVERIFY2(NewIdentifier.match(storedWhenSent).hasMatch(), qPrintable(storedWhenSent));
    // value(0) gives an empty URL if nothing was sent, and the comparison then fails cleanly.
    QCOMPARE(QUrlQuery(f.registrations().value(0)).queryItemValue(u"UDID"_s), storedWhenSent);
    // The rest of the record is a fresh one.
    UserPrefs expected;
    expected.UUID = storedWhenSent;
    // An optional equals a record only when it holds one, so this also checks that the file can be
    // read.
    QVERIFY(FileSerializer(f.fakes.storage).readObjectFromFile() == expected);
}

void TestPushNotifications::eachReportSendsANewRequest()
{
    Fixture f;
    f.start();
    Q_EMIT f.fakes.push.registrationSucceeded(u"T1"_s);
    // Made by the first registration. The later ones must find it in storage and use it again.
    const QString identifier = f.storedUuid();
    Q_EMIT f.fakes.push.registrationChanged(u"T2"_s);
    Q_EMIT f.fakes.push.registrationChanged(u"T2"_s);

    const QList<QUrl> sent = f.registrations();
    QCOMPARE(sent.size(), 3);
    QStringList tokens;
    for (const QUrl &url : sent) {
        tokens << QUrlQuery(url).queryItemValue(u"deviceID"_s);
        QCOMPARE(QUrlQuery(url).queryItemValue(u"UDID"_s), identifier);
    }
    // T2 is there twice: a repeated token is sent again, unlike a repeated authorisation status,
    // which is ignored.
    QCOMPARE(tokens, (QStringList{u"T1"_s, u"T2"_s, u"T2"_s}));
    // None cancels another, and a failure is not retried.
    QCOMPARE(f.fakes.transport.aborted(), 0);
    // Taken before the loop, so that requests an answer might cause are not answered in turn. It
    // counts everything sent, not only the registrations.
    const qsizetype allSent = f.fakes.transport.sent().size();
    for (int i = 0; i < allSent; ++i)
        f.fakes.transport.answer(i, FakeTransport::failure());
    // Gives a retry that waits on a timer the chance to show itself.
    f.fakes.clock.advance(10000);
    QCOMPARE(f.registrations().size(), 3);
    // A failed registration puts no screen in front of the user.
    QCOMPARE(f.shell->stackDepth(), 1);
}

void TestPushNotifications::identifierThatCannotBeStoredIsNotSent()
{
    Fixture f;
    f.start();
    // An identifier sent but not kept would be lost, and the next registration would present the
    // same device under a new one. So the shell gives up the request when the write fails.
    f.fakes.storage.failWrites = true;
    Q_EMIT f.fakes.push.registrationSucceeded(u"T1"_s);
    QVERIFY(f.registrations().isEmpty());
    QVERIFY(!f.fakes.storage.files.contains(u"dovrel.upf"_s));

    // Once storage takes it again, the next report registers.
    f.fakes.storage.failWrites = false;
    Q_EMIT f.fakes.push.registrationChanged(u"T2"_s);
    QCOMPARE(f.registrations().size(), 1);
    // The identifier sent is the one now in storage, not a leftover of the failed attempt.
    QCOMPARE(QUrlQuery(f.registrations().first()).queryItemValue(u"UDID"_s), f.storedUuid());
}

void TestPushNotifications::waitingChoiceFollowsRegistration_data()
{
    QTest::addColumn<std::optional<UserPrefs>>("record"); // stored before; none: no file
    QTest::addColumn<HttpResult>("registrationAnswer");
    QTest::addColumn<HttpResult>("reportAnswer");
    QTest::addColumn<QStringList>("sent");
    QTest::addColumn<bool>("reportedAfter");

    const QString identifier = u"0F8E1D2C-3B4A-4958-8776-655443322110"_s;
    // pushReported is false in this record: the user's choice is stored, but the server has not
    // confirmed it.
    UserPrefs waiting{u"Set Off"_s, u"Set NO"_s, identifier, u"No"_s};
    waiting.pushReported = false;
    UserPrefs blank = waiting;
    // The single space of a fresh record counts as no identifier, so registration has to make one
    // first.
    blank.UUID = u" "_s;
    const HttpResult answered = FakeTransport::document("<Result>OK</Result>");
    const HttpResult failed = FakeTransport::failure();
    // Entries have the form that requests() builds below: the path alone for a registration, the
    // path with the PushType value for a report.
    const QStringList both{u"/SetDeviceForPushNotification.aspx"_s,
                           u"/DeviceSettings.aspx Set NO"_s};
    const QStringList registration{u"/SetDeviceForPushNotification.aspx"_s};

    QTest::addRow("choice waiting: reported once registered")
        << std::optional(waiting) << answered << answered << both << true;
    QTest::addRow("choice waiting, no identifier yet: the one registered")
        << std::optional(blank) << answered << answered << both << true;
    // The report depends on the registration being answered, so its own good answer is never used
    // in this row.
    QTest::addRow("choice waiting, registration failed: it waits")
        << std::optional(waiting) << failed << answered << registration << false;
    QTest::addRow("choice waiting, its report failed: it waits")
        << std::optional(waiting) << answered << failed << both << false;
    UserPrefs reported = waiting;
    reported.pushReported = true;
    QTest::addRow("choice reported: only the registration")
        << std::optional(reported) << answered << answered << registration << true;
    // The registration creates the record, and a new record has no choice waiting.
    QTest::addRow("no file: only the registration")
        << std::optional<UserPrefs>() << answered << answered << registration << true;
}

void TestPushNotifications::waitingChoiceFollowsRegistration()
{
    QFETCH(std::optional<UserPrefs>, record);
    QFETCH(HttpResult, registrationAnswer);
    QFETCH(HttpResult, reportAnswer);
    QFETCH(QStringList, sent);
    QFETCH(bool, reportedAfter);

    Fixture f([&](FakeServices &fakes) {
        if (record)
            FileSerializer(fakes.storage).writeObjectToFile(*record);
        // The answer is chosen by path alone: whatever is not a report gets registrationAnswer,
        // including any other request of the shell.
        fakes.transport.setResponder([&](const HttpRequest &request) {
            return request.url.path() == "/DeviceSettings.aspx"_L1 ? reportAnswer
                                                                   : registrationAnswer;
        });
    });
    f.start();
    // The device's two requests, in order, each report with its choice.
    const auto requests = [&f] {
        // Rebuilt from the full log at each call, so the second comparison further down sees the
        // earlier requests as well as the new ones.
        QStringList paths;
        for (const FakeTransport::Sent &request : f.fakes.transport.sent()) {
            const QString path = request.request.url.path();
            if (path == "/SetDeviceForPushNotification.aspx"_L1)
                paths << path;
            else if (path == "/DeviceSettings.aspx"_L1)
                paths << path + u' ' + QUrlQuery(request.request.url).queryItemValue(u"PushType"_s);
        }
        return paths;
    };
    Q_EMIT f.fakes.push.registrationSucceeded(u"T1"_s);
    f.fakes.clock.advance(60000); // nothing else retries it
    QCOMPARE(requests(), sent);
    // Reports answered with documents are never kept.
    for (const MemorySavedAnswers::Kept &kept : f.fakes.saved.kept())
        QVERIFY2(!kept.path.startsWith(u"SetDevice"_s) &&
                     !kept.path.startsWith(u"DeviceSettings"_s),
                 qPrintable(kept.path));
    // Read again from storage, since the mark must be kept there and not only in the shell's
    // memory.
    const UserPrefs after =
        FileSerializer(f.fakes.storage).readObjectFromFile().value_or(UserPrefs{});
    QCOMPARE(after.pushReported, reportedAfter);
    // Both requests name the device by the identifier it keeps.
    if (record && record->UUID.size() >= 8)
        QCOMPARE(after.UUID, record->UUID);
    else
        QVERIFY2(NewIdentifier.match(after.UUID).hasMatch(), qPrintable(after.UUID));
    for (const FakeTransport::Sent &request : f.fakes.transport.sent()) {
        const QUrlQuery query(request.request.url);
        if (query.hasQueryItem(u"UDID"_s))
            QCOMPARE(query.queryItemValue(u"UDID"_s), after.UUID);
    }

    // Each later registration that the server answers sends a waiting
    // choice again.
    f.fakes.transport.setResponder(
        [](const HttpRequest &) { return FakeTransport::document("<Result>OK</Result>"); });
    Q_EMIT f.fakes.push.registrationChanged(u"T2"_s);
    f.fakes.clock.advance(60000);
    QStringList again{u"/SetDeviceForPushNotification.aspx"_s};
    // A choice still waiting is sent after the new registration; one already confirmed is not
    // repeated. After the failed registration, for example, the log ends as two registrations and
    // one report.
    if (!reportedAfter)
        again << u"/DeviceSettings.aspx Set NO"_s;
    QCOMPARE(requests(), sent + again);
    // Each row ends as reported: either it was before, or the report has now been answered.
    QVERIFY(
        FileSerializer(f.fakes.storage).readObjectFromFile().value_or(UserPrefs{}).pushReported);
}

QTEST_GUILESS_MAIN(TestPushNotifications)
#include "tst_pushnotifications.moc"
