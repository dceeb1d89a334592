/*
 * Joins a loading popup made at once with an error popup made on first use, and reports their
 * combined visibility through one signal.
 */
#include "PopupPair.h"

#include "ScreenContext.h"

PopupPair::PopupPair(ScreenContext &context, QObject *parent)
    : QObject(parent), m_context(context),
      m_loader(new loaderPopup(*context.sharedConstants(), this))
{
    connect(m_loader, &loaderPopup::openedChanged, this, &PopupPair::loaderVisibleChanged);
}

bool PopupPair::loaderVisible() const
{
    return m_loader->opened() && !(m_message && m_message->shown());
}

FeedErrorPopup &PopupPair::errorPopup()
{
    if (!m_message) {
        // Set and connected before messageMade goes out, so a binding that reads message() then
        // gets the new popup.
        m_message = new messagePopup(m_context, this);
        connect(m_message, &messagePopup::shownChanged, this, &PopupPair::loaderVisibleChanged);
        Q_EMIT messageMade();
    }
    return *m_message;
}
