#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

class Menu;
class FeedListModel;

// One category entry of the side menu and its sub-list. A tap on its row
// opens or closes the sub-list when the category has sub-categories, and
// opens the entry's screen otherwise; its go-link and its sub-entries always
// open a category. The sub-list starts closed and closes again whenever the
// menu is filled anew.
class CategoryEntry : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the menu")
    Q_PROPERTY(int listSubCatCount READ listSubCatCount NOTIFY changed FINAL)
    Q_PROPERTY(bool arrowVisible READ arrowVisible NOTIFY changed FINAL)
    Q_PROPERTY(double arrowRotation READ arrowRotation NOTIFY changed FINAL)
    Q_PROPERTY(double ListHieght READ ListHieght NOTIFY changed FINAL)

public:
    static constexpr double ArrowClosed = 0;
    static constexpr double ArrowOpen = -90;

    CategoryEntry(Menu &menu, int row, QObject *parent);

    int listSubCatCount() const { return m_subCount; }
    bool arrowVisible() const { return m_subCount > 0; }
    double arrowRotation() const { return m_arrowRotation; }
    // The sub-list's full height, as the view laid it out.
    double ListHieght() const { return m_listHeight; }

    // The entry's row has (new) data: the sub-list closes at once.
    void received();
    // The view laid the sub-list out at that full height.
    Q_INVOKABLE void subListLaidOut(double height);

    // The row's tap, with the height BcSubCategory has now: above 0 the
    // sub-list is open (or opening), so it closes.
    Q_INVOKABLE void ToggleSubMenu(double bcSubCategoryHeight);
    Q_INVOKABLE void GoToCatLink();
    // The tap on a sub-entry's label: that sub-category opens, with its id
    // as the document gives it, blanks around it dropped.
    Q_INVOKABLE void subEntryToggleSubMenu(int subRow);

Q_SIGNALS:
    void changed();
    // Effects for the view: the sub-list grows to ListHieght and fades in,
    // shrinks to 0 and fades out, or is at 0 at once.
    void playSlideDown();
    void playSlideUp();
    void collapse();

private:
    QString text(const QString &path) const;
    FeedListModel *subCategories() const;
    void setArrowRotation(double rotation);

    Menu &m_menu;
    const int m_row;
    int m_subCount = 0;
    double m_arrowRotation = ArrowClosed;
    double m_listHeight = 0;
};
