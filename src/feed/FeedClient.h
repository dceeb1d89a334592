#pragma once

#include "FeedElement.h"
#include "SavedAnswers.h"
#include "platform/HttpTransport.h"

#include <QList>
#include <QUrl>

#include <functional>
#include <utility>

// Named values of a query or a form body, in the order they are sent.
using FeedValues = QList<std::pair<QString, QString>>;

// Sends feed requests under the feed server's base location and reads the
// answers as documents; where it has a store, keeps the answers asked for.
class FeedClient
{
public:
    // The reply is passed back only as the identity of the send it answers.
    using Answer = std::function<void(HttpReply *reply, std::optional<FeedElement> root)>;
    // Where an answer is kept: its kind, its endpoint path and its encoded
    // values (the query of a GET, the form of a POST).
    struct KeptAs
    {
        SavedAnswers::Kind kind;
        QString path;
        QByteArray values;
    };

    FeedClient(HttpTransport &transport, QUrl feedsLocation, SavedAnswers *saved = nullptr);

    const QUrl &feedsLocation() const { return m_feedsLocation; }

    // The endpoint path under the base, with the query values percent-encoded.
    QUrl endpoint(const QString &path, const FeedValues &query = {}) const;
    // application/x-www-form-urlencoded, every value percent-encoded.
    static QByteArray formBody(const FeedValues &values);
    static QByteArray encodedValues(const FeedValues &values);

    // The answer gets the root element, or nothing when the send failed or
    // the body is not a readable document. The reply is the transport's. A
    // body that reads is kept where keptAs says, before the answer runs.
    HttpReply *send(const HttpRequest &request, QObject *context, Answer answer,
                    std::optional<KeptAs> keptAs = std::nullopt);
    // What is kept there; nothing without a store.
    std::optional<SavedAnswers::Saved> kept(const KeptAs &keptAs) const;

private:
    HttpTransport &m_transport;
    QUrl m_feedsLocation;
    SavedAnswers *m_saved;
};
