/*
 * Checks what a highlighted-video block makes of a parsed feed document (texts, picture address,
 * playability, share link) and what its play and WhatsApp handlers then do to the world outside.
 * Tests that need a document build a Fixture, put XML through FeedDocument::parse() into the
 * block, press a handler and read the outcome from the fakes, which record opened links, web views
 * and requests. After a play click the virtual clock has to be advanced before the fakes are read.
 * Item taps take their own path: XML fills a FeedListModel, VideoItemOpener opens a row of it, and
 * the pushed screens are read from the context.
 */
#include "Components/HighlightedVideoBlock.h"
#include "Components/VideoItemOpener.h"
#include "FakeScreenContext.h"
#include "feed/FeedDocument.h"
#include "feed/FeedListModel.h"
#include "views/Screen.h"

#include <QSignalSpy>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

using LinkName = HighlightedVideoBlock::LinkName;

// shareLinks() passes this type through a data column, and QTest keeps column values by metatype.
Q_DECLARE_METATYPE(HighlightedVideoBlock::LinkName)

// The top block of the video screens and the video items' tap, against a
// faked shell with a scripted VOD platform.
class TestHighlightedVideoBlock : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void fieldsComeFromTheDocument_data();
    void fieldsComeFromTheDocument();
    void nothingToPlayOrShareWithoutAVideo_data();
    void nothingToPlayOrShareWithoutAVideo();
    void playReadsTheDocumentsSource_data();
    void playReadsTheDocumentsSource();
    void shareLinks_data();
    void shareLinks();
    void pictureKeepsItsRatio_data();
    void pictureKeepsItsRatio();
    void itemTapOpensItsVideo_data();
    void itemTapOpensItsVideo();

private:
    // The responder and the on-stage callback both capture this, so a Fixture has to stay where it
    // was built: a copy or a move would leave them pointing at the old object.
    struct Fixture
    {
        // The default size matters to playReadsTheDocumentsSource(): its expected view port, 750
        // by 1334 less 90, is 375 by 667 with both sides doubled.
        explicit Fixture(LinkName linkName = LinkName::VideoName, QSizeF size = {375, 667})
            : context(size)
        {
            context.fakes.device.osVersion = u"IOS 17.2"_s;
            // The same stream is answered whatever was asked, so a loaded 9.m3u8 does not show
            // that the right id was requested. The recorded vodRequests are compared for that.
            context.fakes.transport.setResponder([this](const HttpRequest &request) {
                vodRequests << request.url;
                return FakeTransport::document(
                    "<MobileFeed><iOSHighlink>https://cdn.vod.test/s/9.m3u8</iOSHighlink>"
                    "</MobileFeed>");
            });
            // Made in the constructor's body, when the screen already exists. The block gets a
            // callback instead of a bool, so it can ask whether the screen is on stage at the
            // moment it matters.
            block = new HighlightedVideoBlock(
                context, linkName, [this] { return screen.onStage(); }, &screen);
        }
        // A failed QVERIFY returns from this helper alone. The calling test is marked failed but
        // runs on, with the block still as it was before the document.
        void apply(const QByteArray &xml) const
        {
            const std::optional<FeedElement> root = FeedDocument::parse(xml);
            QVERIFY(root);
            block->apply(*root);
        }
        // Without a web view the answer is an empty list, the same as for a view that loaded
        // nothing. Callers tell the two apart by attachedCount().
        QList<QUrl> loaded() const
        {
            const auto *view = context.fakes.webViews.last();
            return view ? view->loaded : QList<QUrl>{};
        }

        // Declared before the screen because members are initialised in this order and the
        // screen's initialiser takes the context.
        FakeScreenContext context;
        Screen screen{context, u"VideosCategoriesView"_s, {}, false};
        HighlightedVideoBlock *block;
        QList<QUrl> vodRequests;
    };

    // Empty children still give a HighlightedVideo element, which is a different case from a
    // document that has no such element.
    static QByteArray video(const QByteArray &children)
    {
        return "<VideoHighlighted><HighlightedVideo>" + children +
               "</HighlightedVideo></VideoHighlighted>";
    }
};

