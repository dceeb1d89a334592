/*
 * Drives a real category screen inside the app shell and checks its paging, refresh, retry,
 * navigation and kept rows. Each test builds its own Fixture, whose responder plays the feed
 * server and logs the category requests, and whose shell pushes the screen. The responder runs
 * when a request is sent, but the answer is delivered once the virtual clock is advanced, even
 * with a latency of 0, so a test can look at the busy state first. The scroll and drag readings
 * that a list on screen would report are fed in by hand through the Fixture's helpers.
 */
#include "Components/PopupPair.h"
#include "Components/loaderPopup.h"
#include "Components/messagePopup.h"
#include "DovrelNewsMobileApp.h"
#include "FakeServices.h"
#include "feed/FeedListModel.h"
#include "feed/PullToRefresh.h"
#include "feed/SavedAtLine.h"
#include "views/CategoryView.h"

#include <QAbstractItemModelTester>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QUrlQuery>

using namespace Qt::Literals::StringLiterals;

// The category screen's logic in the shell, against a scripted feed server on
// virtual time.
class TestCategoryView : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void paging_data();
    void paging();
    void endReachedWhileBusyRequestsNothing_data();
    void endReachedWhileBusyRequestsNothing();
    void failureKeepsTheScreenBusyUntilARetryAnswers_data();
    void failureKeepsTheScreenBusyUntilARetryAnswers();
    void firstRequestAndTitle_data();
    void firstRequestAndTitle();
    void rowsShowTheirNews();
    void answerAfterLeavingChangesNothing_data();
    void answerAfterLeavingChangesNothing();
    void rowOpensItsArticle_data();
    void rowOpensItsArticle();
    void placeComesBackWithTheScreen_data();
    void placeComesBackWithTheScreen();
    void onlyTheFirstPageIsKept();
    void keptFirstPageShownOffline();
    void savedAtLineStaysWhileTheKeptRowsDo();

