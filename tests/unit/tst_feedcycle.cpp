/*
 * Runs FeedCycle against a hand-moved clock and a fake transport, so retry times can be compared
 * to the millisecond without real waiting. A test builds its own Fixture, registers requests
 * through it, starts them with load(), which opens the loading popup, or send(), which does not,
 * and then advances the clock. Answers come either from a responder set beforehand or from the
 * test itself, by the index of the send. The checks read what that leaves behind: send times,
 * popup state, the timer's count and the answers handed over. A function ending in _data fills the
 * table whose rows the test of the same name runs through.
 */
#include "Components/PopupPair.h"
#include "FakeScreenContext.h"
#include "SharedConstants.h"
#include "feed/FeedCycle.h"

#include <QSignalSpy>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

// QtTest moves column values through the meta-type system, so the type is declared to it for
// addColumn and QFETCH. The macro has to stand at namespace scope, ahead of those uses.
Q_DECLARE_METATYPE(FeedCycle::Retry)

// A screen's feed cycle on virtual time: when requests go out again, what the
// popups show meanwhile, and when the retry timer is back to rest.
class TestFeedCycle : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void retryTimeline_data();
    void retryTimeline();
    void messageShownUntilFirstAnswerAfterTick();
    void answerDuringRetry_data();
    void answerDuringRetry();
    void answerHandledBeforeLoaderCloses();
    void twoRetriedRequests_data();
    void twoRetriedRequests();
    void sendStillOutIsAwaitedNotDoubled();
    void answerBeforeTheFirstTickEndsTheRetryThere();
    void loaderOpenedTwiceIsOne();
    void loaderHeldByEveryLoad_data();
    void loaderHeldByEveryLoad();
    void refreshLeavesLoaderAlone();
    void pageRequestFailureClosesLoaderWithoutRetry();
    void errorPopupMadeOnce();
    void loaderHiddenWhileTheMessageShows_data();
    void loaderHiddenWhileTheMessageShows();
    void messageFollowsTheTextSize();
    void loaderPopupGeometry();
    void keptShownOnFailure_data();
    void keptShownOnFailure();
    void freshAnswerNotReplacedByKept();
    void keptShownAtOnceThenTheLineAtFailure();
    void lineTellsOfTheOldestKeptOnView();

private:
    // One screen's worth of fakes around a real PopupPair and FeedCycle. Tests build it afresh, so
    // send indexes, the clock and the answer counters do not carry over from one row to the next.
    struct Fixture
    {
        explicit Fixture(FeedCycle::Options options)
            : popups(context), cycle(fakes.clock, fakes.feeds, constants, popups, options, nullptr)
        {}
        // The default role is the one that takes part in the retry: its failure shows the message
        // and a tick sends it again. The handler only counts, so a test can tell one answer from
        // two.
        FeedRequest *addHome(FeedCycle::Role role = {})
        {
            return cycle.addRequest({u"getHomePageV2.aspx"_s}, role,
                                    [this](const FeedElement &) { ++answers; });
        }
        // A further page: neither retried nor resent, its failure closes the
        // loading popup and shows nothing.
        FeedRequest *addPage()
        {
            // Without the retry and the resend, a failing page would leave the popup waiting for
            // nothing, hence failureClosesLoader. The tests use this request to show that a page's
            // answers and failures do not disturb the retry of the home request.
            FeedCycle::Role page;
            page.retried = false;
            page.resentOnTick = false;
            page.failureClosesLoader = true;
            page.failureShowsMessage = false;
            return cycle.addRequest(
                {u"getNews.aspx"_s, HttpRequest::Method::Post, FeedRequest::Concurrency::Last},
                page, {});
        }
        // Answers the n-th send with ok[n]; sends beyond the list fail.
        void script(QList<bool> ok, int latencyMs = 0)
        {
            // The counter lives in the mutable lambda and runs over all requests together, not per
            // request. With {false, true} the first send fails, the second is answered and the
            // third fails again, since value() falls back to false past the end. An empty list
            // therefore means that every send fails.
            fakes.transport.setResponder(
                [ok, n = 0](const HttpRequest &) mutable {
                    return ok.value(n++, false) ? FakeTransport::document("<r/>")
                                                : FakeTransport::failure();
                },
                latencyMs);
        }
        // message() can be null, which the rows without an error popup check for, so the pointer
        // is tested before shown() is asked.
        bool messageShown() const { return popups.message() && popups.message()->shown(); }
        // A request whose good answers are kept; what it is handed is recorded.
        FeedRequest *addKept(const QString &path, SavedAnswers::Kind kind)
        {
            // Both kept and fresh answers arrive through this handler, and the text of their v
            // element goes into shown in order of arrival. The list thus proves what was handed
            // over, how often and in which order.
            return cycle.addRequest({.path = path, .keptAs = kind}, {},
                                    [this](const FeedElement &root) { shown << root.text(u"v"); });
        }
        void putKept(const QString &path, SavedAnswers::Kind kind, const QDateTime &at)
        {
            // The stored text is "kept" where scriptFresh() answers "fresh", which is how a test
            // tells the two sources apart. Tests pass the same path and kind here as to addKept().
            fakes.saved.put(kind, path, {}, "<r><v>kept</v></r>", at);
        }
        // Answers the n-th send with a fresh document where ok[n]; sends
        // beyond the list fail.
        void scriptFresh(QList<bool> ok)
        {
            // Counts sends across all requests, as script() does, but without latency. With two
            // requests out, the order of sending decides which of them gets which outcome.
            fakes.transport.setResponder([ok, n = 0](const HttpRequest &) mutable {
                return ok.value(n++, false) ? FakeTransport::document("<r><v>fresh</v></r>")
                                            : FakeTransport::failure();
            });
        }

        // Members are initialised in the order they are declared: fakes and constants refer into
        // context, popups is built from context, and cycle takes all of them. Moving cycle or
        // popups further up would hand out members that are not yet constructed. Destruction runs
        // in reverse, so cycle goes first.
        FakeScreenContext context; // 375 x 667
        FakeServices &fakes = context.fakes;
        SharedConstants &constants = *context.sharedConstants();
        PopupPair popups;
        FeedCycle cycle;
        int answers = 0;
        QStringList shown;
    };
    // A fixed time in UTC, so the comparison with savedAt() does not depend on the zone or clock
    // of the machine running the test.
    static inline const QDateTime KeptAt = QDateTime(QDate(2027, 1, 2), QTime(22, 5), Qt::UTC);
};

