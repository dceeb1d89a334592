/*
 * Words the moment an answer was saved, and signals a change only when that moment or its wording
 * differs from what is held. Each showing is worded against the clock as it then stands, while an
 * invalid moment clears the text and so hides the line.
 */
#include "SavedAtLine.h"

using namespace Qt::Literals::StringLiterals;

namespace {

const QStringList &monthNames()
{
    static const QStringList names{u"يناير"_s,  u"فبراير"_s, u"مارس"_s,   u"أبريل"_s,
                                   u"مايو"_s,   u"يونيو"_s,  u"يوليو"_s,  u"أغسطس"_s,
                                   u"سبتمبر"_s, u"أكتوبر"_s, u"نوفمبر"_s, u"ديسمبر"_s};
    return names;
}

} // namespace

SavedAtLine::SavedAtLine(QObject *parent, Now now) : QObject(parent), m_now(std::move(now)) {}

void SavedAtLine::show(const QDateTime &savedAt)
{
    // Worded anew each time: a screen left open past midnight says "أمس" at
    // the next retry, not "اليوم".
    QString text = savedAt.isValid() ? format(savedAt, m_now()) : QString();
    if (savedAt == m_savedAt && text == m_text)
        return;
    m_savedAt = savedAt;
    m_text = std::move(text);
    Q_EMIT changed();
}

QString SavedAtLine::format(const QDateTime &savedAt, const QDateTime &now)
{
    // Days are compared by local calendar date, not by hours passed: an answer saved at 23:50 and
    // shown at 00:10 is already yesterday's.
    const QDateTime local = savedAt.toLocalTime();
    const QDate today = now.toLocalTime().date();
    QString day;
    if (local.date() == today)
        day = u"اليوم"_s;
    else if (local.date() == today.addDays(-1))
        day = u"أمس"_s;
    else
        day = QString::number(local.date().day()) + u' ' +
              monthNames().at(local.date().month() - 1) + u' ' +
              QString::number(local.date().year());
    return u"آخر تحديث: "_s + day + u' ' + local.time().toString(u"HH:mm"_s);
}
