#pragma once

#include "DeviceIdentifier.h"
#include "platform/PushService.h"

#include <QObject>

#include <functional>

class Device;
class FeedClient;
class PrivateStorage;

// Push notifications of the shell: the service's set-up and authorisation,
// the device's registration with the feed server, and the tapped
// notifications that open an article.
class PushNotifications : public QObject
{
    Q_OBJECT
public:
    using ArticleOpener = std::function<void(const QString &newsId)>;

    PushNotifications(PushService &service, FeedClient &feeds, Device &device,
                      PrivateStorage &storage, ArticleOpener openArticle,
                      DeviceIdentifier::Generator newIdentifier = DeviceIdentifier::randomUuid,
                      QObject *parent = nullptr);

    // Once, first of the shell's start-up.
    void setUp();

    // APNS where the component is Apple's, FCM otherwise.
    static PushConfiguration configuration(const QString &implementationName);
    // "Android" when the version text holds "AND", else "IOS".
    static QString deviceType(const QString &osVersionText);

    void registerSuccessHandler(const QString &token);
    void registrationChangedHandler(const QString &token);
    void SendDeviceToDB(const QString &token);
    void authorisationChangedHandler(PushService::Authorisation status);
    void notificationHandler(const QByteArray &payload, bool selected);

private:
    void subscribe();
    void actOn(PushService::Authorisation status);

    PushService &m_service;
    FeedClient &m_feeds;
    Device &m_device;
    PrivateStorage &m_storage;
    ArticleOpener m_openArticle;
    DeviceIdentifier::Generator m_newIdentifier;
    PushService::Authorisation m_lastStatus = PushService::Authorisation::Other;
};