private:
    // A feed server whose categories hold `total` news with Ids from 5001 on;
    // every other document is empty.
    struct Fixture
    {
        // The responder captures this, so a Fixture has to stay where it was built. With the
        // default latency of 0 an answer still waits for clock.advance(0).
        explicit Fixture(int latencyMs = 0)
        {
            fakes.transport.setResponder([this](const HttpRequest &r) { return answer(r); },
                                         latencyMs);
        }
        // Requests for other pages get an empty document and are not logged, so requests and
        // indexes count category pages alone, even when an article screen is on the stack too.
        HttpResult answer(const HttpRequest &request)
        {
            if (request.url.path() != "/getCategoryNews.aspx"_L1)
                return FakeTransport::document("<r/>");
            // Logged before the failure check: a send that fails counts as a request as well, and
            // the retry tests rely on that.
            requests << request;
            const QUrlQuery form(QString::fromUtf8(request.body));
            indexes << form.queryItemValue(u"LastIndex"_s);
            if (failures > 0) {
                --failures;
                return FakeTransport::failure();
            }
            // The index in the request is the offset of the page. With total 50, index 0 gives i
            // from 0 to 39, index 40 gives 40 to 49, and index 80 starts beyond the total and
            // gives an empty list.
            const int first = form.queryItemValue(u"LastIndex"_s).toInt();
            QByteArray xml = "<CategoryNews><lstCategoryNews>";
            for (int i = first; i < std::min(first + 40, total); ++i)
                xml += news(QByteArray::number(5001 + i), i);
            return FakeTransport::document(xml + "</lstCategoryNews></CategoryNews>");
        }
        // The id goes into the XML unescaped, so a caller has to pass an ampersand as an entity.
        // Apart from the topic, the rest follows from i: for i = 3 the thumbnail is c3.jpg, the
        // time 09:03 and HasVideo is True, as 3 divides by 3.
        QByteArray news(const QByteArray &id, int i) const
        {
            const QByteArray n = QByteArray::number(i);
            return "<news><Id>" + id + "</Id><Thumbnail>c" + n + ".jpg</Thumbnail><Title>" + topic +
                   " " + n +
                   "</Title><PublishDate>20 ديسمبر 2026</PublishDate>"
                   "<PublishTime>09:" +
                   n.rightJustified(2, '0') + "</PublishTime><HasVideo>" +
                   (i % 3 == 0 ? "True" : "False") + "</HasVideo></news>";
        }
        // Returns the screen while its first request is still out; the rows come with a later
        // advance of the clock.
        CategoryView *open(const QVariantMap &params = {{u"CategoryId"_s, u"21"_s},
                                                        {u"CategoryName"_s, u"رياضة"_s}})
        {
            shell.push(u"CategoryView"_s, params);
            return view();
        }
        // Looks up the current screen anew at each call. The helpers below go through it, so they
        // must not be called while another kind of screen is on top, where the cast gives null.
        CategoryView *view() const { return qobject_cast<CategoryView *>(shell.currentScreen()); }
        // The reader scrolls away from the end and back to it.
        void reachTheEnd() const
        {
            // The first reading lies 120 short of the end. With content of 4000 the positions are
            // 3280 and then 3400, so the screen sees an arrival at the end and not just a repeated
            // reading of it.
            measure(contentHeight - ViewHeight - 120);
            measure(contentHeight - ViewHeight);
        }
        // A reading of the list, 600 high, with its content as last measured.
        void measure(double position) const
        {
            view()->lstCategoryNewsMeasured(position, contentHeight, ViewHeight, false);
        }
        // A drag released at the given position.
        void pull(double releaseAt) const
        {
            // The frame in between shows the pull logic the position while the finger is still
            // down; the release then reports the same position. Negative values lie above the
            // first row.
            view()->lstCategoryNewsDragging(true, 0);
            view()->pull()->onEnterFrame(releaseAt);
            view()->lstCategoryNewsDragging(false, releaseAt);
        }
        // The list as it was laid out again: longer content, end out of view.
        void contentGrew()
        {
            // From 4000 the content grows to 8000 and the reading is 8000 - 600 - 4000 = 3400, the
            // very position that was the end before. The reader has not moved, yet the end is now
            // 4000 away.
            contentHeight += 4000;
            measure(contentHeight - ViewHeight - 4000);
        }
        // Reads the ids back through the model in row order, so a comparison with idsFrom() covers
        // count, order and duplicates at once.
        QStringList ids() const
        {
            QStringList all;
            for (int row = 0; row < view()->lstCategoryNews()->count(); ++row)
                all << view()->lstCategoryNews()->text(row, u"Id"_s);
            return all;
        }
        // The ids the server gives to a range of offsets: idsFrom(40, 10) is 5041 to 5050. The
        // 5001 has to match the one in answer().
        static QStringList idsFrom(int first, int count)
        {
            QStringList all;
            for (int i = first; i < first + count; ++i)
                all << QString::number(5001 + i);
            return all;
        }

        static constexpr double ViewHeight = 600;
        // Grows with contentGrew() and is not reset by a refresh, so the helpers measure against
        // the last layout.
        double contentHeight = 4000;
        int total = 50;
        // Sends still to fail; each failure takes one off. Since the responder runs at the send,
        // this must be set before the action that sends.
        int failures = 0;
        QByteArray topic = "خبر رياضي";
        QList<HttpRequest> requests;
        QStringList indexes;
        // Declared before shell, because the shell is built from its services and settings and has
        // to be destroyed before them.
        FakeServices fakes;
        DovrelNewsMobileApp shell{fakes.services(), fakes.settings};
    };
};

