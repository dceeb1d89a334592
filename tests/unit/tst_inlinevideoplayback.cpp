/*
 * Checks how InlineVideoPlayback opens, lays out, loads and closes a web view for a tapped video.
 * A data slot supplies rows of screen kind, system and ids; the test slot of the same name builds
 * a fresh Fixture per row, taps play and reads the outcome from the recorded view states, device
 * flags and VOD requests. YouTube pages load during the tap itself, whereas a VOD stream loads
 * only once the fake clock has been advanced and the answer has arrived. Orientation tests also
 * need addedToStage() before the device's signal is emitted.
 */
#include "Components/InlineVideoPlayback.h"
#include "FakeScreenContext.h"
#include "views/Screen.h"

#include <QSignalSpy>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

using Config = InlineVideoPlayback::Config;
using Video = InlineVideoPlayback::Video;

Q_DECLARE_METATYPE(InlineVideoPlayback::Video)

// In-screen playback against fake web views, a fake device and a scripted
// VOD platform.
class TestInlineVideoPlayback : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test pairs a slot with its data slot by name alone, so renaming one means renaming the
    // other with its _data suffix.
    void viewPortLeavesTheScreensStrip_data();
    void viewPortLeavesTheScreensStrip();
    void sourceFollowsScreenAndSystem_data();
    void sourceFollowsScreenAndSystem();
    void nothingToPlayOpensNoPlayer_data();
    void nothingToPlayOpensNoPlayer();
    void streamAnswerIsChecked_data();
    void streamAnswerIsChecked();
    void playBeforeTheDocumentDoesNothing();
    void closeEndsPlaybackButKeepsTheDeviceAwake();
    void streamAfterCloseIsIgnored_data();
    void streamAfterCloseIsIgnored();
    void stripKeepsRoomForTheCloseControl_data();
    void stripKeepsRoomForTheCloseControl();
    void orientationChangeLeavesTheNarrowStrip();
    void leavingTheScreenEndsPlayback();

private:
    // Members are built in declaration order: context comes first because fakes refers into it and
    // screen is constructed from it. The constructor body runs after all of them, so vodAnswer
    // already holds its default there.
    struct Fixture
    {
        // Without arguments this is an article screen on Android, whose strip is 140 pixels on
        // opening.
        explicit Fixture(Config config = Config::newsDetails(), const QString &os = u"AND 14"_s)
        {
            fakes.device.osVersion = os;
            // The responder reads vodAnswer when a request is made, so a test can replace the
            // answer after construction but before the tap. It captures this, so the fixture has
            // to stay where it was built.
            fakes.transport.setResponder([this](const HttpRequest &request) {
                vodRequests << request.url;
                return FakeTransport::document(vodAnswer);
            });
            // Whether the screen is on display is asked through the callback each time, not fixed
            // at construction; a test can therefore change the result later with
            // screen.leaveStage().
            playback = new InlineVideoPlayback(
                config, context, [this] { return screen.onStage(); }, &screen);
        }
        // Looks only at the newest view. An empty list can mean that no view was made or that the
        // view has loaded nothing, so tests that care check attachment separately.
        QList<QUrl> loaded() const
        {
            return fakes.webViews.last() ? fakes.webViews.last()->loaded : QList<QUrl>{};
        }

        FakeScreenContext context;
        FakeServices &fakes = context.fakes;
        Screen screen{context, u"VideosDetailsView"_s, {}, false};
        InlineVideoPlayback *playback;
        // The default answer carries the address that the data rows name as stream; tests of other
        // answers overwrite it.
        QByteArray vodAnswer =
            "<MobileFeed><iOSHighlink>https://cdn.vod.test/s/77.m3u8</iOSHighlink></MobileFeed>";
        // Filled by the responder, in request order, so an empty list proves that the VOD platform
        // was not asked.
        QList<QUrl> vodRequests;
    };
};

