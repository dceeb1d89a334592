/*
 * Builds XML documents with lists of a chosen length, parses them and checks how many items
 * survive reading. A table row names a reader, the path of the list, the item's element name and a
 * count; document() turns these into bytes, FeedDocument::parse() into an element tree, and
 * keptIds() runs the reader on that tree. Since each item carries its position as its Id, the Ids
 * that come back show which items were kept as well as how many. A second test builds lists inside
 * list items and reads them through the nested models of FeedListModel.
 */
#include "feed/ArticleDocument.h"
#include "feed/FeedDocument.h"
#include "feed/FeedListModel.h"
#include "feed/HomeDocument.h"

#include <QTest>

using namespace Qt::Literals::StringLiterals;

// A list of absurd length in a document keeps its first items only, for
// every reader: a million empty items cost what the bound allows.
class TestFeedListBound : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void readersKeepTheFirstItems_data();
    void readersKeepTheFirstItems();
    void nestedListsAreBoundedEach();
};

namespace {

// The table carries this as an int, and the test function casts it back.
enum class Reader
{
    HomeTopNews,
    LatestNewsPage,
    ArticleGallery,
    ListModel,
};

// count items named item, each with its position as its Id, inside path.
QByteArray document(const QByteArray &path, const QByteArray &item, int count)
{
    QByteArray items;
    // Besides two copies of the name, an item takes 14 fixed characters, which leaves 6 for the
    // digits: just enough for 999999, the last Id of a million items.
    items.reserve(qsizetype(count) * (2 * item.size() + 20));
    for (int i = 0; i < count; ++i)
        items += '<' + item + "><Id>" + QByteArray::number(i) + "</Id></" + item + '>';
    QByteArray open;
    QByteArray close;
    // Opening tags are appended and closing tags prepended, so they nest: a path of a/b gives
    // <a><b> before the items and </b></a> after them.
    for (const QByteArray &step : path.split('/')) {
        open += '<' + step + '>';
        close.prepend("</" + step + '>');
    }
    return "<r>" + open + items + close + "</r>";
}

// The Id texts of the items the reader kept.
QStringList keptIds(Reader reader, const FeedElement &root)
{
    QList<FeedElement> items;
    switch (reader) {
    case Reader::HomeTopNews:
        items = HomeDocument::read(root).topNews;
        break;
    case Reader::LatestNewsPage:
        items = LatestNewsPage::read(root).latestNews;
        break;
    case Reader::ArticleGallery:
        items = ArticleDocument::read(root).gallery;
        break;
    // The model hands out text by row and not a list of elements, so this case collects its Ids
    // itself and returns early.
    case Reader::ListModel: {
        FeedListModel model({{"id", u"Id"_s}});
        model.replace(root.items(u"Videos", u"Video"));
        QStringList ids;
        for (int row = 0; row < model.count(); ++row)
            ids << model.text(row, u"Id"_s);
        return ids;
    }
    }
    QStringList ids;
    // The const view keeps the loop from detaching the shared list.
    for (const FeedElement &item : std::as_const(items))
        ids << item.text(u"Id");
    return ids;
}

} // namespace

void TestFeedListBound::readersKeepTheFirstItems_data()
{
    QTest::addColumn<int>("reader");
    QTest::addColumn<QByteArray>("path");
    QTest::addColumn<QByteArray>("item");
    QTest::addColumn<int>("count");

    // Written out, so that a changed bound is seen here.
    constexpr int bound = 500;
    const QByteArray gallery = "lstNewsDetails/news/picturesgallery";
    QTest::addRow("top news at the bound")
        << int(Reader::HomeTopNews) << QByteArray("lstTopNews") << QByteArray("topnews") << bound;
    // 501 is the smallest count that must lose an item, and the lost one must be Id 500.
    QTest::addRow("top news one past it") << int(Reader::HomeTopNews) << QByteArray("lstTopNews")
                                          << QByteArray("topnews") << bound + 1;
    QTest::addRow("latest news page of a million")
        << int(Reader::LatestNewsPage) << QByteArray("lstLatestNews") << QByteArray("latestnews")
        << 1000000;
    QTest::addRow("gallery one past the bound")
        << int(Reader::ArticleGallery) << gallery << QByteArray("picture") << bound + 1;
    QTest::addRow("gallery of a million")
        << int(Reader::ArticleGallery) << gallery << QByteArray("picture") << 1000000;
    QTest::addRow("list model of a million")
        << int(Reader::ListModel) << QByteArray("Videos") << QByteArray("Video") << 1000000;
    // Below the bound nothing is cut: ten items come back as Ids 0 to 9.
    QTest::addRow("short list kept whole")
        << int(Reader::ListModel) << QByteArray("Videos") << QByteArray("Video") << 10;
}

void TestFeedListBound::readersKeepTheFirstItems()
{
    QFETCH(int, reader);
    QFETCH(QByteArray, path);
    QFETCH(QByteArray, item);
    QFETCH(int, count);

    const std::optional<FeedElement> root = FeedDocument::parse(document(path, item, count));
    // A failed check returns from the function, so the dereference below always has a value.
    QVERIFY(root);
    const QStringList ids = keptIds(Reader(reader), *root);
    // For 501 items this gives 500, with 499 as the last Id; for 10 it gives 10, with 9 as the
    // last. Size, first and last together tell the first 500 from the last 500, which would begin
    // at Id 1.
    const int kept = std::min(count, 500);
    QCOMPARE(ids.size(), kept);
    QCOMPARE(ids.first(), u"0"_s);
    QCOMPARE(ids.last(), QString::number(kept - 1));
}

// The menu's shape: every category's own list of sub-categories is bounded
// too, not only the list of categories.
void TestFeedListBound::nestedListsAreBoundedEach()
{
    // One past the bound at both levels, so that each list has to lose exactly one item.
    constexpr int categories = 501;
    constexpr int subCategories = 501;
    QByteArray bytes = "<r><lstCategory>";
    const QByteArray category = "<category><Id>1</Id><SubCategories>" +
                                QByteArray("<SubCategory/>").repeated(subCategories) +
                                "</SubCategories></category>";
    for (int i = 0; i < categories; ++i)
        bytes += category;
    bytes += "</lstCategory></r>";
    const std::optional<FeedElement> root = FeedDocument::parse(bytes);
    QVERIFY(root);

    // The second role is a list: its path is followed from within each category, and the rows
    // found there form a model of their own.
    FeedListModel model({{"id", u"Id"_s},
                         {"subCategories",
                          u"SubCategories/SubCategory"_s,
                          FeedListModel::Role::Kind::List,
                          {},
                          {}}});
    model.replace(root->items(u"lstCategory", u"category"));
    QCOMPARE(model.count(), 500);
    // The first and the last kept row are both looked at: a bound shared by all the nested lists
    // would be used up early and leave the last row short. The count check above returns on
    // failure, so the last index is never -1 here.
    for (int row : {0, model.count() - 1}) {
        const FeedListModel *sub = model.list(row, u"SubCategories/SubCategory"_s);
        QVERIFY(sub);
        QCOMPARE(sub->count(), 500);
    }
}

// Nothing here draws, so the test runs with a core application and needs no display.
QTEST_GUILESS_MAIN(TestFeedListBound)
#include "tst_feedlistbound.moc"
