#pragma once

#include "platform/Clock.h"

#include <QList>
#include <QPointer>

#include <functional>

// Time that moves only when the test says so. Timers fire in order of their
// due time, each at its exact moment, as often as the advanced span holds.
class VirtualClock final : public Clock
{
public:
    qint64 nowMs() const override { return m_now; }
    Timer *createTimer(QObject *parent) override;

    // Runs everything due up to now + ms, in order, including what the fired
    // handlers schedule within the span.
    void advance(qint64 ms);
    // Runs a callback at now + ms (the fake transport answers this way).
    void schedule(qint64 ms, QObject *context, std::function<void()> action);

private:
    friend class VirtualTimer;
    struct Due
    {
        qint64 at;
        quint64 order;
        QPointer<QObject> context;
        std::function<void()> action;
    };
    quint64 enqueue(qint64 at, QObject *context, std::function<void()> action);
    void cancel(quint64 order);

    qint64 m_now = 0;
    quint64 m_nextOrder = 0;
    QList<Due> m_due;
};
