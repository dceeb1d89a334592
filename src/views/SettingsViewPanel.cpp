#include "SettingsViewPanel.h"

#include "AppServices.h"
#include "PushChoiceReport.h"
#include "ScreenContext.h"
#include "SharedConstants.h"
#include "feed/RetryTimer.h"
#include "platform/LinkOpener.h"

#include <QPointer>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr QStringView UnselectedPicture = u"Unchk";
constexpr QStringView Large = u"Set On";

struct Option
{
    QStringView name; // of its pictures, without "Chk" or "Unchk"
    QString UserPrefs::*field;
    QStringView value;
};

const Option Options[] = {
    {u"asasi", &UserPrefs::Font, u"Set Off"},  {u"kabir", &UserPrefs::Font, Large},
    {u"alltab", &UserPrefs::Push, u"Set ALL"}, {u"mostimp", &UserPrefs::Push, u"Set MI"},
    {u"notab", &UserPrefs::Push, u"Set NO"},
};

// The option of that group whose stored value this is; null for any other.
const Option *optionFor(QString UserPrefs::*field, const QString &value)
{
    for (const Option &option : Options) {
        if (option.field == field && option.value == value)
            return &option;
    }
    return nullptr;
}

// The option of an unselected picture; null for any other name.
const Option *optionOfUnselected(QStringView picture)
{
    if (!picture.endsWith(UnselectedPicture))
        return nullptr;
    const QStringView name = picture.chopped(UnselectedPicture.size());
    for (const Option &option : Options) {
        if (option.name == name)
            return &option;
    }
    return nullptr;
}

} // namespace

SettingsViewPanel::SettingsViewPanel(ScreenContext &shell, const QVariantMap &params)
    : Screen(shell, u"SettingsViewPanel"_s, params, false), m_prefsFile(shell.services().storage),
      m_retryTimer(new RetryTimer(
          shell.services().clock, [this] { timerHandler(); }, this))
{
    checkPhone();
}

bool SettingsViewPanel::isSelected(QStringView name) const
{
    for (const Option &option : Options) {
        if (option.name == name)
            return m_marks.*option.field == option.value;
    }
    return false;
}

void SettingsViewPanel::checkPhone()
{
    const std::optional<UserPrefs> stored = m_prefsFile.readObjectFromFile();
    if (!stored) {
        m_up = UserPrefs{};
        shell().setHideViews(false);
        return;
    }
    m_up = *stored;
    // A value of neither option leaves its group, and the shell, as they are.
    if (optionFor(&UserPrefs::Font, m_up.Font)) {
        m_marks.Font = m_up.Font;
        shell().setViewCoof(m_up.Font == Large ? shell().ContentLargeSizeCoof()
                                               : shell().ContentNormalSizeCoof());
    }
    if (optionFor(&UserPrefs::Push, m_up.Push))
        m_marks.Push = m_up.Push;
    if (m_up.showViews == "No"_L1)
        shell().setHideViews(false);
    else if (m_up.showViews == "Yes"_L1)
        shell().setHideViews(true);
    Q_EMIT marksChanged();
    // A choice that an earlier visit or start could not get to the server.
    if (!m_up.pushReported)
        regPhone();
}

void SettingsViewPanel::toggleCheck(const QString &picture)
{
    // A selected option offers nothing to choose: neither its selected
    // picture nor its unselected one, hidden, whose tap can only come late.
    const Option *option = optionOfUnselected(picture);
    if (!option || m_marks.*option->field == option->value)
        return;
    savePhone(picture);
}

void SettingsViewPanel::savePhone(const QString &picture)
{
    const Option &option = *optionOfUnselected(picture);
    // From the stored record, so that an identifier the push registration
    // stored while the screen was open survives the write.
    if (std::optional<UserPrefs> stored = m_prefsFile.readObjectFromFile())
        m_up = *std::move(stored);
    UserPrefs chosen = m_up;
    chosen.*option.field = option.value.toString();
    if (option.field == &UserPrefs::Push)
        chosen.pushReported = false;
    // A failed write leaves the stored choice, the marks keep showing it and
    // nothing is reported.
    if (!m_prefsFile.writeObjectToFile(chosen))
        return;
    m_up = chosen;
    m_marks.*option.field = chosen.*option.field;
    Q_EMIT marksChanged();
    if (option.field == &UserPrefs::Push)
        regPhone();
}

void SettingsViewPanel::regPhone()
{
    // The shell holds the send, so leaving the screen does not drop it; what
    // the answer stores needs no screen either.
    const PushChoiceReport::Sent sent = PushChoiceReport::sendIfWaiting(
        shell().services().feeds, shell().services().storage, DeviceIdentifier::randomUuid,
        &shell(), [screen = QPointer(this)](bool answered) {
            if (screen)
                screen->reportEnded(answered);
        });
    // With the identifier the report may have made for it.
    if (std::optional<UserPrefs> stored = m_prefsFile.readObjectFromFile())
        m_up = *std::move(stored);
    if (sent == PushChoiceReport::Sent::Sent)
        ++m_reportsOut;
    else if (sent == PushChoiceReport::Sent::CannotSend)
        m_retryTimer->start(); // the record may read back, or take the identifier, later
}

void SettingsViewPanel::reportEnded(bool answered)
{
    --m_reportsOut;
    if (std::optional<UserPrefs> stored = m_prefsFile.readObjectFromFile())
        m_up = *std::move(stored);
    if (!answered) {
        m_retryTimer->start();
        return;
    }
    if (m_retryTimer->currentCount() > 0) {
        m_retryTimer->stop();
        m_retryTimer->reset();
    }
}

void SettingsViewPanel::timerHandler()
{
    // One report out at a time from the timer: the end of the one out
    // decides whether another follows.
    if (m_reportsOut == 0)
        regPhone();
}

void SettingsViewPanel::GoToKestrane()
{
    // A site that cannot be opened leaves the screen as it is.
    shell().services().links.open(QUrl(shell().sharedConstants()->strMakerLocation()));
}
