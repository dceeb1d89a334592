#pragma once

#include <QObject>

#include <functional>

class Clock;
class Timer;

// Sends a failed request again: ticks every second, stopping by itself once
// it has ticked twice since it was made or last reset. Starting it again
// without a reset gives one more tick each time.
class RetryTimer : public QObject
{
    Q_OBJECT
public:
    static constexpr int DelayMs = 1000;
    static constexpr int RepeatCount = 2;

    RetryTimer(Clock &clock, std::function<void()> tickAction, QObject *parent);

    void start();
    void stop();
    void reset();

    int currentCount() const { return m_currentCount; }
    bool running() const;

private:
    void tick();

    Timer *m_timer;
    std::function<void()> m_tickAction;
    int m_currentCount = 0;
};
