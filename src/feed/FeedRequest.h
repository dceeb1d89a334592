#pragma once

#include "FeedClient.h"

#include <QObject>
#include <QPointer>

// One request object of a screen. Its handlers are given when it is made, so
// sending it again and again never adds one: each delivered send reaches
// exactly one of them, once.
class FeedRequest : public QObject
{
    Q_OBJECT
public:
    enum class Concurrency
    {
        EveryAnswer, // every send's answer or failure is delivered
        Last,        // a new send cancels the delivery of any earlier one
    };
    using ResultHandler = std::function<void(const FeedElement &root)>;
    using FailureHandler = std::function<void()>;

    struct Endpoint
    {
        QString path;
        HttpRequest::Method method = HttpRequest::Method::Get;
        Concurrency concurrency = Concurrency::EveryAnswer;
        // An answer that reads is kept under this kind, so that it can be
        // shown again when the network fails; none for reports and pages.
        std::optional<SavedAnswers::Kind> keptAs = std::nullopt;
    };

    FeedRequest(FeedClient &client, Endpoint endpoint, ResultHandler onResult,
                FailureHandler onFailure, QObject *parent);
    ~FeedRequest() override;

    // GET: the query of the location. POST: the form body.
    void setValues(FeedValues values);
    const FeedValues &values() const { return m_values; }
    QUrl location() const;
    // Whether the sends from now on keep their answers under the endpoint's
    // kind: a later page of a list is not kept, only its first.
    void setKept(bool kept) { m_kept = kept; }
    // The answer kept for the values now set; nothing where these values are
    // not kept or nothing is.
    std::optional<SavedAnswers::Saved> kept() const;
    // A send of this object that would be kept (the first page of a list,
    // not a later one) has been answered with a document: what it shows is
    // fresher than anything kept.
    bool answered() const { return m_answered; }

    void send();
    // Drops every send still out: none of them is delivered.
    void cancel();
    int outstanding() const;

    // A request object made for one send, freed once that send is delivered.
    static void sendOnce(FeedClient &client, Endpoint endpoint, FeedValues values,
                         ResultHandler onResult, FailureHandler onFailure, QObject *context);

private:
    void deliver(HttpReply *reply, std::optional<FeedElement> root, bool kept);
    std::optional<FeedClient::KeptAs> keptAs() const;

    FeedClient &m_client;
    Endpoint m_endpoint;
    FeedValues m_values;
    ResultHandler m_onResult;
    FailureHandler m_onFailure;
    QList<QPointer<HttpReply>> m_outstanding;
    bool m_kept = true;
    bool m_answered = false;
};
