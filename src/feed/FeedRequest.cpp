/*
 * Sends one endpoint's requests and passes each outcome to the result or the failure handler.
 * send() builds the request from the current values and records the reply in m_outstanding,
 * deliver() takes it out again, and cancel() aborts what is left. Values must therefore be set
 * before send().
 */
#include "FeedRequest.h"

#include "FeedEndpoints.h"

FeedRequest::FeedRequest(FeedClient &client, Endpoint endpoint, ResultHandler onResult,
                         FailureHandler onFailure, QObject *parent)
    : QObject(parent), m_client(client), m_endpoint(std::move(endpoint)),
      m_onResult(std::move(onResult)), m_onFailure(std::move(onFailure))
{}

FeedRequest::~FeedRequest()
{
    cancel();
}

void FeedRequest::setValues(FeedValues values)
{
    m_values = std::move(values);
}

QUrl FeedRequest::location() const
{
    const bool inQuery = m_endpoint.method == HttpRequest::Method::Get;
    // A POST carries its values in the body, so its URL is built without them.
    return m_client.endpoint(m_endpoint.path, inQuery ? m_values : FeedValues{});
}

int FeedRequest::outstanding() const
{
    return int(m_outstanding.size());
}

void FeedRequest::cancel()
{
    for (const QPointer<HttpReply> &reply : std::as_const(m_outstanding)) {
        // The list does not own the replies; one already destroyed reads as null.
        if (reply)
            reply->abort();
    }
    m_outstanding.clear();
}

void FeedRequest::send()
{
    if (m_endpoint.concurrency == Concurrency::Last)
        cancel();

    HttpRequest request;
    request.url = location();
    request.method = m_endpoint.method;
    request.maxBodyBytes = FeedEndpoints::maxBodyBytes(m_endpoint.path);
    if (m_endpoint.method == HttpRequest::Method::Post) {
        request.body = FeedClient::formBody(m_values);
        request.contentType = "application/x-www-form-urlencoded";
    }
    // m_kept is captured at sending, so changing it later does not alter how this answer counts.
    m_outstanding.append(m_client.send(
        request, this,
        [this, kept = m_kept](HttpReply *reply, std::optional<FeedElement> root) {
            deliver(reply, std::move(root), kept);
        },
        keptAs()));
}

std::optional<FeedClient::KeptAs> FeedRequest::keptAs() const
{
    if (!m_endpoint.keptAs || !m_kept)
        return std::nullopt;
    return FeedClient::KeptAs{*m_endpoint.keptAs, m_endpoint.path,
                              FeedClient::encodedValues(m_values)};
}

std::optional<SavedAnswers::Saved> FeedRequest::kept() const
{
    const std::optional<FeedClient::KeptAs> where = keptAs();
    return where ? m_client.kept(*where) : std::nullopt;
}

void FeedRequest::deliver(HttpReply *reply, std::optional<FeedElement> root, bool kept)
{
    // Removed before the handler runs, so outstanding() called from there no longer counts this
    // reply.
    m_outstanding.removeAll(reply);
    if (root) {
        m_answered = m_answered || kept;
        m_onResult(*root);
    } else {
        m_onFailure();
    }
}

void FeedRequest::sendOnce(FeedClient &client, Endpoint endpoint, FeedValues values,
                           ResultHandler onResult, FailureHandler onFailure, QObject *context)
{
    auto *request = new FeedRequest(client, std::move(endpoint), {}, {}, context);
    request->m_onResult = [request, onResult = std::move(onResult)](const FeedElement &root) {
        request->deleteLater();
        onResult(root);
    };
    // The handler is a member of the request it disposes of, so deletion waits for the event loop;
    // an immediate delete would destroy the function while it runs.
    request->m_onFailure = [request, onFailure = std::move(onFailure)] {
        request->deleteLater();
        onFailure();
    };
    request->setValues(std::move(values));
    request->send();
}
