#pragma once

#include <QDateTime>
#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <functional>

// The short line a screen shows while what the reader sees is a kept answer
// because the network failed: when that answer was received. It goes when a
// fresh answer arrives.
class SavedAtLine : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by a screen's feed cycle")
    Q_PROPERTY(bool shown READ shown NOTIFY changed FINAL)
    Q_PROPERTY(QString text READ text NOTIFY changed FINAL)

public:
    using Now = std::function<QDateTime()>;

    explicit SavedAtLine(QObject *parent = nullptr, Now now = &QDateTime::currentDateTime);

    bool shown() const { return m_savedAt.isValid(); }
    const QString &text() const { return m_text; }
    const QDateTime &savedAt() const { return m_savedAt; }

    // Shown for that moment, worded for the day it is now; an invalid one
    // hides the line.
    void show(const QDateTime &savedAt);
    void hide() { show({}); }

    // "آخر تحديث: " then the day (today, yesterday, or its date) and the
    // time, in local time, the digits as the feed writes its dates.
    static QString format(const QDateTime &savedAt, const QDateTime &now);

Q_SIGNALS:
    void changed();

private:
    Now m_now;
    QDateTime m_savedAt;
    QString m_text;
};
