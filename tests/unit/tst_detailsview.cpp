/*
 * Puts the article screen into a real app shell and checks what one feed document makes of it:
 * labels, picture area, gallery, body text, sharing, links and video. An Article holds the values
 * that vary, document() turns it into the feed's XML, and the Fixture's responder serves it when
 * the screen asks. Answers arrive when a test advances the virtual clock, so the states before and
 * after the document can be checked apart. Signals meant for the view are watched with spies, and
 * the body text is read back through QTextDocument. Some tests call ArticleBody and Sharing
 * directly, without a screen.
 */
#include "Components/InlineVideoPlayback.h"
#include "Components/PopupPair.h"
#include "Components/Sharing.h"
#include "Components/messagePopup.h"
#include "DovrelNewsMobileApp.h"
#include "FakeServices.h"
#include "feed/FeedCycle.h"
#include "feed/FeedListModel.h"
#include "views/ArticleBody.h"
#include "views/DetailsView.h"

#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QUrlQuery>

using namespace Qt::Literals::StringLiterals;

namespace {

// A size of each picture that names a source; 0 where it sets none.
QList<qreal> pictureSizes(const QTextDocument &document, QTextFormat::Property size)
{
    QList<qreal> sizes;
    // Runs through all blocks of the document, those inside table cells included, so pictures in
    // tables are found too.
    for (QTextBlock b = document.begin(); b.isValid(); b = b.next()) {
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            // A picture without a source is left out, so an empty tag adds no entry.
            // doubleProperty() gives 0 for a size that was not set.
            if (format.isImageFormat() && !format.toImageFormat().name().isEmpty())
                sizes << format.doubleProperty(size);
        }
    }
    return sizes;
}

QList<qreal> pictureWidths(const QTextDocument &document)
{
    return pictureSizes(document, QTextFormat::ImageWidth);
}

QList<qreal> pictureHeights(const QTextDocument &document)
{
    return pictureSizes(document, QTextFormat::ImageHeight);
}

// The parts of a feed article that the tests vary. Tests fill it by position, in the order id,
// slides, video, body, so moving a field would silently change what they send; a new one belongs
// at the end.
struct Article
{
    QString id = u"7"_s;
    int slides = 0;
    bool video = false;
    QByteArray body = "<p>نص الخبر</p>";
    // Kept as bytes and put into the XML as they are, so a test can send blanks, signs or foreign
    // digits.
    QByteArray categoryId = "103";
    QByteArray viewed = "1234";
    QByteArray youtubeId = "ytA1";
};

// What no test varies is fixed here. The single picture is named even when there is a gallery, and
// a VideoType and an ItworksId stand next to the YouTube id, so the tests can tell which of them
// the screen uses.
QByteArray document(const Article &a)
{
    QByteArray gallery;
    // Slides are named g0.jpg, g1.jpg and so on in document order; with none, the gallery element
    // is empty and its flag False.
    for (int i = 0; i < a.slides; ++i)
        gallery +=
            "<GalleryItem><picture>g" + QByteArray::number(i) + ".jpg</picture></GalleryItem>";
    // The body goes in as CDATA, so its tags reach the screen as text and not as elements of the
    // feed. A body must therefore not contain the end mark of a CDATA section.
    return "<Article><lstNewsDetails><news><Title>عنوان الخبر " + a.id.toUtf8() +
           "</Title><CategoryName>اقتصاد</CategoryName><CategoryID>" + a.categoryId +
           "</CategoryID><PublishingDate>2026-12-20</PublishingDate><PublishingTime>09:15</"
           "PublishingTime>"
           "<Viewed>" +
           a.viewed + "</Viewed><SourceName>المحرر</SourceName><LongDescription><![CDATA[" +
           a.body + "]]></LongDescription><hasMulitiplePictures>" +
           (a.slides > 0 ? "True" : "False") + "</hasMulitiplePictures><picturesgallery>" +
           gallery + "</picturesgallery><Picture>single.jpg</Picture><hasYoutubeVideo>" +
           (a.video ? "True" : "False") + "</hasYoutubeVideo><YoutubeVideoId>" + a.youtubeId +
           "</YoutubeVideoId><VideoType>2</VideoType>"
           "<ItworksId>99</ItworksId></news></lstNewsDetails></Article>";
}

} // namespace

// The article screen's logic against a scripted feed server on virtual time.
class TestDetailsView : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void articleKinds_data();
    void articleKinds();
    void documentFillsTheLabels();
    void missingElementsReadEmpty();
    void viewCountGoesWithItsSeparator_data();
    void viewCountGoesWithItsSeparator();
    void pictureAreaKeepsItsProportions_data();
    void pictureAreaKeepsItsProportions();
    void failedRequestIsRetriedWithTheErrorPopup_data();
    void failedRequestIsRetriedWithTheErrorPopup();
    void galleryRotation_data();
    void galleryRotation();
    void gallerySnap_data();
    void gallerySnap();
    void galleryTouchPostponesRotation();
    void bodyPicturesTakeTheBodyWidth_data();
    void bodyPicturesTakeTheBodyWidth();
    void paragraphDirection_data();
    void paragraphDirection();
    void paragraphsOfABodyKeepTheirOwnDirection();
    void shareSheetGetsTitleAndLink_data();
    void shareSheetGetsTitleAndLink();
    void whatsAppButtonSendsTitleAndLink();
    void whatsAppLink_data();
    void whatsAppLink();
    void categoryLinkOpensTheCategory_data();
    void categoryLinkOpensTheCategory();
    void bodyLinksOpenOnlyWebPages_data();
    void bodyLinksOpenOnlyWebPages();
    void playUsesTheArticlesYouTubeId();
    void leavingReturnsTheDeviceToIdle();
    void answerAfterLeavingChangesNothing_data();
    void answerAfterLeavingChangesNothing();

