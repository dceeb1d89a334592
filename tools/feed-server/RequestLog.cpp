/*
 * Keeps one JSON object per request in memory, sorted by sequence number. record() adds it and
 * returns the number, which the caller hands to finish() when the answer is over. Only then does
 * the entry go to the file, if one is open, so lines there follow the order of finishing.
 */
#include "RequestLog.h"

#include "HttpExchange.h"

#include <QJsonDocument>

#include <algorithm>

using namespace Qt::StringLiterals;

RequestLog::RequestLog()
{
    m_clock.start();
}

bool RequestLog::openFile(const QString &path, QString *error)
{
    m_file.setFileName(path);
    if (m_file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text))
        return true;
    *error = m_file.errorString();
    return false;
}

qint64 RequestLog::record(const IncomingRequest &request, const QString &fault)
{
    // Numbers only grow and entries are only appended, which keeps the list sorted for the binary
    // search in finish().
    const qint64 seq = m_nextSeq++;
    m_entries.append(QJsonObject{
        {u"seq"_s, seq},
        {u"timeMs"_s, m_clock.elapsed()},
        {u"method"_s, QString::fromLatin1(request.method)},
        {u"path"_s, request.path},
        {u"query"_s, request.query.toJson()},
        {u"body"_s, request.form.toJson()},
        {u"fault"_s, fault.isEmpty() ? QJsonValue() : QJsonValue(fault)},
        {u"status"_s, u"pending"_s},
    });
    return seq;
}

void RequestLog::finish(qint64 seq, const QJsonValue &outcome, qint64 bodyBytes)
{
    const auto entry = std::lower_bound(
        m_entries.begin(), m_entries.end(), seq,
        [](const QJsonObject &e, qint64 s) { return e.value(u"seq").toInteger() < s; });
    // A reset may have cleared the entry while a slow answer was waiting.
    if (entry == m_entries.end() || entry->value(u"seq").toInteger() != seq)
        return;
    entry->insert(u"status"_s, outcome);
    entry->insert(u"endMs"_s, m_clock.elapsed());
    if (bodyBytes >= 0)
        entry->insert(u"bytes"_s, bodyBytes);
    if (m_file.isOpen()) {
        m_file.write(QJsonDocument(*entry).toJson(QJsonDocument::Compact) + '\n');
        // Lets a reader of the file see each line at once.
        m_file.flush();
    }
}

QJsonArray RequestLog::entries(qint64 since) const
{
    QJsonArray result;
    for (const QJsonObject &entry : m_entries) {
        // since itself is excluded; 0 returns everything, as numbers start at 1.
        if (entry.value(u"seq").toInteger() > since)
            result.append(entry);
    }
    return result;
}
