/*
 * Runs a BreakingNews block against a fake transport and a hand-driven clock, and checks the
 * model, properties and signals that come out. A test builds a Fixture, scripts the answers where
 * it needs them, then calls make(), which already sends the first load; advancing the clock
 * delivers scripted answers and fires timers. No view is connected, so the tests write stripX,
 * stripContentWidth and stripAnimating themselves and read the block's commands from animateStrip
 * and placeStrip. The opened flag sits in the fixture's context, so blocks made from one fixture
 * share it.
 */
#include "Components/BreakingNews.h"
#include "Components/messagePopup.h"
#include "FakeScreenContext.h"
#include "feed/FeedElementNames.h"
#include "feed/FeedListModel.h"
#include "feed/RetryTimer.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

// The breaking-news ticker without a window, on virtual time: the block's
// height and visibility after each answer, the strip's rotation, snap and
// alignment commands, its retries, and what a tap opens.
class TestBreakingNews : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls each _data slot first and then runs the slot of the same name once per row, so
    // the two names must stay in step.
    void frameAfterAnswers_data();
    void frameAfterAnswers();
    void itemsInDocumentOrder();
    void rotationStep_data();
    void rotationStep();
    void touchSnaps_data();
    void touchSnaps();
    void touchPausesRotation();
    void itemTap_data();
    void itemTap();
    void collapseHoldsForTheNextBlock();
    void retry_data();
    void retry();
    void stripHiddenDuringLoad_data();
    void stripHiddenDuringLoad();
    void alignment_data();
    void alignment();
    void resizeRealigns_data();
    void resizeRealigns();

private:
    // Negative, so it can't be mistaken for an item count; 0 is a real answer, a document without
    // items.
    static constexpr int Failure = -1;
    static constexpr double OpenHeight = 120;

    // Headlines are numbered by position, not by id, so a test can tell a mixed-up order from
    // mixed-up fields. The ids go into the XML unescaped and must not hold markup characters.
    static QByteArray document(const QStringList &newsIds)
    {
        const QByteArray title = FeedElementNames::Headline;
        QByteArray xml = "<BreakingNews><lstTopBreakingNews>";
        for (qsizetype i = 0; i < newsIds.size(); ++i) {
            xml += "<TopBreakingNews><NewsID>" + newsIds.at(i).toUtf8() + "</NewsID><" + title +
                   ">" + u"خبر عاجل %1"_s.arg(i + 1).toUtf8() + "</" + title +
                   "></TopBreakingNews>";
        }
        return xml + "</lstTopBreakingNews></BreakingNews>";
    }
    // Ids run from 1 to count. A count of 0 still gives a well-formed document, with an empty list
    // in it.
    static QByteArray document(int count)
    {
        QStringList ids;
        for (int i = 1; i <= count; ++i)
            ids.append(QString::number(i));
        return document(ids);
    }

    // The order of the members matters: fakes refers into context, so context is built first, and
    // blocks comes last, so the blocks are destroyed while the context they were given still
    // exists.
    struct Fixture
    {
        // The opened flag is set here, before make() can run, because a block takes its starting
        // state from the context. The width sets the scale of the collapsed height: 33 at 750,
        // 16.5 at 375.
        explicit Fixture(double appWidth = 750, bool opened = true)
            : context(QSizeF(appWidth, 1334))
        {
            context.breakingNewsOpened = opened;
        }
        // Answers the n-th send with a document of outcomes[n] items, or a
        // failure; sends beyond the list fail.
        void script(QList<int> outcomes, int latencyMs = 0)
        {
            // The counter n lives in the mutable lambda and goes up with each send, whichever
            // block sent it. QList::value() returns Failure past the end, so an empty list means
            // that every send fails. Call this before make(), or the first send goes out without a
            // responder.
            fakes.transport.setResponder(
                [outcomes, n = 0](const HttpRequest &) mutable {
                    const int items = outcomes.value(n++, Failure);
                    return items == Failure ? FakeTransport::failure()
                                            : FakeTransport::document(document(items));
                },
                latencyMs);
        }
        // The block has no parent, so the unique_ptr is its one owner. The vector holds pointers,
        // so a reference returned earlier stays valid when a second block is added. The block is
        // put on stage because it doesn't rotate off stage.
        BreakingNews &make()
        {
            blocks.push_back(std::make_unique<BreakingNews>(context, nullptr));
            BreakingNews &block = *blocks.back();
            block.setOpenHeight(OpenHeight);
            block.setProperty("isOnStage", true);
            return block;
        }
        // Takes a time on the virtual clock, not a span: advanceTo(30000) at 5000 advances by
        // 25000. Times must not go backwards within a test.
        void advanceTo(qint64 ms) { fakes.clock.advance(ms - fakes.clock.nowMs()); }

        FakeScreenContext context;
        FakeServices &fakes = context.fakes;
        std::vector<std::unique_ptr<BreakingNews>> blocks;
    };
};

