#pragma once

#include <QObject>

// A timer whose time source is its Clock, so logic that waits can run on
// virtual time in tests.
class Timer : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    virtual void start(int intervalMs) = 0;
    virtual void stop() = 0;
    virtual bool isActive() const = 0;
    virtual void setSingleShot(bool singleShot) = 0;

Q_SIGNALS:
    void timeout();
};

class Clock
{
public:
    virtual ~Clock() = default;

    // Milliseconds since an arbitrary start; only differences mean anything.
    virtual qint64 nowMs() const = 0;
    // The timer is owned by parent.
    virtual Timer *createTimer(QObject *parent) = 0;
};