void TestInlineVideoPlayback::viewPortLeavesTheScreensStrip_data()
{
    QTest::addColumn<bool>("newsDetails");
    QTest::addColumn<QString>("os");
    QTest::addColumn<int>("strip");

    // Strips are pixels cut from the bottom of a 750 x 1334 display: 140 leaves a view port 1194
    // high, 200 leaves 1134 and 90 leaves 1244.
    QTest::addRow("article, Android") << true << u"AND 14"_s << 140;
    QTest::addRow("article, iOS") << true << u"IOS 17.2"_s << 200;
    QTest::addRow("article, desktop") << true << u"LNX 12"_s << 200;
    QTest::addRow("video screen, Android") << false << u"AND 14"_s << 90;
    QTest::addRow("video screen, iOS") << false << u"IOS 17.2"_s << 90;
    // Android is told by the platform code, not by the product name.
    QTest::addRow("article, a product named Android") << true << u"Android 14"_s << 200;
}

void TestInlineVideoPlayback::viewPortLeavesTheScreensStrip()
{
    QFETCH(bool, newsDetails);
    QFETCH(QString, os);
    QFETCH(int, strip);

    Fixture f(newsDetails ? Config::newsDetails() : Config::videoScreens(), os);
    // Type 1 with a YouTube id is playable on both kinds of screen and on every system in the
    // rows, so only the layout varies here.
    f.playback->btnPlayVideo_clickHandler(Video{u"1"_s, u"yt1"_s, u"77"_s});

    const FakeWebViewFactory::State &view = *f.fakes.webViews.last();
    QVERIFY(view.attached);
    QCOMPARE(view.viewPort, QRect(0, 0, 750, 1334 - strip));
    QCOMPARE(f.playback->freeStripPixels(), strip);
    QVERIFY(f.playback->bottomCloseButtonVisible());
    QVERIFY(f.fakes.device.keepAwake);
}

void TestInlineVideoPlayback::sourceFollowsScreenAndSystem_data()
{
    QTest::addColumn<bool>("newsDetails");
    QTest::addColumn<QString>("os");
    QTest::addColumn<QString>("videoType");
    QTest::addColumn<QString>("youtubeId");
    QTest::addColumn<QString>("itworksId");
    QTest::addColumn<QList<QUrl>>("loaded");
    QTest::addColumn<QList<QUrl>>("vodRequests");

    const QUrl embed(u"https://youtube.test/embed/yt1"_s);
    const QUrl stream(u"https://cdn.vod.test/s/77.m3u8"_s);
    const QUrl feed(u"https://vod.test/mobilefeed/77"_s);
    using Urls = QList<QUrl>;

    QTest::addRow("video screen, iOS, type 1")
        << false << u"IOS 17"_s << u"1"_s << u"yt1"_s << u"77"_s << Urls{embed} << Urls{};
    // The one row that asks the VOD platform: it takes a video screen, iOS and type 2 together.
    // Changing the system or the screen kind, as the later type 2 rows do, leads back to YouTube.
    QTest::addRow("video screen, iOS, type 2: the stream once it is known")
        << false << u"IOS 17"_s << u"2"_s << u"yt1"_s << u"77"_s << Urls{stream} << Urls{feed};
    QTest::addRow("video screen, Android, type 2: YouTube all the same")
        << false << u"AND 14"_s << u"2"_s << u"yt1"_s << u"77"_s << Urls{embed} << Urls{};
    QTest::addRow("video screen, Android, other type")
        << false << u"AND 14"_s << u"7"_s << u"yt1"_s << u"77"_s << Urls{embed} << Urls{};
    QTest::addRow("article, iOS, type 2: always YouTube")
        << true << u"IOS 17"_s << u"2"_s << u"yt1"_s << u"77"_s << Urls{embed} << Urls{};
    QTest::addRow("article, iOS, other type")
        << true << u"IOS 17"_s << u""_s << u"yt1"_s << u"77"_s << Urls{embed} << Urls{};
    // Slashes, the question mark, the equals sign and the hash are percent-encoded, so the whole
    // id remains one segment after embed/ and adds no query or fragment. Dots stay as they are.
    QTest::addRow("an id cannot leave its path segment")
        << true << u"AND 14"_s << u"1"_s << u"x/../../evil?a=1#b"_s << u"77"_s
        << Urls{QUrl(u"https://youtube.test/embed/x%2F..%2F..%2Fevil%3Fa%3D1%23b"_s)} << Urls{};
}

