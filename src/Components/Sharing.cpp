/*
 * Builds the WhatsApp send link, escaping title and page link together as one value.
 */
#include "Sharing.h"

using namespace Qt::Literals::StringLiterals;

QUrl Sharing::whatsAppLink(const QString &title, const QString &link)
{
    const QByteArray message = QUrl::toPercentEncoding(title + u' ' + link);
    return QUrl::fromEncoded("whatsapp://send?text=" + message, QUrl::StrictMode);
}