void TestHighlightedVideoBlock::fieldsComeFromTheDocument_data()
{
    QTest::addColumn<QByteArray>("document");
    QTest::addColumn<bool>("filled");
    QTest::addColumn<QStringList>("texts"); // id, name, date, time
    QTest::addColumn<QUrl>("picture");

    // The picture arrives as a bare file name and is expected as a full address: v2001.png becomes
    // VideosImages/v2001.png on the site. The four texts are expected unchanged.
    QTest::addRow("every field")
        << video("<id>2001</id><Name>افتتاح المعرض الدولي للكتاب</Name>"
                 "<Picture>v2001.png</Picture><PublishingDate>24 ديسمبر 2026</PublishingDate>"
                 "<PublishingTime>10:45</PublishingTime><VideoType>1</VideoType>")
        << true
        << QStringList{u"2001"_s, u"افتتاح المعرض الدولي للكتاب"_s, u"24 ديسمبر 2026"_s, u"10:45"_s}
        << QUrl(u"https://site.test/VideosImages/v2001.png"_s);
    // The id is the lower-case element; the upper-case one belongs to categories.
    QTest::addRow("Id instead of id")
        << video("<Id>5</Id><Name>ن</Name>") << true << QStringList{{}, u"ن"_s, {}, {}} << QUrl();
    // The element's presence is what fills the block, not its contents, so filled is true here
    // with four empty texts.
    QTest::addRow("an empty element: shown, with no picture")
        << video("") << true << QStringList{{}, {}, {}, {}} << QUrl();
    QTest::addRow("a blank picture name asks for no picture")
        << video("<id>3</id><Picture>  </Picture>") << true << QStringList{u"3"_s, {}, {}, {}}
        << QUrl();
    QTest::addRow("a root without the element changes nothing")
        << QByteArray("<VideoHighlighted><Video><id>4</id></Video></VideoHighlighted>") << false
        << QStringList{{}, {}, {}, {}} << QUrl();
}

void TestHighlightedVideoBlock::fieldsComeFromTheDocument()
{
    QFETCH(QByteArray, document);
    QFETCH(bool, filled);
    QFETCH(QStringList, texts);
    QFETCH(QUrl, picture);

    Fixture f;
    // Connected before the document is applied, or the signal would be missed and the count would
    // stay 0.
    QSignalSpy applied(f.block, &HighlightedVideoBlock::documentApplied);
    f.apply(document);

    QCOMPARE(f.block->filled(), filled);
    QCOMPARE(applied.count(), filled ? 1 : 0);
    // The extra parentheses are for the preprocessor, which would otherwise split the macro's
    // arguments at the commas inside the braces. The order must be that of the texts column.
    QCOMPARE((QStringList{f.block->MyVideoID(), f.block->lblName(), f.block->lblPubDate(),
                          f.block->lblPubTime()}),
             texts);
    QCOMPARE(f.block->pictureSource(), picture);
}

void TestHighlightedVideoBlock::nothingToPlayOrShareWithoutAVideo_data()
{
    QTest::addColumn<QByteArray>("document"); // null: none has come
    QTest::addColumn<bool>("filled");

    QTest::addRow("before the document") << QByteArray() << false;
    // What the server answers for a category without videos.
    QTest::addRow("an empty video element") << video("") << true;
    // The type and the YouTube id would be enough to play, so this row and the next show that a
    // missing or blank video id alone rules it out.
    QTest::addRow("a video without an id")
        << video("<Name>ن</Name><VideoType>1</VideoType><YoutubeVideoID>yt42</YoutubeVideoID>")
        << true;
    QTest::addRow("a blank id")
        << video("<id> </id><VideoType>1</VideoType><YoutubeVideoID>yt42</YoutubeVideoID>") << true;
}

