/*
 * Checks the pure functions that turn a carousel's position and widths into its next position or
 * its active dot, with an empty result where there is nothing to do. Positions run from the
 * content width less the visible width, where the first item shows, down to 0 at the left-hand
 * end. The tests are tables of single calls, apart from two walks that feed each result into the
 * next call to show that a rotation visits the items in turn and comes round. Nothing is kept
 * between calls, so rows can be added or moved freely.
 */
#include "Components/CarouselMath.h"

#include <QTest>
#include <QVariant>

using namespace CarouselMath;

namespace {

// A null QVariant stands for "no move" / "no active dot" in the tables.
template <typename T> QVariant toVariant(const std::optional<T> &value)
{
    // A target of 0 becomes a QVariant that holds 0 and not a null one, so a move to the left-hand
    // end stays distinct from no move.
    return value ? QVariant::fromValue(*value) : QVariant();
}

} // namespace

// The carousels' and the breaking-news strip's rotation and snap arithmetic.
class TestCarouselMath : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void topNewsRotation_data();
    void topNewsRotation();
    void twelveTopNewsRotateThroughAll();
    void topNewsSnap_data();
    void topNewsSnap();
    void videosRotation_data();
    void videosRotation();
    void videosRotationWalksFromTheStart_data();
    void videosRotationWalksFromTheStart();
    void videosRotationDot_data();
    void videosRotationDot();
    void videosSnap_data();
    void videosSnap();
    void videoIndex_data();
    void videoIndex();
    void tickerRotation_data();
    void tickerRotation();
    void tickerSnap_data();
    void tickerSnap();
};

// A step goes one visible width and half a unit further: 2250 - 750 - 0.5 = 1499.5. At x = 10 or
// less the carousel returns to the start, 3000 - 750 = 2250.
void TestCarouselMath::topNewsRotation_data()
{
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("contentWidth");
    QTest::addColumn<double>("visibleWidth");
    QTest::addColumn<QVariant>("target");

    QTest::addRow("one item left, half a unit beyond")
        << 2250.0 << 3000.0 << 750.0 << QVariant(1499.5);
    QTest::addRow("left-hand end back to the start") << 0.0 << 3000.0 << 750.0 << QVariant(2250.0);
    QTest::addRow("x = 10 is the left-hand end") << 10.0 << 3000.0 << 750.0 << QVariant(2250.0);
    // Just above the limit it is an ordinary step, 10.5 - 750.5 = -740; the target isn't held at
    // 0.
    QTest::addRow("x = 10.5 steps on") << 10.5 << 3000.0 << 750.0 << QVariant(-740.0);
    // 749.2 is rounded up to 750 before use, so both rows give the same targets as a width of 750.
    QTest::addRow("visible width rounded up, step")
        << 2250.0 << 3000.0 << 749.2 << QVariant(1499.5);
    QTest::addRow("visible width rounded up, start") << 0.0 << 3000.0 << 749.2 << QVariant(2250.0);
    QTest::addRow("not laid out") << 0.0 << 3000.0 << 0.0 << QVariant();
}

void TestCarouselMath::topNewsRotation()
{
    QFETCH(double, x);
    QFETCH(double, contentWidth);
    QFETCH(double, visibleWidth);
    QFETCH(QVariant, target);

    QCOMPARE(toVariant(rotateTopNews(x, contentWidth, visibleWidth)), target);
}

void TestCarouselMath::twelveTopNewsRotateThroughAll()
{
    const double w = 750;
    const double c = 12 * w;
    double x = c - w;
    QList<int> shown;
    // Thirteen rounds for twelve items, so that the return to item 1 is seen too.
    for (int step = 0; step <= 12; ++step) {
        // Item 1 is at the right-hand end, item 12 at x = 0.
        shown << static_cast<int>(roundHalfUp((c - w - x) / w)) + 1;
        const std::optional<double> next = rotateTopNews(x, c, w);
        // Ends the test if there is no move, before the value is read.
        QVERIFY(next);
        x = *next;
    }
    QCOMPARE(shown, (QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 1}));
}

