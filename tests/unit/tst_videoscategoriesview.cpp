/*
 * Checks which requests the video categories view sends, when it sends them again, what each
 * answer fills and what a tap opens. Creating the view through Fixture::open() sends both
 * requests; the answers and retry ticks arrive when a test advances the fake clock, even with a
 * latency of 0. Documents, failure counts and latency therefore have to be set before open(). What
 * went out is read back from the transport, and what the view asked of its shell from the fake
 * context.
 */
#include "Components/HighlightedVideoBlock.h"
#include "Components/PopupPair.h"
#include "Components/loaderPopup.h"
#include "FakeScreenContext.h"
#include "feed/FeedListModel.h"
#include "views/VideosCategoriesView.h"

#include <QTest>

#include <memory>

using namespace Qt::Literals::StringLiterals;

// The video categories screen against a scripted feed server on virtual
// time, in a faked shell that records what the screen pushes.
class TestVideosCategoriesView : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void requestsOnCreation();
    void retryTickSendsWhatFailed_data();
    void retryTickSendsWhatFailed();
    void loaderWaitsForTheCategoriesOnly_data();
    void loaderWaitsForTheCategoriesOnly();
    void categoriesDocument_data();
    void categoriesDocument();
    void tapsPush_data();
    void tapsPush();
    void answersAfterLeavingChangeNothing_data();
    void answersAfterLeavingChangeNothing();
    void playStopsWhenTheScreenIsLeft();
    void whatsAppLinkNamesTheHighlightedVideo();