// Heights are for the frame after the last answer. The rows that start with an empty document
// check that a later one with items brings back both visibility and height.
void TestBreakingNews::frameAfterAnswers_data()
{
    QTest::addColumn<double>("appWidth");
    QTest::addColumn<bool>("opened");
    QTest::addColumn<QList<int>>("answers"); // one load each, in turn
    QTest::addColumn<bool>("shown");
    QTest::addColumn<double>("height");

    QTest::addRow("empty document hides at height 0")
        << 750.0 << true << QList<int>{0} << false << 0.0;
    QTest::addRow("reload with items after empty, open")
        << 750.0 << true << QList<int>{0, 3} << true << OpenHeight;
    QTest::addRow("reload with items after empty, collapsed")
        << 750.0 << false << QList<int>{0, 3} << true << 33.0;
    // Half the width gives half the collapsed height: 33 * 375 / 750 = 16.5.
    QTest::addRow("collapsed height follows the ratio")
        << 375.0 << false << QList<int>{2} << true << 16.5;
    QTest::addRow("items after items keep the height")
        << 750.0 << true << QList<int>{3, 1} << true << OpenHeight;
    QTest::addRow("failure keeps the open creation height")
        << 750.0 << true << QList<int>{Failure} << true << OpenHeight;
    QTest::addRow("failure keeps the collapsed creation height")
        << 750.0 << false << QList<int>{Failure} << true << 33.0;
}

// The first answer belongs to the load that make() sends; each further one needs a reload, hence
// the loop from 1. The clock stays at 0 throughout, so the retry due a second after a failure
// can't add a load.
void TestBreakingNews::frameAfterAnswers()
{
    QFETCH(double, appWidth);
    QFETCH(bool, opened);
    QFETCH(QList<int>, answers);
    QFETCH(bool, shown);
    QFETCH(double, height);

    Fixture f(appWidth, opened);
    f.script(answers);
    BreakingNews &block = f.make();
    // Answers scripted with no latency are still delivered by the clock, so it has to be advanced,
    // even by 0, before the frame is read.
    f.fakes.clock.advance(0);
    for (qsizetype i = 1; i < answers.size(); ++i) {
        block.rotateBreakingTopNews();
        f.fakes.clock.advance(0);
    }

    QCOMPARE(block.shown(), shown);
    QCOMPARE(block.frameHeight(), height);
}

