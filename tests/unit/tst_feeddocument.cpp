/*
 * Table-driven Qt Test cases that hand raw XML bytes to FeedDocument::parse and check whether a
 * tree comes back and what can be read from it. Parsing comes first: it yields an optional root
 * FeedElement, and texts and items are then read from that root by path or name, directly or
 * through HomeDocument and LatestNewsPage. A data function fills a table and the test it belongs
 * to runs once per row, the two being tied together only by their names and by the names and types
 * of the columns. Two further tests check that elements behave as independent values, which
 * survive their document and do not change with their copies. The input is built in memory, so no
 * network or file is needed.
 */
#include "feed/FeedDocument.h"
#include "feed/HomeDocument.h"

#include <QStringEncoder>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

// Reading feed documents: what is a readable document at all, and what the
// home screen and the weather strip get out of one.
class TestFeedDocument : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs these slots in the order declared and pairs a test with its table purely by the
    // _data suffix. Rename one of a pair without the other and the test runs with no table, so its
    // QFETCH fails.
    void readable_data();
    void readable();
    void encodingDeclaration();
    void texts_data();
    void texts();
    void elementsOutliveTheirDocument();
    void changesStayOnTheirCopy();
    void homeDocument_data();
    void homeDocument();
    void latestNewsPage_data();
    void latestNewsPage();
};

// The text sits in the innermost element and the root counts as a level: nested(2) gives
// <a><a>x</a></a>.
static QByteArray nested(int depth)
{
    return QByteArray("<a>").repeated(depth) + "x" + QByteArray("</a>").repeated(depth);
}