void TestCategoryView::paging_data()
{
    QTest::addColumn<int>("total");
    QTest::addColumn<QStringList>("steps"); // "end": scrolled to the end; "pull": refreshed
    // One entry more than there are steps, since opening the screen sends the first request.
    QTest::addColumn<QStringList>("indexes");
    QTest::addColumn<QList<int>>("counts"); // rows after the first page, then after each step
    // The index the screen would send next: the last one sent plus 40, whether or not that page
    // was full. After 120 it is 160.
    QTest::addColumn<QString>("nextIndex");

    QTest::addRow("50 news: 40, 10, then empty pages that still advance")
        << 50 << QStringList{u"end"_s, u"end"_s, u"end"_s}
        << QStringList{u"0"_s, u"40"_s, u"80"_s, u"120"_s} << QList<int>{40, 50, 50, 50}
        << u"160"_s;
    QTest::addRow("exactly 40: the second page is empty")
        << 40 << QStringList{u"end"_s} << QStringList{u"0"_s, u"40"_s} << QList<int>{40, 40}
        << u"80"_s;
    QTest::addRow("120 news: three full pages, then an empty one")
        << 120 << QStringList{u"end"_s, u"end"_s, u"end"_s}
        << QStringList{u"0"_s, u"40"_s, u"80"_s, u"120"_s} << QList<int>{40, 80, 120, 120}
        << u"160"_s;
    QTest::addRow("no news: an empty list that still pages")
        << 0 << QStringList{u"end"_s} << QStringList{u"0"_s, u"40"_s} << QList<int>{0, 0}
        << u"80"_s;
    // The pull drops the second page: 40 rows after the first answer, 50 after the end, back to 40
    // after the refresh, and 50 again once index 40 is asked for a second time.
    QTest::addRow("a refresh returns to 0 and replaces; the next page is 40 again")
        << 50 << QStringList{u"end"_s, u"pull"_s, u"end"_s}
        << QStringList{u"0"_s, u"40"_s, u"0"_s, u"40"_s} << QList<int>{40, 50, 40, 50} << u"80"_s;
    QTest::addRow("a refresh of the first page alone")
        << 50 << QStringList{u"pull"_s, u"end"_s} << QStringList{u"0"_s, u"0"_s, u"40"_s}
        << QList<int>{40, 40, 50} << u"80"_s;
}

// Runs the steps one at a time, with the clock standing still between an action and its answer, so
// that the busy state can be checked on both sides.
void TestCategoryView::paging()
{
    QFETCH(int, total);
    QFETCH(QStringList, steps);
    QFETCH(QStringList, indexes);
    QFETCH(QList<int>, counts);
    QFETCH(QString, nextIndex);

    Fixture f;
    f.total = total;
    CategoryView *view = f.open();
    // Checks the model's own consistency at each change from here on, so it is attached while the
    // list is still empty.
    QAbstractItemModelTester tester(view->lstCategoryNews());
    QSignalSpy resets(view->lstCategoryNews(), &QAbstractItemModel::modelReset);
    // hfLastIndex holds the index of the page being asked for until the answer moves it on by 40.
    QCOMPARE(view->hfLastIndex(), u"0"_s);
    QCOMPARE(view->hfIsLoading(), u"1"_s);
    f.fakes.clock.advance(0);
    QList<int> seen{view->lstCategoryNews()->count()};
    QVERIFY(view->loadMore().armed());

    for (const QString &step : std::as_const(steps)) {
        // Stands for the layout that a list on screen would make after new rows came; without it
        // the next end would be measured at the old height.
        f.contentGrew();
        if (step == "end"_L1) {
            f.reachTheEnd();
            QVERIFY(view->popups()->loader()->opened());
        } else {
            // A release 81 above the top is far enough to start a refresh, and the index is back
            // at 0 before the answer comes.
            f.pull(-81);
            QCOMPARE(view->pull()->state(), u"loading"_s);
            QCOMPARE(view->hfLastIndex(), u"0"_s);
            QVERIFY(!view->popups()->loader()->opened()); // the indicator shows instead
        }
        QCOMPARE(view->hfIsLoading(), u"1"_s);
        f.fakes.clock.advance(0);
        QCOMPARE(view->hfIsLoading(), u"0"_s);
        QCOMPARE(view->pull()->state(), u"normal"_s);
        QVERIFY(!view->popups()->loader()->opened());
        // Every answer leaves the trigger armed for the next end.
        QVERIFY(view->loadMore().armed());
        seen << view->lstCategoryNews()->count();
    }
    // The whole record is compared, so an extra or repeated request at any step would show up
    // here.
    QCOMPARE(f.indexes, indexes);
    QCOMPARE(seen, counts);
    // Ids and not the count alone: after a refresh the rows must run from 5001 without anything
    // left over from the earlier pages.
    QCOMPARE(f.ids(), Fixture::idsFrom(0, counts.last()));
    QCOMPARE(view->hfLastIndex(), nextIndex);
    // A refresh changes the rows in place.
    QCOMPARE(resets.size(), 0);
}

