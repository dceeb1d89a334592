/*
 * Hands the URL to the desktop's handler and returns its answer.
 */
#include "DesktopLinkOpener.h"

#include <QDesktopServices>

bool DesktopLinkOpener::open(const QUrl &url)
{
    return QDesktopServices::openUrl(url);
}
