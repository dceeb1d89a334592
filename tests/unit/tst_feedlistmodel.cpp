/*
 * Fills a FeedListModel with items built from short row strings or parsed from XML, then checks
 * both the rows it shows and the exact signals it sent to get there. Spies are attached only once
 * the starting rows are in place, so they record just the replace() or append() under test. The
 * rows are then read back into the same string form they were made from, which lets one string
 * list serve as input and as expected result. A QAbstractItemModelTester stays attached meanwhile
 * and fails the test if the model breaks the item model rules.
 */
#include "feed/FeedDocument.h"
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
    // The row must hold a colon, because at(1) needs a second part, and text after a second colon
    // would be left out. "2:" still gives two parts, as split() keeps empty ones by default, so
    // its title is empty.
    const QStringList parts = row.split(u':');
    FeedElement news(u"news"_s);
    FeedElement id(u"Id"_s);
    id.appendText(parts.at(0));
    FeedElement title(u"Title"_s);
    title.appendText(parts.at(1));
    // The text goes in before the move; the locals are spent after it.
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

// The inverse of item(): Id and Title are joined with a colon again, so the result compares
// directly with the strings the model was filled from. An empty title comes back as "2:".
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
    // The first two arguments of dataChanged are the top left and bottom right index, so a change
    // of row 1 alone reads as {1, 1}. An index carries its row number with it, so the range can
    // still be read after the model has changed further. The roles named by the signal are not
    // compared.
    QList<Range> list;
    for (const QList<QVariant> &args : spy)
        list.append({args.at(0).value<QModelIndex>().row(), args.at(1).value<QModelIndex>().row()});
    return list;
}

// The rows of rowsInserted or rowsRemoved signals.
QList<Range> rowRanges(const QSignalSpy &spy)
{
    // Argument 0 is the parent index and is skipped. First and last are both inclusive: two rows
    // added below two others read as {2, 3}.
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
    // Qt Test pairs a slot with the one of the same name ending in _data and runs it once per row
    // of that table. A renamed test needs its table renamed with it.
    void replaceChangesRowsInPlace_data();
    void replaceChangesRowsInPlace();
    void appendAddsBelow();
    void listRolesReplaceInPlace_data();
    void listRolesReplaceInPlace();
    void rowsReadEveryField_data();
    void rowsReadEveryField();
    void appendAfterReplace_data();
    void appendAfterReplace();
};