// The target is the nearer end of the pair of neighbouring items around x. Between 1500 and 2250
// the middle is 1875: 1900 goes to 2250, and the tie goes to the lower position, unlike in the
// other snaps, where a half goes up.
void TestCarouselMath::topNewsSnap_data()
{
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("contentWidth");
    QTest::addColumn<double>("itemWidth");
    QTest::addColumn<QVariant>("target");

    QTest::addRow("nearer the right-hand item") << 1900.0 << 3000.0 << 750.0 << QVariant(2250.0);
    QTest::addRow("a tie goes left") << 1875.0 << 3000.0 << 750.0 << QVariant(1500.0);
    QTest::addRow("second pair") << 1000.0 << 3000.0 << 750.0 << QVariant(750.0);
    QTest::addRow("on the start") << 2250.0 << 3000.0 << 750.0 << QVariant(2250.0);
    QTest::addRow("on the left-hand end") << 0.0 << 3000.0 << 750.0 << QVariant(0.0);
    QTest::addRow("beyond the start no pair holds it")
        << 2600.0 << 3000.0 << 750.0 << QVariant(0.0);
    QTest::addRow("12 news, on the 1st") << 8250.0 << 9000.0 << 750.0 << QVariant(8250.0);
    // The 7th of twelve items is at 8250 - 6 * 750 = 3750 and stays where it is; the rows below
    // it, from 3700 down, expect 0.
    QTest::addRow("12 news, on the 7th") << 3750.0 << 9000.0 << 750.0 << QVariant(3750.0);
    QTest::addRow("12 news, just past the 7th") << 3700.0 << 9000.0 << 750.0 << QVariant(0.0);
    QTest::addRow("12 news, on the 8th") << 3000.0 << 9000.0 << 750.0 << QVariant(0.0);
    QTest::addRow("12 news, on the 11th") << 750.0 << 9000.0 << 750.0 << QVariant(0.0);
    QTest::addRow("not laid out") << 1900.0 << 3000.0 << 0.0 << QVariant();
}

void TestCarouselMath::topNewsSnap()
{
    QFETCH(double, x);
    QFETCH(double, contentWidth);
    QFETCH(double, itemWidth);
    QFETCH(QVariant, target);

    QCOMPARE(toVariant(snapTopNews(x, contentWidth, itemWidth)), target);
}

// A step is made from a page boundary, the start less a multiple of the page width: 2250, 1650,
// 1050 and 450 here. The width of the carousel sets the start, the page width sets the step.
void TestCarouselMath::videosRotation_data()
{
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("contentWidth");
    QTest::addColumn<double>("pageWidth");
    QTest::addColumn<double>("width");
    QTest::addColumn<QVariant>("target");

    // Five pages of 600 in a carousel 750 wide: it starts at 2250.
    QTest::addRow("the start, one page left")
        << 2250.0 << 3000.0 << 600.0 << 750.0 << QVariant(1650.0);
    QTest::addRow("two pages from the start")
        << 1050.0 << 3000.0 << 600.0 << 750.0 << QVariant(450.0);
    // 450 - 600 would be -150, which leaves a gap beside the last page, so the target is held at
    // 0.
    QTest::addRow("the last page goes to the left-hand end, not beyond")
        << 450.0 << 3000.0 << 600.0 << 750.0 << QVariant(0.0);
    QTest::addRow("left-hand end back to the start")
        << 0.0 << 3000.0 << 600.0 << 750.0 << QVariant(2250.0);
    QTest::addRow("beyond the left-hand end, where a snap puts the last page")
        << -150.0 << 3000.0 << 600.0 << 750.0 << QVariant(2250.0);
    // 1800 is 450 short of the start, three quarters of a page, so it is no boundary.
    QTest::addRow("between two pages: no move") << 1800.0 << 3000.0 << 600.0 << 750.0 << QVariant();
    QTest::addRow("a unit off a page: no move") << 1649.0 << 3000.0 << 600.0 << 750.0 << QVariant();
    // The left-hand end is tested with a small tolerance; a plain comparison with 0 would miss a
    // position left slightly off by rounding.
    QTest::addRow("a hair off the left-hand end")
        << 1e-7 << 3000.0 << 600.0 << 750.0 << QVariant(2250.0);
    // Ratio 1.44: a page boundary reached through the scale factor.
    QTest::addRow("fractional scale, on a page")
        << 2376.0001 << 4320.0 << 864.0 << 1080.0 << QVariant(1512.0001);
    QTest::addRow("fractional scale, a unit off")
        << 2377.0 << 4320.0 << 864.0 << 1080.0 << QVariant();
    // A width of 0 on either side gives no move, as there is no page or no start to work from.
    QTest::addRow("pages not laid out") << 0.0 << 3000.0 << 0.0 << 750.0 << QVariant();
    QTest::addRow("carousel not laid out") << 0.0 << 3000.0 << 600.0 << 0.0 << QVariant();
}

