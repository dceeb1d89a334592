/*
 * Checks how an article body is bounded before it is shown or read out. HtmlBounds::bounded is
 * tested alone, with small limits and exact markup, while ArticleBody::shownText and
 * readParagraphs are given whole bodies. Results of shownText go through a QTextDocument, so what
 * counts is the text, blocks and pictures a reader would get, not the markup. RecordingDocument
 * stands in for the view to tell which resources a body asks for. The tests share no state, so
 * they may run alone or in any order.
 */
#include "views/ArticleBody.h"
#include "views/HtmlBounds.h"

#include <QAbstractTextDocumentLayout>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>

using namespace Qt::Literals::StringLiterals;

// Makes Limits known to the meta-type system, through which addColumn and QFETCH store a table
// value and check its type. The macro has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(HtmlBounds::Limits)

namespace {

// Reads rich text as the view does and notes every resource it asks for.
class RecordingDocument final : public QTextDocument
{
public:
    explicit RecordingDocument(const QString &html)
    {
        // setHtml may already ask for resources, style sheets for instance. That works inside the
        // constructor: requested is built before this body runs, and virtual calls here reach this
        // class's own loadResource.
        setHtml(html);
        setTextWidth(375);
        documentLayout()->documentSize(); // pictures are fetched for the layout
    }

    // Addresses in the order they were asked for, repeats included.
    QStringList requested;

protected:
    // Ignores the resource type, so style sheets are noted as well as pictures. The invalid
    // QVariant means "nothing found": no file or network is touched, even for a body that names a
    // device.
    QVariant loadResource(int, const QUrl &name) override
    {
        requested << name.toString();
        return {};
    }
};

QString repeated(const QString &unit, int times)
{
    QString text;
    for (int i = 0; i < times; ++i)
        text += unit;
    return text;
}

// Counts pictures by fragment length, not by fragment. A picture is one U+FFFC character, and
// neighbours of equal format merge into one fragment: 100 equal pictures in a row are one fragment
// of length 100 and must count as 100.
int pictureCount(const QTextDocument &document)
{
    int count = 0;
    for (QTextBlock b = document.begin(); b.isValid(); b = b.next()) {
        for (auto it = b.begin(); !it.atEnd(); ++it)
            count += it.fragment().charFormat().isImageFormat() ? it.fragment().length() : 0;
    }
    return count;
}

} // namespace

// The article body as the view gets it: bounded however it is built, and
// naming nothing of the device.
class TestArticleBody : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // QTest runs a slot ending in _data first to fill the table, then the slot of the same name
    // without the ending once per row.
    void boundedMarkup_data();
    void boundedMarkup();
    void hostileBodiesAreCut_data();
    void hostileBodiesAreCut();
    void deepNestingIsFlattenedAtThirtyTwoLevels();
    void onlyWebPicturesAreFetched_data();
    void onlyWebPicturesAreFetched();
    void readParagraphByParagraph_data();
    void readParagraphByParagraph();
    void readParagraphsAreBounded();
};

