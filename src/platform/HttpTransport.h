#pragma once

#include <QByteArray>
#include <QObject>
#include <QUrl>

struct HttpRequest
{
    enum class Method
    {
        Get,
        Post
    };

    QUrl url;
    Method method = Method::Get;
    QByteArray body;
    QByteArray contentType;
    // The most bytes of answer body taken, below the transport's own bound;
    // 0 leaves the transport's.
    qint64 maxBodyBytes = 0;
};

struct HttpResult
{
    enum class Outcome
    {
        Ok,           // an answer with a 2xx status
        HttpError,    // an answer with another status
        NetworkError, // refused, dropped, TLS failure, DNS, ...
        TimedOut,     // no progress within the transfer time-out, or past the deadline
        TooLarge,     // the body passed the size bound
        Refused,      // not sent: the location is not allowed
    };

    Outcome outcome = Outcome::NetworkError;
    int status = 0;
    QByteArray body;

    bool ok() const { return outcome == Outcome::Ok; }
};

// One send in flight. Emits finished exactly once, unless aborted first; the
// transport deletes it later, so holders keep it in a QPointer.
class HttpReply : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    // Drops the send: finished is never emitted afterwards.
    virtual void abort() = 0;

Q_SIGNALS:
    void finished(const HttpResult &result);
};

class HttpTransport
{
public:
    virtual ~HttpTransport() = default;
    virtual HttpReply *send(const HttpRequest &request) = 0;
};
