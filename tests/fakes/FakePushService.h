/*
 * Plays the push service from public fields: the questions answer with values the test sets, and
 * the commands store what they were given. Each override goes through called() first, so hooks and
 * the call list see the questions as well as the commands.
 */
#pragma once

#include "platform/PushService.h"

#include <QStringList>

#include <functional>
#include <optional>

// Records every call in order; a test emits the service's reports itself.
class FakePushService final : public PushService
{
public:
    void initialise() override { called(QStringLiteral("initialise")); }
    bool isSupported() const override
    {
        called(QStringLiteral("isSupported"));
        return supported;
    }
    QString implementationName() const override
    {
        called(QStringLiteral("implementationName"));
        return implementation;
    }
    void setUp(const PushConfiguration &given) override
    {
        called(QStringLiteral("setUp"));
        configuration = given;
    }
    Authorisation authorisationStatus() const override
    {
        called(QStringLiteral("authorisationStatus"));
        return status;
    }
    void requestAuthorisation() override
    {
        called(QStringLiteral("requestAuthorisation"));
        // The request is already recorded when the answer runs, so calls made by the answer follow
        // it in the list. The status does not change by itself; the answer has to set it.
        if (answerAuthorisation)
            answerAuthorisation();
    }
    void registerDevice() override { called(QStringLiteral("registerDevice")); }
    bool canOpenSettings() const override
    {
        called(QStringLiteral("canOpenSettings"));
        return settingsOpenable;
    }
    void openSettings() override { called(QStringLiteral("openSettings")); }
    void setBadgeNumber(int number) override
    {
        called(QStringLiteral("setBadgeNumber"));
        badgeNumbers << number;
    }

    // The calls that change something, without the questions.
    QStringList actions() const
    {
        QStringList list;
        for (const QString &call : calls)
            if (!QStringList{QStringLiteral("isSupported"), QStringLiteral("implementationName"),
                             QStringLiteral("authorisationStatus"),
                             QStringLiteral("canOpenSettings")}
                     .contains(call))
                list << call;
        return list;
    }

    bool supported = true;
    QString implementation = QStringLiteral("Android");
    Authorisation status = Authorisation::Authorised;
    bool settingsOpenable = true;
    // Runs inside requestAuthorisation(), as a user who answers at once.
    std::function<void()> answerAuthorisation;
    // Runs at each call, before it is recorded.
    std::function<void(const QString &call)> onCall;

    // Empty until setUp() is called, which tells no set-up from one with default values; a second
    // call replaces it.
    std::optional<PushConfiguration> configuration;
    QList<int> badgeNumbers;
    // Mutable because the const questions are recorded too.
    mutable QStringList calls;

private:
    void called(const QString &call) const
    {
        // A call that the hook itself makes on the service is recorded before the outer one:
        // registerDevice() called from the hook for setUp gives "registerDevice", "setUp".
        if (onCall)
            onCall(call);
        calls << call;
    }
};