// Nothing is scripted here: the request stays open until the test answers it by hand, so the model
// tester is attached in time to watch the rows arrive.
void TestBreakingNews::itemsInDocumentOrder()
{
    Fixture f;
    BreakingNews &block = f.make();
    QAbstractItemModelTester tester(block.model(),
                                    QAbstractItemModelTester::FailureReportingMode::QtTest);
    QCOMPARE(f.fakes.transport.sent().size(), 1);
    QCOMPARE(f.fakes.transport.sent().first().request.url,
             QUrl(u"https://feeds.test/getBreakingNews.aspx"_s));
    // 7, 5, 9 is neither ascending nor descending, so sorting by id in either direction would fail
    // the test.
    f.fakes.transport.answer(0, FakeTransport::document(document({u"7"_s, u"5"_s, u"9"_s})));

    // Roles are looked up by name, as a view does it, so their numbers may change without breaking
    // the test.
    const QHash<int, QByteArray> roles = block.model()->roleNames();
    QStringList ids;
    QStringList headlines;
    for (int row = 0; row < block.model()->rowCount(); ++row) {
        const QModelIndex index = block.model()->index(row);
        ids.append(index.data(roles.key("newsId")).toString());
        headlines.append(index.data(roles.key("headline")).toString());
    }
    QCOMPARE(ids, (QStringList{u"7"_s, u"5"_s, u"9"_s}));
    QCOMPARE(headlines, (QStringList{u"خبر عاجل 1"_s, u"خبر عاجل 2"_s, u"خبر عاجل 3"_s}));
}

// A step moves x down by one strip width; from the left-hand end it goes back to the content width
// less one strip width, 2250 - 750 = 1500.
void TestBreakingNews::rotationStep_data()
{
    QTest::addColumn<double>("appWidth");
    QTest::addColumn<double>("x");
    QTest::addColumn<bool>("animating");
    QTest::addColumn<bool>("onStage");
    QTest::addColumn<QVariant>("to"); // null: no step

    // Three items 750 wide: content width 2250, the start at 1500.
    QTest::addRow("1500 to 750") << 750.0 << 1500.0 << false << true << QVariant(750.0);
    QTest::addRow("750 to 0") << 750.0 << 750.0 << false << true << QVariant(0.0);
    QTest::addRow("0 back to 1500") << 750.0 << 0.0 << false << true << QVariant(1500.0);
    QTest::addRow("10 counts as the left end")
        << 750.0 << 10.0 << false << true << QVariant(1500.0);
    // The content is 3 * 374.5 = 1123.5 wide and the start is at 749. The step uses the width
    // rounded up to 375, so it ends at 374, not at 374.5.
    QTest::addRow("width rounded up") << 374.5 << 749.0 << false << true << QVariant(374.0);
    QTest::addRow("off stage") << 750.0 << 1500.0 << false << false << QVariant();
    QTest::addRow("animation playing") << 750.0 << 1500.0 << true << true << QVariant();
}

// The strip's geometry is set through properties, so no answered load is needed for the rotation
// to run.
void TestBreakingNews::rotationStep()
{
    QFETCH(double, appWidth);
    QFETCH(double, x);
    QFETCH(bool, animating);
    QFETCH(bool, onStage);
    QFETCH(QVariant, to);

    Fixture f(appWidth);
    BreakingNews &block = f.make();
    QSignalSpy animate(&block, &BreakingNews::animateStrip);
    block.setProperty("stripContentWidth", 3 * appWidth);
    block.setProperty("stripX", x);
    block.setProperty("stripAnimating", animating);
    block.setProperty("isOnStage", onStage);

    // One millisecond short of the interval nothing may happen; the next one completes 10 s and
    // brings the step.
    f.fakes.clock.advance(9999);
    QVERIFY(animate.isEmpty());
    f.fakes.clock.advance(1);
    if (to.isNull()) {
        QVERIFY(animate.isEmpty());
        return;
    }
    QCOMPARE(animate.size(), 1);
    QCOMPARE(animate.first().at(0).toDouble(), to.toDouble());
    // The second argument tells the two kinds of move apart: 1000 for a rotation step, 300 for the
    // snap after a touch.
    QCOMPARE(animate.first().at(1).toInt(), 1000);
}

