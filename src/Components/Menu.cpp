/*
 * Loads the category list for the side menu, mirrors it as rows with one CategoryEntry object per
 * row, and passes taps on to the shell. created() makes the timer and the request; the request
 * then ends in resultHTTP(), which fills the rows, or in ErrorCallingService(), which starts the
 * timer whose tick asks again. A fresh answer and a saved one both pass through showCategories(),
 * so rows and entries change together. created() has to run before getCategories() or
 * retryTimer(), which use what it makes.
 */
#include "Menu.h"

#include "AppServices.h"
#include "CategoryEntry.h"
#include "ScreenContext.h"
#include "SharedConstants.h"
#include "SlideTransition.h"
#include "feed/FeedListModel.h"
#include "feed/FeedRequest.h"
#include "feed/RetryTimer.h"
#include "platform/Device.h"
#include "platform/LinkOpener.h"

using namespace Qt::Literals::StringLiterals;

Menu::Menu(ScreenContext &shell, QObject *parent)
    : QObject(parent), m_shell(shell),
      m_categories(new FeedListModel({{"categoryId", u"Id"_s},
                                      {"name", u"Name"_s},
                                      {"childrensCnt", u"ChildrensCnt"_s},
                                      {"subCategories",
                                       SubCategoriesPath,
                                       FeedListModel::Role::Kind::List,
                                       {},
                                       {{"subCategoryId", u"id"_s}, {"name", u"Name"_s}}}},
                                     this)),
      m_transition(new SlideTransition(this))
{
    connect(m_shell.sharedConstants(), &SharedConstants::sizeChanged, this, &Menu::ResizeMe);
}

Menu::~Menu() = default;

void Menu::created()
{
    ResizeMe();
    // The timer is made before the request because both of the request's callbacks use it; the
    // first send comes last, when both exist.
    m_retryTimer = new RetryTimer(
        m_shell.services().clock, [this] { timerHandler(); }, this);
    m_request = new FeedRequest(
        m_shell.services().feeds,
        {.path = u"getCategoriesV2.aspx"_s, .keptAs = SavedAnswers::Kind::Categories},
        [this](const FeedElement &root) { resultHTTP(root); }, [this] { ErrorCallingService(); },
        this);
    getCategories();
}

CategoryEntry *Menu::entry(int row) const
{
    // value() gives null for a row outside the list, a negative one included.
    return m_entries.value(row);
}

void Menu::ResizeMe()
{
    const SharedConstants *constants = m_shell.sharedConstants();
    if (m_width == constants->MenuWidth() && m_height == constants->AppHeight())
        return;
    m_width = constants->MenuWidth();
    m_height = constants->AppHeight();
    Q_EMIT sizeChanged();
}

void Menu::getCategories()
{
    m_shell.services().device.setGestureInputMode();
    m_request->send();
}

void Menu::resultHTTP(const FeedElement &root)
{
    // A count above zero means retries were needed to get this answer, so the timer is stopped and
    // its count cleared for the next run of failures.
    if (m_retryTimer->currentCount() > 0) {
        m_retryTimer->stop();
        m_retryTimer->reset();
    }
    showCategories(root);
}

void Menu::showCategories(const FeedElement &root)
{
    // With 3 entries and 5 items, entries 3 and 4 are appended before the rows change; with 5
    // entries and 3 items, the last two go after it. deleteLater() keeps those two valid until
    // control is back in the event loop.
    const QList<FeedElement> items = root.items(u"lstCategory", u"category");
    // An entry exists before its row does, so a delegate made for a new row
    // finds it.
    while (m_entries.size() < items.size())
        m_entries.append(new CategoryEntry(*this, int(m_entries.size()), this));
    m_categories->replace(items);
    while (m_entries.size() > items.size())
        m_entries.takeLast()->deleteLater();
    // Rows that read the same keep their delegates: every sub-list closes
    // all the same.
    for (CategoryEntry *entry : std::as_const(m_entries))
        entry->received();
}

void Menu::ErrorCallingService()
{
    m_retryTimer->start();
    // Until the first answer, the categories last read; once, since a retry's
    // failure changes nothing of them.
    if (m_keptShown || m_request->answered())
        return;
    // With nothing saved the flag stays false, so the next failure looks again.
    if (const std::optional<SavedAnswers::Saved> kept = m_request->kept()) {
        m_keptShown = true;
        showCategories(kept->root);
    }
}

void Menu::timerHandler()
{
    getCategories();
}

void Menu::iconSettingsClick()
{
    m_shell.iconSettingsClick();
}

void Menu::CloseMenu()
{
    m_shell.closeSideMenu();
}

void Menu::GoToSettings()
{
    openScreen(u"SettingsViewPanel"_s, {});
}

void Menu::GoToDovrelWebsite()
{
    // A page that cannot be opened leaves the menu as it is.
    m_shell.services().links.open(
        QUrl(m_shell.sharedConstants()->strSiteLocation() + u"default.aspx?fdt=1"_s));
}

void Menu::GoToKestrane()
{
    m_shell.services().links.open(QUrl(m_shell.sharedConstants()->strMakerLocation()));
}

void Menu::openScreen(const QString &screen, const QVariantMap &params)
{
    m_shell.leaveSideMenu();
    m_shell.push(screen, params, *m_transition);
}
