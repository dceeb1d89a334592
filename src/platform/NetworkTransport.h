#pragma once

#include "HttpTransport.h"

#include <QNetworkAccessManager>

// HTTP over QNetworkAccessManager with the rules every feed fetch needs: no
// cleartext except to this machine, TLS errors fail, a hung transfer times
// out, and an answer has a size bound.
class NetworkTransport final : public HttpTransport
{
public:
    struct Limits
    {
        int transferTimeoutMs = 20000;
        qint64 maxBodyBytes = 16 * 1024 * 1024;
    };

    explicit NetworkTransport(QNetworkAccessManager &manager);
    NetworkTransport(QNetworkAccessManager &manager, Limits limits);

    HttpReply *send(const HttpRequest &request) override;

    // https anywhere, http only to a loopback host.
    static bool isAllowedLocation(const QUrl &url);
    // The settings every manager of the app gets (redirect policy, HSTS).
    static void configure(QNetworkAccessManager &manager);

private:
    QNetworkAccessManager &m_manager;
    Limits m_limits;
};
