#pragma once

#include "FeedElement.h"
#include "FeedRowTexts.h"

#include <QAbstractListModel>
#include <QtQml/qqmlregistration.h>

// The one list model of the app: rows are feed items, roles are texts read
// from each item by element path when the item arrives; only those texts are
// kept, a row's in one piece of UTF-8. A list role gives each row a model of its own of the row's
// items at a path (a category's sub-categories). Appended pages insert rows and replaced content
// changes rows in place, so views keep their delegates and scroll position; a row's own list is
// replaced in place in the same way.
class FeedListModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by a screen")
    Q_PROPERTY(int count READ count NOTIFY countChanged FINAL)

public:
    struct Role
    {
        enum class Kind
        {
            Text,    // the element's text, as sent
            Flag,    // true only for the text "True"
            Picture, // a file name in folder, given as the picture's location
            List,    // the items at path ("SubCategories/SubCategory"), as a FeedListModel
        };
        QByteArray name;
        QString path;
        Kind kind = Kind::Text;
        // The image folder of a picture.
        QString folder = {};
        // The roles of a list's rows.
        QList<Role> items = {};
    };
    // Every row also has "evenRow", true at positions 0, 2, 4, ...
    static constexpr char EvenRowRole[] = "evenRow";

    explicit FeedListModel(QList<Role> roles, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    int count() const { return int(m_rows.size()); }
    // The text at a role's path in one row, as sent; empty for a row or path
    // that does not exist, and for a list role.
    Q_INVOKABLE QString text(int row, const QString &path) const;
    // The list of a list role at that path in one row; null for a row or
    // path that does not exist.
    FeedListModel *list(int row, const QString &path) const;
    // The first row whose text at a role's path is text; -1 if none.
    int rowOf(const QString &path, const QString &text) const;

    // Rows that differ are changed, extra ones removed from the end, new ones
    // inserted at the end.
    void replace(const QList<FeedElement> &items);
    void append(const QList<FeedElement> &items);

Q_SIGNALS:
    void countChanged();

private:
    // The items of each list role in item, in list role order.
    QList<QList<FeedElement>> listsOf(const FeedElement &item) const;
    // Rows for items from the first new one on, appended inside an insertion.
    void appendRows(const QList<FeedElement> &items, qsizetype first);
    FeedListModel *listAt(int row, qsizetype listRole) const
    {
        return m_lists.at(row * m_listRoles.size() + listRole);
    }

    QList<Role> m_roles;
    QList<qsizetype> m_listRoles; // the indexes of the list roles
    FeedRowTexts m_reader;        // one text per role, empty for a list role
    // Per row: its texts, and its lists in list role order (owned).
    QList<QByteArray> m_rows;
    QList<FeedListModel *> m_lists;
};
