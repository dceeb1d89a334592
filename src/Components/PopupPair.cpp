#include "PopupPair.h"

PopupPair::PopupPair(const SharedConstants &constants, QObject *parent)
    : QObject(parent), m_constants(constants), m_loader(new loaderPopup(constants, this))
{}

FeedErrorPopup &PopupPair::errorPopup()
{
    if (!m_message) {
        // Made now, so that it is centred in the application's size of now.
        m_message = new messagePopup(m_constants, this);
        Q_EMIT messageMade();
    }
    return *m_message;
}
