#include "feed/FeedElement.h"
#include "feed/FeedListModel.h"

#include <QAbstractItemModelTester>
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

QTEST_GUILESS_MAIN(TestFeedListModel)
#include "tst_feedlistmodel.moc"