// The range columns list the signals in the order they are sent. Old and new rows are matched by
// position, not by Id: the common length is compared row by row, and only the difference in length
// is inserted or removed.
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
    // Rows 0, 2 and 3 differ and row 1 does not. Neighbouring changes are joined into one signal,
    // and the unchanged row splits them, hence {0, 0} and {2, 3}.
    QTest::addRow("two runs of other news")
        << QStringList{u"1:أ"_s, u"2:ب"_s, u"3:ج"_s, u"4:د"_s}
        << QStringList{u"9:أ"_s, u"2:ب"_s, u"8:ج"_s, u"7:د"_s} << QList<Range>{{0, 0}, {2, 3}}
        << QList<Range>{} << QList<Range>{};
    QTest::addRow("longer: added at the end")
        << QStringList{u"1:أ"_s, u"2:ب"_s} << QStringList{u"1:أ"_s, u"2:ب"_s, u"3:ج"_s, u"4:د"_s}
        << QList<Range>{} << QList<Range>{{2, 3}} << QList<Range>{};
    // Row 0 is equal, so nothing is changed and rows 1 and 2 go in a single removal.
    QTest::addRow("shorter: taken from the end")
        << abc << QStringList{u"1:أ"_s} << QList<Range>{} << QList<Range>{} << QList<Range>{{1, 2}};
    QTest::addRow("from empty") << QStringList{} << QStringList{u"1:أ"_s, u"2:ب"_s}
                                << QList<Range>{} << QList<Range>{{0, 1}} << QList<Range>{};
    // Emptying is expected as an ordinary removal of rows 0 to 2, not as a reset.
    QTest::addRow("to empty") << abc << QStringList{} << QList<Range>{} << QList<Range>{}
                              << QList<Range>{{0, 2}};
    QTest::addRow("a new first row and one more")
        << QStringList{u"1:أ"_s, u"2:ب"_s} << QStringList{u"5:هـ"_s, u"2:ب"_s, u"3:ج"_s}
        << QList<Range>{{0, 0}} << QList<Range>{{2, 2}} << QList<Range>{};
    // Three rows become two: row 1 turns from "2:ب" into "6:و" and row 2 is removed. Nothing is
    // moved, whichever Id went away.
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

    // Each role is given as the name that roleNames() reports, then the element path that text()
    // takes. The evenRow role looked up further down is not in this list; the model supplies it
    // itself.
    FeedListModel model({{"Id", u"Id"_s}, {"headline", u"Title"_s}});
    // Declared after the model, so it is destroyed first. The QtTest mode turns a broken model
    // rule into a failure of this test.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.replace(items(before));
    // The starting rows are checked first; without them the signals counted below would mean
    // nothing.
    QCOMPARE(rowsOf(model), before);

    QSignalSpy changes(&model, &QAbstractItemModel::dataChanged);
    QSignalSpy insertions(&model, &QAbstractItemModel::rowsInserted);
    QSignalSpy removals(&model, &QAbstractItemModel::rowsRemoved);
    // A reset or a layout change could end in the right rows too, but would cost a view its place,
    // so both are watched and must stay at zero.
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
    // The count signal comes once per replace(), and only if the length differs: three rows to one
    // gives 1, three to three gives 0 even where a title changed.
    QCOMPARE(counts.size(), before.size() == after.size() ? 0 : 1);
    // Rows keep their alternation.
    const int evenRow = model.roleNames().key("evenRow");
    for (int row = 0; row < model.count(); ++row)
        QCOMPARE(model.data(model.index(row), evenRow).toBool(), row % 2 == 0);
}

// Rows already shown stay untouched while a further page is added.
void TestFeedListModel::appendAddsBelow()
{
    FeedListModel model({{"Id", u"Id"_s}, {"headline", u"Title"_s}});
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.replace(items({u"1:أ"_s, u"2:ب"_s}));
    QSignalSpy insertions(&model, &QAbstractItemModel::rowsInserted);
    model.append(items({u"3:ج"_s, u"4:د"_s}));
    // Appending nothing must send no insertion; the single range {2, 3} expected below comes from
    // the call before it.
    model.append({});
    // The extra parentheses are needed because the macro would otherwise split its arguments at
    // the commas inside the braces.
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
    // Without a colon the element SubCategories is missing altogether. "2:" goes on and gets the
    // element, with no sub-category in it.
    if (parts.size() < 2)
        return category;
    FeedElement subs(u"SubCategories"_s);
    // Splitting an empty text would otherwise give one empty name, and "2:" would get a nameless
    // sub-category.
    const QStringList names = parts.at(1).split(u',', Qt::SkipEmptyParts);
    for (qsizetype i = 0; i < names.size(); ++i) {
        FeedElement sub(u"SubCategory"_s);
        // Spelled in lower case, unlike the Id of the category itself; the role of the nested list
        // uses this same spelling.
        FeedElement subId(u"id"_s);
        // The two are joined as text, not added: category "2" gives its first sub-category "21".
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
    // Role numbers are the keys of roleNames(), so a role is found by its name through a reverse
    // lookup.
    const int listRole = model.roleNames().key("subCategories");
    for (int row = 0; row < model.count(); ++row) {
        // The value of a list role is a pointer to the nested model of that row. It is used
        // without a null check, so a row whose item has no sub-list must give an empty model here,
        // not none.
        auto *subs = model.data(model.index(row), listRole).value<FeedListModel *>();
        QStringList names;
        for (int sub = 0; sub < subs->count(); ++sub)
            names << subs->text(sub, u"Name"_s);
        // The colon is written even when there are no names, so a category made from "2" reads
        // back as "2:".
        rows << model.text(row, u"Id"_s) + u':' + names.join(u',');
    }
    return rows;
}

} // namespace