void TestCarouselMath::videosRotation()
{
    QFETCH(double, x);
    QFETCH(double, contentWidth);
    QFETCH(double, pageWidth);
    QFETCH(double, width);
    QFETCH(QVariant, target);

    const QVariant actual = toVariant(rotateVideos(x, contentWidth, pageWidth, width));
    // Nullness is compared first, because a null QVariant converts to 0.0 and would pass for a
    // target of 0. The values are then compared as doubles, where QCOMPARE allows for rounding in
    // sums such as 2376.0001 - 864.
    QCOMPARE(actual.isNull(), target.isNull());
    if (!target.isNull())
        QCOMPARE(actual.toDouble(), target.toDouble());
}

// The last full step is cut short at 0, and the step after it returns to the start: 225 - 300 is
// below 0, so the list goes on with 0 and then 525.
void TestCarouselMath::videosRotationWalksFromTheStart_data()
{
    QTest::addColumn<double>("contentWidth");
    QTest::addColumn<double>("pageWidth");
    QTest::addColumn<double>("width");
    QTest::addColumn<QList<double>>("positions"); // from the start, one per step

    QTest::addRow("five videos, ratio 1")
        << 3000.0 << 600.0 << 750.0 << QList<double>{2250, 1650, 1050, 450, 0, 2250, 1650};
    QTest::addRow("three videos, ratio 0.5")
        << 900.0 << 300.0 << 375.0 << QList<double>{525, 225, 0, 525, 225};
    QTest::addRow("two videos, ratio 0.5")
        << 600.0 << 300.0 << 375.0 << QList<double>{225, 0, 225, 0};
    QTest::addRow("six videos, ratio 1.44")
        << 5184.0 << 864.0 << 1080.0 << QList<double>{4104, 3240, 2376, 1512, 648, 0, 4104};
    // The page is narrower than the carousel, so the start is 300 - 375 = -75. That is already
    // past the left-hand end, and each step returns to the same place.
    QTest::addRow("one video stays at its start")
        << 300.0 << 300.0 << 375.0 << QList<double>{-75, -75, -75};
}

// Feeds each target back in until there are as many positions as expected, so a target that isn't
// a page boundary itself would stop the walk.
void TestCarouselMath::videosRotationWalksFromTheStart()
{
    QFETCH(double, contentWidth);
    QFETCH(double, pageWidth);
    QFETCH(double, width);
    QFETCH(QList<double>, positions);

    // Where the carousel rests once aligned to its right-hand end.
    QList<double> walked{contentWidth - width};
    while (walked.size() < positions.size()) {
        const std::optional<double> next =
            rotateVideos(walked.last(), contentWidth, pageWidth, width);
        // An empty result would end the rotation for good; the message names the position where it
        // got stuck.
        QVERIFY2(next, qPrintable(QString::number(walked.last())));
        walked << *next;
    }
    QCOMPARE(walked, positions);
}