private:
    // Both serve as keys of the failure counts and to recognise requests, so they have to equal
    // the request's path exactly, leading slash included.
    static constexpr auto Highlighted = "/getVideoHighlighted.aspx";
    static constexpr auto Categories = "/getVideosCategoriesV2.aspx";

    // Answers both documents after latencyMs; each path fails as many times
    // as its count says. Each categories answer names its round, so a new
    // answer shows in the list.
    struct Fixture
    {
        // With the default latency of 0 the answers still do not arrive inside open(): tests call
        // advance(0) to let them in.
        explicit Fixture(int latencyMs = 0)
        {
            fakes.device.osVersion = u"IOS 17.2"_s;
            // The responder keeps a pointer to this fixture, so the fixture has to stay where it
            // was built; in a copy it would still serve the first one.
            fakes.transport.setResponder([this](const HttpRequest &r) { return answer(r); },
                                         latencyMs);
        }
        // Decides one request: a pending failure is used up first, then the path picks the
        // document. Other paths get an empty document. A test may also call it directly to obtain
        // an answer it delivers by hand.
        HttpResult answer(const HttpRequest &request)
        {
            const QString path = request.url.path();
            // value() gives 0 for a path without an entry and adds none, so a path that was never
            // mentioned simply does not fail.
            if (failures.value(path) > 0) {
                --failures[path];
                return FakeTransport::failure();
            }
            if (path == QLatin1StringView(Highlighted))
                return FakeTransport::document(highlighted);
            if (path == QLatin1StringView(Categories)) {
                // Raised only here, after the failure check, so it counts the good answers alone.
                // The first list therefore carries 1, however many requests failed before it.
                ++round;
                return FakeTransport::document(categories.isNull() ? roundCategories()
                                                                   : categories);
            }
            return FakeTransport::document("<r/>");
        }
        // The three categories are test cases by position: row 0 has two videos, row 1 an empty
        // strip, and row 2 an id and a video id that are not numbers. tapsPush_data() refers to
        // these rows, so their order must not change without it.
        QByteArray roundCategories() const
        {
            const QByteArray n = QByteArray::number(round);
            return "<VideosCategories><lstVideosCategory>"
                   "<Category><Id>31</Id><Name>رياضة " +
                   n +
                   "</Name><Videos>"
                   "<Video><id>3101</id><Thumbnail>vt3101.png</Thumbnail>"
                   "<Name>هدف الموسم</Name></Video>"
                   "<Video><id>3102</id><Name>ملخص المباراة</Name></Video>"
                   "</Videos></Category>"
                   "<Category><Id>32</Id><Name>اقتصاد</Name><Videos/></Category>"
                   "<Category><Id>33 OR 1=1</Id><Name>مريبة</Name><Videos>"
                   "<Video><id>javascript:1</id></Video></Videos></Category>"
                   "</lstVideosCategory></VideosCategories>";
        }
        // The reference is to the view the fixture owns. A second call would destroy that view and
        // make the earlier reference invalid.
        VideosCategoriesView &open()
        {
            view = std::make_unique<VideosCategoriesView>(context, QVariantMap{});
            return *view;
        }
        // Each send as "METHOD path query|body", in order.
        QStringList log() const
        {
            QStringList all;
            for (const FakeTransport::Sent &sent : fakes.transport.sent()) {
                if (!isVideoRequest(sent.request))
                    continue; // the breaking-news block's own
                // All four texts go in through a single arg() call. With chained calls a percent
                // sign followed by a digit in a query or body could be taken for a place marker.
                all << u"%1 %2 %3|%4"_s.arg(
                    sent.request.method == HttpRequest::Method::Get ? u"GET"_s : u"POST"_s,
                    sent.request.url.path(), sent.request.url.query(),
                    QString::fromUtf8(sent.request.body));
            }
            return all;
        }
        static bool isVideoRequest(const HttpRequest &request)
        {
            const QString path = request.url.path();
            return path == QLatin1StringView(Highlighted) || path == QLatin1StringView(Categories);
        }
        // The index among all sends of the first one to a path.
        int sendIndex(const char *path) const
        {
            // The transport's answer() counts all sends, so requests that log() leaves out have to
            // be counted here too; a position in log() would not do.
            const QList<FakeTransport::Sent> &sent = fakes.transport.sent();
            for (int i = 0; i < sent.size(); ++i) {
                if (sent.at(i).request.url.path() == QLatin1StringView(path))
                    return i;
            }
            return -1;
        }
        // Reads the names from the view's own list, so it shows what has been laid out and needs
        // open() to have been called.
        QStringList names() const
        {
            QStringList all;
            const FeedListModel &list = *view->lstVideosCategories();
            for (int row = 0; row < list.count(); ++row)
                all << list.text(row, u"Name"_s);
            return all;
        }
        // Follows the view's loader popup, which opens with the first requests.
        bool loaderOpen() const { return view->popups()->loader()->opened(); }

        // Comes before the reference below, which points into it: members are initialised in the
        // order declared.
        FakeScreenContext context;
        FakeServices &fakes = context.fakes;
        QHash<QString, int> failures;
        int round = 0;
        QByteArray highlighted = "<VideoHighlighted><HighlightedVideo><id>2001</id>"
                                 "<Name>افتتاح المهرجان</Name><VideoType>1</VideoType>"
                                 "<YoutubeVideoID>yt2001</YoutubeVideoID>"
                                 "</HighlightedVideo></VideoHighlighted>";
        QByteArray categories; // null: the round's list
        // The last member and so the first to be destroyed, while the context it was created with
        // is still there.
        std::unique_ptr<VideosCategoriesView> view;
    };

    static const QString HighlightedSend;
    static const QString CategoriesSend;
};

// The form log() gives to a GET with neither query nor body: the blank and the bar at the end
// stand between empty parts.
const QString TestVideosCategoriesView::HighlightedSend = u"GET /getVideoHighlighted.aspx |"_s;
const QString TestVideosCategoriesView::CategoriesSend = u"GET /getVideosCategoriesV2.aspx |"_s;