void TestArticleBody::boundedMarkup_data()
{
    QTest::addColumn<QString>("html");
    QTest::addColumn<HtmlBounds::Limits>("limits");
    QTest::addColumn<QString>("expected");

    // The four numbers bound, in order, the characters of markup read, the elements, the nesting
    // depth and the pictures. A row that tests one bound lowers that number and keeps the others
    // out of reach.
    const HtmlBounds::Limits roomy{1000, 100, 8, 10};
    QTest::addRow("text and tags kept")
        << u"<p>نص <b>عريض</b></p>"_s << roomy << u"<p>نص <b>عريض</b></p>"_s;
    // With depth 2 the third div is dropped together with its own end tag; otherwise that end tag
    // would close the second div too early and ب would land outside it.
    QTest::addRow("deeper elements left out, their text kept")
        << u"<div><div><div>أ</div>ب</div>ج</div>"_s << HtmlBounds::Limits{1000, 100, 2, 10}
        << u"<div><div>أب</div>ج</div>"_s;
    QTest::addRow("end tags of deeper elements close nothing open")
        << u"<div><span><span>أ</span></span>ب</div>"_s << HtmlBounds::Limits{1000, 100, 1, 10}
        << u"<div>أب</div>"_s;
    // The third <p> closes the open <b> before the paragraph around it. What is still open when
    // the input ends stays open, hence no end tag after ج.
    QTest::addRow("unclosed paragraphs closed")
        << u"<p>أ<p><b>ب<p>ج"_s << roomy << u"<p>أ</p><p><b>ب</b></p><p>ج"_s;
    QTest::addRow("list items close each other")
        << u"<ul><li>أ<li>ب</ul>"_s << roomy << u"<ul><li>أ</li><li>ب</li></ul>"_s;
    QTest::addRow("lone cells get their table")
        << u"<td>أ<td>ب"_s << roomy << u"<table><tr><td>أ</td><td>ب"_s;
    QTest::addRow("rows close the row open")
        << u"<table><tr><td>أ<tr><td>ب</table>"_s << roomy
        << u"<table><tr><td>أ</td></tr><tr><td>ب</td></tr></table>"_s;
    QTest::addRow("end tags that close nothing left out") << u"</b>أ</div>"_s << roomy << u"أ"_s;
    // Depth 1 shows that these take no level: had the div or the br counted as open, the paragraph
    // after them would be too deep and lose its tags.
    QTest::addRow("self-closed and empty elements open nothing")
        << u"<div/><br><hr><p>أ</p>"_s << HtmlBounds::Limits{1000, 100, 1, 10}
        << u"<div /><br><hr><p>أ</p>"_s;
    QTest::addRow("pictures past the bound left out")
        << u"<img src=\"a\"><img src=\"b\">ب<img src=\"c\">"_s
        << HtmlBounds::Limits{1000, 100, 8, 2} << u"<img src=\"a\"><img src=\"b\">ب"_s;
    QTest::addRow("elements past the bound left out, their text kept")
        << u"<b>أ</b><i>ب</i><u>ج</u>"_s << HtmlBounds::Limits{1000, 2, 8, 10}
        << u"<b>أ</b><i>ب</i>ج"_s;
    QTest::addRow("scripts, styles, comments and declarations left out")
        << u"<!DOCTYPE html><?xml x?><!-- <div> --><style>p{}</style>"
           u"<SCRIPT>if (a<b) x()</script >نص"_s
        << roomy << u"نص"_s;
    QTest::addRow("a script never closed takes the rest")
        << u"أ<script>ب<div>ج"_s << roomy << u"أ"_s;
    // "</ 4>" vanishes whole, leaving the blanks from both its sides; the other three "<" become
    // text.
    QTest::addRow("a < that starts no tag")
        << u"1 < 2 <3 </ 4> <"_s << roomy << u"1 &lt; 2 &lt;3  &lt;"_s;
    // A ">" inside quotes does not end the tag. The tag name is lowered but HREF keeps its case,
    // and the attribute with a quote in its name is dropped.
    QTest::addRow("attributes in one plain form")
        << u"<A HREF='x&amp;y' title=\"a>b\" data-x=1 checked bad\"name=2>ر</A>"_s << roomy
        << u"<a HREF=\"x&amp;amp;y\" title=\"a>b\" data-x=\"1\" checked>ر</a>"_s;
    QTest::addRow("quotes inside values")
        << u"<a title='say \"hi\"'>ر</a>"_s << roomy << u"<a title=\"say &quot;hi&quot;\">ر</a>"_s;
    // Tags count towards the length: 3 for <b>, 4 letters and 4 for </b> make 11, so one more
    // letter fits in 12.
    QTest::addRow("cut at the length")
        << u"<b>أبجد</b>هوز"_s << HtmlBounds::Limits{12, 100, 8, 10} << u"<b>أبجد</b>ه"_s;
    QTest::addRow("a tag the cut broke left out")
        << u"<b>أ</b><i>ب</i>"_s << HtmlBounds::Limits{10, 100, 8, 10} << u"<b>أ</b>"_s;
    QTest::addRow("a tag never closed left out") << u"أ<b title=\"x>"_s << roomy << u"أ"_s;
    // Six characters end in "&am", which is removed rather than shown as text.
    QTest::addRow("a reference the cut broke left out")
        << u"ab &amp; c"_s << HtmlBounds::Limits{6, 100, 8, 10} << u"ab "_s;
    // The emoji takes two UTF-16 units, and the cut at 2 falls between them.
    QTest::addRow("no half of a surrogate pair")
        << u"a😀b"_s << HtmlBounds::Limits{2, 100, 8, 10} << u"a"_s;
    QTest::addRow("empty") << QString() << roomy << QString();
}

void TestArticleBody::boundedMarkup()
{
    QFETCH(QString, html);
    QFETCH(HtmlBounds::Limits, limits);
    QFETCH(QString, expected);

    QCOMPARE(HtmlBounds::bounded(html, limits), expected);
}

