/*
 * Joins the platform's push service to the feed server. setUp prepares the service, connects its
 * signals and acts on the current authorisation; later changes run through the same actOn. Once
 * authorised, the device is registered, and a token that the service reports goes through
 * SendDeviceToDB to the server, whose answer lets a waiting notification choice follow. Tapped
 * notifications take a separate path to m_openArticle. m_lastStatus links setUp with the
 * authorisation handler, so that a repeated status is not acted on twice.
 */
#include "PushNotifications.h"

#include "FileSerializer.h"
#include "NotificationPayload.h"
#include "PushChoiceReport.h"
#include "feed/FeedRequest.h"
#include "platform/Device.h"

using namespace Qt::Literals::StringLiterals;

PushNotifications::PushNotifications(PushService &service, FeedClient &feeds, Device &device,
                                     PrivateStorage &storage, ArticleOpener openArticle,
                                     DeviceIdentifier::Generator newIdentifier, QObject *parent)
    : QObject(parent), m_service(service), m_feeds(feeds), m_device(device), m_storage(storage),
      m_openArticle(std::move(openArticle)), m_newIdentifier(std::move(newIdentifier))
{}

PushConfiguration PushNotifications::configuration(const QString &implementationName)
{
    return {
        .service = implementationName == "iOS"_L1 ? PushConfiguration::Service::Apns
                                                  : PushConfiguration::Service::Fcm,
        .showWhileActive = true,
        .channelGroupId = u"Kestrane_channel_group"_s,
        .channelGroupName = u"Channel Group"_s,
        .channelId = u"Kestrane_sound_channel"_s,
        .channelName = u"Sound Channel"_s,
        .channelGroup = u"Kestrane_channel_group"_s,
        .sound = u"sound.mp3"_s,
    };
}

QString PushNotifications::deviceType(const QString &osVersionText)
{
    // The match minds case: "AND 14" gives "Android", while a text without the capitals, the empty
    // one included, gives "IOS".
    return osVersionText.contains("AND"_L1) ? u"Android"_s : u"IOS"_s;
}

void PushNotifications::setUp()
{
    m_service.initialise();
    if (!m_service.isSupported())
        return;
    m_service.setUp(configuration(m_service.implementationName()));
    // Authorisation changes among the rest, before any request of it: the
    // user's answer may come at once.
    subscribe();
    // Stored before actOn, since requestAuthorisation may bring the user's answer at once:
    // authorisationChangedHandler then compares that answer with this status and not with the
    // initial Other.
    m_lastStatus = m_service.authorisationStatus();
    actOn(m_lastStatus);
}

void PushNotifications::subscribe()
{
    connect(&m_service, &PushService::registrationSucceeded, this,
            &PushNotifications::registerSuccessHandler);
    connect(&m_service, &PushService::registrationChanged, this,
            &PushNotifications::registrationChangedHandler);
    connect(&m_service, &PushService::authorisationChanged, this,
            &PushNotifications::authorisationChangedHandler);
    connect(&m_service, &PushService::notificationReceived, this,
            [this](const QByteArray &payload) { notificationHandler(payload, false); });
    connect(&m_service, &PushService::notificationSelected, this,
            [this](const QByteArray &payload) { notificationHandler(payload, true); });
    // registering, registrationFailed, error, notificationAction and
    // notificationGroupSelected are left unanswered: nothing is retried or
    // shown for them.
}

void PushNotifications::actOn(PushService::Authorisation status)
{
    switch (status) {
    case PushService::Authorisation::Authorised:
        m_service.registerDevice();
        break;
    case PushService::Authorisation::NotDetermined:
        m_service.requestAuthorisation();
        break;
    // Reached at start-up too when the user has refused before, since setUp acts on whatever
    // status it finds.
    case PushService::Authorisation::Denied:
        if (m_service.canOpenSettings())
            m_service.openSettings();
        break;
    case PushService::Authorisation::Other:
        break;
    }
}

void PushNotifications::authorisationChangedHandler(PushService::Authorisation status)
{
    // A report of the status already acted on is no change: answering it
    // again would ask the user over and over.
    if (status == std::exchange(m_lastStatus, status))
        return;
    // m_lastStatus already holds the new status here, so a report raised from within actOn is
    // compared with the right one. NotDetermined followed by Authorised registers the device; a
    // second Authorised ends above.
    actOn(status);
}

void PushNotifications::registerSuccessHandler(const QString &token)
{
    SendDeviceToDB(token);
}

void PushNotifications::registrationChangedHandler(const QString &token)
{
    SendDeviceToDB(token);
}

void PushNotifications::SendDeviceToDB(const QString &token)
{
    FileSerializer prefsFile(m_storage);
    const std::optional<QString> identifier = DeviceIdentifier::obtain(prefsFile, m_newIdentifier);
    if (!identifier)
        return;
    // A failure is not retried: the next report of the service registers
    // again. Once the server knows the device, it hears of a notification
    // choice that has not reached it yet.
    FeedRequest::sendOnce(
        m_feeds, {u"SetDeviceForPushNotification.aspx"_s},
        {{u"deviceID"_s, token},
         {u"devicetype"_s, deviceType(m_device.osVersionText())},
         {u"UDID"_s, *identifier}},
        [this](const FeedElement &) {
            // The result is dropped because each outcome is final here: nothing waits, the report
            // is on its way, or it cannot be sent and the choice stays marked for a later
            // registration.
            PushChoiceReport::sendIfWaiting(m_feeds, m_storage, m_newIdentifier, this, [](bool) {});
        },
        [] {}, this);
}

void PushNotifications::notificationHandler(const QByteArray &payload, bool selected)
{
    const std::optional<NotificationPayload> notification = NotificationPayload::parse(payload);
    if (!notification || !selected)
        return;
    // Comes before the look at the id, so a tapped notification clears the badge even when it
    // announces no article.
    m_service.setBadgeNumber(0);
    // Details of "news-481-x" open article "481"; "video-481" opens nothing.
    if (const std::optional<QString> newsId = notification->newsId())
        m_openArticle(*newsId);
}