// The last two columns are about the nested list of row 0 only, while "changed" is about the outer
// model. A change inside a nested list must not show up as a changed outer row.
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
    // The nested list grows from one row to three, which it reports itself as {1, 2}.
    QTest::addRow("a sub-list grows, its row stays")
        << QStringList{u"2:أ"_s} << QStringList{u"2:أ,ب,ج"_s} << QList<Range>{}
        << QList<Range>{{1, 2}} << QList<Range>{};
    QTest::addRow("a sub-list empties")
        << QStringList{u"2:أ,ب"_s, u"3:ج"_s} << QStringList{u"2:"_s, u"3:ج"_s} << QList<Range>{}
        << QList<Range>{} << QList<Range>{{0, 1}};
    QTest::addRow("an absent sub-list reads as empty")
        << QStringList{u"2:أ"_s} << QStringList{u"2"_s} << QList<Range>{} << QList<Range>{}
        << QList<Range>{{0, 0}};
    // The sub-category's id follows the category, from "21" to "51", but no nested row comes or
    // goes, so both list columns are empty. The outer row counts as changed because its own Id
    // did.
    QTest::addRow("another id, the same sub-list")
        << QStringList{u"2:أ"_s} << QStringList{u"5:أ"_s} << QList<Range>{{0, 0}} << QList<Range>{}
        << QList<Range>{};
    QTest::addRow("a row taken away") << QStringList{u"2:أ"_s, u"3:ب"_s} << QStringList{u"2:أ"_s}
                                      << QList<Range>{} << QList<Range>{} << QList<Range>{};
    // There is no first list before the replace, so the two list columns are not compared for this
    // row.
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
    // A role of kind List takes the path of the repeated element and, last, the roles of the
    // nested model, whose paths start at that element.
    FeedListModel model({{"Id", u"Id"_s},
                         {"subCategories",
                          u"SubCategories/SubCategory"_s,
                          Role::Kind::List,
                          {},
                          {{"id", u"id"_s}, {"Name", u"Name"_s}}}});
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.replace(categories(before));
    QCOMPARE(categoryRowsOf(model), before);
    // A QPointer turns null when its object is destroyed, which the checks at the end use to see
    // which lists are gone.
    QList<QPointer<FeedListModel>> lists;
    std::vector<std::unique_ptr<QAbstractItemModelTester>> listTesters;
    for (int row = 0; row < model.count(); ++row) {
        lists.append(model.list(row, u"SubCategories/SubCategory"_s));
        listTesters.push_back(std::make_unique<QAbstractItemModelTester>(
            lists.last(), QAbstractItemModelTester::FailureReportingMode::QtTest));
    }
    // For "2:أ,ب" the part before the colon is "2", so the second sub-category must have the id
    // "22".
    if (!before.isEmpty() && before.first().contains(u','))
        QCOMPARE(lists.first()->text(1, u"id"_s), before.first().section(u':', 0, 0) + u'2');

    QSignalSpy changes(&model, &QAbstractItemModel::dataChanged);
    QSignalSpy resets(&model, &QAbstractItemModel::modelAboutToBeReset);
    // A spy needs its sender when it is made, and with no starting rows there is no list to watch.
    // They stay unset then, and the comparison below is skipped.
    std::optional<QSignalSpy> inserted;
    std::optional<QSignalSpy> removed;
    if (!lists.isEmpty()) {
        inserted.emplace(lists.first(), &QAbstractItemModel::rowsInserted);
        removed.emplace(lists.first(), &QAbstractItemModel::rowsRemoved);
    }
    model.replace(categories(after));

    // The rows as categoryRowsOf() will spell them: "2" becomes "2:", the others stay as they are.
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
        // Pointers are compared, not contents: a view bound to the nested model must keep the very
        // same object.
        if (row < model.count())
            QCOMPARE(model.list(row, u"SubCategories/SubCategory"_s), lists.at(row).get());
    }
    listTesters.clear();
    // Carries out deletions put off with deleteLater(). No event loop runs inside this function,
    // so they would otherwise still be pending when the pointers are checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Starts at the new row count, so it only looks at rows that were removed; "a row taken away"
    // checks list 1.
    for (int row = model.count(); row < lists.size(); ++row)
        QVERIFY(!lists.at(row));
    // One past the last row gives a null list, and a list path read as text gives an empty string.
    // The second check reads row 0, so each "after" in the table needs at least one row.
    QVERIFY(!model.list(model.count(), u"SubCategories/SubCategory"_s));
    QCOMPARE(model.text(0, u"SubCategories/SubCategory"_s), QString());
}

