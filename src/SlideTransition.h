#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

// A slide between two screens. Direction "left": the new screen comes in
// from the right and pushes the old one out to the left.
class SlideTransition : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the shell")
    Q_PROPERTY(QString direction READ direction NOTIFY changed FINAL)
    Q_PROPERTY(QString actionBarMode READ actionBarMode NOTIFY changed FINAL)
    Q_PROPERTY(int duration READ duration NOTIFY changed FINAL)

public:
    using QObject::QObject;

    void set(const QString &actionBarMode, const QString &direction, int durationMs);

    const QString &direction() const { return m_direction; }
    const QString &actionBarMode() const { return m_actionBarMode; }
    int duration() const { return m_duration; }

Q_SIGNALS:
    void changed();

private:
    QString m_direction = QStringLiteral("left");
    QString m_actionBarMode;
    int m_duration = 300;
};
