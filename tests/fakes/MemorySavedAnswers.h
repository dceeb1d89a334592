#pragma once

#include "feed/FeedDocument.h"
#include "feed/SavedAnswers.h"

#include <QMap>

#include <tuple>

// Kept answers in memory, each read back with the document reader, stamped
// with a moment the test sets; every keep is recorded.
class MemorySavedAnswers final : public SavedAnswers
{
public:
    struct Kept
    {
        Kind kind;
        QString path;
        QByteArray values;
        QByteArray body;
    };

    std::optional<Saved> read(Kind kind, const QString &path, const QByteArray &values) override
    {
        const auto found = m_answers.constFind({kind, path, values});
        if (found == m_answers.cend())
            return std::nullopt;
        std::optional<FeedElement> root = FeedDocument::parse(found->first);
        if (!root)
            return std::nullopt;
        return Saved{*root, found->second};
    }

    void keep(Kind kind, const QString &path, const QByteArray &values,
              const QByteArray &body) override
    {
        m_kept.append({kind, path, values, body});
        m_answers.insert({kind, path, values}, {body, now});
    }

    // What a test puts in the store as if an earlier run had kept it.
    void put(Kind kind, const QString &path, const QByteArray &values, const QByteArray &body,
             const QDateTime &savedAt)
    {
        m_answers.insert({kind, path, values}, {body, savedAt});
    }

    const QList<Kept> &kept() const { return m_kept; }

    QDateTime now = QDateTime(QDate(2027, 1, 3), QTime(10, 42), Qt::UTC);

private:
    QMap<std::tuple<Kind, QString, QByteArray>, std::pair<QByteArray, QDateTime>> m_answers;
    QList<Kept> m_kept;
};