private:
    // Server, services and shell for one article. Requests for any other page are answered with a
    // failure and are not logged, so requests counts article documents alone.
    struct Fixture
    {
        // The parameter hides the field of the same name, hence this->article in the responder.
        // The field is read at the send, so a test can still change article or raw after building
        // the Fixture, as long as it does so before open().
        explicit Fixture(Article article = {}) : article(std::move(article))
        {
            fakes.transport.setResponder([this](const HttpRequest &request) {
                if (request.url.path() != "/getNewsDetails.aspx"_L1)
                    return FakeTransport::failure();
                // Logged before the failure check, so failed sends count too.
                requests << request.url;
                if (failures > 0) {
                    --failures;
                    return FakeTransport::failure();
                }
                // raw, when set, replaces the built document as a whole; this is how a test sends
                // one with elements missing.
                return FakeTransport::document(raw.isEmpty() ? document(this->article) : raw);
            });
        }
        // Opens the article; answered at once unless told to wait.
        DetailsView *open(bool answer = true)
        {
            shell.push(u"DetailsView"_s, {{u"NewsId"_s, article.id}});
            // The request went out with the push. advance(0) delivers its answer without moving
            // the time, so timers started by the screen still have their full period ahead.
            if (answer)
                fakes.clock.advance(0);
            return qobject_cast<DetailsView *>(shell.currentScreen());
        }

        Article article;
        QByteArray raw;
        int failures = 0;
        QList<QUrl> requests;
        // Declared before shell, which is built from it and has to be destroyed first.
        FakeServices fakes;
        DovrelNewsMobileApp shell{fakes.services(), fakes.settings};
    };
};

void TestDetailsView::articleKinds_data()
{
    QTest::addColumn<int>("slides");
    QTest::addColumn<bool>("video");
    QTest::addColumn<QByteArray>("youtubeId");
    QTest::addColumn<bool>("singlePicture");
    QTest::addColumn<bool>("gallery");
    QTest::addColumn<bool>("play");
    // Expected only where a gallery and a video that can be played come together.
    QTest::addColumn<bool>("raised");
    // Stays with a lone picture and goes when there is a gallery or a video to play.
    QTest::addColumn<bool>("placeholder");

    const QByteArray id = "ytA1";
    QTest::addRow("neither gallery nor video")
        << 0 << false << id << true << false << false << false << true;
    QTest::addRow("gallery only") << 3 << false << id << false << true << false << false << false;
    QTest::addRow("video only") << 0 << true << id << true << false << true << false << false;
    QTest::addRow("gallery and video") << 2 << true << id << false << true << true << true << false;
    // Flagged, but with nothing to load: no play control, the picture's layout.
    QTest::addRow("video with a blank id")
        << 0 << true << QByteArray(" \t") << true << false << false << false << true;
    QTest::addRow("gallery and a video without an id")
        << 2 << true << QByteArray() << false << true << false << false << false;
}

// Checks the screen before the document and again after it, so what the document switches on
// cannot be left over from the start.
void TestDetailsView::articleKinds()
{
    QFETCH(int, slides);
    QFETCH(bool, video);
    QFETCH(QByteArray, youtubeId);
    QFETCH(bool, singlePicture);
    QFETCH(bool, gallery);
    QFETCH(bool, play);
    QFETCH(bool, raised);
    QFETCH(bool, placeholder);

    Article article{u"7"_s, slides, video};
    article.youtubeId = youtubeId;
    Fixture f(article);
    DetailsView *details = f.open(false);
    // Before the document: the placeholder alone, nothing to play or share.
    QVERIFY(details->popups()->loader()->opened());
    QVERIFY(details->placeholderBackgroundVisible());
    QVERIFY(!details->btnPlayVideoVisible());
    QVERIFY(!details->grpButtonsVisible());
    QVERIFY(!details->sliderPicturesGalleryVisible());

    // Watched from before the answer, since the half second to the alignment starts with it.
    QSignalSpy align(details, &DetailsView::alignTopNewsToRight);
    f.fakes.clock.advance(0);
    QCOMPARE(details->imgPictureVisible(), singlePicture);
    QCOMPARE(details->sliderPicturesGalleryVisible(), gallery);
    QCOMPARE(details->btnPlayVideoVisible(), play);
    QCOMPARE(details->btnPlayVideoRaised(), raised);
    QCOMPARE(details->placeholderBackgroundVisible(), placeholder);
    QVERIFY(details->grpButtonsVisible());
    QVERIFY(!details->popups()->loader()->opened());
    QCOMPARE(details->lstPicturesGallery()->count(), slides);
    if (gallery) {
        QCOMPARE(details->lstPicturesGallery()->text(0, u"picture"_s), u"g0.jpg"_s);
        // The document names single.jpg in this case too, but with a gallery on show the single
        // picture gets no source.
        QVERIFY(details->imgPictureSource().isEmpty());
    } else {
        QCOMPARE(details->imgPictureSource(), QUrl(u"https://site.test/newsimages/single.jpg"_s));
    }
    // The gallery goes to its right-hand end half a second later.
    f.fakes.clock.advance(499);
    // 499 ms and then one more pin the delay to 500 ms. Without a gallery the signal must not come
    // at all.
    QCOMPARE(align.count(), 0);
    f.fakes.clock.advance(1);
    QCOMPARE(align.count(), gallery ? 1 : 0);
}

