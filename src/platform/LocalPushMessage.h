#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <optional>

// One notification as the desktop push service takes it over its local
// socket: a header line "tapped LENGTH" or "received LENGTH", then LENGTH
// bytes of payload. The service answers "ok" or "refused" on a line and
// closes the connection. Shared with the sender tool.
namespace LocalPushMessage {

constexpr qsizetype MaxPayloadBytes = 8 * 1024;
constexpr qsizetype MaxHeaderBytes = 32;
inline constexpr char Tapped[] = "tapped";
inline constexpr char Received[] = "received";
inline constexpr char Accepted[] = "ok\n";
inline constexpr char Refused[] = "refused\n";

inline QByteArray header(bool tapped, qsizetype payloadBytes)
{
    QByteArray line(tapped ? Tapped : Received);
    line += ' ';
    line += QByteArray::number(payloadBytes);
    line += '\n';
    return line;
}

struct Header
{
    bool tapped = false;
    qsizetype payloadBytes = 0;
};

// Nothing for anything but a known kind, one blank and a length in bounds.
inline std::optional<Header> readHeader(QByteArrayView line)
{
    const qsizetype blank = line.indexOf(' ');
    if (blank < 0)
        return std::nullopt;
    const QByteArrayView kind = line.first(blank);
    const QByteArrayView digits = line.sliced(blank + 1);
    if (digits.isEmpty() || digits.size() > 5)
        return std::nullopt;
    for (char c : digits)
        if (c < '0' || c > '9')
            return std::nullopt;
    const qsizetype length = digits.toLongLong();
    if (length > MaxPayloadBytes)
        return std::nullopt;
    if (kind == QByteArrayView(Tapped))
        return Header{true, length};
    if (kind == QByteArrayView(Received))
        return Header{false, length};
    return std::nullopt;
}

} // namespace LocalPushMessage
