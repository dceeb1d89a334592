#include "DocumentBuilder.h"
#include "SampleContent.h"
#include "feed/FeedDocument.h"

#include <QRandomGenerator>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QTest>

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <array>
#include <vector>

using namespace Qt::Literals::StringLiterals;

// The document reader's line between well-formed and not, against libxml2's,
// on the sample server's documents and one of our own, each mutated many
// times by a seeded generator (DOVREL_WELLFORMED_SEED moves the seeds).
// Where both read a document they must read the same elements and texts.
// Every disagreement fails with its seed and document, except the reader's
// own refusals: a DTD, nesting deeper than FeedDocument::MaxDepth, and every
// encoding but UTF-8, UTF-16, windows-1256, ISO-8859-6, ISO-8859-1 and
// US-ASCII (UTF-32 among them); and the few places where libxml2 2.9 reads
// what XML makes an error (documentedRefusal lists them).
//
// Where a byte order mark or a UTF-16 "<?" starts the document, libxml2 is
// told to leave the declared encoding aside: the reader lets the mark decide,
// as libxml2 itself does from version 2.11 on.
class TestWellFormedness : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void agreesWithLibxml2_data();
    void agreesWithLibxml2();
};

namespace {

constexpr int MutantsPerDocument = 2000;

// What libxml2 makes of a document.
struct Reference
{
    bool wellFormed = false;
    bool hasDtd = false;
    int depth = 0;
    QByteArray encoding; // as declared, when libxml2 read a declaration
    QString outline;     // see outline()
};

bool startsWithSignature(const QByteArray &bytes)
{
    return bytes.startsWith("\xEF\xBB\xBF") || bytes.startsWith("\xFF\xFE") ||
           bytes.startsWith("\xFE\xFF") || bytes.startsWith(QByteArrayView("<\0?\0", 4)) ||
           bytes.startsWith(QByteArrayView("\0<\0?", 4));
}

int elementDepth(xmlNodePtr root)
{
    int deepest = 0;
    std::vector<std::pair<xmlNodePtr, int>> stack{{root, 1}};
    while (!stack.empty()) {
        const auto [node, depth] = stack.back();
        stack.pop_back();
        deepest = std::max(deepest, depth);
        for (xmlNodePtr c = node->children; c; c = c->next) {
            if (c->type == XML_ELEMENT_NODE)
                stack.emplace_back(c, depth + 1);
        }
    }
    return deepest;
}

// libxml2 2.9 reports a byte that the declared encoding cannot decode, and
// then reads on: counted here, so that such a document counts as refused.
int encodingErrors = 0;

void noteError(void *, xmlErrorPtr error)
{
    if (error->domain == XML_FROM_I18N || error->domain == XML_FROM_IO)
        ++encodingErrors;
}

// An element's name, its own text and its children, nested, as the readers
// see them: the texts directly inside it, CDATA included, in order, without
// the blanks between elements (a text of blanks only counts where it is all
// the element holds).
QString outline(const FeedElement &element)
{
    QString out = element.name() + u'{' + element.ownText();
    for (const FeedElement &child : element.children())
        out += outline(child);
    return out + u'}';
}

bool isBlank(const xmlChar *text)
{
    for (; *text; ++text) {
        if (*text != ' ' && *text != '\t' && *text != '\n' && *text != '\r')
            return false;
    }
    return true;
}

// The same of libxml2's tree. A text is converted whole, as the readers
// convert it: a U+FEFF at its start goes, as ever with QString::fromUtf8.
QString outline(xmlNodePtr element)
{
    const auto bytes = [](const xmlChar *t) {
        return QByteArray(reinterpret_cast<const char *>(t));
    };
    QByteArray name = bytes(element->name);
    if (element->ns && element->ns->prefix)
        name = bytes(element->ns->prefix) + ':' + name;
    QByteArray own;
    QString children;
    const bool alone = element->children && !element->children->next;
    for (xmlNodePtr c = element->children; c; c = c->next) {
        if (c->type == XML_ELEMENT_NODE)
            children += outline(c);
        else if (c->type == XML_CDATA_SECTION_NODE ||
                 (c->type == XML_TEXT_NODE && (alone || !isBlank(c->content))))
            own += bytes(c->content);
    }
    return QString::fromUtf8(name) + u'{' + QString::fromUtf8(own) + children + u'}';
}

Reference readByLibxml2(const QByteArray &bytes)
{
    int options = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;
    if (startsWithSignature(bytes))
        options |= XML_PARSE_IGNORE_ENC;
    Reference reference;
    encodingErrors = 0;
    xmlDocPtr doc = xmlReadMemory(bytes.constData(), int(bytes.size()), nullptr, nullptr, options);
    if (!doc)
        return reference;
    if (encodingErrors > 0) {
        xmlFreeDoc(doc);
        return reference;
    }
    reference.wellFormed = true;
    reference.hasDtd = doc->intSubset || doc->extSubset;
    if (xmlNodePtr root = xmlDocGetRootElement(doc)) {
        reference.depth = elementDepth(root);
        reference.outline = outline(root);
    }
    if (doc->encoding)
        reference.encoding = reinterpret_cast<const char *>(doc->encoding);
    xmlFreeDoc(doc);
    return reference;
}

// The encodings the reader reads besides UTF-16, by the names it knows.
bool isReadEncoding(const QByteArray &name)
{
    static const QList<QByteArray> read{"utf-8",      "utf8",       "windows-1256", "cp1256",
                                        "iso-8859-6", "iso_8859-6", "iso-ir-127",   "ecma-114",
                                        "asmo-708",   "arabic",     "iso-8859-1",   "iso_8859-1",
                                        "latin1",     "l1",         "us-ascii",     "ascii"};
    return read.contains(name.toLower());
}

// The document's text as UTF-8, as near as a quick look needs it.
QByteArray roughText(const QByteArray &bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return bytes.sliced(3);
    if (!startsWithSignature(bytes))
        return bytes;
    const bool little = bytes.startsWith("\xFF\xFE") || bytes.startsWith('<');
    QStringDecoder utf16(little ? QStringConverter::Utf16LE : QStringConverter::Utf16BE);
    return QString(utf16(bytes)).toUtf8();
}

// A byte left over, or a last unit that starts a surrogate pair.
bool isUtf16CutAtTheEnd(const QByteArray &bytes)
{
    if (!startsWithSignature(bytes) || bytes.startsWith("\xEF\xBB\xBF") || bytes.size() < 4)
        return false;
    if (bytes.size() % 2 != 0)
        return true;
    const bool little = bytes.startsWith("\xFF\xFE") || bytes.startsWith('<');
    const auto high = uchar(bytes.at(bytes.size() - (little ? 1 : 2)));
    return high >= 0xD8 && high <= 0xDB;
}

// Why the reader may refuse a document that libxml2 takes; empty when it
// may not. Besides the reader's own refusals, four leniencies of libxml2
// 2.9 where XML makes the document an error: a version "1." without a minor
// number, no blank between a UTF-8 encoding declaration and the standalone
// one, UTF-16 cut inside a character at the end, and a NUL character after
// the root element, where libxml2 stops reading.
QString documentedRefusal(const QByteArray &bytes, const Reference &reference)
{
    static const QRegularExpression bareVersion(u"^<\\?xml\\s+version\\s*=\\s*[\"']1\\.[\"']"_s);
    static const QRegularExpression noBlank(
        u"^<\\?xml\\s[^?]*encoding\\s*=\\s*[\"'][^\"']*[\"']standalone"_s);
    const QByteArray text = roughText(bytes);
    const QString start = QString::fromLatin1(text.first(std::min<qsizetype>(text.size(), 80)));
    if (bareVersion.match(start).hasMatch())
        return u"version 1."_s;
    if (noBlank.match(start).hasMatch())
        return u"no blank before standalone"_s;
    if (isUtf16CutAtTheEnd(bytes))
        return u"UTF-16 cut inside a character at the end"_s;
    if (text.contains('\0'))
        return u"a NUL character after the root"_s;
    if (reference.hasDtd)
        return u"a DTD"_s;
    if (reference.depth > FeedDocument::MaxDepth)
        return u"nested %1 deep"_s.arg(reference.depth);
    if (!startsWithSignature(bytes)) {
        if (!reference.encoding.isEmpty() && !isReadEncoding(reference.encoding))
            return u"an encoding the reader does not read"_s;
        // libxml2 knows UTF-32 by the pattern of a first '<'.
        for (QByteArrayView utf32 : {QByteArrayView("\0\0\0<", 4), QByteArrayView("<\0\0\0", 4)}) {
            if (bytes.startsWith(utf32))
                return u"UTF-32"_s;
        }
    }
    return {};
}

QByteArray escaped(const QByteArray &bytes)
{
    QByteArray out;
    for (const char c : bytes) {
        const auto b = uchar(c);
        if (b == '\\')
            out += "\\\\";
        else if (b == '\n')
            out += "\\n\"\n\"";
        else if (b >= 0x20 && b < 0x7F && b != '"')
            out += c;
        else
            out += "\\x" + QByteArray::number(b, 16).rightJustified(2, '0');
    }
    return '"' + out + '"';
}

// Strings that lie near the line: names outside and inside XML's name
// characters, references that need no DTD and ones that do, declarations
// in odd spellings, bytes that are not UTF-8.
constexpr std::array Interesting{
    "<?XML",
    "<?XmL version=\"1.0\"?>",
    "<?xml version=\"1.1\"?>",
    "<?xml",
    "?>",
    "&#60;",
    "&lt;",
    "&#x3C;",
    "&#0;",
    "&#xD800;",
    "&#1593;",
    "&#x110000;",
    "&amp;",
    "&nbsp;",
    "&",
    "<",
    ">",
    "]]>",
    "<![CDATA[",
    "<!--",
    "-->",
    "--",
    "<!DOCTYPE r>",
    "<?p q?>",
    "\"",
    "'",
    "=",
    " ",
    "\t",
    "\r\n",
    ":",
    " a=\"&lt;\"",
    " b='&#60;'",
    " c=\"<\"",
    " d='1'",
    "xmlns:",
    "\xC3\x97",         // ×, no name character
    "\xC3\xB7",         // ÷, no name character
    "\xD8\xB9",         // ع, a name start
    "\xD9\xA0",         // Arabic-Indic zero, a name start
    "\xCC\x80",         // combining grave, a name character but no start
    "\xC2\xB7",         // middle dot, the same
    "\xE2\x80\x8C",     // zero-width non-joiner, a name start
    "\xE2\x80\x8F",     // right-to-left mark, no name character
    "\xE2\x80\xBF",     // undertie, a name character but no start
    "\xE3\x80\x80",     // ideographic space, no name character
    "\xEF\xBF\xBE",     // U+FFFE, no character
    "\xEF\xBB\xBF",     // U+FEFF
    "\xF0\x90\x80\x80", // U+10000, a name start
    "\xF3\xB0\x80\x80", // U+F0000, no name character
    "\x80",
    "\xC0\xAF",
    "\xED\xA0\x80",
    "\xFF",
    "\x01",
    "\x7F",
};

constexpr std::array Encodings{
    "UTF-8",  "utf-8",  "windows-1256", "ISO-8859-6", "ISO-8859-1", "US-ASCII", "KOI8-R",
    "UTF-16", "UTF-32", "x-no-such",    "1256",       "Locale",     ""};

QByteArray declaration(QRandomGenerator &rng)
{
    static constexpr std::array Starts{"<?xml", "<?xml", "<?xml", "<?XML", "<?XmL"};
    static constexpr std::array Versions{"1.0", "1.0", "1.1", "1.9", "2.0", "1.x"};
    static constexpr std::array Standalones{"", "", " standalone=\"yes\"", " standalone='no'",
                                            " standalone=\"maybe\""};
    QByteArray d = Starts[rng.bounded(qsizetype(Starts.size()))];
    d += " version=\"";
    d += Versions[rng.bounded(qsizetype(Versions.size()))];
    d += '"';
    if (const char *encoding = Encodings[rng.bounded(qsizetype(Encodings.size()))]; *encoding)
        d += " encoding='" + QByteArray(encoding) + '\'';
    d += Standalones[rng.bounded(qsizetype(Standalones.size()))];
    return d + "?>";
}

// The document with its declaration, if any, replaced.
QByteArray withDeclaration(const QByteArray &document, const QByteArray &replacement)
{
    qsizetype start = 0;
    if (document.startsWith("<?xml")) {
        const qsizetype end = document.indexOf("?>");
        if (end > 0)
            start = end + 2;
    }
    return replacement + document.sliced(start);
}

// Half the time next to markup, where one byte changes the most.
qsizetype position(QRandomGenerator &rng, const QByteArray &document)
{
    const qsizetype at = rng.bounded(document.size() + 1);
    if (rng.bounded(2) == 0)
        return at;
    for (qsizetype i = at; i < document.size() && i < at + 64; ++i) {
        if (QByteArrayView("<>&\"'=;?!").contains(document.at(i)))
            return i + rng.bounded(2);
    }
    return at;
}

// The document in another encoding under a declaration that names it (or,
// now and then, one that does not); unchanged when it cannot be written so.
QByteArray reencoded(QRandomGenerator &rng, const QByteArray &document, QStringList &steps)
{
    static constexpr std::array Targets{"windows-1256", "ISO-8859-6", "UTF-16LE", "UTF-16BE"};
    const char *target = Targets[rng.bounded(qsizetype(Targets.size()))];
    const bool wide = QByteArrayView(target).startsWith("UTF-16");
    const QByteArray declared = rng.bounded(4) == 0 ? QByteArray("windows-1256")
                                : wide              ? QByteArray("UTF-16")
                                                    : QByteArray(target);
    const QString text = QString::fromUtf8(
        withDeclaration(document, "<?xml version=\"1.0\" encoding=\"" + declared + "\"?>"));
    const bool bom = wide && rng.bounded(2) == 0;
    QStringEncoder encoder(target, bom ? QStringConverter::Flag::WriteBom
                                       : QStringConverter::Flag::Default);
    const QByteArray bytes = encoder.encode(text);
    if (encoder.hasError())
        return document;
    steps << u"in %1%2, declared %3"_s.arg(QLatin1StringView(target),
                                           bom ? u" with a byte order mark"_s : QString(),
                                           QString::fromLatin1(declared));
    return bytes;
}

QByteArray mutated(quint32 seed, QByteArray document, QStringList &steps)
{
    QRandomGenerator rng(seed);
    if (rng.bounded(6) == 0) {
        const QByteArray d = declaration(rng);
        steps << u"declaration %1"_s.arg(QString::fromLatin1(d));
        document = withDeclaration(document, d);
    }
    if (rng.bounded(6) == 0)
        document = reencoded(rng, document, steps);
    const int changes = 1 + int(rng.bounded(3));
    for (int c = 0; c < changes; ++c) {
        const qsizetype at = position(rng, document);
        switch (rng.bounded(5)) {
        case 0:
        case 1: {
            const char *s = Interesting[rng.bounded(qsizetype(Interesting.size()))];
            steps << u"insert %1 at %2"_s.arg(QString::fromLatin1(escaped(s))).arg(at);
            document.insert(at, s);
            break;
        }
        case 2:
            if (at < document.size()) {
                const char b = char(rng.bounded(2) ? rng.bounded(256)
                                                   : document.at(at) ^ (1 << rng.bounded(8)));
                steps << u"byte %1 at %2"_s.arg(uint(uchar(b)), 2, 16, QLatin1Char('0')).arg(at);
                document[at] = b;
            }
            break;
        case 3: {
            const qsizetype length = std::min<qsizetype>(1 + rng.bounded(8), document.size() - at);
            steps << u"remove %1 at %2"_s.arg(length).arg(at);
            document.remove(at, length);
            break;
        }
        default: {
            const qsizetype from = position(rng, document);
            const QByteArray piece = document.mid(from, 1 + rng.bounded(40));
            steps << u"copy %1 bytes from %2 to %3"_s.arg(piece.size()).arg(from).arg(at);
            document.insert(at, piece);
            break;
        }
        }
    }
    if (rng.bounded(20) == 0) {
        steps << u"byte order mark"_s;
        document.prepend("\xEF\xBB\xBF");
    }
    if (rng.bounded(10) == 0) {
        const qsizetype at = rng.bounded(document.size() + 1);
        steps << u"cut at %1"_s.arg(at);
        document.truncate(at);
    }
    return document;
}

} // namespace