namespace {

// The roles of a news row, one of them two steps down.
QList<FeedListModel::Role> newsRoles()
{
    // The order has to match NewsPaths, as the test pairs the two by index.
    return {{"Id", u"Id"_s},
            {"headline", u"Title"_s},
            {"date", u"PublishDate"_s},
            {"pictureName", u"Media/Picture"_s}};
}

const QStringList NewsPaths{u"Id"_s, u"Title"_s, u"PublishDate"_s, u"Media/Picture"_s};

// The test spells out these four texts again as the expected ordinary rows, so both have to change
// together.
constexpr auto OrdinaryNews = u"<Id>1</Id><Title>خبر</Title><PublishDate>2 مايو</PublishDate>"
                              u"<Media><Picture>1.jpg</Picture></Media>";

QStringList textsOf(const FeedListModel &model, int row)
{
    QStringList texts;
    for (const QString &path : NewsPaths)
        texts << model.text(row, path);
    return texts;
}

} // namespace

// The texts stand in the order of NewsPaths, whatever the order of the fields. The fields are
// pasted into a news element, so they must be well-formed XML.
void TestFeedListModel::rowsReadEveryField_data()
{
    QTest::addColumn<QString>("news"); // the item's fields, as sent
    QTest::addColumn<QStringList>("texts");

    QTest::addRow("in the order of the roles")
        << u"<Id>7</Id><Title>عنوان</Title><PublishDate>1 مايو</PublishDate>"
           u"<Media><Picture>7.jpg</Picture></Media>"_s
        << QStringList{u"7"_s, u"عنوان"_s, u"1 مايو"_s, u"7.jpg"_s};
    QTest::addRow("in another order, among fields not shown")
        << u"<Media><Picture>7.jpg</Picture></Media><PublishTime>10:30</PublishTime>"
           u"<Title>عنوان</Title><HasVideo>True</HasVideo><Id>7</Id>"
           u"<PublishDate>1 مايو</PublishDate>"_s
        << QStringList{u"7"_s, u"عنوان"_s, u"1 مايو"_s, u"7.jpg"_s};
    // A path starts at the item itself: the Title inside Extra does not count as the item's Title,
    // and Media without a Picture gives an empty text.
    QTest::addRow("a field missing, one deeper down")
        << u"<Id>7</Id><Extra><Title>عنوان</Title></Extra><PublishDate>1 مايو</PublishDate>"
           u"<Media><Thumb>7.jpg</Thumb></Media>"_s
        << QStringList{u"7"_s, QString(), u"1 مايو"_s, QString()};
    QTest::addRow("fields empty") << u"<Id>7</Id><Title/><PublishDate></PublishDate><Media/>"_s
                                  << QStringList{u"7"_s, QString(), QString(), QString()};
    QTest::addRow("no field at all")
        << QString() << QStringList{QString(), QString(), QString(), QString()};
    QTest::addRow("only the last field")
        << u"<Media><Picture>7.jpg</Picture></Media>"_s
        << QStringList{QString(), QString(), QString(), u"7.jpg"_s};
    // The first match also decides for a path of two steps: the Picture comes from the first
    // Media, "a.jpg".
    QTest::addRow("two fields of one name: the first")
        << u"<Title>الأول</Title><Id>7</Id><Title>الثاني</Title>"
           u"<Media><Picture>a.jpg</Picture></Media><Media><Picture>b.jpg</Picture></Media>"_s
        << QStringList{u"7"_s, u"الأول"_s, QString(), u"a.jpg"_s};
    QTest::addRow("non-ASCII texts")
        << u"<Id>٧</Id><Title>خبر 😀 café</Title><PublishDate>١ مايو</PublishDate>"
           u"<Media><Picture>صورة.jpg</Picture></Media>"_s
        << QStringList{u"٧"_s, u"خبر 😀 café"_s, u"١ مايو"_s, u"صورة.jpg"_s};
    // Plain text, a CDATA section and plain text again make one title. The angle brackets inside
    // the section are text, not an element.
    QTest::addRow("a text in pieces")
        << u"<Id>7</Id><Title>خبر <![CDATA[<عاجل>]]> الآن</Title>"_s
        << QStringList{u"7"_s, u"خبر <عاجل> الآن"_s, QString(), QString()};
    // The spaces around 7 are not trimmed, and both named and numeric references are resolved:
    // &#x661; becomes the digit ١.
    QTest::addRow("references and spaces kept")
        << u"<Id> 7 </Id><Title>أ &amp; ب</Title><PublishDate>&#x661; مايو</PublishDate>"_s
        << QStringList{u" 7 "_s, u"أ & ب"_s, u"١ مايو"_s, QString()};
    // As when a screen reads a text: one byte order mark at its start goes.
    QTest::addRow("zero-width no-break spaces at the start")
        << u"<Id>&#xFEFF;&#xFEFF;7</Id><Title>&#xFEFF;عاجل</Title><PublishDate>1&#xFEFF;</PublishDate>"_s
        << QStringList{u"\uFEFF7"_s, u"عاجل"_s, u"1\uFEFF"_s, QString()};
}

