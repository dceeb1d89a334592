#include "feed/FeedElement.h"
#include "feed/FeedListModel.h"

#include <QAbstractItemModelTester>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

using Range = std::pair<int, int>;

// "7:عنوان" is an item with Id 7 and that title.
FeedElement item(const QString &row)
{
    const QStringList parts = row.split(u':');
    FeedElement news(u"news"_s);
    FeedElement id(u"Id"_s);
    id.appendText(parts.at(0));
    FeedElement title(u"Title"_s);
    title.appendText(parts.at(1));
    news.appendChild(std::move(id));
    news.appendChild(std::move(title));
    return news;
}

QList<FeedElement> items(const QStringList &rows)
{
    QList<FeedElement> list;
    for (const QString &row : rows)
        list.append(item(row));
    return list;
}

QStringList rowsOf(const FeedListModel &model)
{
    QStringList rows;
    for (int row = 0; row < model.count(); ++row)
        rows.append(model.text(row, u"Id"_s) + u':' + model.text(row, u"Title"_s));
    return rows;
}

// The rows of dataChanged signals.
QList<Range> changedRows(const QSignalSpy &spy)
{
    QList<Range> list;
    for (const QList<QVariant> &args : spy)
        list.append({args.at(0).value<QModelIndex>().row(), args.at(1).value<QModelIndex>().row()});
    return list;
}

// The rows of rowsInserted or rowsRemoved signals.
QList<Range> rowRanges(const QSignalSpy &spy)
{
    QList<Range> list;
    for (const QList<QVariant> &args : spy)
        list.append({args.at(1).toInt(), args.at(2).toInt()});
    return list;
}

} // namespace

// The list model's rows as a new list of items replaces them: rows are
// changed, added at the end or taken from the end, never reset, so a view
// keeps its place.
class TestFeedListModel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void replaceChangesRowsInPlace_data();
    void replaceChangesRowsInPlace();
    void appendAddsBelow();
    void listRolesReplaceInPlace_data();
    void listRolesReplaceInPlace();
};

void TestFeedListModel::replaceChangesRowsInPlace_data()
{
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QStringList>("after");
    QTest::addColumn<QList<Range>>("changed");
    QTest::addColumn<QList<Range>>("inserted");
    QTest::addColumn<QList<Range>>("removed");

    const QStringList abc{u"1:أ"_s, u"2:ب"_s, u"3:ج"_s};
    QTest::addRow("the same rows: nothing moves")
        << abc << abc << QList<Range>{} << QList<Range>{} << QList<Range>{};
    QTest::addRow("one title changed") << abc << QStringList{u"1:أ"_s, u"2:خبر جديد"_s, u"3:ج"_s}
                                       << QList<Range>{{1, 1}} << QList<Range>{} << QList<Range>{};
    QTest::addRow("two runs of other news")
        << QStringList{u"1:أ"_s, u"2:ب"_s, u"3:ج"_s, u"4:د"_s}
        << QStringList{u"9:أ"_s, u"2:ب"_s, u"8:ج"_s, u"7:د"_s} << QList<Range>{{0, 0}, {2, 3}}
        << QList<Range>{} << QList<Range>{};
    QTest::addRow("longer: added at the end")
        << QStringList{u"1:أ"_s, u"2:ب"_s} << QStringList{u"1:أ"_s, u"2:ب"_s, u"3:ج"_s, u"4:د"_s}
        << QList<Range>{} << QList<Range>{{2, 3}} << QList<Range>{};
    QTest::addRow("shorter: taken from the end")
        << abc << QStringList{u"1:أ"_s} << QList<Range>{} << QList<Range>{} << QList<Range>{{1, 2}};
    QTest::addRow("from empty") << QStringList{} << QStringList{u"1:أ"_s, u"2:ب"_s}
                                << QList<Range>{} << QList<Range>{{0, 1}} << QList<Range>{};
    QTest::addRow("to empty") << abc << QStringList{} << QList<Range>{} << QList<Range>{}
                              << QList<Range>{{0, 2}};
    QTest::addRow("a new first row and one more")
        << QStringList{u"1:أ"_s, u"2:ب"_s} << QStringList{u"5:هـ"_s, u"2:ب"_s, u"3:ج"_s}
        << QList<Range>{{0, 0}} << QList<Range>{{2, 2}} << QList<Range>{};
    QTest::addRow("a new last row and one fewer")
        << abc << QStringList{u"1:أ"_s, u"6:و"_s} << QList<Range>{{1, 1}} << QList<Range>{}
        << QList<Range>{{2, 2}};
}

