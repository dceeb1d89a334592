#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

class Menu;
class FeedListModel;

// One category entry of the side menu and its sub-list. A tap on its row
// opens or closes the sub-list when the category has sub-categories, and
// opens the entry's screen otherwise; its go-link and its sub-entries always
// open a category. The sub-list starts closed and closes again whenever the
// menu is filled anew. Whether it is open is the entry's, not its view's: a
// view made again, when the menu scrolls it back, shows it as it was.
class CategoryEntry : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the menu")
    Q_PROPERTY(int listSubCatCount READ listSubCatCount NOTIFY changed FINAL)
    Q_PROPERTY(bool arrowVisible READ arrowVisible NOTIFY changed FINAL)
    Q_PROPERTY(double arrowRotation READ arrowRotation NOTIFY changed FINAL)
    Q_PROPERTY(double ListHieght READ ListHieght NOTIFY changed FINAL)
    Q_PROPERTY(bool subListOpen READ subListOpen NOTIFY changed FINAL)
    Q_PROPERTY(double subListHeight READ subListHeight NOTIFY changed FINAL)

public:
    static constexpr double ArrowClosed = 0;
    static constexpr double ArrowOpen = -90;

    CategoryEntry(Menu &menu, int row, QObject *parent);

    int listSubCatCount() const { return m_subCount; }
    bool arrowVisible() const { return m_subCount > 0; }
    double arrowRotation() const { return m_open ? ArrowOpen : ArrowClosed; }
    // The sub-list's full height, as the view laid it out.
    double ListHieght() const { return m_listHeight; }
    bool subListOpen() const { return m_open; }
    // BcSubCategory's height once its effect has played: ListHieght open, 0
    // shut.
    double subListHeight() const { return m_open ? m_listHeight : 0; }

    // The entry's row has (new) data: the sub-list closes at once.
    void received();
    // The view laid the sub-list out at that full height.
    Q_INVOKABLE void subListLaidOut(double height);

    // The row's tap: with sub-categories stated, an open (or opening)
    // sub-list closes and a shut (or closing) one opens.
    Q_INVOKABLE void ToggleSubMenu();
    Q_INVOKABLE void GoToCatLink();
    // The tap on a sub-entry's label: that sub-category opens, with its id
    // as the document gives it, blanks around it dropped.
    Q_INVOKABLE void subEntryToggleSubMenu(int subRow);

Q_SIGNALS:
    void changed();
    // Effects for the view, each told just before the state it leads to:
    // the sub-list grows to ListHieght and fades in, shrinks to 0 and fades
    // out, or is shut at once.
    void playSlideDown();
    void playSlideUp();
    void collapse();

private:
    QString text(const QString &path) const;
    FeedListModel *subCategories() const;
    void setOpen(bool open);

    Menu &m_menu;
    const int m_row;
    int m_subCount = 0;
    bool m_open = false;
    double m_listHeight = 0;
};