void TestWellFormedness::initTestCase()
{
    xmlInitParser();
    xmlSetStructuredErrorFunc(nullptr, noteError);
}

void TestWellFormedness::cleanupTestCase()
{
    xmlCleanupParser();
}

void TestWellFormedness::agreesWithLibxml2_data()
{
    QTest::addColumn<QByteArray>("document");
    QTest::addColumn<quint32>("firstSeed");

    static const SampleContent content(SampleContent::MinimumLatestNewsCount);
    const DocumentBuilder builder(content, u"http://127.0.0.1:8080/"_s);
    const NewsArticle &article = content.latestNews().constFirst();
    const Video &video =
        *content.categoryVideos(content.videoCategories().constFirst().id).constFirst();
    const QList<std::pair<const char *, QByteArray>> documents{
        {"home", builder.home()},
        {"latest news page", builder.latestNewsPage(0, 5)},
        {"category news", builder.categoryNewsPage(article.categoryId, 0)},
        {"breaking news", builder.breakingNews()},
        {"categories", builder.categories()},
        {"article", builder.article(article.id)},
        {"weather", builder.weather()},
        {"highlighted video", builder.highlightedVideo()},
        {"video categories", builder.videoCategories()},
        {"category videos", builder.categoryVideosPage(video.categoryId, 0, 3)},
        {"video details", builder.videoDetails(video.id)},
        {"video companions", builder.videoCompanions(video.categoryId, video.id)},
        // What the server's documents do not hold: attributes, references,
        // CDATA, comments and instructions, Arabic names.
        {"markup of our own",
         "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
         "<?style href=\"a\"?><!-- عنوان -->\n"
         "<\xD8\xAE\xD8\xA8\xD8\xB1 \xD9\x86\xD9\x88\xD8\xB9=\"\xD8\xB9\xD8\xA7\xD8\xAC\xD9\x84\" "
         "id='7' a=\"&lt;&#60;&#x3C;&amp;&quot;\">\n"
         "  <Title>\xD8\xA7\xD9\x84\xD8\xB7\xD9\x82\xD8\xB3 &amp; \xD8\xA7\xD9\x84\xD8\xB1\xD9\x8A"
         "\xD8\xA7\xD8\xAD</Title>\n"
         "  <Body><![CDATA[<p>\xD9\x85\xD8\xB7\xD8\xB1 \xD8\xAE\xD9\x81\xD9\x8A\xD9\x81</p>]]>"
         "&#1593;&#x627;</Body><?pi \xD9\x86\xD8\xB5?>\n"
         "  <a\xC2\xB7"
         "b\xCC\x80 c:d=\"1\"/><Empty/>\n"
         "</\xD8\xAE\xD8\xA8\xD8\xB1>\n"},
    };
    // Seeds are kept apart per document, so that one seed names one case.
    const quint32 base = qEnvironmentVariableIntValue("DOVREL_WELLFORMED_SEED");
    quint32 first = base;
    for (const auto &[name, document] : documents) {
        QTest::addRow("%s", name) << document << first;
        first += MutantsPerDocument;
    }
}