void TestDetailsView::documentFillsTheLabels()
{
    Fixture f;
    // The slash, question mark and equals sign would split a path or a query if they were passed
    // on raw, so this id shows whether both the request and the share link encode it.
    f.article.id = u"7/x?y=1"_s;
    DetailsView *details = f.open();

    // value(0) gives an empty URL if nothing was sent, so the comparison fails instead of an
    // access beyond the list ending the run.
    QCOMPARE(QUrlQuery(f.requests.value(0)).queryItemValue(u"NewsId"_s, QUrl::FullyDecoded),
             u"7/x?y=1"_s);
    QVERIFY(!f.shell.weatherStripVisible());
    QVERIFY(f.shell.imageBackVisible());
    QCOMPARE(details->lblTitle(), u"عنوان الخبر 7/x?y=1"_s);
    QCOMPARE(details->lblCategory(), u"اقتصاد"_s);
    QCOMPARE(details->lblDate(), u"2026-12-20"_s);
    QCOMPARE(details->lblInfoSep(), u"|"_s);
    QCOMPARE(details->lblTime(), u"09:15"_s);
    QCOMPARE(details->lblViews(), u"1234"_s);
    QCOMPARE(details->lblMouharrer(), u"المحرر"_s);
    QCOMPARE(details->ShareTitle(), details->lblTitle());
    // The id stays one path segment of the site's link.
    QCOMPARE(details->ShareLink(), u"https://site.test/news/7%2Fx%3Fy%3D1/"_s);
}

void TestDetailsView::missingElementsReadEmpty()
{
    Fixture f;
    // All but the video flag is missing, and the flag is spelt "true" and not "True".
    f.raw = "<Article><lstNewsDetails><news><hasYoutubeVideo>true</hasYoutubeVideo>"
            "</news></lstNewsDetails></Article>";
    DetailsView *details = f.open();

    // A document with nearly everything missing is still an answer, so the screen counts as
    // filled.
    QVERIFY(details->filled());
    QVERIFY(details->lblTitle().isEmpty());
    QVERIFY(details->rcText().isEmpty());
    // Only "True" sets a flag.
    QVERIFY(!details->btnPlayVideoVisible());
    QVERIFY(details->imgPictureSource().isEmpty()); // no name, no request
    QVERIFY(details->placeholderBackgroundVisible());
    // No category named: its link opens nothing.
    details->lblCategory_clickHandler();
    // Depth 2 is the shell's first screen with the article on top of it.
    QCOMPARE(f.shell.stackDepth(), 2);
}

void TestDetailsView::viewCountGoesWithItsSeparator_data()
{
    QTest::addColumn<QByteArray>("viewed");
    QTest::addColumn<bool>("hideViews");
    QTest::addColumn<bool>("visible");

    QTest::addRow("a count") << QByteArray("1234") << false << true;
    QTest::addRow("a count the reader hides") << QByteArray("1234") << true << false;
    QTest::addRow("no count") << QByteArray() << false << false;
}

// The count shows when the document has one and the reader does not hide it. Both can change while
// the screen exists, so the test moves them one after the other.
void TestDetailsView::viewCountGoesWithItsSeparator()
{
    QFETCH(QByteArray, viewed);
    QFETCH(bool, hideViews);
    QFETCH(bool, visible);

    Fixture f;
    f.article.viewed = viewed;
    f.shell.setHideViews(hideViews);
    DetailsView *details = f.open(false);
    QVERIFY(!details->viewCountVisible()); // nothing to count before the document
    QSignalSpy changed(details, &DetailsView::viewCountVisibleChanged);
    f.fakes.clock.advance(0);
    QCOMPARE(details->viewCountVisible(), visible);
    // The signal is expected even where the value stays false, as with a hidden or a missing
    // count.
    QVERIFY(changed.count() > 0);

    // The reader's choice changes on a shown screen.
    changed.clear();
    f.shell.setHideViews(!hideViews);
    QCOMPARE(changed.count(), 1);
    // The setting is now the opposite of hideViews, so a count is visible exactly where it was
    // hidden before. With an empty count nothing shows under either setting.
    QCOMPARE(details->viewCountVisible(), !viewed.isEmpty() && hideViews);
}

