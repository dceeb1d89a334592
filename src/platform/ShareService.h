#pragma once

#include <QObject>
#include <QString>
#include <QUrl>

// The platform's share sheet: the user picks where a text and a link go.
class ShareService : public QObject
{
    Q_OBJECT
public:
    enum class Outcome
    {
        Completed,
        Cancelled,
        Failed,
        Closed,
    };
    Q_ENUM(Outcome)

    using QObject::QObject;

    virtual bool isAvailable() const = 0;
    // An empty picture shares none. The outcome comes later, as finished().
    virtual void share(const QString &text, const QUrl &picture, const QUrl &link) = 0;

Q_SIGNALS:
    void finished(ShareService::Outcome outcome);
};