void TestFeedDocument::readable_data()
{
    // Qt Test checks the type of a streamed value against its column. A bare string literal would
    // be stored as a QString, hence the QByteArray around the literals below.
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
    // What makes this ill-formed is the <br> that is still open when </body> arrives. An error
    // page written as proper XML would not be covered by this row.
    QTest::addRow("html error page")
        << QByteArray("<html><body>Server Error<br></body></html>") << false;
    // Ten characters grow to 100 in b and 1000 in c, so the text would be only 3000 characters
    // long. The row therefore expects a refusal well before expansion becomes a matter of memory.
    QTest::addRow("entity expansion")
        << QByteArray("<?xml version=\"1.0\"?><!DOCTYPE r [<!ENTITY a \"aaaaaaaaaa\">"
                      "<!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">"
                      "<!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\">]><r>&c;&c;&c;</r>")
        << false;
    QTest::addRow("external entity")
        << QByteArray("<!DOCTYPE r [<!ENTITY x SYSTEM \"file:///etc/passwd\">]><r>&x;</r>")
        << false;
    QTest::addRow("undeclared entity") << QByteArray("<r>&nbsp;</r>") << false;
    // This row and the next pin the limit from both sides: MaxDepth nested elements, root
    // included, still parse, and one more does not.
    QTest::addRow("deepest allowed") << nested(FeedDocument::MaxDepth) << true;
    QTest::addRow("too deep") << nested(FeedDocument::MaxDepth + 1) << false;
    // About 1.4 MB of tags. Code that recursed once per level could exhaust the stack here and
    // take down the whole test run instead of failing one row.
    QTest::addRow("absurdly deep") << nested(200000) << false;
    QTest::addRow("unknown encoding")
        << QByteArray("<?xml version=\"1.0\" encoding=\"x-no-such\"?><r>a</r>") << false;

    // What a lenient parser lets through and a well-formed document never holds.
    QTest::addRow("text before the root") << QByteArray("abc<r/>") << false;
    QTest::addRow("text after the root") << QByteArray("<r/>abc") << false;
    QTest::addRow("CDATA beside the root") << QByteArray("<r/><![CDATA[x]]>") << false;
    // Comments, instructions and white space may stand beside the root, unlike the text and CDATA
    // in the rows above, so a check for stray content must tell them apart.
    QTest::addRow("comment and instruction beside the root")
        << QByteArray("<?style x?><!-- a --><r/><!-- b -->\n") << true;
    QTest::addRow("bare ampersand") << QByteArray("<r>a & b</r>") << false;
    QTest::addRow("undeclared entity in an attribute") << QByteArray("<r a='&nbsp;'/>") << false;
    QTest::addRow("reference to NUL") << QByteArray("<r>&#0;</r>") << false;
    QTest::addRow("reference to a surrogate") << QByteArray("<r>&#xD800;</r>") << false;
    // One past U+10FFFF, the last code point there is.
    QTest::addRow("reference beyond Unicode") << QByteArray("<r>&#x110000;</r>") << false;
    QTest::addRow("reference without digits") << QByteArray("<r>&#;</r>") << false;
    QTest::addRow("CDATA end in a text") << QByteArray("<r>a]]>b</r>") << false;
    // The real section later in the document must not excuse the stray ]]> in <a>. A check that
    // merely asks whether the document contains CDATA somewhere would let this through.
    QTest::addRow("CDATA end in a text beside a section")
        << QByteArray("<r><a>]]></a><![CDATA[x]]></r>") << false;
    QTest::addRow("CDATA end in a comment") << QByteArray("<r><!-- ]]> --></r>") << true;
    QTest::addRow("CDATA end in an attribute") << QByteArray("<r a=']]>'/>") << true;
    // An undeclared entity is an error only where references are recognised. In CDATA and comments
    // the ampersand is an ordinary character, so a plain search of the bytes for &nbsp; would
    // refuse too much.
    QTest::addRow("undeclared entity in CDATA and a comment")
        << QByteArray("<r><![CDATA[&nbsp;]]><!-- &nbsp; --></r>") << true;
    QTest::addRow("attribute given twice") << QByteArray("<r a='1' a='2'/>") << false;
    QTest::addRow("'<' in an attribute") << QByteArray("<r a='<'/>") << false;
    // Once decoded, this value holds a '<' just like the accepted &lt; rows below. The two can be
    // told apart only by looking at the value as written, and the legitimate &amp; beside it must
    // not hide the raw character.
    QTest::addRow("'<' in an attribute beside a reference")
        << QByteArray("<r a='&amp;<'/>") << false;
    QTest::addRow("&lt; in an attribute") << QByteArray("<r a='&lt;'/>") << true;
    QTest::addRow("&#60; in an attribute") << QByteArray("<r a=\"x&#60;y\"/>") << true;
    QTest::addRow("&#x3C; in an attribute") << QByteArray("<r><a b='&#x3C;'/></r>") << true;
    QTest::addRow("Arabic names")
        << QByteArray("<\xD8\xAE\xD8\xA8\xD8\xB1 "
                      "\xD9\x86\xD9\x88\xD8\xB9='1'>x</\xD8\xAE\xD8\xA8\xD8\xB1>")
        << true;
    // The literal is split after \xB7 because the b that follows is a hex digit and would be taken
    // into the escape. Both marks are allowed here since neither opens the name; the rows below
    // that put them first are refused.
    QTest::addRow("middle dot and combining mark inside a name") << QByteArray("<a\xC2\xB7"
                                                                               "b\xCC\x80/>")
                                                                 << true;
    // The bytes encode U+10000, which takes two UTF-16 units in a QString. A name check that went
    // unit by unit would see surrogates and refuse it.
    QTest::addRow("name start beyond the BMP") << QByteArray("<\xF0\x90\x80\x80/>") << true;
    QTest::addRow("multiplication sign in an element name")
        << QByteArray("<r\xC3\x97>x</r\xC3\x97>") << false;
    QTest::addRow("element name starting with a combining mark")
        << QByteArray("<\xCC\x80r/>") << false;
    QTest::addRow("element name starting with a middle dot") << QByteArray("<\xC2\xB7r/>") << false;
    QTest::addRow("division sign in an attribute name")
        << QByteArray("<r a\xC3\xB7='1'/>") << false;
    QTest::addRow("no-break space in an instruction target")
        << QByteArray("<r><?p\xC2\xA0 x?></r>") << false;
    // The bytes encode U+F0000, the first code point after the range that names may use.
    QTest::addRow("name character beyond U+EFFFF") << QByteArray("<a\xF3\xB0\x80\x80/>") << false;
    QTest::addRow("declaration after the root") << QByteArray("<r/><?xml version='1.0'?>") << false;
    QTest::addRow("declaration after a space") << QByteArray(" <?xml version='1.0'?><r/>") << false;
    QTest::addRow("second declaration")
        << QByteArray("<?xml version='1.0'?><?xml version='1.0'?><r/>") << false;
    QTest::addRow("declaration without a version")
        << QByteArray("<?xml encoding='utf-8'?><r/>") << false;
    QTest::addRow("version 2.0") << QByteArray("<?xml version='2.0'?><r/>") << false;
    // An XML 1.0 reader accepts any version made of "1." and digits and reads it as 1.0. That is
    // why 1.1 passes while 2.0, "1." and 1.x do not.
    QTest::addRow("version 1.1, read as 1.0") << QByteArray("<?xml version='1.1'?><r/>") << true;
    QTest::addRow("version 1. without a minor number")
        << QByteArray("<?xml version='1.'?><r/>") << false;
    QTest::addRow("reference in the version")
        << QByteArray("<?xml version='1.0&#0;'?><r/>") << false;
    // The reference stands for 'y', so expanding it would spell a valid "yes". References have no
    // meaning inside the declaration, and the value has to be judged as written.
    QTest::addRow("reference in the standalone declaration")
        << QByteArray("<?xml version='1.0' standalone='&#x79;es'?><r/>") << false;
    QTest::addRow("version 1.x") << QByteArray("<?xml version='1.x'?><r/>") << false;
    QTest::addRow("declaration spelled XML") << QByteArray("<?XML version='1.0'?><r/>") << false;
    QTest::addRow("declaration spelled XmL") << QByteArray("<?XmL version='1.0'?><r/>") << false;
    QTest::addRow("standalone neither yes nor no")
        << QByteArray("<?xml version='1.0' standalone='maybe'?><r/>") << false;
    QTest::addRow("empty encoding name")
        << QByteArray("<?xml version='1.0' encoding=''?><r/>") << false;
    QTest::addRow("full declaration")
        << QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?><r/>") << true;
    QTest::addRow("instruction named xml") << QByteArray("<r><?XML x?></r>") << false;
    QTest::addRow("comment holding --") << QByteArray("<r><!-- a -- b --></r>") << false;
    QTest::addRow("invalid UTF-8") << QByteArray("<r>\xFF\xFE</r>") << false;
    QTest::addRow("overlong UTF-8") << QByteArray("<r>\xC0\xAF</r>") << false;
    QTest::addRow("UTF-8 of a surrogate") << QByteArray("<r>\xED\xA0\x80</r>") << false;
    QTest::addRow("truncated UTF-8 at the end") << QByteArray("<r>x</r>\xD8") << false;
    QTest::addRow("control character") << QByteArray("<r>a\x01b</r>") << false;
    // The explicit length keeps the bytes after the NUL: 3 for <r>, 3 for the content and 4 for
    // </r>. Without it the array would end at the NUL and the row would merely test an unclosed
    // element.
    QTest::addRow("NUL byte") << QByteArray("<r>a\0b</r>", 10) << false;
    QTest::addRow("U+FFFE") << QByteArray("<r>\xEF\xBF\xBE</r>") << false;
    QTest::addRow("UTF-8 byte order mark") << QByteArray("\xEF\xBB\xBF<r>x</r>") << true;
    // The byte order mark outranks the declared encoding. The next two rows mark the limits of
    // that: the declared name must still be well formed, and the content must still be valid
    // UTF-8.
    QTest::addRow("UTF-8 byte order mark, windows-1256 declared")
        << QByteArray("\xEF\xBB\xBF<?xml version='1.0' encoding='windows-1256'?><r>x</r>") << true;
    QTest::addRow("UTF-8 byte order mark, malformed encoding name")
        << QByteArray("\xEF\xBB\xBF<?xml version='1.0' encoding='1256'?><r>x</r>") << false;
    // \xC7 is a letter in windows-1256 but an incomplete sequence in UTF-8, so the refusal shows
    // which of the two encodings was used.
    QTest::addRow("UTF-8 byte order mark, windows-1256 declared, invalid UTF-8")
        << QByteArray("\xEF\xBB\xBF<?xml version='1.0' encoding='windows-1256'?><r>\xC7</r>")
        << false;
    QTest::addRow("UTF-16 declared in single bytes")
        << QByteArray("<?xml version='1.0' encoding='UTF-16'?><r>a</r>") << false;
    QStringEncoder utf16(QStringConverter::Utf16LE, QStringConverter::Flag::WriteBom);
    // Calling an encoder returns a lazy proxy, and the conversion to QByteArray does the encoding
    // and gives the column its type.
    QTest::addRow("UTF-16 declaring windows-1256")
        << QByteArray(utf16(u"<?xml version='1.0' encoding='windows-1256'?><r>a</r>"_s)) << true;
    QTest::addRow("UTF-16 declaring a malformed encoding name")
        << QByteArray(utf16(u"<?xml version='1.0' encoding='-16'?><r>a</r>"_s)) << false;
    const QByteArray utf16Document = utf16(u"<r>\u0639</r>"_s);
    QTest::addRow("UTF-16 cut inside a unit") << utf16Document.chopped(1) << false;
    // Replaces the little-endian bytes of U+0639 with those of U+D800, a high surrogate with no
    // low one after it. The length of 2 is needed because the replacement starts with a zero byte,
    // and the copy because replace() works in place.
    QTest::addRow("UTF-16 with an unpaired surrogate")
        << QByteArray(utf16Document).replace("\x39\x06", QByteArray("\x00\xD8", 2)) << false;
    QTest::addRow("UTF-16 without a byte order mark or declaration")
        << QByteArray(utf16Document).sliced(2) << false;
    QStringEncoder utf32(QStringConverter::Utf32LE, QStringConverter::Flag::WriteBom);
    // The UTF-32 little-endian mark, FF FE 00 00, begins with the UTF-16 one. A reader that looks
    // at two bytes only would take this for UTF-16.
    QTest::addRow("UTF-32") << QByteArray(utf32(u"<r>a</r>"_s)) << false;
    QTest::addRow("UTF-32 declared")
        << QByteArray(utf32(u"<?xml version='1.0' encoding='UTF-32'?><r>a</r>"_s)) << false;
    // Bytes that the declared encoding does not define are an error, not U+FFFD.
    QTest::addRow("US-ASCII over a byte above 127")
        << QByteArray("<?xml version='1.0' encoding='US-ASCII'?><r>\xE9</r>") << false;
    // \xC7 is a letter in ISO-8859-6 and \xBE is unassigned, so the second byte alone causes the
    // refusal.
    QTest::addRow("ISO-8859-6 over a byte it does not define")
        << QByteArray("<?xml version='1.0' encoding='ISO-8859-6'?><r>\xC7\xBE</r>") << false;
    // Beyond Arabic text, ASCII and Latin-1, encodings are refused whole.
    QTest::addRow("Big5, not read")
        << QByteArray("<?xml version='1.0' encoding='Big5'?><r>\xA4\x40</r>") << false;
    // The content is plain ASCII and would decode without error, so the name alone decides.
    QTest::addRow("windows-1254, not read")
        << QByteArray("<?xml version='1.0' encoding='windows-1254'?><r>a</r>") << false;
    // A lookup that ignores hyphens, as Qt's own does, would take this for UTF-8.
    QTest::addRow("a name that only looks like UTF-8")
        << QByteArray("<?xml version='1.0' encoding='U-TF-8'?><r>a</r>") << false;
    // "Locale" is Qt's name for the system encoding. Passing declared names straight to Qt would
    // make the result depend on the machine that reads the feed.
    QTest::addRow("the machine's own encoding declared")
        << QByteArray("<?xml version='1.0' encoding='Locale'?><r/>") << false;
}

