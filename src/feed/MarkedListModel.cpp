/*
 * Passes a source model's rows through and answers two extra roles itself, one from a cached row
 * number, the other from the current row count. The cached row is searched again on a new mark and
 * on the source's row, reset and data signals; dataChanged then names the old and new rows. Role
 * names are read once, so the source needs them before it is wrapped.
 */
#include "MarkedListModel.h"

#include <utility>

MarkedListModel::MarkedListModel(QAbstractItemModel *source, const QByteArray &keyRole,
                                 QObject *parent)
    : QIdentityProxyModel(parent)
{
    setSourceModel(source);
    const QHash<int, QByteArray> sourceRoles = source->roleNames();
    // Starting at Qt::UserRole (256) keeps the added roles clear of the built-in ones: source
    // roles 257 and 258 give 259 and 260.
    int highest = Qt::UserRole;
    for (auto it = sourceRoles.cbegin(); it != sourceRoles.cend(); ++it) {
        highest = std::max(highest, it.key());
        if (it.value() == keyRole)
            m_keyRole = it.key();
    }
    Q_ASSERT(m_keyRole >= 0);
    updateMarkedRow();
    m_markedRole = highest + 1;
    m_lastRowRole = highest + 2;
    // On the source's signals, made after the proxy's own: every view has
    // taken the rows in or out before it hears of the last row's change.
    connect(source, &QAbstractItemModel::rowsInserted, this,
            [this](const QModelIndex &, int first, int) { lastRowMoved(first); });
    connect(source, &QAbstractItemModel::rowsRemoved, this,
            [this](const QModelIndex &, int first, int) { lastRowMoved(first); });
    // Rows or keys that change can move the first row with the mark.
    connect(source, &QAbstractItemModel::rowsInserted, this, &MarkedListModel::updateMarkedRow);
    connect(source, &QAbstractItemModel::rowsRemoved, this, &MarkedListModel::updateMarkedRow);
    connect(source, &QAbstractItemModel::rowsMoved, this, &MarkedListModel::updateMarkedRow);
    connect(source, &QAbstractItemModel::modelReset, this, &MarkedListModel::updateMarkedRow);
    connect(source, &QAbstractItemModel::dataChanged, this, &MarkedListModel::updateMarkedRow);
    connect(this, &QAbstractItemModel::rowsInserted, this, &MarkedListModel::countChanged);
    connect(this, &QAbstractItemModel::rowsRemoved, this, &MarkedListModel::countChanged);
    connect(this, &QAbstractItemModel::modelReset, this, &MarkedListModel::countChanged);
}

QVariant MarkedListModel::data(const QModelIndex &index, int role) const
{
    if (role == m_markedRole)
        return index.isValid() && isMarked(index.row());
    if (role == m_lastRowRole)
        return index.isValid() && index.row() == rowCount() - 1;
    return QIdentityProxyModel::data(index, role);
}

QHash<int, QByteArray> MarkedListModel::roleNames() const
{
    QHash<int, QByteArray> names = QIdentityProxyModel::roleNames();
    names.insert(m_markedRole, MarkedRole);
    names.insert(m_lastRowRole, LastRowRole);
    return names;
}

void MarkedListModel::setMark(const QString &mark)
{
    if (m_mark == mark)
        return;
    m_mark = mark;
    updateMarkedRow();
}

bool MarkedListModel::isMarked(int row) const
{
    // Without the first test, row -1 would count as marked while no row matches, since m_markedRow
    // is then -1 too.
    return row >= 0 && row == m_markedRow;
}

void MarkedListModel::updateMarkedRow()
{
    int found = -1;
    for (int row = 0; row < rowCount() && found < 0; ++row) {
        if (key(row) == m_mark)
            found = row;
    }
    // Stored before the signals, so a view that reads back at once gets the new answer. With the
    // mark on row 2 and row 0 removed, before is 2 and found is 1; row 2 is announced only if it
    // still exists.
    const int before = std::exchange(m_markedRow, found);
    if (before == found)
        return;
    for (const int row : {before, found}) {
        if (row >= 0 && row < rowCount())
            Q_EMIT dataChanged(index(row, 0), index(row, 0), {m_markedRole});
    }
}

QString MarkedListModel::key(int row) const
{
    // Compared as text, so a numeric key 7 matches the mark "7".
    return index(row, 0).data(m_keyRole).toString();
}

void MarkedListModel::lastRowMoved(int first)
{
    // Rows added or taken away at `first`: the row before them and the last
    // row may have changed their place at the end.
    const int last = rowCount() - 1;
    // Appending two rows to three gives first 3 and last 4: row 2 loses the role, row 4 gains it.
    // Removing the last of three gives first 2 and last 1, so only the second signal is sent.
    if (first - 1 >= 0 && first - 1 < last)
        Q_EMIT dataChanged(index(first - 1, 0), index(first - 1, 0), {m_lastRowRole});
    if (last >= 0)
        Q_EMIT dataChanged(index(last, 0), index(last, 0), {m_lastRowRole});
}
