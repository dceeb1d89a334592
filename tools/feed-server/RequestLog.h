#pragma once

#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>

struct IncomingRequest;

// Every request the server got, for tests to read back: what was asked and
// how it was answered. Sequence numbers keep growing across clear(), so a
// reader polling with "since" never sees a number twice.
class RequestLog
{
public:
    RequestLog();

    // Finished entries are also appended to this file, one JSON object a line.
    bool openFile(const QString &path, QString *error);

    // The entry's status reads "pending" until finish() gives the outcome.
    qint64 record(const IncomingRequest &request, const QString &fault);
    // An HTTP status, or "dropped" or "abandoned" (the client left first);
    // for an answer written over time, the body bytes written.
    void finish(qint64 seq, const QJsonValue &outcome, qint64 bodyBytes = -1);

    QJsonArray entries(qint64 since) const;
    void clear() { m_entries.clear(); }

private:
    QElapsedTimer m_clock;
    qint64 m_nextSeq = 1;
    QList<QJsonObject> m_entries;
    QFile m_file;
};