// Only the presence of a root is compared, never a reason for refusal. A new row expecting false
// should therefore carry a single fault, or it may pass because of another one.
void TestFeedDocument::readable()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, readable);
    QCOMPARE(FeedDocument::parse(bytes).has_value(), readable);
}

// Each of the seven bytes is one letter in windows-1256, and together they are invalid as UTF-8.
// The city can come out right only if the declaration is followed through to the weather strip.
void TestFeedDocument::encodingDeclaration()
{
    // "القاهرة" in windows-1256, as many Arabic sites still send.
    const QByteArray bytes = "<?xml version=\"1.0\" encoding=\"windows-1256\"?>"
                             "<r><weather><city>\xC7\xE1\xDE\xC7\xE5\xD1\xC9</city></weather></r>";
    const std::optional<FeedElement> root = FeedDocument::parse(bytes);
    QVERIFY(root);
    QCOMPARE(HomeDocument::readWeather(*root).city, u"القاهرة"_s);
}

void TestFeedDocument::texts_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("city"); // the text at weather/city

    // The explicit return type makes the result a real QByteArray even where QStringBuilder turns
    // + into a lazy expression.
    const auto document = [](const QByteArray &city) -> QByteArray {
        return "<r><weather><city>" + city + "</city></weather></r>";
    };
    // Covers a hexadecimal reference, a decimal one (1604 is U+0644) and the five entities that
    // XML predefines.
    QTest::addRow("references") << document("&lt;&#x627;&#1604;&amp;&apos;&quot;&gt;")
                                << u"<ال&'\">"_s;
    QTest::addRow("CDATA as written") << document("<![CDATA[&nbsp;<b>]]>") << u"&nbsp;<b>"_s;
    QTest::addRow("texts and CDATA in order")
        << document("a<![CDATA[b]]>c<![CDATA[d]]>") << u"abcd"_s;
    // An element's text joins the pieces around a child and leaves out the child's own text, here
    // the 1.
    QTest::addRow("text beside a child") << document("a<x>1</x>b") << u"ab"_s;
    // XML turns both \r\n and a lone \r into a single \n, so the seven characters written become
    // five.
    QTest::addRow("line ends") << document("a\r\nb\rc") << u"a\nb\nc"_s;
    QTest::addRow("spaces only") << document("  ") << u"  "_s;
    // QString comparison treats null and empty as equal, so this row does not settle which of the
    // two is returned.
    QTest::addRow("empty") << document("") << QString();
    QTest::addRow("Arabic in UTF-8") << document("عمّان") << u"عمّان"_s;

    QStringEncoder utf16le(QStringConverter::Utf16LE, QStringConverter::Flag::WriteBom);
    QTest::addRow("UTF-16 with a byte order mark")
        << QByteArray(utf16le(u"<?xml version=\"1.0\" encoding=\"UTF-16\"?>"_s +
                              QString::fromUtf8(document("القاهرة"))))
        << u"القاهرة"_s;
    // With no WriteBom flag the output starts 00 3C 00 3F, and the byte order has to be worked out
    // from how "<?" is laid out.
    QStringEncoder utf16be(QStringConverter::Utf16BE);
    QTest::addRow("UTF-16 without one, declared")
        << QByteArray(utf16be(u"<?xml version=\"1.0\" encoding=\"UTF-16\"?>"_s +
                              QString::fromUtf8(document("القاهرة"))))
        << u"القاهرة"_s;
    QTest::addRow("UTF-8 byte order mark over a windows-1256 declaration")
        << ("\xEF\xBB\xBF<?xml version='1.0' encoding='windows-1256'?>" + document("عمّان"))
        << u"عمّان"_s;
    QTest::addRow("cp1256 in capitals declared")
        << ("<?xml version='1.0' encoding='CP1256'?>" + document("\xC7\xE1\xDE\xC7\xE5\xD1\xC9"))
        << u"القاهرة"_s;
    // "عمان" in ISO-8859-6.
    QTest::addRow("ISO-8859-6 declared")
        << ("<?xml version='1.0' encoding='ISO-8859-6'?>" + document("\xD9\xE5\xC7\xE6"))
        << u"عمان"_s;
}

