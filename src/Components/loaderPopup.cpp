/*
 * Keeps the loading popup's open flag and derives its position from the application's size.
 * Repeated opens or closes signal nothing.
 */
#include "loaderPopup.h"

#include "SharedConstants.h"

loaderPopup::loaderPopup(const SharedConstants &constants, QObject *parent)
    : QObject(parent), m_constants(constants)
{
    connect(&constants, &SharedConstants::sizeChanged, this, &loaderPopup::geometryChanged);
}

void loaderPopup::open()
{
    if (m_opened)
        return;
    m_opened = true;
    Q_EMIT openedChanged();
}

void loaderPopup::close()
{
    if (!m_opened)
        return;
    m_opened = false;
    Q_EMIT openedChanged();
}

double loaderPopup::x() const
{
    return m_constants.AppWidth() / 2 - m_constants.intMainLoaderWidth / 2.0;
}

double loaderPopup::y() const
{
    return m_constants.AppHeight() / 2 - m_constants.intMainLoaderHeight / 2.0;
}

double loaderPopup::animationX() const
{
    // Centres the animation on the loader width, not on BoxSize: a loader width of 100 gives 50 -
    // 15 = 35.
    return m_constants.intMainLoaderWidth / 2.0 - AnimationSize / 2.0;
}
