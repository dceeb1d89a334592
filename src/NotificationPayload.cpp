#include "NotificationPayload.h"

#include "feed/DecimalId.h"

#include <QJsonDocument>
#include <QJsonObject>

using namespace Qt::Literals::StringLiterals;

std::optional<NotificationPayload> NotificationPayload::parse(const QByteArray &text)
{
    if (text.size() > MaxBytes)
        return std::nullopt;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    const QJsonObject object = document.object();
    const QString key = u"PushDetails"_s;
    // The object's own field wins even when it is not a text: the one in
    // "data" stands in only for a missing field.
    const QJsonValue details =
        object.contains(key) ? object.value(key) : object.value(u"data"_s).toObject().value(key);
    NotificationPayload payload;
    // A value that is no text becomes an empty string, so the payload still exists and only
    // newsId() has nothing to give.
    payload.m_pushDetails = details.toString();
    return payload;
}

std::optional<QString> NotificationPayload::newsId() const
{
    const QList<QStringView> parts = QStringView(m_pushDetails).split(u'-');
    if (parts.size() < 2 || parts[0].compare(u"news"_s, Qt::CaseInsensitive) != 0)
        return std::nullopt;
    return DecimalId::plain(parts[1]);
}
