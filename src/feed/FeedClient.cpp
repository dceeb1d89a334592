/*
 * Builds addresses and form bodies from named values, sends requests through the transport, and
 * turns each finished reply into a parsed document or nothing. Queries and bodies share one
 * encoder. The store is optional: without it nothing is kept, and reading back gives nothing.
 */
#include "FeedClient.h"

#include "FeedDocument.h"
#include "platform/StartupTrace.h"

FeedClient::FeedClient(HttpTransport &transport, QUrl feedsLocation, SavedAnswers *saved)
    : m_transport(transport), m_feedsLocation(std::move(feedsLocation)), m_saved(saved)
{}

QByteArray FeedClient::encodedValues(const FeedValues &values)
{
    QByteArray encoded;
    for (const auto &[name, value] : values) {
        if (!encoded.isEmpty())
            encoded += '&';
        // Names are encoded as well as values, so an '&' or '=' inside one cannot split a pair:
        // "a&b" goes out as a%26b.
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
    // Resolved as a relative reference: without a slash at its end, the base loses its last
    // segment.
    QUrl url = m_feedsLocation.resolved(QUrl(path, QUrl::StrictMode));
    if (!query.isEmpty())
        url.setQuery(QString::fromLatin1(encodedValues(query)), QUrl::StrictMode);
    return url;
}

HttpReply *FeedClient::send(const HttpRequest &request, QObject *context, Answer answer,
                            std::optional<KeptAs> keptAs)
{
    StartupTrace::mark("send", request.url);
    HttpReply *reply = m_transport.send(request);
    SavedAnswers *saved = keptAs ? m_saved : nullptr;
    // Tied to context: once that is destroyed the handler no longer runs. The store is held as a
    // bare pointer and must outlive the reply.
    QObject::connect(reply, &HttpReply::finished, context,
                     [reply, answer = std::move(answer), url = request.url, saved,
                      keptAs = std::move(keptAs)](const HttpResult &result) {
                         StartupTrace::mark("answer", url);
                         if (!result.ok()) {
                             answer(reply, std::nullopt);
                             return;
                         }
                         std::optional<FeedElement> root = FeedDocument::parse(result.body);
                         // Kept only once it has parsed, so an unreadable body never replaces a
                         // good one.
                         if (root && saved)
                             saved->keep(keptAs->kind, keptAs->path, keptAs->values, result.body);
                         answer(reply, std::move(root));
                     });
    return reply;
}

std::optional<SavedAnswers::Saved> FeedClient::kept(const KeptAs &keptAs) const
{
    if (!m_saved)
        return std::nullopt;
    return m_saved->read(keptAs.kind, keptAs.path, keptAs.values);
}