void TestDetailsView::pictureAreaKeepsItsProportions_data()
{
    QTest::addColumn<double>("width");
    QTest::addColumn<double>("height");

    // The proportion is 469 to 751: a width of 375 gives 375 * 469 / 751 = 234.1877. The height is
    // not rounded to whole units.
    QTest::addRow("751 wide") << 751.0 << 469.0;
    QTest::addRow("twice that") << 1502.0 << 938.0;
    QTest::addRow("750 wide") << 750.0 << 468.3755;
    QTest::addRow("a phone") << 375.0 << 234.1877;
    QTest::addRow("a scaled width") << 411.4 << 256.9196;
}

void TestDetailsView::pictureAreaKeepsItsProportions()
{
    QFETCH(double, width);
    QFETCH(double, height);

    Fixture f;
    DetailsView *details = f.open();
    QSignalSpy changed(details, &DetailsView::geometryChanged);
    // The device gets its new size first, then ResizeMe() makes the shell take it up; one resize
    // must reach the screen as one signal.
    f.fakes.device.size = QSizeF(width, 900);
    f.shell.sharedConstants()->ResizeMe();
    QCOMPARE(changed.count(), 1);
    QCOMPARE(details->pictureWidth(), width);
    // The expected heights are written with four decimals, hence the tolerance.
    QVERIFY2(std::abs(details->pictureHeight() - height) < 0.0001,
             qPrintable(QString::number(details->pictureHeight(), 'f', 6)));
}

void TestDetailsView::failedRequestIsRetriedWithTheErrorPopup_data()
{
    QTest::addColumn<int>("failures");
    QTest::addRow("one failure") << 1;
    QTest::addRow("an outage of many sends") << 12;
}

void TestDetailsView::failedRequestIsRetriedWithTheErrorPopup()
{
    QFETCH(int, failures);

    Fixture f;
    f.failures = failures;
    // open() also delivers the first answer, here a failure, so the popup is already up when it
    // returns.
    DetailsView *details = f.open();

    QVERIFY(!details->filled());
    QVERIFY(details->popups()->message() && details->popups()->message()->shown());
    // The network comes back: the article follows within a retry period.
    for (int waited = 0; !details->filled() && waited < 60000; waited += 500)
        f.fakes.clock.advance(500);
    QVERIFY(details->filled());
    // Twelve failures make thirteen requests: a failed send is followed by a single retry, and the
    // one that succeeds is the last.
    QCOMPARE(f.requests.size(), failures + 1);
    QVERIFY(!details->popups()->message()->shown());
    QVERIFY(!details->popups()->loader()->opened());
    // Retries stop with the answer.
    f.fakes.clock.advance(10000);
    QCOMPARE(f.requests.size(), failures + 1);
}

void TestDetailsView::galleryRotation_data()
{
    QTest::addColumn<int>("slides");
    QTest::addColumn<double>("position"); // in slide widths from the left-hand end
    QTest::addColumn<bool>("moves");
    // In slide widths as well; it is not read where no move is expected.
    QTest::addColumn<double>("to");

    // With n slides the right-hand end is at n - 1, so three slides stand at 0, 1 or 2. The
    // gallery walks down towards 0 and then goes back to n - 1.
    QTest::addRow("three slides, right-hand end: one slide left") << 3 << 2.0 << true << 1.0;
    QTest::addRow("three slides, middle: one slide left") << 3 << 1.0 << true << 0.0;
    QTest::addRow("three slides, left-hand end: back to the right") << 3 << 0.0 << true << 2.0;
    QTest::addRow("three slides, between two: stays") << 3 << 1.4 << false << 0.0;
    QTest::addRow("two slides, right-hand end") << 2 << 1.0 << true << 0.0;
    QTest::addRow("two slides, left-hand end") << 2 << 0.0 << true << 1.0;
    // Here n - 1 is 0, so the move goes nowhere and is still announced.
    QTest::addRow("one slide: from 0 to 0") << 1 << 0.0 << true << 0.0;
}

void TestDetailsView::galleryRotation()
{
    QFETCH(int, slides);
    QFETCH(double, position);
    QFETCH(bool, moves);
    QFETCH(double, to);

    // A width that is not a whole number, as a scaled layout gives.
    Fixture f({u"7"_s, slides});
    // Set before open(), so the screen is made with this width. 411.4 has no exact binary form,
    // which brings rounding into the comparison of a position with multiples of the width.
    f.fakes.device.size = QSizeF(411.4, 800);
    f.shell.sharedConstants()->ResizeMe();
    DetailsView *details = f.open();
    const double w = details->pictureWidth();
    QSignalSpy animate(details, &DetailsView::animateGallery);

    // Both calls carry the same reading; the last argument alone decides whether a move may
    // follow.
    details->rotateTopNews(position * w, slides * w, true);
    QCOMPARE(animate.count(), 0); // a slide animation is running

    details->rotateTopNews(position * w, slides * w, false);
    QCOMPARE(animate.count(), moves ? 1 : 0);
    if (moves) {
        QCOMPARE(animate.at(0).at(0).toDouble(), to * w);
        // The second argument is 1000 for a turn of the gallery's own and 300 for the snap after a
        // drag.
        QCOMPARE(animate.at(0).at(1).toInt(), 1000);
    }
}

