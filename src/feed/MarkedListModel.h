#pragma once

#include <QIdentityProxyModel>
#include <QtQml/qqmlregistration.h>

// The rows of a list model with two roles of their own, for a list that shows
// one choice: "marked", true for the first row whose text at the key role is
// the mark (the one a screen shows when keys repeat), and "lastRow", true for
// the last row alone. Both follow changes of the mark and of the rows in
// place, so a view redraws only what changed.
class MarkedListModel : public QIdentityProxyModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by a screen")
    Q_PROPERTY(int count READ count NOTIFY countChanged FINAL)

public:
    static constexpr char MarkedRole[] = "marked";
    static constexpr char LastRowRole[] = "lastRow";

    // keyRole names a role of source.
    MarkedListModel(QAbstractItemModel *source, const QByteArray &keyRole, QObject *parent);

    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    int count() const { return rowCount(); }
    const QString &mark() const { return m_mark; }
    void setMark(const QString &mark);
    bool isMarked(int row) const;

Q_SIGNALS:
    void countChanged();

private:
    QString key(int row) const;
    void lastRowMoved(int first);
    // Finds the marked row again and tells views of the rows that changed.
    void updateMarkedRow();

    int m_keyRole = -1;
    int m_markedRole;
    int m_lastRowRole;
    QString m_mark;
    int m_markedRow = -1;
};
