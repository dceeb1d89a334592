/*
 * A Clock implementation that holds a QElapsedTimer as its only state.
 */
#pragma once

#include "Clock.h"

#include <QElapsedTimer>

class QtClock final : public Clock
{
public:
    QtClock();

    qint64 nowMs() const override;
    Timer *createTimer(QObject *parent) override;

private:
    QElapsedTimer m_elapsed;
};