// The target is x divided by the item width, rounded with halves going up, times the width: 1100 /
// 750 = 1.47 gives 1 and so 750, while 1125 / 750 = 1.5 gives 2 and so 1500.
void TestBreakingNews::touchSnaps_data()
{
    QTest::addColumn<double>("x");
    QTest::addColumn<bool>("animating");
    QTest::addColumn<double>("to");

    QTest::addRow("1100 to 750") << 1100.0 << false << 750.0;
    QTest::addRow("a half goes up: 1125 to 1500") << 1125.0 << false << 1500.0;
    QTest::addRow("near the left end to 0") << 374.0 << false << 0.0;
    // A playing animation holds back a rotation step but not a snap, so the finger has the last
    // word.
    QTest::addRow("while the rotation plays") << 1100.0 << true << 750.0;
}

// The clock stands still, so the one signal counted can't be a rotation step.
void TestBreakingNews::touchSnaps()
{
    QFETCH(double, x);
    QFETCH(bool, animating);
    QFETCH(double, to);

    Fixture f;
    BreakingNews &block = f.make();
    QSignalSpy animate(&block, &BreakingNews::animateStrip);
    block.setProperty("stripContentWidth", 2250.0);
    block.setProperty("stripAnimating", animating);

    block.topBreakingNewsScroller_touchStartHandler();
    // The position changes between the two handlers, as a drag would do it; the snap has to use
    // the value at the touch end.
    block.setProperty("stripX", x);
    block.topBreakingNewsScroller_touchEndHandler();

    QCOMPARE(animate.size(), 1);
    QCOMPARE(animate.first().at(0).toDouble(), to);
    QCOMPARE(animate.first().at(1).toInt(), 300);
}

// With no view to carry out the moves, stripX stays at 1500, so each step starts from the same
// place and just its time matters.
void TestBreakingNews::touchPausesRotation()
{
    Fixture f;
    BreakingNews &block = f.make();
    block.setProperty("stripContentWidth", 2250.0);
    block.setProperty("stripX", 1500.0);
    QList<qint64> animatedAt;
    // Records times, not targets, because the pause shows in when the signals come.
    connect(&block, &BreakingNews::animateStrip, &block,
            [&] { animatedAt.append(f.fakes.clock.nowMs()); });

    // Half of the first interval has passed when the touch starts. Without the pause there would
    // be steps at 10000 and 20000; if the remaining half were kept, the first step after the touch
    // would come at 35000 and not at 40000.
    f.advanceTo(5000);
    block.topBreakingNewsScroller_touchStartHandler();
    f.advanceTo(30000);
    block.topBreakingNewsScroller_touchEndHandler();
    f.advanceTo(50000);

    // The snap at the touch end, then steps every 10 s from there.
    QCOMPARE(animatedAt, (QList<qint64>{30000, 40000, 50000}));
}

// An id opens the details if it reads as a number above 0. The other rows must leave the screen
// stack alone.
void TestBreakingNews::itemTap_data()
{
    QTest::addColumn<QString>("newsId");
    QTest::addColumn<bool>("opens");

    QTest::addRow("0") << u"0"_s << false;
    QTest::addRow("empty") << QString() << false;
    QTest::addRow("not a number") << u"abc"_s << false;
    QTest::addRow("negative") << u"-3"_s << false;
    QTest::addRow("12") << u"12"_s << true;
}

void TestBreakingNews::itemTap()
{
    QFETCH(QString, newsId);
    QFETCH(bool, opens);

    Fixture f;
    BreakingNews &block = f.make();
    // The explicit QStringList makes a document with one item even for an empty id, so row 0
    // exists in every case.
    f.fakes.transport.answer(0, FakeTransport::document(document(QStringList{newsId})));
    block.lstLatestBreakingNews_clickHandler(0);

    if (!opens) {
        QCOMPARE(f.context.pushes.size(), 0);
        return;
    }
    QCOMPARE(f.context.pushes.size(), 1);
    const FakeScreenContext::Push &top = f.context.pushes.last();
    QCOMPARE(top.screen, u"DetailsView"_s);
    QCOMPARE(top.params, (QVariantMap{{u"NewsId"_s, u"12"_s}}));
    QCOMPARE(block.transition().actionBarMode(), u"none"_s);
}