void TestDetailsView::gallerySnap_data()
{
    QTest::addColumn<double>("position"); // in slide widths, three slides
    QTest::addColumn<double>("to");

    // Exactly half a slide goes down and not up: 1.5 gives 1, while 1.6 is nearer to 2 and gives
    // 2.
    QTest::addRow("halfway: the lower position") << 1.5 << 1.0;
    QTest::addRow("nearer the upper") << 1.6 << 2.0;
    QTest::addRow("nearer the lower") << 0.3 << 0.0;
    QTest::addRow("on a slide") << 1.0 << 1.0;
    QTest::addRow("right-hand end") << 2.0 << 2.0;
    QTest::addRow("past the right-hand end: 0") << 2.2 << 0.0;
}

void TestDetailsView::gallerySnap()
{
    QFETCH(double, position);
    QFETCH(double, to);

    Fixture f({u"7"_s, 3});
    DetailsView *details = f.open();
    const double w = details->pictureWidth();
    QSignalSpy animate(details, &DetailsView::animateGallery);
    // The finger goes down at the right-hand end and leaves at the position under test. One signal
    // in all means that the press by itself moves nothing.
    details->sliderPicturesGalleryDragging(true, 2 * w, 3 * w);
    details->sliderPicturesGalleryDragging(false, position * w, 3 * w);

    QCOMPARE(animate.count(), 1);
    QCOMPARE(animate.at(0).at(0).toDouble(), to * w);
    QCOMPARE(animate.at(0).at(1).toInt(), 300);
}

// The wait for the next turn does not run while the finger is down, and starts anew when it
// leaves.
void TestDetailsView::galleryTouchPostponesRotation()
{
    Fixture f({u"7"_s, 3});
    DetailsView *details = f.open();
    QSignalSpy due(details, &DetailsView::galleryRotationDue);
    // The first move is due ten seconds after the screen was made.
    f.fakes.clock.advance(9999);
    QCOMPARE(due.count(), 0);
    f.fakes.clock.advance(1);
    QCOMPARE(due.count(), 1);
    // Four seconds after the first turn the finger goes down, and the 30 seconds it stays bring no
    // turn.
    f.fakes.clock.advance(4000);
    details->sliderPicturesGalleryDragging(true, 0, 0);
    f.fakes.clock.advance(30000);
    QCOMPARE(due.count(), 1);

    // The next move comes ten seconds after the finger left.
    details->sliderPicturesGalleryDragging(false, 0, 0);
    f.fakes.clock.advance(9999);
    QCOMPARE(due.count(), 1);
    f.fakes.clock.advance(1);
    QCOMPARE(due.count(), 2);

    // Off the display a tick moves nothing.
    f.shell.push(u"CategoryView"_s, {});
    QSignalSpy animate(details, &DetailsView::animateGallery);
    // On the display this reading, the left-hand end of three slides, would send the gallery to
    // its right-hand end. Covered by another screen, it does nothing.
    details->rotateTopNews(0, 3 * details->pictureWidth(), false);
    QCOMPARE(animate.count(), 0);
}

void TestDetailsView::bodyPicturesTakeTheBodyWidth_data()
{
    QTest::addColumn<QString>("body");
    QTest::addColumn<double>("width");
    QTest::addColumn<QList<qreal>>("widths"); // of the pictures that name a location

    using W = QList<qreal>;
    // The width is cut to a whole number and not rounded: 702.9 gives 702 and, further down, 10.5
    // gives 10.
    QTest::addRow("lower case") << u"<p>أ</p><img src=\"https://site.test/a.jpg\">"_s << 702.9
                                << W{702};
    QTest::addRow("capitals") << u"<IMG SRC=\"https://site.test/a.jpg\">"_s << 300.0 << W{300};
    QTest::addRow("mixed case, twice")
        << u"<Img src=https://site.test/a><iMg src=https://site.test/b>"_s << 10.5 << W{10, 10};
    // One width is expected from three tags: the first names no source and is passed over by
    // pictureSizes(), and the last is not a picture tag.
    QTest::addRow("a tab after img; a tag that is no picture")
        << u"<img/><img\tsrc=https://site.test/a><image src=https://site.test/b>"_s << 300.0
        << W{300};
    QTest::addRow("a line break after img")
        << u"<p>صورة</p><img\nsrc=\"https://site.test/a.jpg\"><img\r\n  src=https://site.test/b>"_s
        << 300.0 << W{300, 300};
    QTest::addRow("a width of its own")
        << u"<img width=\"40\" src=\"https://site.test/a.jpg\">"_s << 300.0 << W{300};
    // Both sizes in the tag give way: the width is replaced and the height dropped, as a height of
    // 600 kept beside a width of 300 could distort the picture.
    QTest::addRow("a width after the location, and a height")
        << u"<img src=https://site.test/a.jpg WIDTH=900 height=\"600\">"_s << 300.0 << W{300};
    QTest::addRow("a width in its style")
        << u"<img style=\"width:50px\" src=\"https://site.test/a.jpg\">"_s << 300.0 << W{300};
    QTest::addRow("in a table cell")
        << u"<table><tr><td><img width=10 src=https://site.test/a></td></tr></table>"_s << 300.0
        << W{300};
    QTest::addRow("no pictures") << u"<p>نص</p>"_s << 300.0 << W{};
}

