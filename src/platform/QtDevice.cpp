#include "QtDevice.h"

#include <QCoreApplication>
#include <QSysInfo>

QtDevice::QtDevice(QSizeF initialSize) : m_initialSize(initialSize) {}

void QtDevice::setWindow(QWindow *window)
{
    m_window = window;
}

QString QtDevice::osVersionText() const
{
    return QSysInfo::prettyProductName();
}

QSizeF QtDevice::applicationSize() const
{
    return m_window ? QSizeF(m_window->size()) : m_initialSize;
}

void QtDevice::quit()
{
    QCoreApplication::exit(0);
}
