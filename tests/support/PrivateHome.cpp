/*
 * Saves HOME before replacing it, keeping unset apart from empty so the destructor can unset a
 * variable that was never set.
 */
#include "PrivateHome.h"

#include <QStandardPaths>

PrivateHome::PrivateHome()
    : m_previous(qgetenv("HOME")), m_hadPrevious(qEnvironmentVariableIsSet("HOME"))
{
    QStandardPaths::setTestModeEnabled(true);
    if (m_folder.isValid())
        qputenv("HOME", QFile::encodeName(m_folder.path()));
}

PrivateHome::~PrivateHome()
{
    if (m_hadPrevious)
        qputenv("HOME", m_previous);
    else
        qunsetenv("HOME");
}