void TestFeedListModel::rowsReadEveryField()
{
    QFETCH(QString, news);
    QFETCH(QStringList, texts);

    // Between two ordinary rows, so that each row is read on its own.
    const QString ordinary = u"<news>"_s + OrdinaryNews + u"</news>"_s;
    const QByteArray document = (u"<Page><lstNews>"_s + ordinary + u"<news>"_s + news +
                                 u"</news>"_s + ordinary + u"</lstNews></Page>"_s)
                                    .toUtf8();
    const std::optional<FeedElement> root = FeedDocument::parse(document);
    // Stops the test here if parsing failed, before the empty optional is used.
    QVERIFY(root);
    const QList<FeedElement> items = root->items(u"lstNews", u"news");
    // The item under test is read as items.at(1) below, so all three must have been found.
    QCOMPARE(items.size(), 3);

    FeedListModel model(newsRoles());
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.replace(items);
    const QStringList ordinaryTexts{u"1"_s, u"خبر"_s, u"2 مايو"_s, u"1.jpg"_s};
    QCOMPARE(textsOf(model, 0), ordinaryTexts);
    QCOMPARE(textsOf(model, 1), texts);
    QCOMPARE(textsOf(model, 2), ordinaryTexts);
    // The roles give what a screen reading the item itself would get.
    const QHash<int, QByteArray> roles = model.roleNames();
    // The same field is read in two ways, through the model's role and straight from the element
    // by its path, and both must give the expected text.
    for (qsizetype i = 0; i < NewsPaths.size(); ++i) {
        const QVariant shown = model.data(model.index(1), roles.key(newsRoles().at(i).name));
        QCOMPARE(shown.toString(), texts.at(i));
        QCOMPARE(shown.toString(), items.at(1).text(NewsPaths.at(i)));
    }
    // Rows 0 and 2 both have the title "خبر", so no row of the table may use exactly that title,
    // or the lookup would no longer single out row 1.
    QCOMPARE(model.rowOf(u"Title"_s, texts.at(1)), 1);

    // The same item read again changes nothing.
    QSignalSpy changes(&model, &QAbstractItemModel::dataChanged);
    model.replace(items);
    QCOMPARE(changes.size(), 0);
}