void TestCategoryView::endReachedWhileBusyRequestsNothing_data()
{
    QTest::addColumn<int>("pagesBefore"); // answered before the one held out
    QTest::addRow("the first page out") << 0;
    QTest::addRow("the second page out") << 1;
}

// With a latency of 300 the last request stays out until the clock is moved, which leaves room to
// try further ends and a pull against a busy screen.
void TestCategoryView::endReachedWhileBusyRequestsNothing()
{
    QFETCH(int, pagesBefore);

    Fixture f(300);
    f.total = 120;
    CategoryView *view = f.open();
    // For pagesBefore 1 the first page is answered and the end reached, so two requests have been
    // sent and the second is still out; for 0 the first one is.
    for (int page = 0; page < pagesBefore; ++page) {
        f.fakes.clock.advance(300);
        f.contentGrew();
        f.reachTheEnd();
    }
    const int sent = int(f.requests.size());
    QCOMPARE(view->hfIsLoading(), u"1"_s);

    // Neither the end nor a pull sends while the page is out.
    f.reachTheEnd();
    f.contentGrew();
    f.reachTheEnd();
    f.pull(-200);
    // The ignored pull must not leave the indicator loading, as no answer of its own would come to
    // end it.
    QCOMPARE(view->pull()->state(), u"normal"_s);
    QCOMPARE(int(f.requests.size()), sent);

    f.fakes.clock.advance(300);
    QCOMPARE(view->hfIsLoading(), u"0"_s);
    // Exactly one page came of it all: the ends reached while busy were dropped and not queued.
    // With pagesBefore 1 that makes 80 rows, and the next end asks for index 80.
    QCOMPARE(view->lstCategoryNews()->count(), 40 * (pagesBefore + 1));
    f.contentGrew();
    f.reachTheEnd();
    QCOMPARE(f.indexes.last(), QString::number(40 * (pagesBefore + 1)));
}

void TestCategoryView::failureKeepsTheScreenBusyUntilARetryAnswers_data()
{
    QTest::addColumn<QString>("failing"); // "first", "end" or "pull"
    QTest::addColumn<int>("failures");
    QTest::addColumn<QString>("index");

    QTest::addRow("the first page") << u"first"_s << 1 << u"0"_s;
    QTest::addRow("the first page, an outage of many sends") << u"first"_s << 9 << u"0"_s;
    QTest::addRow("a later page") << u"end"_s << 1 << u"40"_s;
    QTest::addRow("a refresh") << u"pull"_s << 2 << u"0"_s;
}

// Fails a first page, a later page or a refresh, then lets the retries run until one is answered.
// Meanwhile the screen stays busy and keeps the rows it had.
void TestCategoryView::failureKeepsTheScreenBusyUntilARetryAnswers()
{
    QFETCH(QString, failing);
    QFETCH(int, failures);
    QFETCH(QString, index);

    Fixture f;
    f.total = 120;
    // open() sends at once, so a failing first page needs its failures set before it. In the other
    // cases the first page has to succeed, and the failures are set just before the end or the
    // pull.
    if (failing == "first"_L1)
        f.failures = failures;
    CategoryView *view = f.open();
    f.fakes.clock.advance(0);
    if (failing != "first"_L1) {
        f.failures = failures;
        f.contentGrew();
        if (failing == "end"_L1)
            f.reachTheEnd();
        else
            f.pull(-100);
        f.fakes.clock.advance(0);
    }
    const int rowsBefore = failing == "first"_L1 ? 0 : 40;
    const int sent = int(f.requests.size());

    // The error popup with the shared message; the list keeps its rows.
    messagePopup *message = view->popups()->message();
    QVERIFY(message && message->shown());
    QVERIFY(message->message().startsWith(u"Unable to receive data"_s));
    QCOMPARE(view->hfIsLoading(), u"1"_s);
    QCOMPARE(view->lstCategoryNews()->count(), rowsBefore);
    // Neither the end nor a pull asks for anything meanwhile.
    f.contentGrew();
    f.reachTheEnd();
    f.pull(-100);
    QCOMPARE(int(f.requests.size()), sent);

    // The retry asks again for the same page a second later.
    f.fakes.clock.advance(999);
    // Nothing after 999 ms, and the retry after one more: the two advances pin the delay to 1000
    // ms from both sides.
    QCOMPARE(int(f.requests.size()), sent);
    f.fakes.clock.advance(1);
    QCOMPARE(int(f.requests.size()), sent + 1);
    QCOMPARE(f.indexes.last(), index);
    // An outage of nine sends takes several retries, so the clock moves on in steps of 500 ms
    // until the screen is free. The bound of 60000 ms ends the loop if that does not happen, and
    // the next check then fails.
    for (int waited = 0; view->hfIsLoading() == "1"_L1 && waited < 60000; waited += 500)
        f.fakes.clock.advance(500);
    QCOMPARE(view->hfIsLoading(), u"0"_s);
    QVERIFY(!message->shown());
    QVERIFY(!view->popups()->loader()->opened());
    QCOMPARE(view->pull()->state(), u"normal"_s);
    // A later page adds to the 40 rows already there, while a first page or a refresh leaves 40.
    QCOMPARE(view->lstCategoryNews()->count(), index == "40"_L1 ? 80 : 40);
    QCOMPARE(view->hfLastIndex(), QString::number(index.toInt() + 40));
    // Retries stop with the answer.
    const int answered = int(f.requests.size());
    f.fakes.clock.advance(10000);
    QCOMPARE(int(f.requests.size()), answered);
}

