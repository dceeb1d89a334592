#include "feed/FeedDocument.h"
#include "feed/HomeDocument.h"

#include <QTest>

using namespace Qt::Literals::StringLiterals;

// Reading feed documents: what is a readable document at all, and what the
// home screen and the weather strip get out of one.
class TestFeedDocument : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void readable_data();
    void readable();
    void encodingDeclaration();
    void homeDocument_data();
    void homeDocument();
    void latestNewsPage_data();
    void latestNewsPage();
};

static QByteArray nested(int depth)
{
    return QByteArray("<a>").repeated(depth) + "x" + QByteArray("</a>").repeated(depth);
}

void TestFeedDocument::readable_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("readable");

    QTest::addRow("plain") << QByteArray("<root><a>1</a></root>") << true;
    QTest::addRow("with declaration")
        << QByteArray("<?xml version=\"1.0\" encoding=\"utf-8\"?><root/>") << true;
    QTest::addRow("escaped text") << QByteArray("<r><b>&lt;p&gt;&amp;</b></r>") << true;
    QTest::addRow("empty body") << QByteArray() << false;
    QTest::addRow("not closed") << QByteArray("<root><a>1</a>") << false;
    QTest::addRow("mismatched") << QByteArray("<root><a>1</b></root>") << false;
    QTest::addRow("two roots") << QByteArray("<a/><b/>") << false;
    QTest::addRow("html error page")
        << QByteArray("<html><body>Server Error<br></body></html>") << false;
    QTest::addRow("entity expansion")
        << QByteArray("<?xml version=\"1.0\"?><!DOCTYPE r [<!ENTITY a \"aaaaaaaaaa\">"
                      "<!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">"
                      "<!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\">]><r>&c;&c;&c;</r>")
        << false;
    QTest::addRow("external entity")
        << QByteArray("<!DOCTYPE r [<!ENTITY x SYSTEM \"file:///etc/passwd\">]><r>&x;</r>")
        << false;
    QTest::addRow("undeclared entity") << QByteArray("<r>&nbsp;</r>") << false;
    QTest::addRow("deepest allowed") << nested(FeedDocument::MaxDepth) << true;
    QTest::addRow("too deep") << nested(FeedDocument::MaxDepth + 1) << false;
    QTest::addRow("absurdly deep") << nested(200000) << false;
    QTest::addRow("unknown encoding")
        << QByteArray("<?xml version=\"1.0\" encoding=\"x-no-such\"?><r>a</r>") << false;
}

void TestFeedDocument::readable()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, readable);
    QCOMPARE(FeedDocument::parse(bytes).has_value(), readable);
}

void TestFeedDocument::encodingDeclaration()
{
    // "القاهرة" in windows-1256, as many Arabic sites still send.
    const QByteArray bytes = "<?xml version=\"1.0\" encoding=\"windows-1256\"?>"
                             "<r><weather><city>\xC7\xE1\xDE\xC7\xE5\xD1\xC9</city></weather></r>";
    const std::optional<FeedElement> root = FeedDocument::parse(bytes);
    QVERIFY(root);
    QCOMPARE(HomeDocument::readWeather(*root).city, u"القاهرة"_s);
}