void TestWellFormedness::agreesWithLibxml2()
{
    QFETCH(QByteArray, document);
    QFETCH(quint32, firstSeed);

    const std::optional<FeedElement> original = FeedDocument::parse(document);
    QVERIFY(original);
    QCOMPARE(outline(*original), readByLibxml2(document).outline);

    int disagreements = 0;
    int readByBoth = 0;
    int refusedByBoth = 0;
    for (quint32 seed = firstSeed; seed < firstSeed + MutantsPerDocument; ++seed) {
        QStringList steps;
        const QByteArray bytes = mutated(seed, document, steps);
        const Reference reference = readByLibxml2(bytes);
        const std::optional<FeedElement> root = FeedDocument::parse(bytes);
        const bool read = root.has_value();
        // Read by both, it must read the same.
        if (read && reference.wellFormed && outline(*root) != reference.outline) {
            if (++disagreements <= 3) {
                qWarning().noquote()
                    << u"seed %1 (%2): read differently\n"_s.arg(seed).arg(steps.join(u"; "_s))
                    << escaped(bytes);
            }
            continue;
        }
        readByBoth += read && reference.wellFormed;
        refusedByBoth += !read && !reference.wellFormed;
        if (read == reference.wellFormed ||
            (!read && !documentedRefusal(bytes, reference).isEmpty()))
            continue;
        if (++disagreements <= 3) {
            qWarning().noquote() << u"seed %1 (%2): libxml2 %3, the reader %4\n"_s.arg(seed).arg(
                                        steps.join(u"; "_s),
                                        reference.wellFormed ? u"reads it"_s : u"refuses it"_s,
                                        read ? u"reads it"_s : u"refuses it"_s)
                                 << escaped(bytes);
        }
    }
    QCOMPARE(disagreements, 0);
    // The mutations land on both sides of the line.
    QVERIFY(readByBoth > 0);
    QVERIFY(refusedByBoth > 0);
}

QTEST_GUILESS_MAIN(TestWellFormedness)
#include "tst_wellformedness.moc"
