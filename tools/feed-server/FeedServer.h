#pragma once

#include "ControlApi.h"
#include "FaultInjector.h"
#include "RequestLog.h"
#include "SiteRouter.h"

#include <QAbstractHttpServer>

#include <memory>

class QHttpServerResponder;
class QSslCertificate;
class QSslKey;
class SampleContent;

// The HTTP side: turns each request into an IncomingRequest, logs it, lets a
// pending fault change its answer, and writes the answer.
//
// It derives from QAbstractHttpServer rather than using QHttpServer's router:
// every request, unknown paths included, has to pass the log and the faults
// in one place, and a fault may answer late or not at all, which needs the
// responder and its socket in hand.
class FeedServer : public QAbstractHttpServer
{
    Q_OBJECT

public:
    explicit FeedServer(const SampleContent &content, QObject *parent = nullptr);
    ~FeedServer() override;

    // Before start(): serve HTTPS with this certificate. A second,
    // cleartext listener on another port then serves the same paths, so that
    // a redirect from https to http has somewhere to go.
    void useTls(const QSslCertificate &certificate, const QSslKey &key);
    // Listens on 127.0.0.1 only; port 0 takes any free port.
    bool start(quint16 port, QString *error);
    // "http://127.0.0.1:PORT/", or "https://127.0.0.1:PORT/" with TLS
    QString baseLocation() const { return m_base; }

    FaultInjector &faults() { return m_faults; }
    RequestLog &log() { return m_log; }

protected:
    bool handleRequest(const QHttpServerRequest &request, QTcpSocket *socket) override;
    void missingHandler(const QHttpServerRequest &request, QTcpSocket *socket) override;

private:
    void answerLater(QHttpServerResponder &&responder, QTcpSocket *socket, const Answer &answer,
                     bool headersOnly, qint64 seq, int delayMs);

    const SampleContent &m_content;
    bool m_tls = false;
    QString m_base;
    QString m_cleartext; // the base itself without TLS
    QString m_offsite;
    FaultInjector m_faults;
    RequestLog m_log;
    ControlApi m_control;
    std::unique_ptr<SiteRouter> m_router;
};
