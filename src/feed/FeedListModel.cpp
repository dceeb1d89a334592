#include "FeedListModel.h"

#include "SharedConstants.h"

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int FirstRole = Qt::UserRole + 1;

// "SubCategories/SubCategory": the list at "SubCategories", its items named
// "SubCategory".
std::pair<QStringView, QStringView> listAndItem(QStringView path)
{
    const qsizetype slash = path.lastIndexOf(u'/');
    if (slash < 0)
        return {{}, path};
    return {path.first(slash), path.sliced(slash + 1)};
}

} // namespace

FeedListModel::FeedListModel(QList<Role> roles, QObject *parent)
    : QAbstractListModel(parent), m_roles(std::move(roles))
{
    for (qsizetype i = 0; i < m_roles.size(); ++i) {
        if (m_roles.at(i).kind == Role::Kind::List)
            m_listRoles.append(i);
    }
}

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
    const Row &row = m_rows.at(index.row());
    const QString &text = row.texts.at(roleIndex);
    switch (r.kind) {
    case Role::Kind::Flag:
        return text == "True"_L1;
    case Role::Kind::Picture:
        return SharedConstants::pictureLocation(r.folder, text);
    case Role::Kind::List:
        return QVariant::fromValue(row.lists.at(m_listRoles.indexOf(roleIndex)));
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
            return m_rows.at(row).texts.at(i);
    }
    return {};
}

FeedListModel *FeedListModel::list(int row, const QString &path) const
{
    if (row < 0 || row >= m_rows.size())
        return nullptr;
    for (qsizetype i = 0; i < m_listRoles.size(); ++i) {
        if (m_roles.at(m_listRoles.at(i)).path == path)
            return m_rows.at(row).lists.at(i);
    }
    return nullptr;
}

int FeedListModel::rowOf(const QString &path, const QString &text) const
{
    const auto role = std::find_if(m_roles.cbegin(), m_roles.cend(),
                                   [&path](const Role &r) { return r.path == path; });
    if (role == m_roles.cend())
        return -1;
    const qsizetype column = role - m_roles.cbegin();
    for (int row = 0; row < m_rows.size(); ++row) {
        if (m_rows.at(row).texts.at(column) == text)
            return row;
    }
    return -1;
}

QList<FeedListModel::Read> FeedListModel::read(const QList<FeedElement> &items) const
{
    QList<Read> rows;
    rows.reserve(items.size());
    for (const FeedElement &item : items) {
        Read row;
        row.texts.reserve(m_roles.size());
        for (const Role &role : m_roles) {
            if (role.kind != Role::Kind::List) {
                row.texts.append(item.text(role.path));
                continue;
            }
            row.texts.append(QString());
            const auto [list, itemName] = listAndItem(role.path);
            row.lists.append(item.items(list, itemName));
        }
        rows.append(std::move(row));
    }
    return rows;
}

QList<FeedListModel *> FeedListModel::newLists(const QList<QList<FeedElement>> &lists)
{
    QList<FeedListModel *> models;
    for (qsizetype i = 0; i < m_listRoles.size(); ++i) {
        auto *model = new FeedListModel(m_roles.at(m_listRoles.at(i)).items, this);
        model->replace(lists.at(i));
        models.append(model);
    }
    return models;
}

void FeedListModel::replace(const QList<FeedElement> &items)
{
    // Row by row, never a reset: a view keeps its delegates and its position,
    // and rows that read the same are left alone.
    QList<Read> rows = read(items);
    const int oldCount = count();
    const int newCount = int(rows.size());
    const int kept = std::min(oldCount, newCount);
    for (int row = 0; row < kept; ++row) {
        for (qsizetype i = 0; i < m_listRoles.size(); ++i)
            m_rows.at(row).lists.at(i)->replace(rows.at(row).lists.at(i));
    }
    int row = 0;
    while (row < kept) {
        if (m_rows.at(row).texts == rows.at(row).texts) {
            ++row;
            continue;
        }
        const int first = row;
        for (; row < kept && m_rows.at(row).texts != rows.at(row).texts; ++row)
            m_rows[row].texts = std::move(rows[row].texts);
        Q_EMIT dataChanged(index(first), index(row - 1));
    }
    if (newCount < oldCount) {
        beginRemoveRows({}, newCount, oldCount - 1);
        // A view may still hold a removed row's list until its delegate goes.
        for (const Row &removed : m_rows.sliced(newCount)) {
            for (FeedListModel *list : removed.lists)
                list->deleteLater();
        }
        m_rows.resize(newCount);
        endRemoveRows();
    } else if (newCount > oldCount) {
        QList<Row> added;
        for (Read &r : rows.sliced(oldCount))
            added.append({std::move(r.texts), newLists(r.lists)});
        beginInsertRows({}, oldCount, newCount - 1);
        m_rows.append(std::move(added));
        endInsertRows();
    }
    if (newCount != oldCount)
        Q_EMIT countChanged();
}

void FeedListModel::append(const QList<FeedElement> &items)
{
    if (items.isEmpty())
        return;
    QList<Row> added;
    for (Read &r : read(items))
        added.append({std::move(r.texts), newLists(r.lists)});
    const int first = int(m_rows.size());
    beginInsertRows({}, first, first + int(added.size()) - 1);
    m_rows.append(std::move(added));
    endInsertRows();
    Q_EMIT countChanged();
}
