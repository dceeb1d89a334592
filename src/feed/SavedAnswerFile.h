#pragma once

#include "SavedAnswers.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringView>
#include <QUrl>

#include <optional>

// The file of one saved answer. It is named by its kind and a SHA-256 of its
// request (the feed server's location, the endpoint path and the values), and
// starts with a header that names the kind, the request, the
// time it was saved and the body's length; the body follows as received. A
// file reads back only under the request that wrote it, whole and within
// the endpoint's bound.
class SavedAnswerFile
{
public:
    // The most bytes of header that a request may take; its values are a
    // few short fields.
    static constexpr qint64 MaxHeaderBytes = 4 * 1024;
    // The largest file of any request.
    static const qint64 MaxSize;

    // The kind of answer a file of that name holds; nothing for a name that
    // no answer has.
    static std::optional<SavedAnswers::Kind> kindOf(QStringView name);

    // The bound is the endpoint's, found by its path alone.
    SavedAnswerFile(SavedAnswers::Kind kind, const QUrl &feedsLocation, QStringView path,
                    const QByteArray &values);

    const QString &name() const { return m_name; }
    // The most bytes of a file of this request.
    qint64 maxSize() const;
    // Whether a body of this request can be saved: within the endpoint's
    // bound, and the header within its own.
    bool holds(const QByteArray &body) const;

    QByteArray content(const QDateTime &savedAt, const QByteArray &body) const;

    struct Content
    {
        QDateTime savedAt; // UTC
        QByteArray body;
    };
    // Nothing unless the content is a whole file of this request.
    std::optional<Content> read(const QByteArray &content) const;

private:
    QByteArray m_header; // the lines that name the request
    QString m_name;
    qint64 m_maxBodyBytes;
};