void TestFeedDocument::homeDocument_data()
{
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<int>("topNews");
    QTest::addColumn<int>("topVideos");
    QTest::addColumn<QStringList>("latestIds");
    QTest::addColumn<QStringList>("weather"); // picture, city, temperature

    const QByteArray weather =
        "<weather><Picture>w3.png</Picture><city>عمّان</city><CurrentTemp>24</CurrentTemp>"
        "</weather>";
    QTest::addRow("full")
        << QByteArray("<HomePage><lstTopNews><topnews><Id>1</Id></topnews><topnews><Id>2</Id>"
                      "</topnews></lstTopNews><lstTopVideos><TopVideo><Id>9</Id></TopVideo>"
                      "</lstTopVideos><lstLatestNews><latestnews><Id>5</Id></latestnews>"
                      "<latestnews><Id>6</Id></latestnews></lstLatestNews>" +
                      weather + "</HomePage>")
        << 2 << 1 << QStringList{u"5"_s, u"6"_s} << QStringList{u"w3.png"_s, u"عمّان"_s, u"24"_s};
    QTest::addRow("root name not examined")
        << QByteArray("<anything><lstLatestNews><latestnews><Id>5</Id></latestnews>"
                      "</lstLatestNews></anything>")
        << 0 << 0 << QStringList{u"5"_s} << QStringList{QString(), QString(), QString()};
    QTest::addRow("absent top videos")
        << QByteArray("<r><lstTopNews><topnews><Id>1</Id></topnews></lstTopNews></r>") << 1 << 0
        << QStringList{} << QStringList{QString(), QString(), QString()};
    QTest::addRow("empty top videos")
        << QByteArray("<r><lstTopVideos/></r>") << 0 << 0 << QStringList{}
        << QStringList{QString(), QString(), QString()};
    QTest::addRow("two Id children: the first counts")
        << QByteArray("<r><lstLatestNews><latestnews><Id>7</Id><Id>8</Id></latestnews>"
                      "</lstLatestNews></r>")
        << 0 << 0 << QStringList{u"7"_s} << QStringList{QString(), QString(), QString()};
    QTest::addRow("extra children and lists ignored")
        << QByteArray("<r><lstExtra><latestnews><Id>99</Id></latestnews></lstExtra>"
                      "<lstLatestNews><note>x</note><latestnews><Id>3</Id><Extra>y</Extra>"
                      "</latestnews></lstLatestNews><lstCategory><category/></lstCategory>" +
                      weather + "<weather><city>ثانية</city></weather></r>")
        << 0 << 0 << QStringList{u"3"_s} << QStringList{u"w3.png"_s, u"عمّان"_s, u"24"_s};
    QTest::addRow("nested list is not the root's")
        << QByteArray("<r><wrapper><lstLatestNews><latestnews><Id>1</Id></latestnews>"
                      "</lstLatestNews></wrapper></r>")
        << 0 << 0 << QStringList{} << QStringList{QString(), QString(), QString()};
}

void TestFeedDocument::homeDocument()
{
    QFETCH(QByteArray, xml);
    QFETCH(int, topNews);
    QFETCH(int, topVideos);
    QFETCH(QStringList, latestIds);
    QFETCH(QStringList, weather);

    const std::optional<FeedElement> root = FeedDocument::parse(xml);
    QVERIFY(root);
    const HomeDocument home = HomeDocument::read(*root);
    QCOMPARE(home.topNews.size(), topNews);
    QCOMPARE(home.topVideos.size(), topVideos);
    QStringList ids;
    for (const FeedElement &item : home.latestNews)
        ids << item.text(u"Id");
    QCOMPARE(ids, latestIds);
    QCOMPARE((QStringList{home.weather.picture, home.weather.city, home.weather.currentTemp}),
             weather);
}

void TestFeedDocument::latestNewsPage_data()
{
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<int>("count");

    QTest::addRow("page") << QByteArray("<r><lstLatestNews><latestnews/><latestnews/>"
                                        "</lstLatestNews></r>")
                          << 2;
    QTest::addRow("no items") << QByteArray("<r><lstLatestNews></lstLatestNews></r>") << 0;
    QTest::addRow("no list") << QByteArray("<r/>") << 0;
    QTest::addRow("other item names skipped")
        << QByteArray("<r><lstLatestNews><news/><latestnews/></lstLatestNews></r>") << 1;
}

void TestFeedDocument::latestNewsPage()
{
    QFETCH(QByteArray, xml);
    QFETCH(int, count);
    const std::optional<FeedElement> root = FeedDocument::parse(xml);
    QVERIFY(root);
    QCOMPARE(LatestNewsPage::read(*root).latestNews.size(), count);
}

QTEST_GUILESS_MAIN(TestFeedDocument)
#include "tst_feeddocument.moc"