// The expected values describe the state at 4500 ms, where retryTimeline() stops to look. That
// lies halfway between two whole-second ticks.
void TestFeedCycle::retryTimeline_data()
{
    // Values in a row are matched to columns by position, with their types checked, while QFETCH
    // looks them up by name. A new column needs a value at the same place in every row.
    QTest::addColumn<FeedCycle::Retry>("retry");
    QTest::addColumn<bool>("errorPopup");
    QTest::addColumn<int>("latencyMs"); // how long each answer takes
    QTest::addColumn<QList<bool>>("outcomes");
    QTest::addColumn<QList<qint64>>("sendTimes");
    QTest::addColumn<bool>("messageShown");
    QTest::addColumn<bool>("loaderOpen");
    QTest::addColumn<int>("count");

    using R = FeedCycle::Retry;
    // With instant failures the first comes at 0 and the ticks at 1000, 2000, 3000 and 4000. That
    // makes five sends but a count of 4, because the opening send is not a tick.
    QTest::addRow("down for good") << R::UntilAnswer << true << 0 << QList<bool>{}
                                   << QList<qint64>{0, 1000, 2000, 3000, 4000} << true << true << 4;
    QTest::addRow("back at the first tick")
        << R::UntilAnswer << true << 0 << QList<bool>{false, true} << QList<qint64>{0, 1000}
        << false << false << 0;
    QTest::addRow("back at the third send")
        << R::UntilAnswer << true << 0 << QList<bool>{false, false, true}
        << QList<qint64>{0, 1000, 2000} << false << false << 0;
    // The timer never starts here: one send, no message, and a count that stays at 0.
    QTest::addRow("first send answered") << R::UntilAnswer << true << 0 << QList<bool>{true}
                                         << QList<qint64>{0} << false << false << 0;
    // The failure neither shows a message nor leads to another send, yet the loading popup stays
    // open, as the role does not ask for it to close on failure. With no message over it the
    // animation is also still visible.
    QTest::addRow("not retried, no popup")
        << R::None << false << 0 << QList<bool>{} << QList<qint64>{0} << false << true << 0;
    // The same send times as for UntilAnswer, but the count reads 0 instead of 4, since the timer
    // is set back before each send and starts anew from the next failure.
    QTest::addRow("reset before each send, down")
        << R::ResetBeforeEachSend << true << 0 << QList<bool>{}
        << QList<qint64>{0, 1000, 2000, 3000, 4000} << true << true << 0;
    QTest::addRow("reset before each send, back")
        << R::ResetBeforeEachSend << true << 0 << QList<bool>{false, true} << QList<qint64>{0, 1000}
        << false << false << 0;
    // Slow answers: the two ticks after the first failure come 1000 ms apart
    // whatever the answers do meanwhile; after them, each failure leads to
    // one send 1000 ms later.
    QTest::addRow("down for good, answers take 300 ms")
        << R::UntilAnswer << true << 300 << QList<bool>{} << QList<qint64>{0, 1300, 2300, 3600}
        << true << true << 3;
    // The failures come at 300 and 1600. The second does not move the tick already due at 2300, so
    // the third send leaves then and is answered at 2600, which puts the count back to 0.
    QTest::addRow("back at the third send, answers take 300 ms")
        << R::UntilAnswer << true << 300 << QList<bool>{false, false, true}
        << QList<qint64>{0, 1300, 2300} << false << false << 0;
    // A send still out at a tick is awaited, not sent again.
    QTest::addRow("down for good, answers take 1500 ms")
        << R::UntilAnswer << true << 1500 << QList<bool>{} << QList<qint64>{0, 2500} << true << true
        << 2;
    // Here each wait starts at the failure: failing at 300, 1600, 2900 and 4200 gives sends at
    // 1300, 2600 and 3900, a step of 300 + 1000 ms. Under UntilAnswer the third send would already
    // leave at 2300.
    QTest::addRow("reset before each send, down, answers take 300 ms")
        << R::ResetBeforeEachSend << true << 300 << QList<bool>{}
        << QList<qint64>{0, 1300, 2600, 3900} << true << true << 0;
}