void TestFeedListModel::replaceChangesRowsInPlace()
{
    QFETCH(QStringList, before);
    QFETCH(QStringList, after);
    QFETCH(QList<Range>, changed);
    QFETCH(QList<Range>, inserted);
    QFETCH(QList<Range>, removed);

    FeedListModel model({{"Id", u"Id"_s}, {"headline", u"Title"_s}});
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.replace(items(before));
    QCOMPARE(rowsOf(model), before);

    QSignalSpy changes(&model, &QAbstractItemModel::dataChanged);
    QSignalSpy insertions(&model, &QAbstractItemModel::rowsInserted);
    QSignalSpy removals(&model, &QAbstractItemModel::rowsRemoved);
    QSignalSpy resets(&model, &QAbstractItemModel::modelAboutToBeReset);
    QSignalSpy layouts(&model, &QAbstractItemModel::layoutAboutToBeChanged);
    QSignalSpy counts(&model, &FeedListModel::countChanged);
    model.replace(items(after));

    QCOMPARE(rowsOf(model), after);
    QCOMPARE(changedRows(changes), changed);
    QCOMPARE(rowRanges(insertions), inserted);
    QCOMPARE(rowRanges(removals), removed);
    QCOMPARE(resets.size(), 0);
    QCOMPARE(layouts.size(), 0);
    QCOMPARE(counts.size(), before.size() == after.size() ? 0 : 1);
    // Rows keep their alternation.
    const int evenRow = model.roleNames().key("evenRow");
    for (int row = 0; row < model.count(); ++row)
        QCOMPARE(model.data(model.index(row), evenRow).toBool(), row % 2 == 0);
}

void TestFeedListModel::appendAddsBelow()
{
    FeedListModel model({{"Id", u"Id"_s}, {"headline", u"Title"_s}});
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.replace(items({u"1:أ"_s, u"2:ب"_s}));
    QSignalSpy insertions(&model, &QAbstractItemModel::rowsInserted);
    model.append(items({u"3:ج"_s, u"4:د"_s}));
    model.append({});
    QCOMPARE(rowRanges(insertions), (QList<Range>{{2, 3}}));
    QCOMPARE(rowsOf(model), (QStringList{u"1:أ"_s, u"2:ب"_s, u"3:ج"_s, u"4:د"_s}));
}

namespace {

// "2:أ,ب" is a category with Id 2 whose sub-categories are named أ and ب,
// with ids 21, 22; "2:" has an empty sub-list and "2" none at all.
FeedElement category(const QString &row)
{
    const QStringList parts = row.split(u':');
    FeedElement category(u"category"_s);
    FeedElement id(u"Id"_s);
    id.appendText(parts.at(0));
    category.appendChild(std::move(id));
    if (parts.size() < 2)
        return category;
    FeedElement subs(u"SubCategories"_s);
    const QStringList names = parts.at(1).split(u',', Qt::SkipEmptyParts);
    for (qsizetype i = 0; i < names.size(); ++i) {
        FeedElement sub(u"SubCategory"_s);
        FeedElement subId(u"id"_s);
        subId.appendText(QString(parts.at(0) + QString::number(i + 1)));
        FeedElement name(u"Name"_s);
        name.appendText(names.at(i));
        sub.appendChild(std::move(subId));
        sub.appendChild(std::move(name));
        subs.appendChild(std::move(sub));
    }
    // Other elements in the list are not its items.
    subs.appendChild(FeedElement(u"Note"_s));
    category.appendChild(std::move(subs));
    return category;
}

QList<FeedElement> categories(const QStringList &rows)
{
    QList<FeedElement> list;
    for (const QString &row : rows)
        list.append(category(row));
    return list;
}

// The rows as they were made: "Id:name,name" per row.
QStringList categoryRowsOf(const FeedListModel &model)
{
    QStringList rows;
    const int listRole = model.roleNames().key("subCategories");
    for (int row = 0; row < model.count(); ++row) {
        auto *subs = model.data(model.index(row), listRole).value<FeedListModel *>();
        QStringList names;
        for (int sub = 0; sub < subs->count(); ++sub)
            names << subs->text(sub, u"Name"_s);
        rows << model.text(row, u"Id"_s) + u':' + names.join(u',');
    }
    return rows;
}

} // namespace

