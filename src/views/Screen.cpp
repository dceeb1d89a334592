/*
 * Takes a screen off the stage once, dropping the flag first so that signal handlers and
 * leftStage() already read onStage() as false.
 */
#include "Screen.h"

Screen::Screen(ScreenContext &shell, QString name, QVariantMap params, bool hasQuitItem)
    : QObject(nullptr), m_shell(shell), m_name(std::move(name)), m_params(std::move(params)),
      m_hasQuitItem(hasQuitItem)
{}

void Screen::leaveStage()
{
    if (!m_onStage)
        return;
    m_onStage = false;
    Q_EMIT onStageChanged();
    leftStage();
}
