#pragma once

#include "HttpTransport.h"

#include <QNetworkAccessManager>
#include <QSslConfiguration>

#include <optional>

class Clock;

// HTTP over QNetworkAccessManager with the rules every feed fetch needs: no
// cleartext except to this machine, TLS errors fail, a hung transfer times
// out, every exchange has a deadline, and an answer has a size bound that
// holds while it arrives.
class NetworkTransport final : public HttpTransport
{
public:
    struct Limits
    {
        int transferTimeoutMs = 20000; // with no byte arriving
        int deadlineMs = 30000;        // for the whole exchange
        // The most any request takes; a request may name less (FeedEndpoints).
        qint64 maxBodyBytes = 16 * 1024 * 1024;
    };

    NetworkTransport(QNetworkAccessManager &manager, Clock &clock);
    NetworkTransport(QNetworkAccessManager &manager, Clock &clock, Limits limits);

    HttpReply *send(const HttpRequest &request) override;
    // The CA certificates every send is checked against (TlsTrust). Until it
    // is set, the platform's default applies; it is loaded with the first
    // https connection, not before, since loading it costs start-up time.
    void setTlsConfiguration(const QSslConfiguration &configuration) { m_tls = configuration; }

    // https anywhere, http only to a loopback host.
    static bool isAllowedLocation(const QUrl &url);
    // An allowed location that is not cleartext after https.
    static bool isAllowedRedirect(const QUrl &from, const QUrl &to);
    // The settings every manager of the app gets (redirect policy, HSTS).
    static void configure(QNetworkAccessManager &manager);
    // The settings every request of the app gets: HTTP/1.1 only.
    static void configure(QNetworkRequest &request);

private:
    QNetworkAccessManager &m_manager;
    Clock &m_clock;
    Limits m_limits;
    std::optional<QSslConfiguration> m_tls;
};
