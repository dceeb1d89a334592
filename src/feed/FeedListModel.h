#pragma once

#include "FeedElement.h"

#include <QAbstractListModel>
#include <QtQml/qqmlregistration.h>

// The one list model of the app: rows are feed items, roles are texts read
// from each item by element path. Appended pages insert rows, so views keep
// their delegates and scroll position.
class FeedListModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by a screen")
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    struct Role
    {
        enum class Kind
        {
            Text, // the element's text, as sent
            Flag, // true only for the text "True"
        };
        QByteArray name;
        QString path;
        Kind kind = Kind::Text;
        // Put before a text: an image folder turns a file name into the
        // picture's location.
        QString prefix = {};
    };
    // Every row also has "evenRow", true at positions 0, 2, 4, ...
    static constexpr char EvenRowRole[] = "evenRow";

    explicit FeedListModel(QList<Role> roles, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    int count() const { return int(m_items.size()); }
    const FeedElement &item(int row) const { return m_items.at(row); }
    // The text at a path of one row; empty for a row that does not exist.
    Q_INVOKABLE QString text(int row, const QString &path) const;

    void replace(QList<FeedElement> items);
    void append(const QList<FeedElement> &items);

Q_SIGNALS:
    void countChanged();

private:
    QList<Role> m_roles;
    QList<FeedElement> m_items;
};