void TestCategoryView::firstRequestAndTitle_data()
{
    QTest::addColumn<QVariantMap>("params");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("title");

    QTest::addRow("from the menu, with the name")
        << QVariantMap{{u"CategoryId"_s, u"12"_s}, {u"CategoryName"_s, u"اقتصاد وأعمال"_s}}
        << QByteArray("CategoryId=12&LastIndex=0") << u"اقتصاد وأعمال"_s;
    QTest::addRow("from an article's category link: no name")
        << QVariantMap{{u"CategoryId"_s, u"12"_s}} << QByteArray("CategoryId=12&LastIndex=0")
        << QString();
    // Unencoded, this id would put a second LastIndex field into the form. Encoded, its ampersand
    // becomes %26 and its equals sign %3D, and the whole stays one value.
    QTest::addRow("an id the form must encode")
        << QVariantMap{{u"CategoryId"_s, u"1&LastIndex=9"_s}}
        << QByteArray("CategoryId=1%26LastIndex%3D9&LastIndex=0") << QString();
}

// The clock is not moved here: request, title and the state of the shell must be in place as soon
// as the screen is pushed.
void TestCategoryView::firstRequestAndTitle()
{
    QFETCH(QVariantMap, params);
    QFETCH(QByteArray, body);
    QFETCH(QString, title);

    Fixture f;
    f.fakes.device.autoOrients = false; // as the home screen leaves it
    CategoryView *view = f.open(params);
    QCOMPARE(view->lblCatName(), title);
    QVERIFY(view->popups()->loader()->opened());
    QVERIFY(f.fakes.device.autoOrients);
    QVERIFY(f.shell.imageBackVisible());
    QVERIFY(!f.shell.weatherStripVisible());
    QVERIFY(view->hasQuitItem());

    QCOMPARE(f.requests.size(), 1);
    const HttpRequest &request = f.requests.first();
    QCOMPARE(request.url, QUrl(u"https://feeds.test/getCategoryNews.aspx"_s));
    QCOMPARE(request.method, HttpRequest::Method::Post);
    QCOMPARE(request.contentType, QByteArray("application/x-www-form-urlencoded"));
    QCOMPARE(request.body, body);
}