void TestVideosCategoriesView::requestsOnCreation()
{
    // The 50 ms leave a gap between sending and answering, in which the open loader and the empty
    // parts can be seen.
    Fixture f(50);
    VideosCategoriesView &view = f.open();

    // Both without arguments, the highlighted video first.
    QCOMPARE(f.log(), (QStringList{HighlightedSend, CategoriesSend}));
    QCOMPARE(f.fakes.transport.sendTimes(QLatin1StringView(Highlighted)), QList<qint64>{0});
    // The complete list is compared, so a further call to the shell would fail as well. The figure
    // at the end is the argument: strip off, back control on.
    QCOMPARE(f.context.calls,
             (QStringList{u"setWeatherStripVisible 0"_s, u"setImageBackVisible 1"_s}));
    QCOMPARE(view.screenName(), u"VideosCategoriesView"_s);
    QVERIFY(f.loaderOpen());
    QVERIFY(!view.highlightedVideo()->filled());
    QVERIFY(!view.categoriesFilled());

    // Exactly the latency, so both answers to the sends at 0 arrive in this step.
    f.fakes.clock.advance(50);
    QVERIFY(view.highlightedVideo()->filled());
    QCOMPARE(view.highlightedVideo()->MyVideoID(), u"2001"_s);
    // The 1 in the first name marks the first categories answer; the third category is listed in
    // spite of its odd id.
    QCOMPARE(f.names(), (QStringList{u"رياضة 1"_s, u"اقتصاد"_s, u"مريبة"_s}));
    QVERIFY(!f.loaderOpen());

    // Nothing reloads the screen while it stays on top.
    f.fakes.clock.advance(60'000);
    QCOMPARE(f.log().size(), 2);
    QCOMPARE(view.popups()->message(), nullptr);
}

// Each request is retried for itself: after k failures it has been sent k + 1 times, a second
// apart. Eleven failures of the highlighted video are the send at 0 and the ten ticks up to 10000,
// so the twelfth send, at 11000, succeeds, while the categories are still sent just once.
void TestVideosCategoriesView::retryTickSendsWhatFailed_data()
{
    QTest::addColumn<int>("highlightedFailures");
    QTest::addColumn<int>("categoriesFailures");
    QTest::addColumn<QList<qint64>>("highlightedSends");
    QTest::addColumn<QList<qint64>>("categoriesSends");

    // Turns a number of sends into their times: seconds(3) is 0, 1000, 2000. The times are full
    // seconds because the fixture answers without latency.
    auto seconds = [](int count) {
        QList<qint64> times;
        for (int i = 0; i < count; ++i)
            times << 1000 * i;
        return times;
    };
    QTest::addRow("only the highlighted video fails: the list is fetched once")
        << 1 << 0 << seconds(2) << seconds(1);
    QTest::addRow("only the categories fail") << 0 << 1 << seconds(1) << seconds(2);
    QTest::addRow("both fail twice: a second tick a second later")
        << 2 << 2 << seconds(3) << seconds(3);
    // The other's answer at a tick does not end the retry.
    QTest::addRow(
        "the highlighted video fails for ten ticks: the list is fetched and laid out once")
        << 11 << 0 << seconds(12) << seconds(1);
    // Failures at 0, 1000 and 2000; the fourth send, at 3000, brings the list.
    QTest::addRow("the categories fail at the tick too: retried until they come")
        << 0 << 3 << seconds(1) << seconds(4);
}

void TestVideosCategoriesView::retryTickSendsWhatFailed()
{
    QFETCH(int, highlightedFailures);
    QFETCH(int, categoriesFailures);
    QFETCH(QList<qint64>, highlightedSends);
    QFETCH(QList<qint64>, categoriesSends);

    Fixture f;
    f.failures[QLatin1StringView(Highlighted)] = highlightedFailures;
    f.failures[QLatin1StringView(Categories)] = categoriesFailures;
    VideosCategoriesView &view = f.open();
    // The last send in the table is at 11000, so a retry timer still ticking after both answers
    // would show as extra sends.
    f.fakes.clock.advance(30'000);

    QCOMPARE(f.fakes.transport.sendTimes(QLatin1StringView(Highlighted)), highlightedSends);
    QCOMPARE(f.fakes.transport.sendTimes(QLatin1StringView(Categories)), categoriesSends);
    // A tick that sends both sends the highlighted video first.
    QStringList expected;
    // Merges the two columns into one log, tick by tick. For "both fail twice" that is six
    // entries, the two requests in turn at 0, 1000 and 2000.
    for (qint64 at = 0; at <= 30'000; at += 1000) {
        if (highlightedSends.contains(at))
            expected << HighlightedSend;
        if (categoriesSends.contains(at))
            expected << CategoriesSend;
    }
    QCOMPARE(f.log(), expected);
    // One categories answer, laid out once: its round names the first one.
    QCOMPARE(f.round, 1);
    QCOMPARE(f.names().value(0), u"رياضة 1"_s);
    QVERIFY(view.highlightedVideo()->filled());
    QVERIFY(!f.loaderOpen());
    QVERIFY(!view.popups()->message()); // the video screens show no error
}

// The two columns run in step: an entry of loaderOpen is the state after the answer at the same
// position. With the categories first the loader closes at once, although the highlighted video is
// still out.
void TestVideosCategoriesView::loaderWaitsForTheCategoriesOnly_data()
{
    QTest::addColumn<QList<int>>("answerOrder"); // 0: highlighted, 1: categories
    QTest::addColumn<QList<bool>>("loaderOpen"); // after each answer

    QTest::addRow("highlighted first") << QList<int>{0, 1} << QList<bool>{true, false};
    QTest::addRow("categories first") << QList<int>{1, 0} << QList<bool>{false, false};
}

void TestVideosCategoriesView::loaderWaitsForTheCategoriesOnly()
{
    QFETCH(QList<int>, answerOrder);
    QFETCH(QList<bool>, loaderOpen);

    Fixture f;
    // An empty responder ends the automatic answers, so each request waits until the test answers
    // it and the order is the row's to choose.
    f.fakes.transport.setResponder({});
    VideosCategoriesView &view = f.open();
    QVERIFY(f.loaderOpen());

    for (qsizetype i = 0; i < answerOrder.size(); ++i) {
        const int index = f.sendIndex(answerOrder.at(i) == 0 ? Highlighted : Categories);
        // Asks the fixture for the document the responder would have given, then delivers it to
        // the request at that position.
        f.fakes.transport.answer(index, f.answer(f.fakes.transport.sent().at(index).request));
        f.fakes.clock.advance(0);
        QCOMPARE(f.loaderOpen(), loaderOpen.at(i));
        // Each answer fills only its own part.
        QCOMPARE(view.highlightedVideo()->filled(), answerOrder.mid(0, i + 1).contains(0));
        // mid(0, i + 1) is the list of answers so far. In the order 1, 0 it holds just 1 after the
        // first answer: the list is filled, the highlighted video is not.
        QCOMPARE(view.categoriesFilled(), answerOrder.mid(0, i + 1).contains(1));
    }
}

// ids and stripLengths have one entry per expected row. The element names have to match exactly,
// case and ending included, but the outermost one may be anything: <r> does as well as
// <VideosCategories>.
void TestVideosCategoriesView::categoriesDocument_data()
{
    QTest::addColumn<QByteArray>("document");
    QTest::addColumn<QStringList>("ids");
    QTest::addColumn<QList<int>>("stripLengths");

    QTest::addRow("no category: an empty list")
        << QByteArray("<VideosCategories><lstVideosCategory/></VideosCategories>") << QStringList{}
        << QList<int>{};
    QTest::addRow("a category without videos keeps its item")
        << QByteArray("<r><lstVideosCategory><Category><Id>5</Id><Name>ن</Name></Category>"
                      "</lstVideosCategory></r>")
        << QStringList{u"5"_s} << QList<int>{0};
    QTest::addRow("only Video elements make the strip")
        << QByteArray("<r><lstVideosCategory><Category><Id>5</Id><Videos><Video><id>1</id>"
                      "</Video><Clip><id>2</id></Clip><Video><id>3</id></Video></Videos>"
                      "</Category></lstVideosCategory></r>")
        << QStringList{u"5"_s} << QList<int>{2};
    QTest::addRow("the list under another name is none")
        << QByteArray("<r><lstVideosCategories><Category><Id>5</Id></Category>"
                      "</lstVideosCategories></r>")
        << QStringList{} << QList<int>{};
    // The category keeps its row although its id is not found; the id is then an empty text.
    QTest::addRow("a category's id is Id, not id")
        << QByteArray("<r><lstVideosCategory><Category><id>5</id></Category>"
                      "</lstVideosCategory></r>")
        << QStringList{QString()} << QList<int>{0};
}

void TestVideosCategoriesView::categoriesDocument()
{
    QFETCH(QByteArray, document);
    QFETCH(QStringList, ids);
    QFETCH(QList<int>, stripLengths);

    Fixture f;
    f.categories = document;
    VideosCategoriesView &view = f.open();
    f.fakes.clock.advance(0);

    const FeedListModel &list = *view.lstVideosCategories();
    QStringList seenIds;
    QList<int> seenLengths;
    for (int row = 0; row < list.count(); ++row) {
        seenIds << list.text(row, u"Id"_s);
        // The strip is a list nested in the row and named by the path of its elements. A category
        // without Videos has one too, of length 0, so the pointer can be used without a check.
        seenLengths << list.list(row, u"Videos/Video"_s)->count();
    }
    QCOMPARE(seenIds, ids);
    QCOMPARE(seenLengths, stripLengths);
    // It is the answer that counts and not its content: a document with no usable list also marks
    // the categories as filled and closes the loader.
    QVERIFY(view.categoriesFilled());
    QVERIFY(!f.loaderOpen());
}

// The rows point into roundCategories(). Category 0 has videos 0 and 1, so video 2 is one past its
// strip, and category 3 is one past the list. The name expected for category 0 ends in 1, as the
// list is from the first round.
void TestVideosCategoriesView::tapsPush_data()
{
    QTest::addColumn<int>("categoryRow");
    QTest::addColumn<int>("videoRow"); // -1: the category's own row
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QVariantMap>("params");

    QTest::addRow("a category's row opens its listing")
        << 0 << -1 << u"CategoryVideosListingView"_s
        << QVariantMap{{u"CategoryId"_s, u"31"_s}, {u"CategoryName"_s, u"رياضة 1"_s}};
    QTest::addRow("a category without videos opens its listing too")
        << 1 << -1 << u"CategoryVideosListingView"_s
        << QVariantMap{{u"CategoryId"_s, u"32"_s}, {u"CategoryName"_s, u"اقتصاد"_s}};
    QTest::addRow("a video opens its page")
        << 0 << 1 << u"VideosDetailsView"_s << QVariantMap{{u"VideoId"_s, u"3102"_s}};
    QTest::addRow("a category id that is not a number opens nothing")
        << 2 << -1 << QString() << QVariantMap{};
    QTest::addRow("a video id that is not a number opens nothing")
        << 2 << 0 << QString() << QVariantMap{};
    QTest::addRow("a video past the strip") << 0 << 2 << QString() << QVariantMap{};
    QTest::addRow("a category past the list") << 3 << -1 << QString() << QVariantMap{};
    QTest::addRow("a video of a category past the list") << 3 << 0 << QString() << QVariantMap{};
}

void TestVideosCategoriesView::tapsPush()
{
    QFETCH(int, categoryRow);
    QFETCH(int, videoRow);
    QFETCH(QString, screen);
    QFETCH(QVariantMap, params);

    Fixture f;
    VideosCategoriesView &view = f.open();
    // The list has no rows until the categories answer is in, so a tap before this step could not
    // find one.
    f.fakes.clock.advance(0);
    // A negative videoRow is the table's sign for a tap on the category's own row, which has a
    // handler of its own.
    if (videoRow < 0)
        view.GoToCategoryVideoListing(categoryRow);
    else
        view.GoToVideoDetails(categoryRow, videoRow);

    // An empty screen name means that nothing may be pushed, and without a push there are no
    // parameters to compare.
    if (screen.isEmpty()) {
        QCOMPARE(f.context.pushes.size(), 0);
        return;
    }
    QCOMPARE(f.context.pushes.size(), 1);
    QCOMPARE(f.context.pushes.first().screen, screen);
    QCOMPARE(f.context.pushes.first().params, params);
    QCOMPARE(f.context.pushes.first().transitionMs, 300);
}

// The times are chosen against a latency of 200 ms. At 100 neither first answer has come; at 300
// both failures are in, since 200, and the next send is still to come.
void TestVideosCategoriesView::answersAfterLeavingChangeNothing_data()
{
    QTest::addColumn<int>("leaveAtMs");
    QTest::addColumn<int>("failures"); // of each request

    QTest::addRow("while both are out") << 100 << 0;
    QTest::addRow("while the retry timer waits") << 300 << 1;
    QTest::addRow("while the retried sends are out") << 1100 << 1;
}

void TestVideosCategoriesView::answersAfterLeavingChangeNothing()
{
    QFETCH(int, leaveAtMs);
    QFETCH(int, failures);

    Fixture f(200);
    f.failures[QLatin1StringView(Highlighted)] = failures;
    f.failures[QLatin1StringView(Categories)] = failures;
    VideosCategoriesView &view = f.open();
    f.fakes.clock.advance(leaveAtMs);
    // Counted just before leaving, so the row need not say how many sends had gone out by then.
    const qsizetype sent = f.log().size();
    view.leaveStage();
    // Far longer than the latency and the retry interval, so late answers and ticks would have had
    // time to show.
    f.fakes.clock.advance(30'000);

    QCOMPARE(f.log().size(), sent); // no tick after leaving
    QVERIFY(!view.highlightedVideo()->filled());
    QCOMPARE(view.lstVideosCategories()->count(), 0);
    // No list ever came, so it is the leaving itself that closed the loader.
    QVERIFY(!f.loaderOpen());
}

// Playing changes things outside the view: a web view is attached and the device is kept awake.
// Leaving the screen has to take both back, as nothing else in this test does.
void TestVideosCategoriesView::playStopsWhenTheScreenIsLeft()
{
    Fixture f;
    VideosCategoriesView &view = f.open();
    // There is no real stage, so the handler is called by hand; it switches the device's automatic
    // rotation off.
    view.view1_addedToStageHandler();
    QVERIFY(!f.fakes.device.autoOrients);
    view.highlightedVideo()->btnPlayVideo_clickHandler(); // before the document: nothing
    QCOMPARE(f.fakes.webViews.attachedCount(), 0);

    f.fakes.clock.advance(0);
    view.highlightedVideo()->btnPlayVideo_clickHandler();
    // The address ends in the YoutubeVideoID of the fixture's document, not in the video's id
    // 2001.
    QCOMPARE(f.fakes.webViews.last()->loaded,
             QList<QUrl>{QUrl(u"https://youtube.test/embed/yt2001"_s)});
    // 1334 - 90 = 1244 high over the full width of 750, which leaves a strip of 90 free at the
    // bottom.
    QCOMPARE(f.fakes.webViews.last()->viewPort, QRect(0, 0, 750, 1334 - 90));
    QVERIFY(f.fakes.device.keepAwake);

    view.leaveStage();
    QCOMPARE(f.fakes.webViews.attachedCount(), 0);
    QVERIFY(!view.highlightedVideo()->playback()->bottomCloseButtonVisible());
    QVERIFY(!f.fakes.device.keepAwake);
}

// The name is escaped twice in the link and once as plain text. The page's address already holds
// it escaped, and as part of the message that address is escaped again, so %D8 becomes %25D8 and
// each slash %2F. The expected value is parsed in strict mode, which takes the escapes as written
// instead of correcting them.
void TestVideosCategoriesView::whatsAppLinkNamesTheHighlightedVideo()
{
    Fixture f;
    // Set before open(), as the answer is taken from this member when the request goes out.
    f.highlighted = "<VideoHighlighted><HighlightedVideo><id>2001</id><Name>حفل</Name>"
                    "</HighlightedVideo></VideoHighlighted>";
    VideosCategoriesView &view = f.open();
    f.fakes.clock.advance(0);
    view.highlightedVideo()->onWhatsAppClick();

    // The video's name, a blank and its page, whose title part is the name.
    QCOMPARE(f.fakes.links.opened,
             QList<QUrl>{QUrl::fromEncoded(
                 "whatsapp://send?text=%D8%AD%D9%81%D9%84%20https%3A%2F%2Fsite.test%2Fvideos%2F"
                 "2001%2F%25D8%25AD%25D9%2581%25D9%2584%2Far",
                 QUrl::StrictMode)});
}

QTEST_GUILESS_MAIN(TestVideosCategoriesView)
#include "tst_videoscategoriesview.moc"
