#include "CategoryEntry.h"

#include "Menu.h"
#include "feed/DecimalId.h"
#include "feed/FeedListModel.h"

using namespace Qt::Literals::StringLiterals;

namespace {
constexpr qint64 VideoSectionId = -2;
}

CategoryEntry::CategoryEntry(Menu &menu, int row, QObject *parent)
    : QObject(parent), m_menu(menu), m_row(row)
{}

QString CategoryEntry::text(const QString &path) const
{
    return m_menu.lstCategories()->text(m_row, path);
}

FeedListModel *CategoryEntry::subCategories() const
{
    return m_menu.lstCategories()->list(m_row, Menu::SubCategoriesPath);
}

void CategoryEntry::received()
{
    const FeedListModel *subs = subCategories();
    m_subCount = subs ? subs->count() : 0;
    Q_EMIT collapse();
    m_open = false;
    Q_EMIT changed();
}

void CategoryEntry::subListLaidOut(double height)
{
    if (m_listHeight == height)
        return;
    m_listHeight = height;
    Q_EMIT changed();
}

void CategoryEntry::setOpen(bool open)
{
    if (open)
        Q_EMIT playSlideDown();
    else
        Q_EMIT playSlideUp();
    m_open = open;
    Q_EMIT changed();
}

void CategoryEntry::ToggleSubMenu()
{
    // The toggle follows the count the document states, the arrow the
    // sub-categories it holds.
    if (DecimalId::number(text(u"ChildrensCnt"_s)).value_or(0) > 0) {
        setOpen(!m_open);
        return;
    }
    const QString id = text(u"Id"_s);
    const std::optional<qint64> number = DecimalId::number(id);
    if (number && *number > 0)
        m_menu.openScreen(u"CategoryView"_s, {{u"CategoryId"_s, QString::number(*number)},
                                              {u"CategoryName"_s, text(u"Name"_s)}});
    else if (number == VideoSectionId)
        m_menu.openScreen(u"VideosCategoriesView"_s, {});
    else
        m_menu.openScreen(u"HomeSmallView"_s, {});
}

void CategoryEntry::GoToCatLink()
{
    m_menu.openScreen(u"CategoryView"_s, {{u"CategoryId"_s, text(u"Id"_s).trimmed()},
                                          {u"CategoryName"_s, text(u"Name"_s)}});
}

void CategoryEntry::subEntryToggleSubMenu(int subRow)
{
    const FeedListModel *subs = subCategories();
    if (!subs || subRow < 0 || subRow >= subs->count())
        return;
    // Like the go-link, whatever the id holds: one that is missing (a
    // sub-category that carries "Id" instead of "id") gives the category
    // screen an empty CategoryId, which the server knows no news for.
    m_menu.openScreen(u"CategoryView"_s, {{u"CategoryId"_s, subs->text(subRow, u"id"_s).trimmed()},
                                          {u"CategoryName"_s, subs->text(subRow, u"Name"_s)}});
}