void TestInlineVideoPlayback::sourceFollowsScreenAndSystem()
{
    QFETCH(bool, newsDetails);
    QFETCH(QString, os);
    QFETCH(QString, videoType);
    QFETCH(QString, youtubeId);
    QFETCH(QString, itworksId);
    QFETCH(QList<QUrl>, loaded);
    QFETCH(QList<QUrl>, vodRequests);

    Fixture f(newsDetails ? Config::newsDetails() : Config::videoScreens(), os);
    const Video video{videoType, youtubeId, itworksId};
    // canPlay() and the click handler have to agree: what is reported playable here opens a view,
    // and what is refused in nothingToPlayOpensNoPlayer opens none.
    QVERIFY(f.playback->canPlay(video));
    f.playback->btnPlayVideo_clickHandler(video);
    // Nothing is loaded before the VOD platform answers.
    QCOMPARE(f.loaded(), vodRequests.isEmpty() ? loaded : QList<QUrl>{});
    // Delivers the pending VOD answer. For YouTube rows it changes nothing, and the comparison
    // below shows that the page isn't loaded a second time.
    f.fakes.clock.advance(0);

    QCOMPARE(f.loaded(), loaded);
    QCOMPARE(f.vodRequests, vodRequests);
    QVERIFY(f.playback->bottomCloseButtonVisible());
}

void TestInlineVideoPlayback::nothingToPlayOpensNoPlayer_data()
{
    QTest::addColumn<bool>("newsDetails");
    QTest::addColumn<QString>("os");
    QTest::addColumn<QString>("videoType");
    QTest::addColumn<QString>("youtubeId");
    QTest::addColumn<QString>("itworksId");

    // Each would open a blank player whose close control is all there is.
    QTest::addRow("video screen, iOS, other type")
        << false << u"IOS 17"_s << u"3"_s << u"yt1"_s << u"77"_s;
    QTest::addRow("video screen, iOS, no type")
        << false << u"IOS 17"_s << QString() << u"yt1"_s << u"77"_s;
    QTest::addRow("video screen, Android, type 2, no YouTube id")
        << false << u"AND 14"_s << u"2"_s << QString() << u"77"_s;
    // An id of spaces alone counts as missing.
    QTest::addRow("video screen, iOS, type 1, a blank YouTube id")
        << false << u"IOS 17"_s << u"1"_s << u"  "_s << u"77"_s;
    // The valid YouTube id is no fallback here: type 2 on an iOS video screen depends on the VOD
    // id alone.
    QTest::addRow("video screen, iOS, type 2, no VOD id")
        << false << u"IOS 17"_s << u"2"_s << u"yt1"_s << QString();
    QTest::addRow("article, no YouTube id")
        << true << u"IOS 17"_s << u"1"_s << QString() << u"77"_s;
    // Percent-encoding leaves dots unchanged, so an id of two dots would still act as a parent
    // segment. It is refused outright, unlike the longer id with slashes, which can be encoded.
    QTest::addRow("an id that would climb the path")
        << true << u"AND 14"_s << u"1"_s << u".."_s << u"77"_s;
    QTest::addRow("a VOD id that would climb the path")
        << false << u"IOS 17"_s << u"2"_s << u"yt1"_s << u".."_s;
}

void TestInlineVideoPlayback::nothingToPlayOpensNoPlayer()
{
    QFETCH(bool, newsDetails);
    QFETCH(QString, os);
    QFETCH(QString, videoType);
    QFETCH(QString, youtubeId);
    QFETCH(QString, itworksId);

    Fixture f(newsDetails ? Config::newsDetails() : Config::videoScreens(), os);
    const Video video{videoType, youtubeId, itworksId};
    QVERIFY(!f.playback->canPlay(video));
    f.playback->btnPlayVideo_clickHandler(video);
    // Gives a wrongly sent request the chance to be answered, so the checks below would notice a
    // late load.
    f.fakes.clock.advance(0);

    QCOMPARE(f.fakes.webViews.attachedCount(), 0);
    QVERIFY(!f.playback->bottomCloseButtonVisible());
    QVERIFY(!f.fakes.device.keepAwake);
    QCOMPARE(f.vodRequests, QList<QUrl>{});
}