// The handlers are called although nothing is on offer, as a tap could still reach them. No link,
// web view, close button, wake lock or VOD request may come of it.
void TestHighlightedVideoBlock::nothingToPlayOrShareWithoutAVideo()
{
    QFETCH(QByteArray, document);
    QFETCH(bool, filled);

    Fixture f;
    // Null, not empty, is the mark for "no document": the block is then tested in the state it was
    // constructed in.
    if (!document.isNull())
        f.apply(document);
    QCOMPARE(f.block->filled(), filled);
    QVERIFY(!f.block->hasVideo());
    QVERIFY(!f.block->playable());
    QCOMPARE(f.block->shareLink(), QString());
    QCOMPARE(f.block->pictureSource(), QUrl());

    f.block->onWhatsAppClick();
    f.block->btnPlayVideo_clickHandler();
    // Runs what is due at the current virtual time, so that anything the click merely queued would
    // show up in the checks below.
    f.context.fakes.clock.advance(0);

    QCOMPARE(f.context.fakes.links.opened, QList<QUrl>{});
    QCOMPARE(f.context.fakes.webViews.attachedCount(), 0);
    QVERIFY(!f.block->playback()->bottomCloseButtonVisible());
    QVERIFY(!f.context.fakes.device.keepAwake);
    QCOMPARE(f.vodRequests, QList<QUrl>{});
}

void TestHighlightedVideoBlock::playReadsTheDocumentsSource_data()
{
    QTest::addColumn<QByteArray>("document");
    QTest::addColumn<QList<QUrl>>("loaded");
    QTest::addColumn<QList<QUrl>>("vodRequests");
    QTest::addColumn<bool>("opens"); // the play control is offered and opens the player

    using Urls = QList<QUrl>;
    // Both sources are given here and in the next row, so the type has to decide: 1 loads yt42 and
    // sends no VOD request, 2 ignores yt42 and asks for 9.
    QTest::addRow("YouTube")
        << video("<id>1</id><VideoType>1</VideoType><YoutubeVideoID>yt42</YoutubeVideoID>"
                 "<ItworksId>9</ItworksId>")
        << Urls{QUrl(u"https://youtube.test/embed/yt42"_s)} << Urls{} << true;
    QTest::addRow("VOD: the stream its feed names")
        << video("<id>1</id><VideoType>2</VideoType><YoutubeVideoID>yt42</YoutubeVideoID>"
                 "<ItworksId>9</ItworksId>")
        << Urls{QUrl(u"https://cdn.vod.test/s/9.m3u8"_s)}
        << Urls{QUrl(u"https://vod.test/mobilefeed/9"_s)} << true;
    // The article's spelling of the element is not the video documents'.
    QTest::addRow("YoutubeVideoId is not read: nothing to play")
        << video("<id>1</id><VideoType>1</VideoType><YoutubeVideoId>yt42</YoutubeVideoId>")
        << Urls{} << Urls{} << false;
    // The YouTube id is no fallback for a VOD video that lacks its own id.
    QTest::addRow("VOD without its id: nothing to play")
        << video("<id>1</id><VideoType>2</VideoType><YoutubeVideoID>yt42</YoutubeVideoID>")
        << Urls{} << Urls{} << false;
    QTest::addRow("another type: nothing to play")
        << video("<id>1</id><VideoType>3</VideoType><YoutubeVideoID>yt42</YoutubeVideoID>")
        << Urls{} << Urls{} << false;
}

void TestHighlightedVideoBlock::playReadsTheDocumentsSource()
{
    QFETCH(QByteArray, document);
    QFETCH(QList<QUrl>, loaded);
    QFETCH(QList<QUrl>, vodRequests);
    QFETCH(bool, opens);

    Fixture f;
    f.apply(document);
    // Having a video and being able to play it are separate: the id 1 in these rows makes
    // hasVideo() true even where playable() is false.
    QVERIFY(f.block->hasVideo());
    QCOMPARE(f.block->playable(), opens);
    f.block->btnPlayVideo_clickHandler();
    f.context.fakes.clock.advance(0);

    QCOMPARE(f.loaded(), loaded);
    QCOMPARE(f.vodRequests, vodRequests);
    QCOMPARE(f.block->playback()->bottomCloseButtonVisible(), opens);
    QCOMPARE(f.context.fakes.webViews.attachedCount(), opens ? 1 : 0);
    // With nothing opened there is no web view whose view port could be read below.
    if (!opens)
        return;
    // The video screens leave 90 pixels below the view port.
    QCOMPARE(f.context.fakes.webViews.last()->viewPort, QRect(0, 0, 750, 1334 - 90));
}