void TestFeedCycle::retryTimeline()
{
    QFETCH(FeedCycle::Retry, retry);
    QFETCH(bool, errorPopup);
    QFETCH(int, latencyMs);
    QFETCH(QList<bool>, outcomes);
    QFETCH(QList<qint64>, sendTimes);
    QFETCH(bool, messageShown);
    QFETCH(bool, loaderOpen);
    QFETCH(int, count);

    Fixture f({retry, errorPopup});
    f.script(outcomes, latencyMs);
    f.cycle.load(f.addHome());
    f.fakes.clock.advance(4500);

    QCOMPARE(f.fakes.transport.sendTimes(), sendTimes);
    QCOMPARE(f.messageShown(), messageShown);
    if (!errorPopup)
        QVERIFY(!f.popups.message());
    // An open popup and a visible one are different things: the popup remains open during the
    // retry, but its animation is hidden while the message covers it.
    QCOMPARE(f.popups.loader()->opened(), loaderOpen);
    QCOMPARE(f.popups.loaderVisible(), loaderOpen && !messageShown);
    QCOMPARE(f.cycle.timer().currentCount(), count);
    // Once answered, nothing more goes out.
    if (!loaderOpen) {
        // Long enough for ten more ticks, so a timer left running would show up as extra send
        // times.
        f.fakes.clock.advance(10000);
        QCOMPARE(f.fakes.transport.sendTimes(), sendTimes);
    }
}

// Follows one failure and one recovery to the millisecond. The failure at 50 sets the tick for
// 1050, and the send made then is answered at 1100. The message must survive the tick itself and
// go only with the answer, together with the loading popup.
void TestFeedCycle::messageShownUntilFirstAnswerAfterTick()
{
    Fixture f({});
    f.script({false, true}, 50);
    f.cycle.load(f.addHome());
    f.fakes.clock.advance(49);
    QVERIFY(!f.messageShown());
    f.fakes.clock.advance(1); // t = 50: the failure
    QVERIFY(f.messageShown());
    QCOMPARE(f.popups.message()->message(), f.constants.errorMsgInternetConnection);
    f.fakes.clock.advance(1049); // t = 1099: the tick's send is still out
    QVERIFY(f.messageShown());
    QVERIFY(f.popups.loader()->opened());
    f.fakes.clock.advance(1); // t = 1100: its answer
    QVERIFY(!f.messageShown());
    QVERIFY(!f.popups.loader()->opened());
    QCOMPARE(f.cycle.timer().currentCount(), 0);
    QVERIFY(!f.cycle.timer().running());
    QCOMPARE(f.answers, 1);
}

void TestFeedCycle::answerDuringRetry_data()
{
    QTest::addColumn<QString>("answering"); // what is answered between the failure and the tick
    QTest::addColumn<bool>("messageShown"); // after that answer
    QTest::addColumn<QList<qint64>>("homeSends");

    QTest::addRow("the retried request itself")
        << u"home"_s << false << QList<qint64>{0, 1000, 1500};
    QTest::addRow("a page, which takes no part in the retry")
        << u"page"_s << true << QList<qint64>{0, 1000, 2000};
}

// The answer is made to arrive at 1500, between the first tick and the second. If it belongs to
// the retried request, the retry ends on the spot; if it belongs to a page, the message and the
// count of 1 stay, and home goes out again at 2000.
void TestFeedCycle::answerDuringRetry()
{
    QFETCH(QString, answering);
    QFETCH(bool, messageShown);
    QFETCH(QList<qint64>, homeSends);

    Fixture f({});
    // The two failures are used up by home at 0 and 1000. The third outcome answers whichever
    // request is sent at 1500, and the fourth is there for home's send at 2000 in the page row.
    f.script({false, false, true, true});
    FeedRequest *home = f.addHome();
    FeedRequest *page = f.addPage();
    f.cycle.load(home);
    f.fakes.clock.advance(1500); // failures at 0 and at the first tick
    QVERIFY(f.messageShown());
    QCOMPARE(f.cycle.timer().currentCount(), 1);
    f.cycle.send(answering == "home"_L1 ? home : page);
    // An answer without latency is still delivered by the clock, so it has to be advanced, even by
    // 0, before the result can be seen.
    f.fakes.clock.advance(0);
    QCOMPARE(f.messageShown(), messageShown);
    QCOMPARE(f.cycle.timer().currentCount(), messageShown ? 1 : 0);
    f.fakes.clock.advance(3000);
    QCOMPARE(f.fakes.transport.sendTimes(u"/getHomePageV2.aspx"_s), homeSends);
    QVERIFY(!f.messageShown());
    QVERIFY(!f.popups.loader()->opened());
    QVERIFY(!f.cycle.timer().running());
}