void TestInlineVideoPlayback::streamAnswerIsChecked_data()
{
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<QList<QUrl>>("loaded");

    // Plain http is accepted as well as the https of the fixture's default answer.
    QTest::addRow("http stream") << QByteArray(
                                        "<r><iOSHighlink>http://cdn.vod.test/a</iOSHighlink></r>")
                                 << QList<QUrl>{QUrl(u"http://cdn.vod.test/a"_s)};
    QTest::addRow("no iOSHighlink")
        << QByteArray("<r><androidLink>https://x.test/</androidLink></r>") << QList<QUrl>{};
    // This row and the next are well-formed XML with the right element, so it is the address
    // scheme that decides: neither javascript nor file reaches the view.
    QTest::addRow("script address")
        << QByteArray("<r><iOSHighlink>javascript:alert(1)</iOSHighlink></r>") << QList<QUrl>{};
    QTest::addRow("local file") << QByteArray(
                                       "<r><iOSHighlink>file:///etc/passwd</iOSHighlink></r>")
                                << QList<QUrl>{};
    // The document breaks off inside the element. The text read up to that point must not be taken
    // for an address.
    QTest::addRow("malformed answer") << QByteArray("<r><iOSHighlink>https://") << QList<QUrl>{};
}

void TestInlineVideoPlayback::streamAnswerIsChecked()
{
    QFETCH(QByteArray, answer);
    QFETCH(QList<QUrl>, loaded);

    // Video screen, iOS and type 2 is the combination that goes through the VOD answer; any other
    // choice would leave the answer unused.
    Fixture f(Config::videoScreens(), u"IOS 17"_s);
    f.vodAnswer = answer;
    f.playback->btnPlayVideo_clickHandler(Video{u"2"_s, u"yt1"_s, u"77"_s});
    f.fakes.clock.advance(0);

    QCOMPARE(f.loaded(), loaded);
    // A failed or empty answer leaves the view open for the user to close.
    QVERIFY(f.playback->bottomCloseButtonVisible());
    QVERIFY(f.fakes.webViews.last()->attached);
}

// A tap can come before the screen has its video, which is passed as nullopt. It must leave no
// trace: no attached view, no close control and no keep-awake.
void TestInlineVideoPlayback::playBeforeTheDocumentDoesNothing()
{
    Fixture f;
    f.playback->btnPlayVideo_clickHandler(std::nullopt);

    QCOMPARE(f.fakes.webViews.attachedCount(), 0);
    QVERIFY(!f.playback->bottomCloseButtonVisible());
    QVERIFY(!f.fakes.device.keepAwake);
}

void TestInlineVideoPlayback::closeEndsPlaybackButKeepsTheDeviceAwake()
{
    Fixture f;
    // The spy is set up before the tap so that it counts both changes, one for opening and one for
    // closing.
    QSignalSpy open(f.playback, &InlineVideoPlayback::openChanged);
    f.playback->btnPlayVideo_clickHandler(Video{u"1"_s, u"yt1"_s, {}});
    f.playback->btnBottomCloseVideo_clickHandler();

    // The newest view is looked up before the second tap makes another one. Its recorded state can
    // still be read after disposal.
    const FakeWebViewFactory::State &closed = *f.fakes.webViews.last();
    QVERIFY(!closed.attached);
    QVERIFY(closed.disposed);
    QVERIFY(closed.viewPort.isEmpty());
    QVERIFY(!f.playback->bottomCloseButtonVisible());
    QCOMPARE(open.count(), 2);
    QCOMPARE(f.fakes.device.stopAllSoundCount, 1);
    // Closing the player does not release the device; only backHandler(), called at the end of
    // this test, does.
    QVERIFY(f.fakes.device.keepAwake);

    // Play again: a new view, laid out and loaded anew.
    f.playback->btnPlayVideo_clickHandler(Video{u"1"_s, u"yt2"_s, {}});
    // A count of one shows that the closed view was not attached again beside the new one.
    QCOMPARE(f.fakes.webViews.attachedCount(), 1);
    QCOMPARE(f.loaded(), QList<QUrl>{QUrl(u"https://youtube.test/embed/yt2"_s)});

    f.playback->backHandler();
    QVERIFY(!f.fakes.device.keepAwake);
}

