/*
 * Copies the application's size once, at creation, so later size changes do not move the popup;
 * text and shown flag are kept apart and signal only real changes.
 */
#include "messagePopup.h"

#include "SharedConstants.h"

messagePopup::messagePopup(const SharedConstants &constants, QObject *parent)
    : QObject(parent), m_width(constants.AppWidth()), m_height(constants.AppHeight())
{}

void messagePopup::setErrorMessage(const QString &text)
{
    if (m_message == text)
        return;
    m_message = text;
    Q_EMIT messageChanged();
}

void messagePopup::show()
{
    if (m_shown)
        return;
    m_shown = true;
    Q_EMIT shownChanged();
}

void messagePopup::hide()
{
    if (!m_shown)
        return;
    m_shown = false;
    Q_EMIT shownChanged();
}
