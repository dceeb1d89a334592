#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

// What the push-notification service is set up with, once at start-up.
struct PushConfiguration
{
    enum class Service
    {
        Apns, // Apple's push service
        Fcm,  // Firebase Cloud Messaging
    };

    Service service = Service::Fcm;
    bool showWhileActive = true;
    QString channelGroupId;
    QString channelGroupName;
    QString channelId;
    QString channelName;
    QString channelGroup; // the id of the group the channel is in
    QString sound;

    friend bool operator==(const PushConfiguration &, const PushConfiguration &) = default;
};

// The device's push-notification service. Its reports come on the event
// thread, each to its end; a payload is the notification's JSON text, as
// delivered, and is outside input.
class PushService : public QObject
{
    Q_OBJECT
public:
    enum class Authorisation
    {
        Authorised,
        NotDetermined,
        Denied,
        Other,
    };
    Q_ENUM(Authorisation)

    using QObject::QObject;

    // Prepares the native component; comes before every other call.
    virtual void initialise() = 0;
    virtual bool isSupported() const = 0;
    // "iOS" where the service is Apple's.
    virtual QString implementationName() const = 0;
    virtual void setUp(const PushConfiguration &configuration) = 0;
    virtual Authorisation authorisationStatus() const = 0;
    // Asks the user; authorisationChanged reports the answer.
    virtual void requestAuthorisation() = 0;
    // registrationSucceeded or registrationFailed reports the outcome.
    virtual void registerDevice() = 0;
    // The device's settings page, where the user allows notifications.
    virtual bool canOpenSettings() const = 0;
    virtual void openSettings() = 0;
    virtual void setBadgeNumber(int number) = 0;

Q_SIGNALS:
    void registering();
    void registrationSucceeded(const QString &token);
    void registrationChanged(const QString &token);
    void registrationFailed(const QString &reason);
    void error(const QString &reason);
    // Arrived while the app was active: the service shows it.
    void notificationReceived(const QByteArray &payload);
    // The user tapped it.
    void notificationSelected(const QByteArray &payload);
    void notificationAction(const QString &action, const QByteArray &payload);
    void notificationGroupSelected(const QString &group);
    void authorisationChanged(PushService::Authorisation status);
};
