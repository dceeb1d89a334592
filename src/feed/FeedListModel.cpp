#include "FeedListModel.h"

namespace {
constexpr int FirstRole = Qt::UserRole + 1;
}

FeedListModel::FeedListModel(QList<Role> roles, QObject *parent)
    : QAbstractListModel(parent), m_roles(std::move(roles))
{}

int FeedListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_items.size());
}

QVariant FeedListModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const int roleIndex = role - FirstRole;
    if (roleIndex == m_roles.size())
        return index.row() % 2 == 0;
    if (roleIndex < 0 || roleIndex > m_roles.size())
        return {};
    const Role &r = m_roles.at(roleIndex);
    const FeedElement &element = m_items.at(index.row());
    if (r.kind == Role::Kind::Flag)
        return element.flag(r.path);
    return QString(r.prefix + element.text(r.path));
}

QHash<int, QByteArray> FeedListModel::roleNames() const
{
    QHash<int, QByteArray> names;
    for (int i = 0; i < m_roles.size(); ++i)
        names.insert(FirstRole + i, m_roles.at(i).name);
    names.insert(FirstRole + int(m_roles.size()), EvenRowRole);
    return names;
}

QString FeedListModel::text(int row, const QString &path) const
{
    if (row < 0 || row >= m_items.size())
        return {};
    return m_items.at(row).text(path);
}

void FeedListModel::replace(QList<FeedElement> items)
{
    beginResetModel();
    m_items = std::move(items);
    endResetModel();
    Q_EMIT countChanged();
}

void FeedListModel::append(const QList<FeedElement> &items)
{
    if (items.isEmpty())
        return;
    const int first = int(m_items.size());
    beginInsertRows({}, first, first + int(items.size()) - 1);
    m_items.append(items);
    endInsertRows();
    Q_EMIT countChanged();
}