// Checks widenPictures() by itself first, then sends the same body through the feed and the screen
// and expects the same widths in rcText().
void TestDetailsView::bodyPicturesTakeTheBodyWidth()
{
    QFETCH(QString, body);
    QFETCH(double, width);
    QFETCH(QList<qreal>, widths);

    QTextDocument widened;
    widened.setHtml(body);
    ArticleBody::widenPictures(widened, width);
    QCOMPARE(pictureWidths(widened), widths);

    // The screen uses the width its view reports when the document comes.
    Fixture f({u"7"_s, 0, false, body.toUtf8()});
    f.shell.push(u"DetailsView"_s, {{u"NewsId"_s, u"7"_s}});
    auto *details = qobject_cast<DetailsView *>(f.shell.currentScreen());
    // Set while the request is still out, because the width is applied when the document comes in,
    // on the next advance.
    details->setProperty("bodyWidth", width);
    f.fakes.clock.advance(0);
    QTextDocument shown;
    // The HTML is parsed again, so a width that got lost when the screen wrote its text out would
    // show.
    shown.setHtml(details->rcText());
    QCOMPARE(pictureWidths(shown), widths);
    // No height of their own: each picture keeps its shape at that width.
    QCOMPARE(pictureHeights(shown), QList<qreal>(widths.size(), 0));
}

void TestDetailsView::paragraphDirection_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<Qt::LayoutDirection>("direction");

    QTest::addRow("Arabic") << u"قال الوزير إن الاتفاق"_s << Qt::RightToLeft;
    // A rule that goes by the first letter with a direction, as Unicode's default does, would make
    // this left to right; here the Arabic after the name decides.
    QTest::addRow("Arabic opening with a Latin name")
        << u"Google أعلنت اليوم عن هاتف جديد"_s << Qt::RightToLeft;
    QTest::addRow("Latin only") << u"The minister said: \"we agree\"."_s << Qt::LeftToRight;
    // Nothing in this text is a letter, so it falls back to right to left, like an empty
    // paragraph.
    QTest::addRow("figures and marks only") << u"2026 - 12:30"_s << Qt::RightToLeft;
    QTest::addRow("empty") << QString() << Qt::RightToLeft;
}

void TestDetailsView::paragraphDirection()
{
    QFETCH(QString, text);
    QFETCH(Qt::LayoutDirection, direction);

    QCOMPARE(ArticleBody::paragraphDirection(text), direction);
}

void TestDetailsView::paragraphsOfABodyKeepTheirOwnDirection()
{
    // The first paragraph opens in Latin letters but holds Arabic, the second is Latin throughout,
    // and the last is centred and carries a link. A loose line after a break stands between the
    // last two.
    const QString body = u"<p>BBC قالت إن</p><p>An <b>English</b> quote.</p><br>سطر"
                         u"<p align=center>وسط <a href=\"https://site.test/x\">رابط</a></p>"_s;
    QTextDocument document;
    document.setHtml(ArticleBody::shownText(body, 300));

    QList<Qt::LayoutDirection> directions;
    for (QTextBlock b = document.begin(); b.isValid(); b = b.next())
        directions << b.textDirection();
    // For a block that sets no direction, textDirection() goes by its first letter that has one.
    // Right to left for the block opening with BBC therefore shows that the direction was written
    // into the HTML.
    QCOMPARE(directions.first(), Qt::RightToLeft);
    QCOMPARE(directions.at(1), Qt::LeftToRight);
    QCOMPARE(directions.last(), Qt::RightToLeft);
    // What the body says stays: its text, emphasis, alignment and links.
    QTextDocument original;
    original.setHtml(body);
    QCOMPARE(document.toPlainText(), original.toPlainText());
    // The mask takes the vertical bits out, so the horizontal alignment is compared alone.
    QCOMPARE(document.lastBlock().blockFormat().alignment() & Qt::AlignHorizontal_Mask,
             Qt::AlignHCenter);
    QVERIFY(document.toHtml().contains(u"href=\"https://site.test/x\""_s));
    // This is how toHtml() writes bold text.
    QVERIFY(document.toHtml().contains(u"font-weight:700"_s));
    // The view's font applies, not the one the document was read with.
    QVERIFY(!ArticleBody::shownText(body, 300).contains(u"font-family"_s));
}

void TestDetailsView::shareSheetGetsTitleAndLink_data()
{
    QTest::addColumn<bool>("available");
    QTest::addRow("share sheet available") << true;
    QTest::addRow("no share sheet") << false;
}