void TestFeedDocument::texts()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, city);
    const std::optional<FeedElement> root = FeedDocument::parse(bytes);
    QVERIFY(root);
    QCOMPARE(root->text(u"weather/city"), city);
}

void TestFeedDocument::elementsOutliveTheirDocument()
{
    // The items, a child pointer's copy and the bytes are all that is left of
    // the answer; the texts must still read.
    QList<FeedElement> latest;
    std::optional<FeedElement> weather;
    {
        QByteArray bytes("<r><lstLatestNews><latestnews><Id>5</Id></latestnews><latestnews>"
                         "<Id>6</Id></latestnews></lstLatestNews><weather><city>حلب</city>"
                         "</weather></r>");
        std::optional<FeedElement> root = FeedDocument::parse(bytes);
        QVERIFY(root);
        latest = root->items(u"lstLatestNews", u"latestnews");
        const FeedElement *child = root->child(u"weather");
        QVERIFY(child);
        // Copies the element itself, since the pointer is not to be used once root is gone.
        weather = *child;
        // Overwrites the buffer after parsing, so an element that merely pointed into these bytes
        // would now read as a run of x.
        bytes.fill('x');
    }
    QCOMPARE(latest.size(), 2);
    QCOMPARE(latest.at(0).text(u"Id"), u"5"_s);
    QCOMPARE(latest.at(1).text(u"Id"), u"6"_s);
    QCOMPARE(weather->text(u"city"), u"حلب"_s);
    QCOMPARE(weather->name(), u"weather"_s);
    QCOMPARE(weather->children().size(), 1);
}