void TestInlineVideoPlayback::streamAfterCloseIsIgnored_data()
{
    // What happens between the tap on a VOD video and its stream's answer.
    QTest::addColumn<QStringList>("steps");  // "close", "youtube", "vod"
    QTest::addColumn<QList<QUrl>>("loaded"); // by the open view, in order
    QTest::addColumn<QString>("stream");

    const QUrl embed(u"https://youtube.test/embed/yt2"_s);
    const QUrl stream(u"https://cdn.vod.test/s/77.m3u8"_s);
    using Urls = QList<QUrl>;
    QTest::addRow("closed") << QStringList{u"close"_s} << Urls{} << QString();
    QTest::addRow("closed, then a YouTube video opened")
        << QStringList{u"close"_s, u"youtube"_s} << Urls{embed} << QString();
    // No close step comes between, so the second tap itself has to make the pending stream answer
    // void.
    QTest::addRow("a YouTube video played over it")
        << QStringList{u"youtube"_s} << Urls{embed} << QString();
    // Both requests yield the same address, so a stale answer would show up as a second entry in
    // the loaded list, not as a different one.
    QTest::addRow("closed, then the VOD video opened again: its own answer only")
        << QStringList{u"close"_s, u"vod"_s} << Urls{stream} << stream.toString();
}

void TestInlineVideoPlayback::streamAfterCloseIsIgnored()
{
    QFETCH(QStringList, steps);
    QFETCH(QList<QUrl>, loaded);
    QFETCH(QString, stream);

    Fixture f(Config::videoScreens(), u"IOS 17"_s);
    f.playback->btnPlayVideo_clickHandler(Video{u"2"_s, {}, u"77"_s});
    for (const QString &step : std::as_const(steps)) {
        if (step == "close"_L1)
            f.playback->closeWebView();
        else if (step == "youtube"_L1)
            f.playback->btnPlayVideo_clickHandler(Video{u"1"_s, u"yt2"_s, {}});
        else
            f.playback->btnPlayVideo_clickHandler(Video{u"2"_s, {}, u"77"_s});
    }
    f.fakes.clock.advance(0); // every stream answer arrives

    // The first tap asks once and each "vod" step once more. Closing or switching to YouTube adds
    // no request and does not undo the one already made.
    QCOMPARE(f.vodRequests.size(), 1 + steps.count(u"vod"_s));
    // Goes through every view made, not just the newest, because a late answer might reach a view
    // that has since been closed.
    QList<QUrl> seen;
    for (const FakeWebViewFactory::State &view : std::as_const(f.fakes.webViews.made)) {
        if (view.attached)
            seen << view.loaded;
        else
            QVERIFY(view.loaded.isEmpty()); // a closed view is never loaded
    }
    QCOMPARE(seen, loaded);
    // The remembered stream stays empty unless the answer belongs to the video still open.
    QCOMPARE(f.playback->streamIPhone(), stream);
}

void TestInlineVideoPlayback::stripKeepsRoomForTheCloseControl_data()
{
    // The width ratio gives the scale, for example 750 / 375 = 2, and 44 units then need 88
    // pixels.
    QTest::addColumn<QSize>("display"); // for an application of 375 x 667 units
    QTest::addColumn<int>("opened");    // pixels below the view port, the video screens'
    QTest::addColumn<int>("turned");    // and after an orientation change

    // 44 units: 44, 88, 116 and 132 pixels.
    QTest::addRow("1x") << QSize(375, 667) << 90 << 44;
    // On opening, the strip is the larger of the screen's 90 pixels and the scaled 44 units, so 90
    // wins over 88. After a turn the 90 no longer counts and 88 remains.
    QTest::addRow("2x") << QSize(750, 1334) << 90 << 88;
    // 44 x 2.625 is 115.5, expected as 116, so the control never gets less than its full height.
    QTest::addRow("2.625x") << QSize(984, 1751) << 116 << 116;
    QTest::addRow("3x") << QSize(1125, 2001) << 132 << 132;
}