// Collapsing the first block writes the flag in the shared context, and the second block starts
// from it; opening the second one sets it back.
void TestBreakingNews::collapseHoldsForTheNextBlock()
{
    Fixture f;
    BreakingNews &first = f.make();
    QCOMPARE(first.state(), u"One"_s);
    QCOMPARE(first.arrowRotation(), 0.0);
    // Both signals go into one list, since two separate spies would count them but couldn't show
    // which came first.
    QStringList firstEvents;
    connect(&first, &BreakingNews::playSlideDown, &first,
            [&] { firstEvents.append(u"SlideDown"_s); });
    connect(&first, &BreakingNews::frameHeightChanged, &first,
            [&] { firstEvents.append(u"height %1"_s.arg(first.frameHeight())); });
    first.iconBreakingClick();
    // The slide is asked for before the new height, so the view can play it.
    QCOMPARE(firstEvents, (QStringList{u"SlideDown"_s, u"height 33"_s}));
    QVERIFY(!f.context.breakingNewsOpened);

    // The first block is still alive; the new one is collapsed from its creation, without a click
    // of its own.
    BreakingNews &next = f.make();
    QCOMPARE(next.state(), u"Two"_s);
    QCOMPARE(next.arrowRotation(), 180.0);
    QCOMPARE(next.frameHeight(), 33.0);
    // The accessible name tells what a click will do, not the present state: open the strip while
    // it is collapsed, fold it while it is open.
    QCOMPARE(next.headerAccessibleName(), u"فتح شريط الأخبار العاجلة"_s);

    QSignalSpy slideUp(&next, &BreakingNews::playSlideUp);
    next.iconBreakingClick();
    QCOMPARE(slideUp.size(), 1);
    QCOMPARE(next.state(), u"One"_s);
    QCOMPARE(next.arrowRotation(), 0.0);
    QCOMPARE(next.frameHeight(), OpenHeight);
    QCOMPARE(next.headerAccessibleName(), u"طي شريط الأخبار العاجلة"_s);
    QVERIFY(f.context.breakingNewsOpened);
}

// Sends past the end of the list fail, so the third row fails again at 5000 and once more at 6000.
// A successful answer sets the tick count back to 0, which is why that row ends with 1 tick and
// not 2.
void TestBreakingNews::retry_data()
{
    QTest::addColumn<QList<int>>("answers");
    QTest::addColumn<qint64>("reloadAt"); // -1: no reload
    QTest::addColumn<QList<qint64>>("sendTimes");
    QTest::addColumn<int>("ticks");

    // Each failure starts the timer again: one more send a second.
    QTest::addRow("down for good")
        << QList<int>{} << qint64(-1) << QList<qint64>{0, 1000, 2000, 3000, 4000, 5000, 6000} << 6;
    QTest::addRow("answer after a tick resets the timer")
        << QList<int>{Failure, 2} << qint64(-1) << QList<qint64>{0, 1000} << 0;
    QTest::addRow("a later failure counts from the reset")
        << QList<int>{Failure, 2} << qint64(5000) << QList<qint64>{0, 1000, 5000, 6000} << 1;
    QTest::addRow("answered at once") << QList<int>{2} << qint64(-1) << QList<qint64>{0} << 0;
}

// The reload goes through the same entry as a user-independent refresh would, so its failure has
// to start the retries too.
void TestBreakingNews::retry()
{
    QFETCH(QList<int>, answers);
    QFETCH(qint64, reloadAt);
    QFETCH(QList<qint64>, sendTimes);
    QFETCH(int, ticks);

    Fixture f;
    f.script(answers);
    BreakingNews &block = f.make();
    if (reloadAt >= 0) {
        f.advanceTo(reloadAt);
        block.rotateBreakingTopNews();
    }
    // Half a second after the last tick, so neither the send times nor the count depend on what
    // happens first at a full second.
    f.advanceTo(6500);

    QCOMPARE(f.fakes.transport.sendTimes(), sendTimes);
    QCOMPARE(block.myTimer().currentCount(), ticks);
    // Failed loads are retried silently: no message popup may turn up among the block's children.
    QVERIFY(!block.findChild<messagePopup *>());
}