void TestDetailsView::shareSheetGetsTitleAndLink()
{
    QFETCH(bool, available);

    Fixture f;
    f.fakes.share.available = available;
    DetailsView *details = f.open();
    // Asked twice, before any outcome is reported: the second share is not held back by the first.
    details->ShareTrigger();
    details->ShareTrigger();
    // The outcome changes nothing, whichever it is.
    Q_EMIT f.fakes.share.finished(ShareService::Outcome::Cancelled);

    QCOMPARE(f.fakes.share.shared.size(), available ? 2 : 0);
    if (available) {
        QCOMPARE(f.fakes.share.shared.at(0).text, u"عنوان الخبر 7"_s);
        // The share carries text and link without a picture, although the article has one.
        QVERIFY(f.fakes.share.shared.at(0).picture.isEmpty());
        QCOMPARE(f.fakes.share.shared.at(0).link, QUrl(u"https://site.test/news/7/"_s));
    }
    QVERIFY(details->filled());
}

void TestDetailsView::whatsAppButtonSendsTitleAndLink()
{
    Fixture f;
    DetailsView *details = f.open(false);
    details->onWhatsAppClick(); // nothing to send before the document
    QVERIFY(f.fakes.links.opened.isEmpty());

    f.fakes.clock.advance(0);
    details->onWhatsAppClick();
    // The expected link is built by the same function, so this checks which title and link the
    // button sends; the encoding itself is checked in whatsAppLink().
    QCOMPARE(f.fakes.links.opened, QList<QUrl>{Sharing::whatsAppLink(
                                       u"عنوان الخبر 7"_s, u"https://site.test/news/7/"_s)});
}

void TestDetailsView::whatsAppLink_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("link");

    QTest::addRow("Arabic with blanks")
        << u"انخفاض أسعار النفط 3% اليوم"_s << u"https://site.test/news/7/"_s;
    // The link already holds %26. It has to be encoded once more, to %2526, so that decoding the
    // value once gives the link back as it was.
    QTest::addRow("characters a query would take")
        << u"سؤال? نعم & لا #1 + ="_s << u"https://site.test/news/7%26x/"_s;
}

void TestDetailsView::whatsAppLink()
{
    QFETCH(QString, title);
    QFETCH(QString, link);

    const QUrl url = Sharing::whatsAppLink(title, link);
    QVERIFY(url.isValid());
    const QByteArray encoded = url.toEncoded();
    QVERIFY(encoded.startsWith("whatsapp://send?text="));
    // One query value: no blank, '&', '#' or '+' left to split or end it.
    const QByteArray value = encoded.mid(qstrlen("whatsapp://send?text="));
    for (const char c : {' ', '&', '#', '+', '='})
        QVERIFY2(!value.contains(c), value.constData());
    // Decoded once, the value is the title, one blank and the link, with nothing lost or added.
    QCOMPARE(QUrl::fromPercentEncoding(value), title + u' ' + link);
}

void TestDetailsView::categoryLinkOpensTheCategory_data()
{
    QTest::addColumn<QByteArray>("categoryId"); // as the document gives it
    QTest::addColumn<bool>("opens");

    QTest::addRow("plain") << QByteArray("103") << true;
    // One more than the largest signed 32-bit integer, so the id cannot have gone through an int.
    QTest::addRow("past the int range") << QByteArray("2147483648") << true;
    QTest::addRow("18 digits") << QByteArray("123456789012345678") << true;
    // A conversion to a number would make this 7, and the category screen would then ask for
    // another id than the document gave.
    QTest::addRow("leading zero kept") << QByteArray("007") << true;
    // Refused for its length: this value would still fit a signed 64-bit integer, but 18 digits
    // are the limit, as for the article ids of the category list.
    QTest::addRow("19 digits") << QByteArray("1234567890123456789") << false;
    QTest::addRow("empty") << QByteArray() << false;
    QTest::addRow("negative") << QByteArray("-5") << false;
    QTest::addRow("plus sign") << QByteArray("+5") << false;
    QTest::addRow("blanks around") << QByteArray(" 103 ") << true;
    QTest::addRow("a blank inside") << QByteArray("1 03") << false;
    QTest::addRow("fraction") << QByteArray("10.5") << false;
    QTest::addRow("hexadecimal") << QByteArray("0x1F") << false;
    QTest::addRow("trailing letters") << QByteArray("103abc") << false;
    QTest::addRow("a path") << QByteArray("103/../7") << false;
    // Unicode counts these and the full-width ones as decimal digits, so a check with
    // QChar::isDigit() would let both pass; ids take ASCII digits alone.
    QTest::addRow("Arabic-Indic digits") << QByteArray("١٠٣") << false;
    QTest::addRow("full-width digits") << QByteArray("１０３") << false;
}

void TestDetailsView::categoryLinkOpensTheCategory()
{
    QFETCH(QByteArray, categoryId);
    QFETCH(bool, opens);

    Fixture f;
    f.article.categoryId = categoryId;
    DetailsView *details = f.open();
    details->lblCategory_clickHandler();

    if (!opens) {
        QCOMPARE(f.shell.stackDepth(), 2);
        QCOMPARE(f.shell.currentScreen(), details);
        return;
    }
    QCOMPARE(f.shell.stackDepth(), 3);
    // The record on top of the stack is compared with its whole parameter map, so an added
    // CategoryName would fail: from an article the category opens without a name.
    const DovrelNewsMobileApp::Record &top = f.shell.stack().constLast();
    QCOMPARE(top.screen, u"CategoryView"_s);
    // The document's text without its blanks, as every id of the records.
    QCOMPARE(top.params, (QVariantMap{{u"CategoryId"_s, QString::fromUtf8(categoryId).trimmed()}}));
    // The id has to travel as a string, or 007 would lose its zeros.
    QCOMPARE(top.params.value(u"CategoryId"_s).metaType(), QMetaType::fromType<QString>());
    QCOMPARE(f.shell.lastTransitionActionBarMode(), u"none"_s); // the action bar holds still
}