void TestCategoryView::rowsShowTheirNews()
{
    Fixture f;
    f.total = 4;
    CategoryView *view = f.open();
    f.fakes.clock.advance(0);
    const FeedListModel *rows = view->lstCategoryNews();
    // Looks the role number up by its name. A name the model does not have gives key 0, the
    // display role, so a misspelt name is not reported as such.
    const auto role = [rows](int row, const char *name) {
        return rows->data(rows->index(row), rows->roleNames().key(name));
    };
    QCOMPARE(role(3, "Id").toString(), u"5004"_s);
    QCOMPARE(role(3, "headline").toString(), u"خبر رياضي 3"_s);
    QCOMPARE(role(3, "date").toString(), u"20 ديسمبر 2026"_s);
    QCOMPARE(role(3, "time").toString(), u"09:03"_s);
    QCOMPARE(role(3, "hasVideo").toBool(), true);
    QCOMPARE(role(2, "hasVideo").toBool(), false);
    QCOMPARE(role(3, "thumbnailUrl").toString(), u"https://site.test/newsimages/c3.jpg"_s);
}

void TestCategoryView::answerAfterLeavingChangesNothing_data()
{
    QTest::addColumn<bool>("back"); // left by the back control, else covered by an article
    QTest::addColumn<bool>("fails");

    QTest::addRow("covered, then the page comes") << false << false;
    QTest::addRow("covered, then the page fails") << false << true;
    QTest::addRow("popped, then the page comes") << true << false;
    QTest::addRow("popped, then the page fails") << true << true;
}

// The latency of 500 keeps the page out while the reader leaves, so its answer or failure finds a
// screen that is no longer on stage.
void TestCategoryView::answerAfterLeavingChangesNothing()
{
    QFETCH(bool, back);
    QFETCH(bool, fails);

    Fixture f(500);
    // Taken by the category request, since article requests do not reach the failure count.
    f.failures = fails ? 1 : 0;
    // An article lies underneath, so going back returns to one and the last check holds for both
    // ways of leaving.
    f.shell.push(u"DetailsView"_s, {{u"NewsId"_s, u"1"_s}});
    QPointer<CategoryView> view = f.open();
    QVERIFY(view);
    if (back)
        f.shell.GoBack();
    else
        f.shell.push(u"DetailsView"_s, {{u"NewsId"_s, u"2"_s}});
    QVERIFY(!view->onStage());
    // Also catches rows that were inserted and removed again, which the count alone would miss.
    QSignalSpy inserted(view->lstCategoryNews(), &QAbstractItemModel::rowsInserted);

    // Far beyond the 500 ms of the answer and the one second of a retry, so either would have
    // shown.
    f.fakes.clock.advance(10000);
    QVERIFY(view); // still held while its page slides out
    QCOMPARE(view->lstCategoryNews()->count(), 0);
    QCOMPARE(inserted.size(), 0);
    QVERIFY(!view->popups()->message());
    QCOMPARE(f.requests.size(), 1); // no retry either
    QCOMPARE(f.shell.currentScreen()->screenName(), u"DetailsView"_s);
}

void TestCategoryView::rowOpensItsArticle_data()
{
    QTest::addColumn<QByteArray>("id");
    QTest::addColumn<bool>("opens");

    QTest::addRow("a plain number") << QByteArray("815") << true;
    // The limit is on the number of digits, 18, and not on the value: the nineteen-digit id below
    // would still fit a signed 64-bit integer and is refused.
    QTest::addRow("eighteen digits") << QByteArray("123456789012345678") << true;
    QTest::addRow("nineteen digits") << QByteArray("1234567890123456789") << false;
    QTest::addRow("negative") << QByteArray("-3") << false;
    QTest::addRow("blanks around") << QByteArray(" 815\t") << true;
    QTest::addRow("a blank inside") << QByteArray("8 15") << false;
    QTest::addRow("with a query") << QByteArray("815&amp;x=1") << false;
    QTest::addRow("arabic digits") << QByteArray("٨١٥") << false;
    QTest::addRow("empty") << QByteArray() << false;
}

