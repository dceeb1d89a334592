#pragma once

#include "PushService.h"

#include <QList>
#include <QString>

class QLocalServer;
class QLocalSocket;
class IncomingMessage;

// The desktop's push service: always authorised, registration reports a
// token made at random for this run, and notifications come over a local
// socket that only this user can reach (see LocalPushMessage.h), sent by
// the project's dovrel-push-send tool. Without a socket path it receives
// nothing.
class LocalPushService final : public PushService
{
    Q_OBJECT
public:
    // At most this many connections are read at once; one that has not
    // given its message by the deadline is dropped.
    static constexpr int MaxConnections = 4;
    static constexpr int MessageDeadlineMs = 5000;

    explicit LocalPushService(QString socketPath, int messageDeadlineMs = MessageDeadlineMs,
                              QObject *parent = nullptr);
    ~LocalPushService() override;

    // Starts listening. The socket's folder must belong to this user and be
    // closed to everyone else (mode 0700); a stale socket there, one that
    // nothing answers, is replaced, while one that answers is left to the
    // app that listens on it.
    void initialise() override;
    // Why there is no socket after initialise(), empty when there is one or
    // none was asked for.
    const QString &listenError() const { return m_listenError; }
    bool isListening() const;

    bool isSupported() const override { return true; }
    QString implementationName() const override;
    // The desktop shows no notifications of its own: nothing to configure.
    void setUp(const PushConfiguration &) override {}
    Authorisation authorisationStatus() const override { return Authorisation::Authorised; }
    void requestAuthorisation() override;
    void registerDevice() override;
    bool canOpenSettings() const override { return false; }
    void openSettings() override {}
    // The desktop shows no badge; the number is kept for a reader.
    void setBadgeNumber(int number) override { m_badgeNumber = number; }
    int badgeNumber() const { return m_badgeNumber; }

private:
    friend class IncomingMessage;
    void acceptConnections();
    void deliver(bool tapped, const QByteArray &payload);

    QString m_socketPath;
    int m_messageDeadlineMs;
    QLocalServer *m_server = nullptr;
    QString m_listenError;
    QString m_token;
    // Each removes itself when it ends.
    QList<IncomingMessage *> m_connections;
    int m_badgeNumber = 0;
};