void TestFeedDocument::changesStayOnTheirCopy()
{
    const std::optional<FeedElement> root =
        FeedDocument::parse("<r><weather><city>حلب</city></weather></r>");
    QVERIFY(root);
    FeedElement weather = *root->child(u"weather");
    FeedElement copy = weather;
    copy.appendText(u"x");
    FeedElement temp(u"CurrentTemp"_s);
    temp.appendText(u"31");
    copy.appendChild(temp);
    // Comes after appendChild on purpose: copy must keep the "31" it was given while temp goes on
    // to "315".
    temp.appendText(u"5");

    QCOMPARE(copy.ownText(), u"x"_s);
    QCOMPARE(copy.text(u"CurrentTemp"), u"31"_s);
    QCOMPARE(copy.text(u"city"), u"حلب"_s);
    QCOMPARE(temp.ownText(), u"315"_s);
    // Neither change to copy may reach weather, from which it was made, or the tree under root,
    // where the element still has city as its only child.
    QCOMPARE(weather.ownText(), QString());
    QCOMPARE(weather.text(u"CurrentTemp"), QString());
    QCOMPARE(root->text(u"weather/CurrentTemp"), QString());
    QCOMPARE(root->child(u"weather")->children().size(), 1);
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
    // A missing list and an empty one, as in the next row, both read as no items, and missing
    // weather reads as empty strings. None of these makes the reading fail.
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
    // Id 99 is skipped because its list has another name, and <note> because it is not a
    // latestnews item. Of the two weather elements the first wins, so the second city must not
    // show up.
    QTest::addRow("extra children and lists ignored")
        << QByteArray("<r><lstExtra><latestnews><Id>99</Id></latestnews></lstExtra>"
                      "<lstLatestNews><note>x</note><latestnews><Id>3</Id><Extra>y</Extra>"
                      "</latestnews></lstLatestNews><lstCategory><category/></lstCategory>" +
                      weather + "<weather><city>ثانية</city></weather></r>")
        << 0 << 0 << QStringList{u"3"_s} << QStringList{u"w3.png"_s, u"عمّان"_s, u"24"_s};
    // Lists are looked up among the root's direct children, not at any depth.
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
    // Collecting the ids checks the number of items and their order in one comparison.
    QStringList ids;
    for (const FeedElement &item : home.latestNews)
        ids << item.text(u"Id");
    QCOMPARE(ids, latestIds);
    // The extra parentheses are needed because the preprocessor does not treat braces as grouping
    // and would split the list at its commas into separate macro arguments.
    QCOMPARE((QStringList{home.weather.picture, home.weather.city, home.weather.currentTemp}),
             weather);
}

void TestFeedDocument::latestNewsPage_data()
{
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<int>("count");

    // The items have no Id or other content, so counting them rests on the element name alone.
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

// Starts a QCoreApplication without any GUI, so the tests need no display. The .moc include below
// must stay because the Q_OBJECT class is defined in a source file, not a header.
QTEST_GUILESS_MAIN(TestFeedDocument)
#include "tst_feeddocument.moc"