void TestFeedCycle::twoRetriedRequests_data()
{
    QTest::addColumn<FeedCycle::Retry>("retry");
    QTest::addColumn<int>("homeFailures");
    QTest::addColumn<int>("otherFailures");
    QTest::addColumn<QList<qint64>>("homeSends");
    QTest::addColumn<QList<qint64>>("otherSends");

    using R = FeedCycle::Retry;
    // A tick sends again only what failed: an answered request is not
    // fetched and applied anew while the other fails.
    QTest::addRow("until an answer: the answered one is not sent again")
        << R::UntilAnswer << 2 << 0 << QList<qint64>{0, 1000, 2000} << QList<qint64>{0};
    QTest::addRow("until every answer: the answered one is not sent again")
        << R::UntilEveryAnswer << 2 << 0 << QList<qint64>{0, 1000, 2000} << QList<qint64>{0};
    QTest::addRow("until every answer: the other's answer at the tick does not end the retry")
        << R::UntilEveryAnswer << 3 << 1 << QList<qint64>{0, 1000, 2000, 3000}
        << QList<qint64>{0, 1000};
    // 1000 failures are more than can be used up: 9500 ms hold only ten sends. The row shows that
    // the other request stays at its single send through all of them.
    QTest::addRow("until every answer: failing for good, the answered one stays answered")
        << R::UntilEveryAnswer << 1000 << 0
        << QList<qint64>{0, 1000, 2000, 3000, 4000, 5000, 6000, 7000, 8000, 9000}
        << QList<qint64>{0};
}

