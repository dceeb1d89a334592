/*
 * Builds feed addresses and form bodies, sends requests through the transport and hands each
 * parsed answer to a callback. Query and body share one encoding.
 */
#include "FeedClient.h"

#include "FeedDocument.h"
#include "platform/StartupTrace.h"

FeedClient::FeedClient(HttpTransport &transport, QUrl feedsLocation)
    : m_transport(transport), m_feedsLocation(std::move(feedsLocation))
{}

QByteArray FeedClient::encodedValues(const FeedValues &values)
{
    QByteArray encoded;
    for (const auto &[name, value] : values) {
        if (!encoded.isEmpty())
            encoded += '&';
        // Escaping both sides keeps separators inside a value apart from real ones: name "a" with
        // value "x&y" becomes "a=x%26y".
        encoded += QUrl::toPercentEncoding(name) + '=' + QUrl::toPercentEncoding(value);
    }
    return encoded;
}

QByteArray FeedClient::formBody(const FeedValues &values)
{
    return encodedValues(values);
}

QUrl FeedClient::endpoint(const QString &path, const FeedValues &query) const
{
    // A relative path replaces whatever follows the last slash of the feeds location.
    QUrl url = m_feedsLocation.resolved(QUrl(path, QUrl::StrictMode));
    if (!query.isEmpty())
        url.setQuery(QString::fromLatin1(encodedValues(query)), QUrl::StrictMode);
    return url;
}

HttpReply *FeedClient::send(const HttpRequest &request, QObject *context, Answer answer)
{
    StartupTrace::mark("send", request.url);
    HttpReply *reply = m_transport.send(request);
    // If the context object is destroyed first, the connection goes with it and the answer is not
    // called. The address is copied because the request is only a reference.
    QObject::connect(
        reply, &HttpReply::finished, context,
        [reply, answer = std::move(answer), url = request.url](const HttpResult &result) {
            StartupTrace::mark("answer", url);
            if (!result.ok()) {
                answer(reply, std::nullopt);
                return;
            }
            answer(reply, FeedDocument::parse(result.body));
        });
    return reply;
}