void TestArticleBody::hostileBodiesAreCut_data()
{
    QTest::addColumn<QString>("body");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("pictures");

    // The 8 characters of text leave 32,760 for tags of 5, so 6,552 divisions open and no end tag
    // is reached. Being empty, they add a single blank line.
    QTest::addRow("50,000 nested divisions")
        << u"نص الخبر"_s + repeated(u"<div>"_s, 50000) + repeated(u"</div>"_s, 50000)
        << u"نص الخبر\n"_s << 0;
    // Cut after 5,461 levels: the first 31 keep their own paragraphs.
    QTest::addRow("50,000 nested divisions, each with text")
        << repeated(u"<div>أ"_s, 50000) << repeated(u"أ\n"_s, 31) + repeated(u"أ"_s, 5430) << 0;
    QTest::addRow("a body longer than 32,768 characters")
        << repeated(u"س"_s, 32768) + u"ص"_s << repeated(u"س"_s, 32768) << 0;
    // At 35 characters a tag the body has 5,250, well within the length, so it is the picture
    // bound that leaves 100.
    QTest::addRow("150 pictures in one paragraph")
        << repeated(u"<img src=\"https://site.test/p.jpg\">"_s, 150) << repeated(u"\uFFFC"_s, 100)
        << 100;
    // The list and its first 999 items; the later ones' text after them.
    QTest::addRow("3,000 list items") << u"<ul>"_s + repeated(u"<li>خ"_s, 3000)
                                      << repeated(u"خ\n"_s, 999) + repeated(u"خ"_s, 2001) << 0;
}

void TestArticleBody::hostileBodiesAreCut()
{
    QFETCH(QString, body);
    QFETCH(QString, text);
    QFETCH(int, pictures);

    QTextDocument shown;
    shown.setHtml(ArticleBody::shownText(body, 300));
    QCOMPARE(shown.toPlainText(), text);
    QCOMPARE(pictureCount(shown), pictures);
}

// The body has 792 characters and 100 elements, below the bounds on length and elements, so depth
// alone acts. Levels 1 to 31 get a block each; the 32nd block holds its own number and the 68
// deeper ones.
void TestArticleBody::deepNestingIsFlattenedAtThirtyTwoLevels()
{
    QString body;
    for (int level = 1; level <= 100; ++level)
        body += u"<div>"_s + QString::number(level) + u' ';
    QTextDocument shown;
    shown.setHtml(ArticleBody::shownText(body, 300));

    QStringList texts;
    for (QTextBlock b = shown.begin(); b.isValid(); b = b.next())
        texts << b.text().trimmed();
    QCOMPARE(texts.size(), 32);
    QCOMPARE(texts.first(), u"1"_s);
    QCOMPARE(texts.at(30), u"31"_s);
    QStringList deepest;
    for (int level = 32; level <= 100; ++level)
        deepest << QString::number(level);
    QCOMPARE(texts.last(), deepest.join(u' '));
}

void TestArticleBody::onlyWebPicturesAreFetched_data()
{
    QTest::addColumn<QString>("body");
    QTest::addColumn<QStringList>("fetched");

    // The words around the picture let the test check that they survive; rows built without this
    // helper lack them and skip that check.
    const auto picture = [](const QString &source) -> QString {
        return u"<p>قبل<img src=\""_s + source + u"\">بعد</p>"_s;
    };
    QTest::addRow("https") << picture(u"https://site.test/p/1.jpg"_s)
                           << QStringList{u"https://site.test/p/1.jpg"_s};
    QTest::addRow("http") << picture(u"http://127.0.0.1:8080/p/1.jpg"_s)
                          << QStringList{u"http://127.0.0.1:8080/p/1.jpg"_s};
    QTest::addRow("file") << picture(u"file:///etc/passwd"_s) << QStringList();
    QTest::addRow("endless device") << picture(u"file:///dev/zero"_s) << QStringList();
    QTest::addRow("qrc") << picture(u"qrc:/qt/qml/Dovrel/assets/logo.svg"_s) << QStringList();
    QTest::addRow("resource path")
        << picture(u":/qt/qml/Dovrel/assets/logo.svg"_s) << QStringList();
    QTest::addRow("relative, read against the app's own files")
        << picture(u"assets/logo.svg"_s) << QStringList();
    QTest::addRow("scheme-relative") << picture(u"//site.test/1.jpg"_s) << QStringList();
    QTest::addRow("image provider") << picture(u"image://provider/1"_s) << QStringList();
    QTest::addRow("data") << picture(u"data:image/png;base64,iVBORw0KGgo="_s) << QStringList();
    QTest::addRow("no host") << picture(u"https:///1.jpg"_s) << QStringList();
    QTest::addRow("empty") << picture(QString()) << QStringList();
    QTest::addRow("cell backgrounds")
        << u"<table><tr><td background=\"file:///dev/zero\">أ</td>"
           u"<td background=\"https://site.test/c.jpg\">ب</td>"
           u"<td style=\"background-image:url(qrc:/x.png)\">ج</td></tr></table>"_s
        << QStringList{u"https://site.test/c.jpg"_s};
    QTest::addRow("style sheets and backgrounds naming the device")
        << u"<style>@import url(file:///dev/zero); p { background-image: url(file:///dev/zero) }"
           u"</style><body background=\"file:///dev/zero\"><p style=\"background-image:"
           u"url(file:///dev/zero)\">أ</p></body>"_s
        << QStringList();
}

