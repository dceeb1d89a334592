#include "FeedListModel.h"

#include "SharedConstants.h"

using namespace Qt::Literals::StringLiterals;

namespace {
constexpr int FirstRole = Qt::UserRole + 1;
}

FeedListModel::FeedListModel(QList<Role> roles, QObject *parent)
    : QAbstractListModel(parent), m_roles(std::move(roles))
{}

int FeedListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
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
    const QString &text = m_rows.at(index.row()).at(roleIndex);
    switch (r.kind) {
    case Role::Kind::Flag:
        return text == "True"_L1;
    case Role::Kind::Picture:
        return SharedConstants::pictureLocation(r.folder, text);
    case Role::Kind::Text:
        break;
    }
    return text;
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
    if (row < 0 || row >= m_rows.size())
        return {};
    for (int i = 0; i < m_roles.size(); ++i) {
        if (m_roles.at(i).path == path)
            return m_rows.at(row).at(i);
    }
    return {};
}

int FeedListModel::rowOf(const QString &path, const QString &text) const
{
    const auto role = std::find_if(m_roles.cbegin(), m_roles.cend(),
                                   [&path](const Role &r) { return r.path == path; });
    if (role == m_roles.cend())
        return -1;
    const qsizetype column = role - m_roles.cbegin();
    for (int row = 0; row < m_rows.size(); ++row) {
        if (m_rows.at(row).at(column) == text)
            return row;
    }
    return -1;
}

QList<QStringList> FeedListModel::rowsOf(const QList<FeedElement> &items) const
{
    QList<QStringList> rows;
    rows.reserve(items.size());
    for (const FeedElement &item : items) {
        QStringList texts;
        texts.reserve(m_roles.size());
        for (const Role &role : m_roles)
            texts.append(item.text(role.path));
        rows.append(std::move(texts));
    }
    return rows;
}

void FeedListModel::replace(const QList<FeedElement> &items)
{
    beginResetModel();
    m_rows = rowsOf(items);
    endResetModel();
    Q_EMIT countChanged();
}

void FeedListModel::append(const QList<FeedElement> &items)
{
    if (items.isEmpty())
        return;
    const int first = int(m_rows.size());
    beginInsertRows({}, first, first + int(items.size()) - 1);
    m_rows.append(rowsOf(items));
    endInsertRows();
    Q_EMIT countChanged();
}
