#pragma once

#include <QString>
#include <QUrl>

namespace Sharing {

// WhatsApp's link for a message of the item's title, a blank and its link on
// the site, the message escaped as one query value.
QUrl whatsAppLink(const QString &title, const QString &link);

} // namespace Sharing
