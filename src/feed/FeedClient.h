#pragma once

#include "FeedElement.h"
#include "platform/HttpTransport.h"

#include <QList>
#include <QUrl>

#include <functional>
#include <utility>

// Named values of a query or a form body, in the order they are sent.
using FeedValues = QList<std::pair<QString, QString>>;

// Sends feed requests under the feed server's base location and reads the
// answers as documents.
class FeedClient
{
public:
    // The reply is passed back only as the identity of the send it answers.
    using Answer = std::function<void(HttpReply *reply, std::optional<FeedElement> root)>;

    FeedClient(HttpTransport &transport, QUrl feedsLocation);

    const QUrl &feedsLocation() const { return m_feedsLocation; }

    // The endpoint path under the base, with the query values percent-encoded.
    QUrl endpoint(const QString &path, const FeedValues &query = {}) const;
    // application/x-www-form-urlencoded, every value percent-encoded.
    static QByteArray formBody(const FeedValues &values);
    static QByteArray encodedValues(const FeedValues &values);

    // The answer gets the root element, or nothing when the send failed or
    // the body is not a readable document. The reply is the transport's.
    HttpReply *send(const HttpRequest &request, QObject *context, Answer answer);

private:
    HttpTransport &m_transport;
    QUrl m_feedsLocation;
};
