#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// The JSON text that comes with a push notification. It is outside input:
// anything but an object of bounded size reads as no payload at all.
class NotificationPayload
{
public:
    static constexpr qsizetype MaxBytes = 4 * 1024;

    // Nothing when the text is too large, not JSON or not an object.
    static std::optional<NotificationPayload> parse(const QByteArray &text);

    // "kind-id": the object's own text, or else the one in its object
    // "data". Empty when neither place holds a text.
    const QString &pushDetails() const { return m_pushDetails; }
    // The id of the article that the details announce: kind "news" in any
    // case, and an id that is a plain decimal number. Parts after the second
    // are not read.
    std::optional<QString> newsId() const;

private:
    QString m_pushDetails;
};
