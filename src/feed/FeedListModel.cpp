/*
 * Keeps feed items as rows of texts and serves them to views by role. The reader turns each item
 * into one byte array, from which data(), text() and rowOf() pick a text by role index. The models
 * of list roles sit in one flat list, row after row, so rows and lists must grow and shrink
 * together. Content comes in through replace() and append(), which both add rows with appendRows()
 * between the begin and end calls of an insertion.
 */
#include "FeedListModel.h"

#include "SharedConstants.h"

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int FirstRole = Qt::UserRole + 1;

// "SubCategories/SubCategory": the list at "SubCategories", its items named
// "SubCategory".
std::pair<QStringView, QStringView> listAndItem(QStringView path)
{
    // The last slash splits, so a deeper path keeps its earlier steps in the list part: "a/b/c"
    // gives "a/b" and "c".
    const qsizetype slash = path.lastIndexOf(u'/');
    if (slash < 0)
        return {{}, path};
    return {path.first(slash), path.sliced(slash + 1)};
}

} // namespace

// m_roles must stay declared before m_reader, whose paths are built from it. A list role passes an
// empty path instead of being left out, so that a text's position equals its role's index.
FeedListModel::FeedListModel(QList<Role> roles, QObject *parent)
    : QAbstractListModel(parent), m_roles(std::move(roles)), m_reader([this] {
          QStringList paths;
          for (const Role &role : m_roles)
              paths.append(role.kind == Role::Kind::List ? QString() : role.path);
          return paths;
      }())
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
    // With three roles, indexes 0 to 2 are theirs and 3 is the even-row role. Built-in roles such
    // as Qt::DisplayRole come out below zero and give an invalid value.
    if (roleIndex == m_roles.size())
        return index.row() % 2 == 0;
    if (roleIndex < 0 || roleIndex > m_roles.size())
        return {};
    const Role &r = m_roles.at(roleIndex);
    const QString text = FeedRowTexts::text(m_rows.at(index.row()), roleIndex);
    switch (r.kind) {
    case Role::Kind::Flag:
        return text == "True"_L1;
    case Role::Kind::Picture:
        return SharedConstants::pictureLocation(r.folder, text);
    case Role::Kind::List:
        // Lists are counted among the list roles only: with list roles at indexes 1 and 4, role 4
        // is list 1.
        return QVariant::fromValue(listAt(index.row(), m_listRoles.indexOf(roleIndex)));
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
            return FeedRowTexts::text(m_rows.at(row), i);
    }
    return {};
}

FeedListModel *FeedListModel::list(int row, const QString &path) const
{
    if (row < 0 || row >= m_rows.size())
        return nullptr;
    for (qsizetype i = 0; i < m_listRoles.size(); ++i) {
        if (m_roles.at(m_listRoles.at(i)).path == path)
            return listAt(row, i);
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
        if (FeedRowTexts::text(m_rows.at(row), column) == text)
            return row;
    }
    return -1;
}

QList<QList<FeedElement>> FeedListModel::listsOf(const FeedElement &item) const
{
    QList<QList<FeedElement>> lists;
    for (qsizetype roleIndex : m_listRoles) {
        const auto [list, itemName] = listAndItem(m_roles.at(roleIndex).path);
        lists.append(item.items(list, itemName));
    }
    return lists;
}

void FeedListModel::appendRows(const QList<FeedElement> &items, qsizetype first)
{
    // A first fill of 20 rows reserves 20 and a second page of 20 reserves 40. The third reserves
    // max(60, 80) = 80, which leaves room for a fourth.
    const qsizetype added = items.size() - first;
    // Exactly the rows of a first fill; growing geometrically for pages.
    m_rows.reserve(std::max(m_rows.size() + added, 2 * m_rows.size()));
    for (qsizetype i = first; i < items.size(); ++i) {
        const FeedElement &item = items.at(i);
        m_rows.append(m_reader.read(item));
        if (m_listRoles.isEmpty())
            continue;
        const QList<QList<FeedElement>> lists = listsOf(item);
        for (qsizetype l = 0; l < m_listRoles.size(); ++l) {
            // Models are added in list role order, which listAt() counts on: with two list roles,
            // the second list of row 3 is at 3 * 2 + 1 = 7.
            auto *model = new FeedListModel(m_roles.at(m_listRoles.at(l)).items, this);
            model->replace(lists.at(l));
            m_lists.append(model);
        }
    }
}

void FeedListModel::replace(const QList<FeedElement> &items)
{
    // Row by row, never a reset: a view keeps its delegates and its position,
    // and rows that read the same are left alone.
    const int oldCount = count();
    const int newCount = int(items.size());
    const int kept = std::min(oldCount, newCount);
    // Done apart from the texts, since a row's list can change while its own texts stay the same.
    // The row keeps its model, so that model reports the change and this one does not.
    if (!m_listRoles.isEmpty()) {
        for (int row = 0; row < kept; ++row) {
            const QList<QList<FeedElement>> lists = listsOf(items.at(row));
            for (qsizetype l = 0; l < m_listRoles.size(); ++l)
                listAt(row, l)->replace(lists.at(l));
        }
    }
    // Runs of rows that read otherwise than before: changed, then told.
    int run = -1;
    const auto endRun = [this, &run](int end) {
        if (run >= 0)
            Q_EMIT dataChanged(index(run), index(end - 1));
        run = -1;
    };
    // If rows 1, 2 and 4 of five differ, the equal row 3 ends the first run and rows 1 to 2 are
    // reported; the call after the loop reports row 4. With no run open, endRun() emits nothing.
    for (int row = 0; row < kept; ++row) {
        QByteArray texts = m_reader.read(items.at(row));
        if (texts == m_rows.at(row)) {
            endRun(row);
            continue;
        }
        m_rows[row] = std::move(texts);
        if (run < 0)
            run = row;
    }
    endRun(kept);
    if (newCount < oldCount) {
        beginRemoveRows({}, newCount, oldCount - 1);
        // A view may still hold a removed row's list until its delegate goes.
        const qsizetype keptLists = qsizetype(newCount) * m_listRoles.size();
        for (FeedListModel *list : m_lists.sliced(keptLists))
            list->deleteLater();
        // Both lists are cut before endRemoveRows(), after which views read the model again.
        m_rows.resize(newCount);
        m_lists.resize(keptLists);
        endRemoveRows();
    } else if (newCount > oldCount) {
        beginInsertRows({}, oldCount, newCount - 1);
        appendRows(items, oldCount);
        endInsertRows();
    }
    if (newCount != oldCount)
        Q_EMIT countChanged();
}

void FeedListModel::append(const QList<FeedElement> &items)
{
    // beginInsertRows() needs a last row that is not before the first, which an empty page could
    // not give.
    if (items.isEmpty())
        return;
    const int first = count();
    beginInsertRows({}, first, first + int(items.size()) - 1);
    appendRows(items, 0);
    endInsertRows();
    Q_EMIT countChanged();
}