// The dot depends on the number of top videos and not on the position: it is the last one,
// topVideos - 1, for one to five videos, and none for 0 or 6.
void TestCarouselMath::videosRotationDot_data()
{
    QTest::addColumn<int>("topVideos");
    QTest::addColumn<QVariant>("dot");

    QTest::addRow("no top videos") << 0 << QVariant();
    QTest::addRow("one") << 1 << QVariant(0);
    QTest::addRow("three") << 3 << QVariant(2);
    QTest::addRow("five") << 5 << QVariant(4);
    QTest::addRow("six") << 6 << QVariant();
}

void TestCarouselMath::videosRotationDot()
{
    QFETCH(int, topVideos);
    QFETCH(QVariant, dot);

    QCOMPARE(toVariant(rotateVideosDot(topVideos)), dot);
}

// x is divided by the page width and rounded, then the part of the carousel not covered by a page
// is taken off: 1000 / 600 = 1.67 gives 2, and 2 * 600 - (750 - 600) = 1050. Those are the page
// boundaries that rotateVideos steps from, so a rotation can go on after a snap.
void TestCarouselMath::videosSnap_data()
{
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("contentWidth");
    QTest::addColumn<double>("pageWidth");
    QTest::addColumn<double>("width");
    QTest::addColumn<QVariant>("target");

    QTest::addRow("1.67 pages to 2") << 1000.0 << 3000.0 << 600.0 << 750.0 << QVariant(1050.0);
    QTest::addRow("1.42 pages to 1") << 850.0 << 3000.0 << 600.0 << 750.0 << QVariant(450.0);
    QTest::addRow("a half goes up") << 900.0 << 3000.0 << 600.0 << 750.0 << QVariant(1050.0);
    // 1199.9999999 / 800 falls just short of 1.5 and still counts as a half: 2 * 800 - 200 = 1400.
    QTest::addRow("a hair under the half goes up")
        << 1199.9999999 << 4000.0 << 800.0 << 1000.0 << QVariant(1400.0);
    QTest::addRow("the start") << 2300.0 << 3000.0 << 600.0 << 750.0 << QVariant(2250.0);
    // Page 0 would be at -150, so the result is held at 0.
    QTest::addRow("left-hand end rests at 0, no empty strip")
        << 100.0 << 3000.0 << 600.0 << 750.0 << QVariant(0.0);
    // 2700 / 600 = 4.5 goes up to 5, which would be 2850; the start, 2250, is the upper limit.
    QTest::addRow("past the right-hand end, back to the start")
        << 2700.0 << 3000.0 << 600.0 << 750.0 << QVariant(2250.0);
    // The start would be 600 - 750 = -150 here, below the lower limit of 0, and the lower limit
    // wins.
    QTest::addRow("one video, narrower than the carousel")
        << 0.0 << 600.0 << 600.0 << 750.0 << QVariant(0.0);
    QTest::addRow("not laid out") << 1000.0 << 3000.0 << 0.0 << 750.0 << QVariant();
    QTest::addRow("content not measured") << 1000.0 << 0.0 << 600.0 << 750.0 << QVariant();
}

void TestCarouselMath::videosSnap()
{
    QFETCH(double, x);
    QFETCH(double, contentWidth);
    QFETCH(double, pageWidth);
    QFETCH(double, width);
    QFETCH(QVariant, target);

    QCOMPARE(toVariant(snapVideos(x, contentWidth, pageWidth, width)), target);
}