void TestFeedListModel::listRolesReplaceInPlace_data()
{
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QStringList>("after");
    QTest::addColumn<QList<Range>>("changed"); // of the parent
    QTest::addColumn<QList<Range>>("firstListInserted");
    QTest::addColumn<QList<Range>>("firstListRemoved");

    QTest::addRow("the same: nothing moves")
        << QStringList{u"2:أ,ب"_s, u"3:ج"_s} << QStringList{u"2:أ,ب"_s, u"3:ج"_s} << QList<Range>{}
        << QList<Range>{} << QList<Range>{};
    QTest::addRow("a sub-list grows, its row stays")
        << QStringList{u"2:أ"_s} << QStringList{u"2:أ,ب,ج"_s} << QList<Range>{}
        << QList<Range>{{1, 2}} << QList<Range>{};
    QTest::addRow("a sub-list empties")
        << QStringList{u"2:أ,ب"_s, u"3:ج"_s} << QStringList{u"2:"_s, u"3:ج"_s} << QList<Range>{}
        << QList<Range>{} << QList<Range>{{0, 1}};
    QTest::addRow("an absent sub-list reads as empty")
        << QStringList{u"2:أ"_s} << QStringList{u"2"_s} << QList<Range>{} << QList<Range>{}
        << QList<Range>{{0, 0}};
    QTest::addRow("another id, the same sub-list")
        << QStringList{u"2:أ"_s} << QStringList{u"5:أ"_s} << QList<Range>{{0, 0}} << QList<Range>{}
        << QList<Range>{};
    QTest::addRow("a row taken away") << QStringList{u"2:أ"_s, u"3:ب"_s} << QStringList{u"2:أ"_s}
                                      << QList<Range>{} << QList<Range>{} << QList<Range>{};
    QTest::addRow("from empty") << QStringList{} << QStringList{u"2:أ,ب"_s, u"3:"_s}
                                << QList<Range>{} << QList<Range>{} << QList<Range>{};
}

void TestFeedListModel::listRolesReplaceInPlace()
{
    QFETCH(QStringList, before);
    QFETCH(QStringList, after);
    QFETCH(QList<Range>, changed);
    QFETCH(QList<Range>, firstListInserted);
    QFETCH(QList<Range>, firstListRemoved);

    using Role = FeedListModel::Role;
    FeedListModel model({{"Id", u"Id"_s},
                         {"subCategories",
                          u"SubCategories/SubCategory"_s,
                          Role::Kind::List,
                          {},
                          {{"id", u"id"_s}, {"Name", u"Name"_s}}}});
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.replace(categories(before));
    QCOMPARE(categoryRowsOf(model), before);
    QList<QPointer<FeedListModel>> lists;
    std::vector<std::unique_ptr<QAbstractItemModelTester>> listTesters;
    for (int row = 0; row < model.count(); ++row) {
        lists.append(model.list(row, u"SubCategories/SubCategory"_s));
        listTesters.push_back(std::make_unique<QAbstractItemModelTester>(
            lists.last(), QAbstractItemModelTester::FailureReportingMode::QtTest));
    }
    if (!before.isEmpty() && before.first().contains(u','))
        QCOMPARE(lists.first()->text(1, u"id"_s), before.first().section(u':', 0, 0) + u'2');

    QSignalSpy changes(&model, &QAbstractItemModel::dataChanged);
    QSignalSpy resets(&model, &QAbstractItemModel::modelAboutToBeReset);
    std::optional<QSignalSpy> inserted;
    std::optional<QSignalSpy> removed;
    if (!lists.isEmpty()) {
        inserted.emplace(lists.first(), &QAbstractItemModel::rowsInserted);
        removed.emplace(lists.first(), &QAbstractItemModel::rowsRemoved);
    }
    model.replace(categories(after));

    const QStringList expected = [&after] {
        QStringList rows;
        for (const QString &row : after)
            rows << (row.contains(u':') ? row : row + u':');
        return rows;
    }();
    QCOMPARE(categoryRowsOf(model), expected);
    QCOMPARE(changedRows(changes), changed);
    QCOMPARE(resets.size(), 0);
    if (inserted) {
        QCOMPARE(rowRanges(*inserted), firstListInserted);
        QCOMPARE(rowRanges(*removed), firstListRemoved);
    }
    // A kept row keeps its list; a removed row's list goes once the views
    // have let go of it.
    for (int row = 0; row < lists.size(); ++row) {
        if (row < model.count())
            QCOMPARE(model.list(row, u"SubCategories/SubCategory"_s), lists.at(row).get());
    }
    listTesters.clear();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (int row = model.count(); row < lists.size(); ++row)
        QVERIFY(!lists.at(row));
    QVERIFY(!model.list(model.count(), u"SubCategories/SubCategory"_s));
    QCOMPARE(model.text(0, u"SubCategories/SubCategory"_s), QString());
}

QTEST_GUILESS_MAIN(TestFeedListModel)
#include "tst_feedlistmodel.moc"