void TestHighlightedVideoBlock::shareLinks_data()
{
    QTest::addColumn<LinkName>("linkName");
    QTest::addColumn<QByteArray>("document");
    QTest::addColumn<QString>("link");
    QTest::addColumn<QUrl>("whatsApp");

    // The message is the name, a blank and the link, escaped as one query value: the blank turns
    // into %20 and the link's slashes into %2F.
    QTest::addRow("categories and listing: the video's name")
        << LinkName::VideoName << video("<id>7</id><Name>N</Name>")
        << u"https://site.test/videos/7/N/ar"_s
        << QUrl::fromEncoded(
               "whatsapp://send?text=N%20https%3A%2F%2Fsite.test%2Fvideos%2F7%2FN%2Far");
    // Only the link takes the section's name; the message still begins with the video's own N.
    QTest::addRow("details: the section's name whatever the video's")
        << LinkName::VideosSection << video("<id>7</id><Name>N</Name>")
        << u"https://site.test/videos/7/DovrelNews-Videos/ar"_s
        << QUrl::fromEncoded("whatsapp://send?text=N%20https%3A%2F%2Fsite.test%2Fvideos%2F7%2F"
                             "DovrelNews-Videos%2Far");
    // Traced for one blank in the name: the link holds it as %20, and escaping the link for the
    // message turns its percent sign into %25, giving %2520. The name at the start of the message
    // is escaped once, so its blank stays %20.
    QTest::addRow("an Arabic name with blanks: escaped in the link, the link escaped again")
        << LinkName::VideoName << video("<id>12</id><Name>هدف رائع</Name>")
        << u"https://site.test/videos/12/%D9%87%D8%AF%D9%81%20%D8%B1%D8%A7%D8%A6%D8%B9/ar"_s
        << QUrl::fromEncoded("whatsapp://send?text=%D9%87%D8%AF%D9%81%20%D8%B1%D8%A7%D8%A6%D8%B9"
                             "%20https%3A%2F%2Fsite.test%2Fvideos%2F12%2F"
                             "%25D9%2587%25D8%25AF%25D9%2581%2520%25D8%25B1%25D8%25A7%25D8%25A6"
                             "%25D8%25B9%2Far");
}

void TestHighlightedVideoBlock::shareLinks()
{
    QFETCH(LinkName, linkName);
    QFETCH(QByteArray, document);
    QFETCH(QString, link);
    QFETCH(QUrl, whatsApp);

    Fixture f(linkName);
    f.apply(document);
    QCOMPARE(f.block->shareLink(), link);

    f.block->onWhatsAppClick();
    // Comparing the whole list also shows that one click opens exactly one link.
    QCOMPARE(f.context.fakes.links.opened, QList<QUrl>{whatsApp});
}

void TestHighlightedVideoBlock::pictureKeepsItsRatio_data()
{
    QTest::addColumn<QSizeF>("window");
    QTest::addColumn<double>("width");
    QTest::addColumn<double>("height");

    QTest::addRow("751 wide: 469 high") << QSizeF(751, 1200) << 751.0 << 469.0;
    // The height follows from the width by 469/751, about 234.2 here; the window's own height
    // plays no part. QCOMPARE compares doubles with a tolerance, so rounding does no harm.
    QTest::addRow("phone") << QSizeF(375, 667) << 375.0 << 375.0 * 469 / 751;
}

// No document is applied: the picture's size is expected from the window alone.
void TestHighlightedVideoBlock::pictureKeepsItsRatio()
{
    QFETCH(QSizeF, window);
    QFETCH(double, width);
    QFETCH(double, height);

    Fixture f(LinkName::VideoName, window);
    QCOMPARE(f.block->pictureWidth(), width);
    QCOMPARE(f.block->pictureHeight(), height);
}