void TestArticleBody::onlyWebPicturesAreFetched()
{
    QFETCH(QString, body);
    QFETCH(QStringList, fetched);

    // Reading the body fetches nothing: a device named in it would hang it.
    const QString shown = ArticleBody::shownText(body, 300);
    // The constructor has already laid the text out, so the list is complete here.
    const RecordingDocument view(shown);
    QCOMPARE(view.requested, fetched);
    // A picture that is left out leaves its text.
    if (body.contains(u"قبل"_s))
        QCOMPARE(view.toPlainText(), fetched.isEmpty() ? u"قبلبعد"_s : u"قبل\uFFFCبعد"_s);
}

using Paragraphs = QList<ArticleBody::ReadParagraph>;

void TestArticleBody::readParagraphByParagraph_data()
{
    // A paragraph is its text and its link, the link empty where there is none.
    QTest::addColumn<QString>("html");
    QTest::addColumn<Paragraphs>("heard");

    QTest::addRow("paragraphs, bold kept as words")
        << u"<p>أعلنت البلدية خطة جديدة.</p><p><strong>وقال المدير:</strong> «نبدأ غدا».</p>"_s
        << Paragraphs{{u"أعلنت البلدية خطة جديدة."_s, {}}, {u"وقال المدير: «نبدأ غدا»."_s, {}}};
    QTest::addRow("picture paragraph left out")
        << u"<p>قبل الصورة</p><p><img src=\"http://example.invalid/a.png\"></p><p>بعدها</p>"_s
        << Paragraphs{{u"قبل الصورة"_s, {}}, {u"بعدها"_s, {}}};
    QTest::addRow("link of a paragraph")
        << u"<p>اقرأ أيضا: <a href=\"http://example.invalid/news/9/\">عنوان آخر</a></p>"_s
        << Paragraphs{{u"اقرأ أيضا: عنوان آخر"_s, u"http://example.invalid/news/9/"_s}};
    // A line break counts as a blank, runs of blanks shrink to one, and a paragraph of blanks
    // alone is not read.
    QTest::addRow("blanks and line breaks on one line")
        << u"<p>  سطر\n أول<br>وسطر   ثان </p><p> &nbsp; </p>"_s
        << Paragraphs{{u"سطر أول وسطر ثان"_s, {}}};
    QTest::addRow("plain text without markup")
        << u"خبر بلا وسوم"_s << Paragraphs{{u"خبر بلا وسوم"_s, {}}};
    QTest::addRow("empty body") << QString() << Paragraphs{};
}

void TestArticleBody::readParagraphByParagraph()
{
    QFETCH(QString, html);
    QFETCH(Paragraphs, heard);

    const Paragraphs read = ArticleBody::readParagraphs(html);
    QStringList texts;
    for (const ArticleBody::ReadParagraph &paragraph : read)
        texts << paragraph.text + u" -> "_s + paragraph.link;
    // On failure the message lists what was read, text and link, which a bare comparison of the
    // lists would not show.
    QVERIFY2(read == heard, qPrintable(texts.join(u" | "_s)));
}

void TestArticleBody::readParagraphsAreBounded()
{
    // Cut to the same limits as the shown body: nothing unbounded reaches
    // the reader either.
    const Paragraphs read = ArticleBody::readParagraphs(repeated(u"<p>فقرة</p>"_s, 20000));
    // Without this an empty result would pass the bound below. Uncut, the text would come to
    // 80,000 characters.
    QVERIFY(!read.isEmpty());
    qsizetype characters = 0;
    for (const ArticleBody::ReadParagraph &paragraph : read)
        characters += paragraph.text.size();
    QVERIFY(characters <= ArticleBody::Limits.length);
}

// Laying out a QTextDocument needs fonts and so a GUI application object, which this macro creates
// before running the tests.
QTEST_MAIN(TestArticleBody)
#include "tst_articlebody.moc"