void TestInlineVideoPlayback::stripKeepsRoomForTheCloseControl()
{
    QFETCH(QSize, display);
    QFETCH(int, opened);
    QFETCH(int, turned);

    Fixture f(Config::videoScreens(), u"IOS 17"_s);
    // Set before the tap, because the strip is worked out from the display when the view is laid
    // out.
    f.fakes.device.displayPixels = display;
    f.playback->addedToStage();
    f.playback->btnPlayVideo_clickHandler(Video{u"1"_s, u"yt1"_s, {}});
    QCOMPARE(f.playback->freeStripPixels(), opened);
    QCOMPARE(f.fakes.webViews.last()->viewPort,
             QRect(0, 0, display.width(), display.height() - opened));

    // A turn is simulated in two steps: swap width and height first, then emit the signal, since
    // the new layout is computed from the size found at that moment.
    f.fakes.device.displayPixels = display.transposed();
    Q_EMIT f.fakes.device.orientationChanged();
    QCOMPARE(f.playback->freeStripPixels(), turned);
    QCOMPARE(f.fakes.webViews.last()->viewPort,
             QRect(0, 0, display.height(), display.width() - turned));
}

void TestInlineVideoPlayback::orientationChangeLeavesTheNarrowStrip()
{
    Fixture f;
    f.playback->addedToStage();
    f.playback->addedToStage(); // subscribed once, however often added
    QVERIFY(!f.fakes.device.autoOrients);
    // The orientation is reset on each call, hence two, while the subscription is made once; the
    // single viewPortChanged counted below confirms the latter.
    QCOMPARE(f.fakes.device.defaultOrientationCount, 2);

    f.playback->btnPlayVideo_clickHandler(Video{u"1"_s, u"yt1"_s, {}});
    f.fakes.device.displayPixels = QSize(1334, 750);
    // Created after the tap, so the change caused by opening is not counted.
    QSignalSpy resized(f.playback, &InlineVideoPlayback::viewPortChanged);
    Q_EMIT f.fakes.device.orientationChanged();
    // The narrow strip, as high as a finger needs at the display's 2x.
    QCOMPARE(f.fakes.webViews.last()->viewPort, QRect(0, 0, 1334, 750 - 88));
    QCOMPARE(f.playback->freeStripPixels(), 88);
    QCOMPARE(resized.count(), 1);

    // Closed, a change makes a view to be ready, neither attached nor shown.
    f.playback->closeWebView();
    const qsizetype made = f.fakes.webViews.made.size();
    Q_EMIT f.fakes.device.orientationChanged();
    QCOMPARE(f.fakes.webViews.made.size(), made + 1);
    QCOMPARE(f.fakes.webViews.attachedCount(), 0);
    QVERIFY(!f.playback->bottomCloseButtonVisible());

    // Off the display the view port is left alone.
    f.screen.leaveStage();
    f.fakes.device.displayPixels = QSize(750, 1334);
    Q_EMIT f.fakes.device.orientationChanged();
    // Still the size from the previous change, 1334 x 662, although the display is back to 750 x
    // 1334.
    QCOMPARE(f.fakes.webViews.last()->viewPort, QRect(0, 0, 1334, 750 - 88));
}

// Going back without closing first must do both jobs: end the playback and let the device sleep
// again.
void TestInlineVideoPlayback::leavingTheScreenEndsPlayback()
{
    Fixture f;
    f.playback->btnPlayVideo_clickHandler(Video{u"1"_s, u"yt1"_s, {}});
    f.playback->backHandler();

    QCOMPARE(f.fakes.webViews.attachedCount(), 0);
    QVERIFY(!f.playback->bottomCloseButtonVisible());
    QVERIFY(!f.fakes.device.keepAwake);
}

// Runs the slots under a QCoreApplication, which is enough because the web views and the device
// are fakes.
QTEST_GUILESS_MAIN(TestInlineVideoPlayback)
#include "tst_inlinevideoplayback.moc"