// The show time is the send time plus 50 ms latency plus 300 ms, so 350 for the first load. In the
// empty row the strip's own flag turns true although the block as a whole is hidden.
void TestBreakingNews::stripHiddenDuringLoad_data()
{
    QTest::addColumn<QList<int>>("answers"); // each 50 ms after its send
    QTest::addColumn<qint64>("reloadAt");    // -1: no reload
    QTest::addColumn<QList<qint64>>("checkAt");
    QTest::addColumn<QList<bool>>("visible");

    QTest::addRow("until 300 ms after the answer")
        << QList<int>{3} << qint64(-1) << QList<qint64>{0, 349, 350}
        << QList<bool>{false, false, true};
    QTest::addRow("empty answer too")
        << QList<int>{0} << qint64(-1) << QList<qint64>{349, 350} << QList<bool>{false, true};
    QTest::addRow("failures keep it hidden")
        << QList<int>{} << qint64(-1) << QList<qint64>{350, 5000} << QList<bool>{false, false};
    // The reload at 400 hides the strip at once; its answer comes at 450 and the strip is back at
    // 750.
    QTest::addRow("reload once shown")
        << QList<int>{3, 3} << qint64(400) << QList<qint64>{399, 400, 749, 750}
        << QList<bool>{true, false, false, true};
    // The first answer, at 50, would show the strip at 350, but the reload at 200 cancels that.
    // The new answer comes at 250, so the strip shows at 550.
    QTest::addRow("reload before the first show")
        << QList<int>{3, 3} << qint64(200) << QList<qint64>{350, 549, 550}
        << QList<bool>{false, false, true};
}

void TestBreakingNews::stripHiddenDuringLoad()
{
    QFETCH(QList<int>, answers);
    QFETCH(qint64, reloadAt);
    QFETCH(QList<qint64>, checkAt);
    QFETCH(QList<bool>, visible);

    Fixture f;
    f.script(answers, 50);
    BreakingNews &block = f.make();
    for (qsizetype i = 0; i < checkAt.size(); ++i) {
        // A reload due at the time of a check runs before it, so the check at 400 already sees the
        // hidden strip. Setting reloadAt to -1 keeps it to one reload per row.
        if (reloadAt >= 0 && reloadAt <= checkAt.at(i)) {
            f.advanceTo(reloadAt);
            block.rotateBreakingTopNews();
            reloadAt = -1;
        }
        f.advanceTo(checkAt.at(i));
        QVERIFY2(block.stripVisible() == visible.at(i),
                 qPrintable(u"at %1 ms"_s.arg(checkAt.at(i))));
    }
}

// The first item sits at the right-hand end, so the strip is placed at the content width less 750.
// A content width of 0 means there is nothing to align yet.
void TestBreakingNews::alignment_data()
{
    QTest::addColumn<int>("items");
    QTest::addColumn<double>("contentWidth");
    QTest::addColumn<QVariant>("x"); // null: not placed

    QTest::addRow("three items: the right-hand end") << 3 << 2250.0 << QVariant(1500.0);
    QTest::addRow("one item") << 1 << 750.0 << QVariant(0.0);
    QTest::addRow("not laid out yet") << 3 << 0.0 << QVariant();
    QTest::addRow("empty document") << 0 << 0.0 << QVariant();
}

