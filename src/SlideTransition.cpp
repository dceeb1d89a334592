/*
 * Stores all three values before one changed() signal, so listeners never see a mixture.
 */
#include "SlideTransition.h"

void SlideTransition::set(const QString &actionBarMode, const QString &direction, int durationMs)
{
    m_actionBarMode = actionBarMode;
    m_direction = direction;
    m_duration = durationMs;
    Q_EMIT changed();
}
