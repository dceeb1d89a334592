/*
 * Accepts clients on a free loopback port and leaves their bytes unread in the sockets until
 * release(). From then on m_released sends new clients straight to relay(), which pairs each with
 * its own connection to the server.
 */
#include "HeldConnections.h"

#include <QTcpSocket>

HeldConnections::HeldConnections(quint16 serverPort) : m_serverPort(serverPort)
{
    m_listener.listen(QHostAddress::LocalHost, 0);
    connect(&m_listener, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket *client = m_listener.nextPendingConnection()) {
            client->setParent(this);
            m_clients.append(client);
            // Single shot, so a client counts once however much it sends.
            connect(
                client, &QTcpSocket::readyRead, this, [this] { ++m_heard; },
                Qt::SingleShotConnection);
            if (m_released)
                relay(client);
        }
    });
}

void HeldConnections::release()
{
    m_released = true;
    for (QTcpSocket *client : std::as_const(m_clients))
        relay(client);
}

void HeldConnections::relay(QTcpSocket *client)
{
    auto *server = new QTcpSocket(client);
    connect(server, &QTcpSocket::connected, client, [client, server] {
        // Bytes already held raise no new readyRead, so they are written first; only then does the
        // signal take over, which keeps the order.
        server->write(client->readAll());
        connect(client, &QTcpSocket::readyRead, server,
                [client, server] { server->write(client->readAll()); });
    });
    connect(server, &QTcpSocket::readyRead, client,
            [client, server] { client->write(server->readAll()); });
    connect(server, &QTcpSocket::disconnected, client, &QTcpSocket::disconnectFromHost);
    connect(client, &QTcpSocket::disconnected, server, &QTcpSocket::disconnectFromHost);
    server->connectToHost(QHostAddress::LocalHost, m_serverPort);
}
