/*
 * Shares by putting text and link on the clipboard, then shows a notice that a single-shot timer
 * hides. The outcome is reported through a queued finished signal, for failure as for success.
 */
#include "ClipboardShareService.h"

#include <QClipboard>
#include <QGuiApplication>

using namespace Qt::Literals::StringLiterals;

ClipboardShareService::ClipboardShareService(QObject *parent) : ShareService(parent)
{
    m_noticeTimer.setSingleShot(true);
    m_noticeTimer.setInterval(NoticeMs);
    connect(&m_noticeTimer, &QTimer::timeout, this, [this] { setNoticeVisible(false); });
}

bool ClipboardShareService::isAvailable() const
{
    // The application is tested first, because the clipboard cannot be had without one.
    return qGuiApp && QGuiApplication::clipboard();
}

void ClipboardShareService::share(const QString &text, const QUrl &, const QUrl &link)
{
    if (!isAvailable()) {
        finishLater(Outcome::Failed);
        return;
    }
    // Empty parts are skipped, so a link alone is copied without a leading line break.
    QStringList lines;
    if (!text.isEmpty())
        lines << text;
    if (!link.isEmpty())
        lines << link.toString(QUrl::FullyEncoded);
    QGuiApplication::clipboard()->setText(lines.join(u'\n'));
    setNoticeVisible(true);
    // Restarts a running timer: a second share after 2000 ms keeps the notice until 4500 ms.
    m_noticeTimer.start();
    finishLater(Outcome::Completed);
}

QString ClipboardShareService::noticeText() const
{
    return u"نُسخ العنوان والرابط إلى الحافظة"_s;
}

void ClipboardShareService::setNoticeVisible(bool visible)
{
    if (visible == m_noticeVisible)
        return;
    m_noticeVisible = visible;
    Q_EMIT noticeVisibleChanged();
}

// A share sheet answers after share() has returned, so callers never see
// the outcome inside their own call.
void ClipboardShareService::finishLater(Outcome outcome)
{
    QMetaObject::invokeMethod(
        this, [this, outcome] { Q_EMIT finished(outcome); }, Qt::QueuedConnection);
}