// The dot k is x * topVideos / contentWidth with halves going up: 1490 * 3 / 3000 = 1.49 gives 1,
// and 1500 gives 1.5 and so 2. A k outside 0 to 4 has no dot.
void TestCarouselMath::videoIndex_data()
{
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("contentWidth");
    QTest::addColumn<int>("topVideos");
    QTest::addColumn<QVariant>("dot");

    QTest::addRow("three, left-hand end") << 0.0 << 3000.0 << 3 << QVariant(0);
    QTest::addRow("three, 2.25 to 2") << 2250.0 << 3000.0 << 3 << QVariant(2);
    QTest::addRow("three, 1.49 to 1") << 1490.0 << 3000.0 << 3 << QVariant(1);
    QTest::addRow("three, 1.5 goes up to 2") << 1500.0 << 3000.0 << 3 << QVariant(2);
    QTest::addRow("three, 1.6 to 2") << 1600.0 << 3000.0 << 3 << QVariant(2);
    QTest::addRow("five, 3.5 goes up to 4") << 2100.0 << 3000.0 << 5 << QVariant(4);
    QTest::addRow("five, 0.5 goes up to 1") << 300.0 << 3000.0 << 5 << QVariant(1);
    QTest::addRow("six, k = 4") << 2000.0 << 3000.0 << 6 << QVariant(4);
    QTest::addRow("six, k = 5: none") << 2500.0 << 3000.0 << 6 << QVariant();
    // With no top videos the product is 0 wherever x is, so dot 0 comes out, while rotateVideosDot
    // gives none for the same count.
    QTest::addRow("no top videos, k = 0") << 1200.0 << 3000.0 << 0 << QVariant(0);
    // -400 * 5 / 3000 = -0.67 rounds to -1, not to 0, so an overscroll clears the dot.
    QTest::addRow("overscrolled left, k = -1: none") << -400.0 << 3000.0 << 5 << QVariant();
    QTest::addRow("no content width") << 0.0 << 0.0 << 3 << QVariant();
}

void TestCarouselMath::videoIndex()
{
    QFETCH(double, x);
    QFETCH(double, contentWidth);
    QFETCH(int, topVideos);
    QFETCH(QVariant, dot);

    QCOMPARE(toVariant(SetVideoIndex(x, contentWidth, topVideos)), dot);
}

// Works like the top news rotation without the extra half unit: 1500 - 750 is exactly 750, so no
// drift builds up over the steps.
void TestCarouselMath::tickerRotation_data()
{
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("contentWidth");
    QTest::addColumn<double>("width");
    QTest::addColumn<QVariant>("target");

    QTest::addRow("three items, from the start") << 1500.0 << 2250.0 << 750.0 << QVariant(750.0);
    QTest::addRow("three items, the middle") << 750.0 << 2250.0 << 750.0 << QVariant(0.0);
    QTest::addRow("three items, back to the start") << 0.0 << 2250.0 << 750.0 << QVariant(1500.0);
    QTest::addRow("x = 10 is the left-hand end") << 10.0 << 2250.0 << 750.0 << QVariant(1500.0);
    // 749.3 is rounded up to 750, which keeps the target on a whole item.
    QTest::addRow("width rounded up") << 1500.0 << 2250.0 << 749.3 << QVariant(750.0);
    QTest::addRow("not laid out") << 1500.0 << 2250.0 << 0.0 << QVariant();
}

void TestCarouselMath::tickerRotation()
{
    QFETCH(double, x);
    QFETCH(double, contentWidth);
    QFETCH(double, width);
    QFETCH(QVariant, target);

    QCOMPARE(toVariant(rotateBreakingTopNews1(x, contentWidth, width)), target);
}

// No content width is passed, so the result isn't limited at the right-hand end; it is the nearest
// multiple of the item width, such as 1100 / 750 = 1.47, which gives 750.
void TestCarouselMath::tickerSnap_data()
{
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("width");
    QTest::addColumn<QVariant>("target");

    QTest::addRow("1.47 items to 1") << 1100.0 << 750.0 << QVariant(750.0);
    QTest::addRow("a half goes up") << 1125.0 << 750.0 << QVariant(1500.0);
    QTest::addRow("near the left-hand end") << 300.0 << 750.0 << QVariant(0.0);
    // A width of 0 must give no target, since there is nothing to divide by.
    QTest::addRow("not laid out") << 1100.0 << 0.0 << QVariant();
}

void TestCarouselMath::tickerSnap()
{
    QFETCH(double, x);
    QFETCH(double, width);
    QFETCH(QVariant, target);

    QCOMPARE(toVariant(snapBreakingNews(x, width)), target);
}

// The arithmetic needs no window, so a QCoreApplication is enough.
QTEST_GUILESS_MAIN(TestCarouselMath)
#include "tst_carouselmath.moc"