void TestCategoryView::rowOpensItsArticle()
{
    QFETCH(QByteArray, id);
    QFETCH(bool, opens);

    Fixture f;
    // Replaces the Fixture's own responder, so requests and indexes stay empty in this test. Row 0
    // is an ordinary article and row 1 carries the id under test.
    f.fakes.transport.setResponder([&f, id](const HttpRequest &request) {
        if (request.url.path() != "/getCategoryNews.aspx"_L1)
            return FakeTransport::document("<r/>");
        return FakeTransport::document("<c><lstCategoryNews>" + f.news("7", 0) + f.news(id, 1) +
                                       "</lstCategoryNews></c>");
    });
    CategoryView *view = f.open();
    f.fakes.clock.advance(0);
    QCOMPARE(view->lstCategoryNews()->count(), 2);
    const int depth = f.shell.stackDepth();

    view->lstCategoryNews_changeHandler(1);
    if (!opens) {
        QCOMPARE(f.shell.stackDepth(), depth);
        QCOMPARE(f.shell.currentScreen(), view);
        view->lstCategoryNews_changeHandler(5); // no such row
        QCOMPARE(f.shell.currentScreen(), view);
        return;
    }
    QCOMPARE(f.shell.stackDepth(), depth + 1);
    QCOMPARE(f.shell.currentScreen()->screenName(), u"DetailsView"_s);
    // The id is passed on without the blanks around it, so the padded 815 arrives as plain 815.
    QCOMPARE(f.shell.currentScreen()->params().value(u"NewsId"_s).toString(),
             QString::fromUtf8(id).trimmed());
    // The action bar stays still while the article slides in.
    QCOMPARE(f.shell.lastTransitionActionBarMode(), u"none"_s);
}

void TestCategoryView::placeComesBackWithTheScreen_data()
{
    QTest::addColumn<int>("row"); // the view's reading: -1 above the rows
    QTest::addColumn<double>("offset");
    QTest::addColumn<QString>("restored"); // "row R offset" or "list position"

    QTest::addRow("a row of the first page") << 12 << 17.5 << u"row 12 17.5"_s;
    // The first page alone is loaded again, rows 0 to 39, so row 45 is out of reach and the place
    // becomes the last row, 39, with offset 0.
    QTest::addRow("a row of the second page: the nearest row") << 45 << 8.0 << u"row 39 0"_s;
    QTest::addRow("pulled above the rows") << -1 << 0.0 << u"list 0"_s;
}

// Opens an article from a list of two pages, goes back and records where the new screen asks its
// view to scroll.
void TestCategoryView::placeComesBackWithTheScreen()
{
    QFETCH(int, row);
    QFETCH(double, offset);
    QFETCH(QString, restored);

    Fixture f;
    CategoryView *view = f.open();
    f.fakes.clock.advance(0);
    f.contentGrew();
    f.reachTheEnd();
    f.fakes.clock.advance(0);
    QCOMPARE(view->lstCategoryNews()->count(), 50);
    // Plays the view's part and answers placeDue with the reading under test. The 999 is a list
    // position that must not be used when a row is known; it would turn up as "list 999" in the
    // record.
    connect(view, &CategoryView::placeDue, view,
            [view, row, offset] { view->placeRead(row, offset, row < 0 ? offset : 999); });
    view->lstCategoryNews_changeHandler(3);
    QCOMPARE(f.shell.currentScreen()->screenName(), u"DetailsView"_s);

    f.shell.GoBack();
    CategoryView *again = f.view();
    // Going back makes a new screen, so the place has to outlive the old one.
    QVERIFY(again && again != view);
    QStringList seen;
    connect(again, &CategoryView::scrollToRow, again,
            [&seen](int r, double o) { seen << u"row %1 %2"_s.arg(r).arg(o); });
    connect(again, &CategoryView::scrollListTo, again,
            [&seen](double p) { seen << u"list %1"_s.arg(p); });
    QCOMPARE(seen, QStringList{}); // not before the content is in
    f.fakes.clock.advance(0);
    QCOMPARE(f.indexes.last(), u"0"_s); // made again from its first page
    QCOMPARE(seen, QStringList{restored});
    // Once: a refresh leaves the reader where they are.
    f.pull(-100);
    f.fakes.clock.advance(0);
    QCOMPARE(seen.size(), 1);
}

void TestCategoryView::onlyTheFirstPageIsKept()
{
    Fixture f;
    f.open();
    f.fakes.clock.advance(0);
    f.reachTheEnd();
    f.fakes.clock.advance(0);
    QCOMPARE(f.indexes, (QStringList{u"0"_s, u"40"_s}));

    QList<QByteArray> kept;
    for (const MemorySavedAnswers::Kept &answer : f.fakes.saved.kept()) {
        if (answer.kind == SavedAnswers::Kind::CategoryNews)
            kept << answer.values;
    }
    // Two pages were answered but one is kept, under the values of its request. A kept second page
    // would show up here with LastIndex=40.
    QCOMPARE(kept, QList<QByteArray>{"CategoryId=21&LastIndex=0"});
}

