#pragma once

#include <QList>
#include <QTcpServer>

class QTcpSocket;

// A loopback relay in front of a server that holds every connection it
// takes: the client is connected and has sent its first bytes (a TLS client
// hello), but nothing reaches the server until release(). This keeps a
// client's TLS handshake pending for as long as a test needs.
class HeldConnections : public QObject
{
public:
    explicit HeldConnections(quint16 serverPort);

    quint16 port() const { return m_listener.serverPort(); }
    // Connections whose client has sent something (its TLS client hello),
    // held or released.
    int heard() const { return m_heard; }
    // Relays what was held and everything after it, both ways.
    void release();

private:
    void relay(QTcpSocket *client);

    QTcpServer m_listener;
    const quint16 m_serverPort;
    QList<QTcpSocket *> m_clients;
    int m_heard = 0;
    bool m_released = false;
};