void TestFeedCycle::twoRetriedRequests()
{
    QFETCH(FeedCycle::Retry, retry);
    QFETCH(int, homeFailures);
    QFETCH(int, otherFailures);
    QFETCH(QList<qint64>, homeSends);
    QFETCH(QList<qint64>, otherSends);

    // Without the error popup only the send times, the loading popup and the timer tell how the
    // retry goes.
    Fixture f({.retry = retry, .errorPopup = false});
    f.fakes.transport.setResponder([&](const HttpRequest &request) {
        // Failures are counted per path, so the outcome does not depend on the order in which the
        // two requests are sent. The references reach the fetched variables themselves, which the
        // check at the end of the test reads again.
        int &failures =
            request.url.path() == "/getHomePageV2.aspx"_L1 ? homeFailures : otherFailures;
        // The count drops on every send, the answered one included. Starting at 2, it fails at 2
        // and 1, answers at 0 and ends at -1.
        return failures-- > 0 ? FakeTransport::failure() : FakeTransport::document("<r/>");
    });
    int otherAnswers = 0;
    FeedRequest *home = f.addHome();
    FeedRequest *other = f.cycle.addRequest(
        {u"getBreakingNews.aspx"_s}, {}, [&otherAnswers](const FeedElement &) { ++otherAnswers; });
    // Only the other request is loaded with the popup. Its answer closes it, so the popup is
    // closed at the end even in the row where home goes on failing.
    f.cycle.send(home);
    f.cycle.load(other);
    f.fakes.clock.advance(9'500);

    QCOMPARE(f.fakes.transport.sendTimes(u"/getHomePageV2.aspx"_s), homeSends);
    QCOMPARE(f.fakes.transport.sendTimes(u"/getBreakingNews.aspx"_s), otherSends);
    QCOMPARE(otherAnswers, 1);
    QVERIFY(!f.popups.loader()->opened());
    // A value below zero means that a send was made after the failures ran out, and so was
    // answered. In the row with 1000 failures it is still 990 after ten sends.
    const bool homeCame = homeFailures < 0;
    QCOMPARE(f.answers, homeCame ? 1 : 0);
    // Once home has been answered the timer must be both stopped and back at 0. While home is
    // still failing, either sign of an ongoing retry will do.
    QCOMPARE(f.cycle.timer().running() || f.cycle.timer().currentCount() > 0, !homeCame);
}

// No responder is set, so sends stay out until the test answers them by index, counted over both
// requests. This allows one request to fail while the other is still waiting, and ticks to pass in
// between.
void TestFeedCycle::sendStillOutIsAwaitedNotDoubled()
{
    Fixture f({.retry = FeedCycle::Retry::UntilEveryAnswer, .errorPopup = false});
    FeedRequest *home = f.addHome();
    int otherAnswers = 0;
    FeedRequest *other = f.cycle.addRequest(
        {u"getBreakingNews.aspx"_s}, {}, [&otherAnswers](const FeedElement &) { ++otherAnswers; });
    f.cycle.send(home);  // send 0
    f.cycle.load(other); // send 1, slow
    f.fakes.transport.answer(0, FakeTransport::failure());
    f.fakes.clock.advance(1000); // the tick: home again (send 2), the other is awaited
    QCOMPARE(f.fakes.transport.sent().size(), 3);
    QCOMPARE(f.fakes.transport.sent().at(2).request.url.path(), u"/getHomePageV2.aspx"_s);
    f.fakes.clock.advance(1000); // home's send is out too: nothing to send
    QCOMPARE(f.fakes.transport.sent().size(), 3);
    // Both late answers must be handed over exactly once. Only after the second is the retry over
    // under UntilEveryAnswer, with the count back at 0.
    f.fakes.transport.answer(1, FakeTransport::document("<r/>"));
    f.fakes.transport.answer(2, FakeTransport::document("<r/>"));
    QCOMPARE(otherAnswers, 1);
    QCOMPARE(f.answers, 1);
    QCOMPARE(f.cycle.timer().currentCount(), 0);
    f.fakes.clock.advance(10'000);
    QCOMPARE(f.fakes.transport.sent().size(), 3);
    QVERIFY(!f.popups.loader()->opened());
}

// The refresh at 500 is answered while the timer is waiting for its first tick. The answer is
// handed over at once, but the message stays until the tick at 1000, which then ends the retry
// instead of sending: the only sends are at 0 and 500.
void TestFeedCycle::answerBeforeTheFirstTickEndsTheRetryThere()
{
    Fixture f({});
    f.script({false, true});
    FeedRequest *home = f.addHome();
    f.cycle.load(home);
    f.fakes.clock.advance(500);
    f.cycle.send(home); // a refresh, answered before the first tick
    f.fakes.clock.advance(499);
    QCOMPARE(f.answers, 1);
    QVERIFY(f.messageShown()); // no tick yet, as on the first failure alone
    f.fakes.clock.advance(1);
    QVERIFY(!f.messageShown());
    QCOMPARE(f.cycle.timer().currentCount(), 0);
    QVERIFY(!f.cycle.timer().running());
    f.fakes.clock.advance(10'000);
    QCOMPARE(f.fakes.transport.sendTimes(), (QList<qint64>{0, 500}));
    QVERIFY(!f.popups.loader()->opened());
}

// The handler reads the popup's state while it runs. If the popup closed first, the screen would
// show for a moment without either the animation or the new content.
void TestFeedCycle::answerHandledBeforeLoaderCloses()
{
    Fixture f({});
    f.script({true});
    bool openWhileHandled = false;
    FeedRequest *request =
        f.cycle.addRequest({u"getHomePageV2.aspx"_s}, {}, [&](const FeedElement &) {
            openWhileHandled = f.popups.loader()->opened();
        });
    f.cycle.load(request);
    f.fakes.clock.advance(0);
    QVERIFY(openWhileHandled);
    QVERIFY(!f.popups.loader()->opened());
}

// Loading a request again while it is out must not add a second hold on the popup. One change of
// openedChanged is the opening, the second is the closing by a single answer.
void TestFeedCycle::loaderOpenedTwiceIsOne()
{
    Fixture f({});
    QSignalSpy changes(f.popups.loader(), &loaderPopup::openedChanged);
    FeedRequest *request = f.addHome();
    f.cycle.load(request);
    f.cycle.load(request);
    QCOMPARE(changes.size(), 1);
    f.fakes.transport.answer(0, FakeTransport::document("<r/>"));
    QVERIFY(!f.popups.loader()->opened());
    QCOMPARE(changes.size(), 2);
}

// The popup closes only when no load still holds it, in whichever order they finish. An answer, a
// cancel or a page's failure lets go of that request's hold; a failure of home does not, because
// home is going to be sent again.
void TestFeedCycle::loaderHeldByEveryLoad_data()
{
    // Each step: "answer", "fail" or "cancel", then "home" or "page"; both
    // were loaded with the popup.
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QList<bool>>("opened"); // after each step

    QTest::addRow("page answered, then home")
        << QStringList{u"answer page"_s, u"answer home"_s} << QList<bool>{true, false};
    QTest::addRow("home answered, then page")
        << QStringList{u"answer home"_s, u"answer page"_s} << QList<bool>{true, false};
    QTest::addRow("page cancelled")
        << QStringList{u"cancel page"_s, u"answer home"_s} << QList<bool>{true, false};
    QTest::addRow("page fails") << QStringList{u"fail page"_s, u"answer home"_s}
                                << QList<bool>{true, false};
    QTest::addRow("home fails: it is retried and keeps the popup")
        << QStringList{u"fail home"_s, u"answer page"_s} << QList<bool>{true, true};
    QTest::addRow("both cancelled")
        << QStringList{u"cancel home"_s, u"cancel page"_s} << QList<bool>{true, false};
}

void TestFeedCycle::loaderHeldByEveryLoad()
{
    QFETCH(QStringList, steps);
    QFETCH(QList<bool>, opened);

    Fixture f({});
    FeedRequest *home = f.addHome();
    FeedRequest *page = f.addPage();
    f.cycle.load(home); // send 0
    f.cycle.load(page); // send 1
    QList<bool> seen;
    // The step's second word picks the send, and the loads above fix the numbering: home is 0 and
    // page is 1. Swapping the two load() calls would answer the wrong request.
    for (const QString &step : steps) {
        const QStringList parts = step.split(u' ');
        const int send = parts[1] == "home"_L1 ? 0 : 1;
        if (parts[0] == "answer"_L1)
            f.fakes.transport.answer(send, FakeTransport::document("<r/>"));
        else if (parts[0] == "fail"_L1)
            f.fakes.transport.answer(send, FakeTransport::failure());
        else
            f.cycle.cancel(send == 0 ? home : page);
        seen << f.popups.loader()->opened();
    }
    QCOMPARE(seen, opened);
}

// A plain send() goes out at once but never opens the popup, so content already on view is not
// covered by a refresh.
void TestFeedCycle::refreshLeavesLoaderAlone()
{
    Fixture f({});
    f.cycle.send(f.addHome());
    QCOMPARE(f.fakes.transport.sent().size(), 1);
    QVERIFY(!f.popups.loader()->opened());
}

void TestFeedCycle::pageRequestFailureClosesLoaderWithoutRetry()
{
    Fixture f({});
    bool busyCleared = false;
    // Unlike addPage(), this role leaves failureShowsMessage at its default and passes a fourth
    // argument to addRequest(). That callback must have run after the failure, so that a page's
    // busy mark does not stay set.
    FeedCycle::Role page;
    page.retried = false;
    page.resentOnTick = false;
    page.failureClosesLoader = true;
    FeedRequest *request = f.cycle.addRequest(
        {u"getNews.aspx"_s, HttpRequest::Method::Post, FeedRequest::Concurrency::Last}, page, {},
        [&busyCleared] { busyCleared = true; });
    f.script({});
    f.cycle.load(request);
    f.fakes.clock.advance(5000);
    QCOMPARE(f.fakes.transport.sent().size(), 1);
    QVERIFY(!f.popups.loader()->opened());
    QVERIFY(!f.cycle.timer().running());
    QVERIFY(busyCleared);
}

void TestFeedCycle::errorPopupMadeOnce()
{
    Fixture f({});
    // Failures at 0, 1000, 2000 and 3000 show the message repeatedly, but messageMade may come
    // only once: the popup is kept and used again.
    QSignalSpy made(&f.popups, &PopupPair::messageMade);
    f.script({});
    f.cycle.load(f.addHome());
    f.fakes.clock.advance(3000);
    QCOMPARE(made.size(), 1);
}

void TestFeedCycle::loaderHiddenWhileTheMessageShows_data()
{
    QTest::addColumn<FeedCycle::Retry>("retry");
    QTest::addColumn<QList<bool>>("outcomes");
    // At each of these times (every answer takes 300 ms): whether the
    // message shows, and whether the loading animation does.
    QTest::addColumn<QList<qint64>>("times");
    QTest::addColumn<QList<bool>>("message");
    QTest::addColumn<QList<bool>>("animation");

    using R = FeedCycle::Retry;
    // The failures come at 300 and 1600, the sends at 1300 and 2300, the answer at 2600. The
    // message holds from 300 to 2600 without a gap, so the animation does not come back in
    // between.
    QTest::addRow("the message stays through the retries")
        << R::UntilAnswer << QList<bool>{false, false, true}
        << QList<qint64>{299, 300, 1300, 1600, 2300, 2600}
        << QList<bool>{false, true, true, true, true, false}
        << QList<bool>{true, false, false, false, false, false};
    // The message goes at the sends at 1300 and 2600 and returns with the failure at 1600. The
    // animation is the exact opposite until the answer at 2900, when neither is left.
    QTest::addRow("the message goes at each send")
        << R::ResetBeforeEachSend << QList<bool>{false, false, true}
        << QList<qint64>{299, 300, 1300, 1600, 2600, 2900}
        << QList<bool>{false, true, false, true, false, false}
        << QList<bool>{true, false, true, false, true, false};
}

void TestFeedCycle::loaderHiddenWhileTheMessageShows()
{
    QFETCH(FeedCycle::Retry, retry);
    QFETCH(QList<bool>, outcomes);
    QFETCH(QList<qint64>, times);
    QFETCH(QList<bool>, message);
    QFETCH(QList<bool>, animation);

    Fixture f({retry, true});
    // What the view draws: read again only when the popups say it changed.
    bool drawn = f.popups.loaderVisible();
    // A missing loaderVisibleChanged would leave drawn at its old value and fail the row, which
    // asking loaderVisible() directly would not reveal.
    QObject::connect(&f.popups, &PopupPair::loaderVisibleChanged, &f.popups,
                     [&] { drawn = f.popups.loaderVisible(); });
    f.script(outcomes, 300);
    f.cycle.load(f.addHome());
    for (qsizetype i = 0; i < times.size(); ++i) {
        // The times in the table are absolute while advance() takes a step, so the current time is
        // subtracted. The times in a row have to ascend.
        f.fakes.clock.advance(times.at(i) - f.fakes.clock.nowMs());
        const QByteArray at = QByteArray::number(times.at(i)) + " ms";
        QVERIFY2(f.messageShown() == message.at(i), at.constData());
        QVERIFY2(drawn == animation.at(i), at.constData());
        // Still waiting: the loading popup stays open until the answer.
        QVERIFY2(f.popups.loader()->opened() == (i + 1 < times.size()), at.constData());
    }
}

// The popup has to follow both factors while it is open. The sizes expected are 24 * 0.5 * 1.1 =
// 13.2, then 14.4 with the large text, then 30.72 at a width of 800, each step announced by one
// scaleChanged.
void TestFeedCycle::messageFollowsTheTextSize()
{
    Fixture f({});
    f.script({});
    f.cycle.load(f.addHome());
    f.fakes.clock.advance(0);
    const messagePopup *message = f.popups.message();
    QSignalSpy rescaled(message, &messagePopup::scaleChanged);
    // A content text's design size, scaled for a screen 375 wide (0.5) and
    // the normal text size (1.1), like the screens' other texts.
    QCOMPARE(message->textPixelSize(), 24 * 0.5 * 1.1);
    QCOMPARE(message->padding(), 20 * 0.5);
    // The settings screen turns the large text on while the message shows.
    f.context.setViewCoof(1.2);
    QCOMPARE(rescaled.size(), 1);
    QCOMPARE(message->textPixelSize(), 24 * 0.5 * 1.2);
    // The window grows to a tablet's width.
    f.fakes.device.size = {800, 1280};
    // Changing the fake device's size is not enough here; the constants are told to take it up
    // with ResizeMe(). The scale becomes 800 / 750, just as 375 / 750 gave 0.5 before.
    f.constants.ResizeMe();
    QCOMPARE(rescaled.size(), 2);
    QCOMPARE(message->textPixelSize(), 24 * (800.0 / 750) * 1.2);
}

void TestFeedCycle::loaderPopupGeometry()
{
    Fixture f({});
    // 375 x 667: the loader's corner 42.5 left of and 11.5 above the centre,
    // its 30-unit animation across from the centre at the box's top.
    QCOMPARE(f.popups.loader()->x(), 187.5 - 42.5);
    QCOMPARE(f.popups.loader()->y(), 333.5 - 11.5);
    // Half the box less half the animation: 42.5 - 30 / 2 = 27.5.
    QCOMPARE(f.popups.loader()->animationX(), 27.5);
    QCOMPARE(f.popups.loader()->animationY(), 0.0);
    QCOMPARE(f.popups.loader()->animationSize(), 30);
}

void TestFeedCycle::keptShownOnFailure_data()
{
    QTest::addColumn<bool>("kept");
    QTest::addColumn<QList<bool>>("outcomes");
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<bool>("lineShown");
    QTest::addColumn<bool>("loaderOpen");
    QTest::addColumn<bool>("messageShown");

    // The retry goes on as without a kept answer: sends at 0, 1000, 2000, ...
    QTest::addRow("nothing kept, down")
        << false << QList<bool>{} << QStringList{} << false << true << true;
    // Handed once, not again at each retry's failure.
    QTest::addRow("kept, down") << true << QList<bool>{} << QStringList{u"kept"_s} << true << false
                                << true;
    QTest::addRow("kept, back at the first tick")
        << true << QList<bool>{false, true} << QStringList{u"kept"_s, u"fresh"_s} << false << false
        << false;
    QTest::addRow("kept, answered at once")
        << true << QList<bool>{true} << QStringList{u"fresh"_s} << false << false << false;
}

// A kept answer stands in for the missing one: it closes the loading popup and brings up the line
// with its time, while the message and the retries go on. A fresh answer then takes the line away
// again.
void TestFeedCycle::keptShownOnFailure()
{
    QFETCH(bool, kept);
    QFETCH(QList<bool>, outcomes);
    QFETCH(QStringList, shown);
    QFETCH(bool, lineShown);
    QFETCH(bool, loaderOpen);
    QFETCH(bool, messageShown);

    Fixture f({});
    if (kept)
        f.putKept(u"getHomePageV2.aspx"_s, SavedAnswers::Kind::Home, KeptAt);
    f.scriptFresh(outcomes);
    f.cycle.load(f.addKept(u"getHomePageV2.aspx"_s, SavedAnswers::Kind::Home));
    f.fakes.clock.advance(4500);

    QCOMPARE(f.shown, shown);
    QCOMPARE(f.cycle.savedAtLine()->shown(), lineShown);
    QCOMPARE(f.cycle.savedAtLine()->savedAt(), lineShown ? KeptAt : QDateTime());
    QCOMPARE(f.popups.loader()->opened(), loaderOpen);
    QCOMPARE(f.messageShown(), messageShown);
    const QList<qint64> retried{0, 1000, 2000, 3000, 4000};
    // When the message is still up, nothing was answered and all five sends are expected.
    // Otherwise the last listed outcome is the answer, so there are as many sends as outcomes:
    // {false, true} gives 0 and 1000.
    QCOMPARE(f.fakes.transport.sendTimes(),
             messageShown ? retried : retried.first(outcomes.size()));
}

// Once a fresh answer is on view, the older kept one may not take its place. The refresh at 10
// fails, as do its retries at 1010 and 2010, yet shown holds only "fresh", and even an explicit
// showKept() is refused.
void TestFeedCycle::freshAnswerNotReplacedByKept()
{
    Fixture f({});
    f.putKept(u"getHomePageV2.aspx"_s, SavedAnswers::Kind::Home, KeptAt);
    f.scriptFresh({true});
    FeedRequest *home = f.addKept(u"getHomePageV2.aspx"_s, SavedAnswers::Kind::Home);
    f.cycle.load(home);
    f.fakes.clock.advance(10);
    f.cycle.send(home); // a refresh, which fails
    f.fakes.clock.advance(2500);

    QCOMPARE(f.shown, QStringList{u"fresh"_s});
    QVERIFY(!f.cycle.savedAtLine()->shown());
    QVERIFY(f.messageShown());
    QVERIFY(!f.cycle.showKept(home));
}

// At creation the kept answer is on view without the line: nothing failed yet.
void TestFeedCycle::keptShownAtOnceThenTheLineAtFailure()
{
    Fixture f({});
    f.putKept(u"getHomePageV2.aspx"_s, SavedAnswers::Kind::Home, KeptAt);
    f.scriptFresh({false, true});
    FeedRequest *home = f.addKept(u"getHomePageV2.aspx"_s, SavedAnswers::Kind::Home);
    // showKept() hands the answer over before anything is sent. The later failure must then only
    // add the line and not hand the same content over a second time.
    QVERIFY(f.cycle.showKept(home));
    QCOMPARE(f.shown, QStringList{u"kept"_s});
    QVERIFY(f.cycle.showsKept(home));
    QVERIFY(!f.cycle.savedAtLine()->shown());

    f.cycle.load(home);
    f.fakes.clock.advance(1); // the failure
    QCOMPARE(f.shown, QStringList{u"kept"_s});
    QVERIFY(f.cycle.savedAtLine()->shown());
    QVERIFY(!f.popups.loader()->opened());
    QVERIFY(f.messageShown());

    f.fakes.clock.advance(1000); // the tick's send is answered
    QCOMPARE(f.shown, (QStringList{u"kept"_s, u"fresh"_s}));
    QVERIFY(!f.cycle.showsKept(home));
    QVERIFY(!f.cycle.savedAtLine()->shown());
    QVERIFY(!f.messageShown());
}

void TestFeedCycle::lineTellsOfTheOldestKeptOnView()
{
    // UntilEveryAnswer keeps categories in the retry after highlighted has been answered.
    Fixture f({.retry = FeedCycle::Retry::UntilEveryAnswer, .errorPopup = false});
    // The older time, 21:05 against 22:05, belongs to the request sent second, so a line that
    // simply took the first request's time would be caught.
    const QDateTime older = KeptAt.addSecs(-3600);
    f.putKept(u"getVideoHighlighted.aspx"_s, SavedAnswers::Kind::HighlightedVideo, KeptAt);
    f.putKept(u"getVideosCategoriesV2.aspx"_s, SavedAnswers::Kind::VideoCategories, older);
    // The sends go highlighted, categories, then highlighted again at the tick, which uses up the
    // one good answer. The tick's send for categories lies past the list and fails.
    f.scriptFresh({false, false, true});
    FeedRequest *highlighted =
        f.addKept(u"getVideoHighlighted.aspx"_s, SavedAnswers::Kind::HighlightedVideo);
    FeedRequest *categories =
        f.addKept(u"getVideosCategoriesV2.aspx"_s, SavedAnswers::Kind::VideoCategories);
    f.cycle.send(highlighted);
    f.cycle.load(categories);
    f.fakes.clock.advance(1);
    QCOMPARE(f.cycle.savedAtLine()->savedAt(), older);

    // The tick's first send, the highlighted video's, is answered: the
    // categories on view are still the kept ones.
    f.fakes.clock.advance(1000);
    QVERIFY(!f.cycle.showsKept(highlighted));
    QVERIFY(f.cycle.showsKept(categories));
    QCOMPARE(f.cycle.savedAtLine()->savedAt(), older);
}

// A core application is enough, as no window is opened. The moc output is included below because
// the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestFeedCycle)
#include "tst_feedcycle.moc"