// Appending must start from the rows the refresh left, not from the first load, so the tables
// shrink, grow, empty and keep the list before the page arrives.
void TestFeedListModel::appendAfterReplace_data()
{
    QTest::addColumn<QStringList>("first");
    QTest::addColumn<QStringList>("refreshed");
    QTest::addColumn<QStringList>("page");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QList<Range>>("inserted"); // by the page

    // Three rows shrink to one, so the page of two lands at {1, 2}; a start taken from the first
    // load would be 3.
    QTest::addRow("refreshed to fewer rows")
        << QStringList{u"1:أ"_s, u"2:ب"_s, u"3:ج"_s} << QStringList{u"4:د"_s}
        << QStringList{u"5:هـ"_s, u"6:و"_s} << QStringList{u"4:د"_s, u"5:هـ"_s, u"6:و"_s}
        << QList<Range>{{1, 2}};
    QTest::addRow("refreshed to more rows")
        << QStringList{u"1:أ"_s} << QStringList{u"1:أ"_s, u"2:ب"_s, u"3:ج"_s}
        << QStringList{u"4:د"_s} << QStringList{u"1:أ"_s, u"2:ب"_s, u"3:ج"_s, u"4:د"_s}
        << QList<Range>{{3, 3}};
    QTest::addRow("refreshed to none")
        << QStringList{u"1:أ"_s, u"2:ب"_s} << QStringList{} << QStringList{u"3:ج"_s}
        << QStringList{u"3:ج"_s} << QList<Range>{{0, 0}};
    QTest::addRow("refreshed to the same")
        << QStringList{u"1:أ"_s, u"2:ب"_s} << QStringList{u"1:أ"_s, u"2:ب"_s}
        << QStringList{u"3:ج"_s} << QStringList{u"1:أ"_s, u"2:ب"_s, u"3:ج"_s}
        << QList<Range>{{2, 2}};
    // Empty titles are included, both in a row that is replaced and in one that is added.
    QTest::addRow("refreshed with other texts")
        << QStringList{u"1:أ"_s, u"2:ب"_s} << QStringList{u"1:خبر جديد"_s, u"2:"_s}
        << QStringList{u"3:ج"_s, u"4:"_s}
        << QStringList{u"1:خبر جديد"_s, u"2:"_s, u"3:ج"_s, u"4:"_s} << QList<Range>{{2, 3}};
}

void TestFeedListModel::appendAfterReplace()
{
    QFETCH(QStringList, first);
    QFETCH(QStringList, refreshed);
    QFETCH(QStringList, page);
    QFETCH(QStringList, rows);
    QFETCH(QList<Range>, inserted);

    FeedListModel model({{"Id", u"Id"_s}, {"headline", u"Title"_s}});
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.replace(items(first));
    model.replace(items(refreshed));
    QCOMPARE(rowsOf(model), refreshed);
    // Attached after both replaces, so that only the insertion made by the page is recorded.
    QSignalSpy insertions(&model, &QAbstractItemModel::rowsInserted);
    model.append(items(page));
    QCOMPARE(rowRanges(insertions), inserted);
    QCOMPARE(rowsOf(model), rows);
    QCOMPARE(model.count(), int(rows.size()));
    const int evenRow = model.roleNames().key("evenRow");
    // Alternation has to run on across the seam between refreshed and added rows.
    for (int row = 0; row < model.count(); ++row)
        QCOMPARE(model.data(model.index(row), evenRow).toBool(), row % 2 == 0);
}

// Sets up a QCoreApplication without a GUI, which is enough for models and posted events. The
// include below it is needed because the class with Q_OBJECT is declared in a source file.
QTEST_GUILESS_MAIN(TestFeedListModel)
#include "tst_feedlistmodel.moc"
