/*
 * Keeps the action bar's state name within a fixed list and turns a move-to-top click into a
 * signal. It does no scrolling itself: it asks the shell for the current screen and emits
 * playAnim1() for those that qualify.
 */
#include "CustomActionBarSkin.h"

#include "DovrelNewsMobileApp.h"

using namespace Qt::Literals::StringLiterals;

const QStringList &CustomActionBarSkin::states()
{
    static const QStringList all{u"titleContentWithActionAndNavigation"_s,
                                 u"titleContentWithNavigation"_s,
                                 u"titleContentWithAction"_s,
                                 u"titleContent"_s,
                                 u"titleWithActionAndNavigation"_s,
                                 u"titleWithNavigation"_s,
                                 u"titleWithAction"_s,
                                 u"title"_s};
    return all;
}

// The first name in the list is the starting state, so reordering the list changes it.
CustomActionBarSkin::CustomActionBarSkin(const DovrelNewsMobileApp &shell, QObject *parent)
    : QObject(parent), m_shell(shell), m_state(states().first())
{}

void CustomActionBarSkin::setCurrentState(const QString &state)
{
    // Setting the present state again emits nothing, which keeps bindings from being re-evaluated
    // for no reason.
    if (state == m_state || !states().contains(state))
        return;
    m_state = state;
    Q_EMIT currentStateChanged();
}

void CustomActionBarSkin::MoveToTop_clickHandler()
{
    static const QStringList scrolled{u"HomeSmallView"_s, u"CategoryView"_s, u"DetailsView"_s};
    // There may be no current screen, in which case the click does nothing.
    const Screen *screen = m_shell.currentScreen();
    if (screen && scrolled.contains(screen->screenName()))
        Q_EMIT playAnim1();
}