void TestDetailsView::bodyLinksOpenOnlyWebPages_data()
{
    QTest::addColumn<QString>("link");
    QTest::addColumn<bool>("opened");

    // The scheme decides: http and https are opened, here on two different hosts, while another
    // scheme or none at all is refused.
    QTest::addRow("https") << u"https://site.test/news/12/"_s << true;
    QTest::addRow("http") << u"http://example.test/page"_s << true;
    QTest::addRow("script") << u"javascript:alert(1)"_s << false;
    QTest::addRow("local file") << u"file:///etc/passwd"_s << false;
    QTest::addRow("another app") << u"whatsapp://send?text=x"_s << false;
    QTest::addRow("relative") << u"news/12"_s << false;
}

void TestDetailsView::bodyLinksOpenOnlyWebPages()
{
    QFETCH(QString, link);
    QFETCH(bool, opened);

    Fixture f;
    f.open()->openBodyLink(link);
    // The link is opened unchanged. A refused one leaves the list empty, so nothing else is opened
    // in its place.
    QCOMPARE(f.fakes.links.opened, opened ? QList<QUrl>{QUrl(link)} : QList<QUrl>{});
}

void TestDetailsView::playUsesTheArticlesYouTubeId()
{
    Fixture f({u"7"_s, 0, true});
    f.fakes.device.osVersion = u"IOS 17"_s;
    DetailsView *details = f.open(false);
    details->btnPlayVideo_clickHandler(); // no document yet
    // Before the document there is no video id, so the tap attaches no web view.
    QCOMPARE(f.fakes.webViews.attachedCount(), 0);

    f.fakes.clock.advance(0);
    details->btnPlayVideo_clickHandler();
    const FakeWebViewFactory::State &view = *f.fakes.webViews.last();
    // VideoType "2" is ignored here: the article plays its YouTube video.
    QCOMPARE(view.loaded, QList<QUrl>{QUrl(u"https://youtube.test/embed/ytA1"_s)});
    // The view gets the display's height less 200, and the close button at the bottom is shown
    // with it.
    QCOMPARE(view.viewPort.height(), f.fakes.device.displayPixels.height() - 200);
    QVERIFY(details->playback()->bottomCloseButtonVisible());
}

void TestDetailsView::leavingReturnsTheDeviceToIdle()
{
    Fixture f({u"7"_s, 0, true});
    DetailsView *details = f.open();
    details->btnPlayVideo_clickHandler();
    details->playback()->closeWebView();
    // Closing the video does not let the device sleep again; that comes with leaving the screen,
    // as the next check shows.
    QVERIFY(f.fakes.device.keepAwake);

    f.shell.GoBack();
    QVERIFY(!f.fakes.device.keepAwake);
}

void TestDetailsView::answerAfterLeavingChangesNothing_data()
{
    QTest::addColumn<bool>("back"); // left by the back control, else covered by another article
    QTest::addColumn<bool>("fails");

    QTest::addRow("covered, then the article comes") << false << false;
    QTest::addRow("covered, then the article fails") << false << true;
    QTest::addRow("popped, then the article comes") << true << false;
    QTest::addRow("popped, then the article fails") << true << true;
}

void TestDetailsView::answerAfterLeavingChangesNothing()
{
    QFETCH(bool, back);
    QFETCH(bool, fails);

    // Three slides, so that a turn of the gallery would have something to move.
    Fixture f({u"7"_s, 3, false});
    // The failure is taken by article 7, whose request goes out first; article 8, which covers it
    // in half of the cases, is answered.
    f.failures = fails ? 1 : 0;
    f.shell.push(u"HomeSmallView"_s);
    QPointer<DetailsView> details = f.open(false);
    QVERIFY(details);
    QSignalSpy applied(details.data(), &DetailsView::documentApplied);
    QSignalSpy turns(details.data(), &DetailsView::galleryRotationDue);
    if (back)
        f.shell.GoBack();
    else
        f.shell.push(u"DetailsView"_s, {{u"NewsId"_s, u"8"_s}});
    QVERIFY(!details->onStage());
    // 1 after going back and 2 when article 8 covers the screen, because the responder logs both
    // articles. The later check therefore compares with this number.
    const qsizetype sent = f.requests.size();

    // Twenty seconds take in the answer, the retries and the first turn at ten seconds, so each of
    // them would have shown.
    f.fakes.clock.advance(20000);
    QVERIFY(details); // still held while its page slides out
    QCOMPARE(applied.size(), 0);
    QCOMPARE(turns.size(), 0);
    QVERIFY(!details->popups()->message());
    QCOMPARE(f.requests.size(), sent); // no retry either
}

QTEST_MAIN(TestDetailsView)
#include "tst_detailsview.moc"