void TestHighlightedVideoBlock::itemTapOpensItsVideo_data()
{
    // Goes into the first of two videos. The second has the fixed id 3002, which is how the row
    // column is seen to matter.
    QTest::addColumn<QByteArray>("id");
    QTest::addColumn<int>("row");
    QTest::addColumn<QStringList>("pushed"); // screen, then VideoId

    QTest::addRow("a video") << QByteArray("2001") << 0
                             << QStringList{u"VideosDetailsView"_s, u"2001"_s};
    QTest::addRow("the second video")
        << QByteArray("2001") << 1 << QStringList{u"VideosDetailsView"_s, u"3002"_s};
    // The model holds rows 0 and 1, so 5 lies past its end and nothing may be pushed.
    QTest::addRow("a row that does not exist") << QByteArray("2001") << 5 << QStringList{};
    QTest::addRow("no id") << QByteArray() << 0 << QStringList{};
    QTest::addRow("a signed id") << QByteArray("-4") << 0 << QStringList{};
    // Blanks around an id are no part of it; one inside it makes no id.
    QTest::addRow("an id with blanks around it")
        << QByteArray(" 201\n") << 0 << QStringList{u"VideosDetailsView"_s, u"201"_s};
    QTest::addRow("an id with a tab and blanks")
        << QByteArray("\t 12  ") << 0 << QStringList{u"VideosDetailsView"_s, u"12"_s};
    QTest::addRow("blanks only") << QByteArray("  ") << 0 << QStringList{};
    QTest::addRow("a blank inside an id") << QByteArray("2 01") << 0 << QStringList{};
    QTest::addRow("an id with a path") << QByteArray("1/../2") << 0 << QStringList{};
    // These are digits in Unicode too, but an id is accepted in ASCII digits only.
    QTest::addRow("Arabic digits") << QByteArray("١٢") << 0 << QStringList{};
}

void TestHighlightedVideoBlock::itemTapOpensItsVideo()
{
    QFETCH(QByteArray, id);
    QFETCH(int, row);
    QFETCH(QStringList, pushed);

    FakeScreenContext context;
    FeedListModel videos(VideoItemOpener::roles(*context.sharedConstants()));
    const std::optional<FeedElement> root =
        FeedDocument::parse("<Category><Videos><Video><id>" + id +
                            "</id><Thumbnail>vt1.png</Thumbnail></Video>"
                            "<Video><id>3002</id></Video></Videos></Category>");
    QVERIFY(root);
    videos.replace(root->items(u"Videos", u"Video"));
    // The role is looked up by name, as its number depends on the list from
    // VideoItemOpener::roles(). Those roles also turn the bare vt1.png into a full address.
    QCOMPARE(videos.data(videos.index(0), videos.roleNames().key("thumbnailUrl")).toString(),
             u"https://site.test/VideosImages/vt1.png"_s);

    VideoItemOpener opener(context, nullptr);
    opener.open(&videos, row);
    // A missing model must be ignored. Were it not, an extra entry would appear in the pushes
    // compared below.
    opener.open(nullptr, 0);

    // Flattens the pushes to screen, id, screen, id, so one comparison covers their number, order
    // and contents.
    QStringList seen;
    for (const FakeScreenContext::Push &push : std::as_const(context.pushes))
        seen << push.screen << push.params.value(u"VideoId"_s).toString();
    QCOMPARE(seen, pushed);
    // Rows that expect no push have no first entry to look at.
    if (!pushed.isEmpty()) {
        // The platform's default slide, and nothing else in the record.
        QCOMPARE(context.pushes.first().transitionMs, 300);
        QCOMPARE(context.pushes.first().params.size(), 1);
    }
}

// Runs on a QCoreApplication without a GUI, which suffices because the web views and the device
// are fakes.
QTEST_GUILESS_MAIN(TestHighlightedVideoBlock)
#include "tst_highlightedvideoblock.moc"
