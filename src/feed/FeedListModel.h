#pragma once

#include "FeedElement.h"

#include <QAbstractListModel>
#include <QtQml/qqmlregistration.h>

// The one list model of the app: rows are feed items, roles are texts read
// from each item by element path when the item arrives; only those texts are
// kept. Appended pages insert rows, so views keep their delegates and scroll
// position.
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
            Text,    // the element's text, as sent
            Flag,    // true only for the text "True"
            Picture, // a file name in folder, given as the picture's location
        };
        QByteArray name;
        QString path;
        Kind kind = Kind::Text;
        // The image folder of a picture.
        QString folder = {};
    };
    // Every row also has "evenRow", true at positions 0, 2, 4, ...
    static constexpr char EvenRowRole[] = "evenRow";

    explicit FeedListModel(QList<Role> roles, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    int count() const { return int(m_rows.size()); }
    // The text at a role's path in one row, as sent; empty for a row or path
    // that does not exist.
    Q_INVOKABLE QString text(int row, const QString &path) const;
    // The first row whose text at a role's path is text; -1 if none.
    int rowOf(const QString &path, const QString &text) const;

    void replace(const QList<FeedElement> &items);
    void append(const QList<FeedElement> &items);

Q_SIGNALS:
    void countChanged();

private:
    QList<QStringList> rowsOf(const QList<FeedElement> &items) const;

    QList<Role> m_roles;
    QList<QStringList> m_rows; // one text per role
};