void TestCategoryView::keptFirstPageShownOffline()
{
    Fixture f;
    // Far more failures than this test sends requests, so the network stays down throughout.
    f.failures = 1000;
    // The values equal the body of the screen's first request. The ids start at 7001 so that kept
    // rows cannot be mistaken for the server's, which start at 5001.
    f.fakes.saved.put(SavedAnswers::Kind::CategoryNews, u"getCategoryNews.aspx"_s,
                      "CategoryId=21&LastIndex=0",
                      "<CategoryNews><lstCategoryNews>" + f.news("7001", 0) + f.news("7002", 1) +
                          "</lstCategoryNews></CategoryNews>",
                      QDateTime(QDate(2027, 1, 2), QTime(9, 0), Qt::UTC));
    CategoryView *view = f.open();
    QVERIFY(view->lstCategoryNews()->count() == 0); // nothing before the failure
    f.fakes.clock.advance(0);
    // The failure brings up the kept rows together with the error popup, and the loader is closed,
    // since there is something to read now.
    QCOMPARE(f.ids(), (QStringList{u"7001"_s, u"7002"_s}));
    QVERIFY(view->savedAtLine()->shown());
    QVERIFY(view->popups()->message()->shown());
    QVERIFY(!view->popups()->loader()->opened());

    // Another category has nothing kept: the screen waits as it always has.
    Fixture other;
    other.failures = 1000;
    CategoryView *empty = other.open({{u"CategoryId"_s, u"22"_s}, {u"CategoryName"_s, u"ثقافة"_s}});
    other.fakes.clock.advance(0);
    QCOMPARE(empty->lstCategoryNews()->count(), 0);
    QVERIFY(!empty->savedAtLine()->shown());
    QVERIFY(empty->popups()->loader()->opened());
}

void TestCategoryView::savedAtLineStaysWhileTheKeptRowsDo()
{
    Fixture f;
    // Just the first send fails; the requests after it are answered.
    f.failures = 1;
    QByteArray kept = "<CategoryNews><lstCategoryNews>";
    QStringList keptIds;
    // Forty rows, as many as a full page, so the next end asks for index 40.
    for (int i = 0; i < 40; ++i) {
        kept += f.news(QByteArray::number(7001 + i), i);
        keptIds << QString::number(7001 + i);
    }
    f.fakes.saved.put(SavedAnswers::Kind::CategoryNews, u"getCategoryNews.aspx"_s,
                      "CategoryId=21&LastIndex=0", kept + "</lstCategoryNews></CategoryNews>",
                      QDateTime(QDate(2027, 1, 2), QTime(9, 0), Qt::UTC));
    CategoryView *view = f.open();
    f.fakes.clock.advance(0);
    QCOMPARE(f.ids(), keptIds);
    QVERIFY(view->savedAtLine()->shown());

    // The network is back and the reader reaches the end: the next page is
    // fresh, the forty rows above it are still the kept ones.
    f.contentGrew();
    f.reachTheEnd();
    f.fakes.clock.advance(0);
    // Unlike an outage with nothing kept, the end does send here: once kept rows are shown, the
    // failed page no longer blocks paging.
    QCOMPARE(f.indexes.last(), u"40"_s);
    // The kept rows 7001 to 7040, then 5041 to 5050 from the server, whose total is 50.
    QCOMPARE(f.ids(), keptIds + Fixture::idsFrom(40, 10));
    QVERIFY(view->savedAtLine()->shown());

    // A refresh brings the first page fresh: now nothing kept is on view.
    f.pull(-100);
    f.fakes.clock.advance(0);
    QCOMPARE(f.ids(), Fixture::idsFrom(0, 40));
    QVERIFY(!view->savedAtLine()->shown());
}

QTEST_MAIN(TestCategoryView)
#include "tst_categoryview.moc"