// Placement comes 100 ms after the answer, while the strip is still hidden, so the jump can't be
// seen.
void TestBreakingNews::alignment()
{
    QFETCH(int, items);
    QFETCH(double, contentWidth);
    QFETCH(QVariant, x);

    Fixture f;
    f.script({items});
    BreakingNews &block = f.make();
    QSignalSpy placed(&block, &BreakingNews::placeStrip);
    f.fakes.clock.advance(0);
    // Set after the answer, as a view can measure the items once it has them; the block reads the
    // width when the 100 ms are over.
    block.setProperty("stripContentWidth", contentWidth);

    f.fakes.clock.advance(99);
    QVERIFY(placed.isEmpty());
    f.fakes.clock.advance(1);
    if (x.isNull()) {
        QVERIFY(placed.isEmpty());
        return;
    }
    QCOMPARE(placed.size(), 1);
    QCOMPARE(placed.first().at(0).toDouble(), x.toDouble());
}

void TestBreakingNews::resizeRealigns_data()
{
    QTest::addColumn<int>("items");
    QTest::addColumn<double>("x"); // at 750 wide
    QTest::addColumn<QSizeF>("resizedTo");
    QTest::addColumn<QList<double>>("laidOut"); // content widths the view reports in turn
    QTest::addColumn<QVariant>("placedAt");     // null: not placed

    const QSizeF narrow(375, 667);
    QTest::addRow("the start, narrower")
        << 3 << 1500.0 << narrow << QList<double>{1125} << QVariant(750.0);
    QTest::addRow("the middle item, narrower")
        << 3 << 750.0 << narrow << QList<double>{1125} << QVariant(375.0);
    QTest::addRow("the left-hand end, wider")
        << 3 << 0.0 << QSizeF(1000, 1334) << QList<double>{3000} << QVariant(0.0);
    QTest::addRow("between items: the nearer one")
        << 3 << 1000.0 << narrow << QList<double>{1125} << QVariant(375.0);
    QTest::addRow("a half goes up")
        << 3 << 1125.0 << narrow << QList<double>{1125} << QVariant(750.0);
    // Three items at 375 make 1125. A report of 2000 doesn't fit the new width, so the block waits
    // for the next one.
    QTest::addRow("waits for the new layout")
        << 3 << 750.0 << narrow << QList<double>{2000, 1125} << QVariant(375.0);
    QTest::addRow("not yet laid out again")
        << 3 << 750.0 << narrow << QList<double>{2000} << QVariant();
    QTest::addRow("height only") << 3 << 750.0 << QSizeF(750, 600) << QList<double>{2250}
                                 << QVariant();
    QTest::addRow("empty strip") << 0 << 0.0 << narrow << QList<double>{0} << QVariant();
}

// The first alignment must be over before x is set and the spy is attached, or its placement would
// be counted as well.
void TestBreakingNews::resizeRealigns()
{
    QFETCH(int, items);
    QFETCH(double, x);
    QFETCH(QSizeF, resizedTo);
    QFETCH(QList<double>, laidOut);
    QFETCH(QVariant, placedAt);

    Fixture f;
    f.script({items});
    BreakingNews &block = f.make();
    f.fakes.clock.advance(0);
    block.setProperty("stripContentWidth", items * 750.0);
    f.fakes.clock.advance(100); // aligned
    block.setProperty("stripX", x);
    QSignalSpy placed(&block, &BreakingNews::placeStrip);

    f.fakes.device.size = resizedTo;
    // The new device size takes effect with this call, so it has to come after the size is set and
    // before the view reports its widths.
    f.context.sharedConstants()->ResizeMe();
    for (const double contentWidth : laidOut)
        block.setProperty("stripContentWidth", contentWidth);
    // The clock isn't advanced after the resize, so the placement has to come straight from a
    // width report, and once at most.
    QCOMPARE(placed.size(), placedAt.isNull() ? 0 : 1);
    if (!placedAt.isNull())
        QCOMPARE(placed.first().at(0).toDouble(), placedAt.toDouble());
}

// Starts a QCoreApplication, with no display needed. The moc file is included below because the
// Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestBreakingNews)
#include "tst_breakingnews.moc"
