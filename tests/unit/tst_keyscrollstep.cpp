/*
 * Checks the arithmetic that turns a key, or a stretch to bring into view, into a new scroll
 * position. The functions take a position, a content length and a view length, and return either a
 * target or nothing when the key is not theirs or the measures are unusable. Tables cover vertical
 * lists, carousels in both reading directions and reveal; one further test feeds each carousel
 * result back in as the next position. In all of them the far end is the content less the view.
 */
#include "Components/KeyScrollStep.h"

#include <QTest>
#include <QVariant>

#include <limits>

using namespace KeyScrollStep;

Q_DECLARE_METATYPE(KeyScrollStep::Key)

namespace {

// A null QVariant stands for "not this view's key" in the tables.
QVariant toVariant(const std::optional<double> &value)
{
    // Keeps "no target" apart from a target of 0.0, which is a real answer meaning the top.
    return value ? QVariant(*value) : QVariant();
}

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

} // namespace

// Where the keys move a list, a carousel and a view that brings a control in.
class TestKeyScrollStep : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void verticalList_data();
    void verticalList();
    void carousel_data();
    void carousel();
    void carouselWalksEveryItemInReadingOrder();
    void reveal_data();
    void reveal();
};

void TestKeyScrollStep::verticalList_data()
{
    // Position, content and view make up the axis; row is the length that one arrow key moves.
    QTest::addColumn<Key>("key");
    QTest::addColumn<double>("position");
    QTest::addColumn<double>("content");
    QTest::addColumn<double>("view");
    QTest::addColumn<double>("row");
    QTest::addColumn<QVariant>("target");

    // Content 3000 in a view of 1000: the far end is 2000.
    QTest::addRow("down a row") << Key::Down << 100.0 << 3000.0 << 1000.0 << 150.0
                                << QVariant(250.0);
    // One row back: 400 - 150 = 250.
    QTest::addRow("up a row") << Key::Up << 400.0 << 3000.0 << 1000.0 << 150.0 << QVariant(250.0);
    QTest::addRow("up at the top stays")
        << Key::Up << 0.0 << 3000.0 << 1000.0 << 150.0 << QVariant(0.0);
    // A negative position is a list pulled past its top. A row up from -80 would be -230, so the
    // result is held at 0.
    QTest::addRow("up from a pull lands on the top")
        << Key::Up << -80.0 << 3000.0 << 1000.0 << 150.0 << QVariant(0.0);
    // 1950 + 150 = 2100 is beyond the far end, so 2000 is the answer.
    QTest::addRow("down stops at the end")
        << Key::Down << 1950.0 << 3000.0 << 1000.0 << 150.0 << QVariant(2000.0);
    // The position can lie past content less view while the content length is an estimate. Moving
    // down must then not throw the list back from 2040 to 2000.
    QTest::addRow("down past an estimated end stays")
        << Key::Down << 2040.0 << 3000.0 << 1000.0 << 150.0 << QVariant(2040.0);
    QTest::addRow("page down past an estimated end stays")
        << Key::PageDown << 2040.0 << 3000.0 << 1000.0 << 150.0 << QVariant(2040.0);
    // Counted from the actual position, 2040 - 150 = 1890, not from the computed end, which would
    // give 1850.
    QTest::addRow("up from past an estimated end comes back a row")
        << Key::Up << 2040.0 << 3000.0 << 1000.0 << 150.0 << QVariant(1890.0);
    // A page keeps one row in sight: 1000 - 150 = 850, so 100 becomes 950.
    QTest::addRow("page down: the view less a row")
        << Key::PageDown << 100.0 << 3000.0 << 1000.0 << 150.0 << QVariant(950.0);
    QTest::addRow("page up: the view less a row")
        << Key::PageUp << 1500.0 << 3000.0 << 1000.0 << 150.0 << QVariant(650.0);
    QTest::addRow("page down stops at the end")
        << Key::PageDown << 1500.0 << 3000.0 << 1000.0 << 150.0 << QVariant(2000.0);
    // The step is limited to the view, 1000 here, or a row of 1400 would leave 400 of it unseen.
    QTest::addRow("a row taller than the view steps a view")
        << Key::Down << 0.0 << 3000.0 << 1000.0 << 1400.0 << QVariant(1000.0);
    // The view less the row would be -400 and send the list the wrong way; a whole view is used
    // instead.
    QTest::addRow("page with a row taller than the view")
        << Key::PageDown << 0.0 << 3000.0 << 1000.0 << 1400.0 << QVariant(1000.0);
    QTest::addRow("home") << Key::Home << 1234.0 << 3000.0 << 1000.0 << 150.0 << QVariant(0.0);
    QTest::addRow("end") << Key::End << 12.0 << 3000.0 << 1000.0 << 150.0 << QVariant(2000.0);
    // Content less view is -400 here, so the far end has to be held at 0.
    QTest::addRow("content shorter than the view: end is the top")
        << Key::End << 0.0 << 600.0 << 1000.0 << 150.0 << QVariant(0.0);
    QTest::addRow("content shorter than the view: down stays")
        << Key::Down << 0.0 << 600.0 << 1000.0 << 150.0 << QVariant(0.0);
    // No target, as opposed to the current position, tells the caller that the key was not used.
    QTest::addRow("left is not a vertical list's")
        << Key::Left << 100.0 << 3000.0 << 1000.0 << 150.0 << QVariant();
    QTest::addRow("right is not a vertical list's")
        << Key::Right << 100.0 << 3000.0 << 1000.0 << 150.0 << QVariant();
    // From here on the measures are unusable: a view or row of length 0, or a value that is not a
    // number. No target may come out, since a comparison with NaN is false and would slip through
    // a plain range check.
    QTest::addRow("view not laid out") << Key::Down << 0.0 << 3000.0 << 0.0 << 150.0 << QVariant();
    QTest::addRow("no row") << Key::Down << 0.0 << 3000.0 << 1000.0 << 0.0 << QVariant();
    QTest::addRow("position not a number")
        << Key::Down << NaN << 3000.0 << 1000.0 << 150.0 << QVariant();
    QTest::addRow("content not a number")
        << Key::End << 0.0 << NaN << 1000.0 << 150.0 << QVariant();
}

void TestKeyScrollStep::verticalList()
{
    QFETCH(Key, key);
    QFETCH(double, position);
    QFETCH(double, content);
    QFETCH(double, view);
    QFETCH(double, row);
    QFETCH(QVariant, target);

    QCOMPARE(toVariant(vertical(key, {position, content, view}, row)), target);
}

void TestKeyScrollStep::carousel_data()
{
    // Content, view and item width are the same for all rows and are set in carousel().
    QTest::addColumn<Key>("key");
    QTest::addColumn<double>("position");
    QTest::addColumn<bool>("rightToLeft");
    QTest::addColumn<QVariant>("target");

    // Five items 750 wide in a view of 750: content 3750, far end 3000.
    // Right to left the first item shows at 3000, the last at 0.
    QTest::addRow("left: on to the second item") << Key::Left << 3000.0 << true << QVariant(2250.0);
    // Right to left, going back means a larger position: 2250 + 750 = 3000.
    QTest::addRow("right: back to the first") << Key::Right << 2250.0 << true << QVariant(3000.0);
    QTest::addRow("left at the last item stays") << Key::Left << 0.0 << true << QVariant(0.0);
    QTest::addRow("right at the first item stays")
        << Key::Right << 3000.0 << true << QVariant(3000.0);
    // Items rest at multiples of 750, so 2600 lies between the first (3000) and the second (2250).
    // The key lands on the nearest item ahead, not a full width further at 1850.
    QTest::addRow("left between items: the next one in reading order")
        << Key::Left << 2600.0 << true << QVariant(2250.0);
    QTest::addRow("right between items: the one before")
        << Key::Right << 2600.0 << true << QVariant(3000.0);
    // Without a tolerance the item ahead would be 2250, a move of 0.004 that looks like a dead
    // key. The position counts as resting on 2250, so the next is 1500.
    QTest::addRow("left a hair off an item: the one after it")
        << Key::Left << 2250.004 << true << QVariant(1500.0);
    // Home and End follow the reading order, not the axis: right to left the first item is at the
    // far end, 3000.
    QTest::addRow("home: the first item") << Key::Home << 750.0 << true << QVariant(3000.0);
    QTest::addRow("end: the last item") << Key::End << 2250.0 << true << QVariant(0.0);
    QTest::addRow("left to right: right is onward")
        << Key::Right << 0.0 << false << QVariant(750.0);
    QTest::addRow("left to right: home is the left-hand end")
        << Key::Home << 1500.0 << false << QVariant(0.0);
    QTest::addRow("up is not a carousel's") << Key::Up << 750.0 << true << QVariant();
    QTest::addRow("page down is not a carousel's") << Key::PageDown << 750.0 << true << QVariant();
}

void TestKeyScrollStep::carousel()
{
    QFETCH(Key, key);
    QFETCH(double, position);
    QFETCH(bool, rightToLeft);
    QFETCH(QVariant, target);

    QCOMPARE(toVariant(horizontal(key, {position, 3750, 750}, 750, rightToLeft)), target);
}

void TestKeyScrollStep::carouselWalksEveryItemInReadingOrder()
{
    // Pages of 375.25 (a fractional ratio) in a view of two pages.
    const double page = 375.25;
    // Starts at the first item, right to left: 1876.25 of content less a view of 750.5 is 1125.75,
    // three pages.
    const Axis start{page * 5 - 2 * page, page * 5, 2 * page};
    double position = start.position;
    QList<double> seen{position};
    // Three steps reach the end; the last two check that further presses stay there.
    for (int step = 0; step < 5; ++step) {
        const std::optional<double> next =
            horizontal(Key::Left, {position, start.content, start.view}, page, true);
        QVERIFY(next);
        // Each result is the next input, so a rounding error would add up and show as a skipped or
        // repeated page.
        position = *next;
        seen << position;
    }
    // Five pages give four positions, because the view shows two at once: at 0 the last two are
    // both visible.
    QCOMPARE(seen, (QList<double>{3 * page, 2 * page, page, 0, 0, 0}));
}

void TestKeyScrollStep::reveal_data()
{
    QTest::addColumn<double>("start");
    QTest::addColumn<double>("end");
    QTest::addColumn<double>("position");
    QTest::addColumn<QVariant>("target");

    // Content 3000 in a view of 1000, a margin of 5 around the stretch.
    QTest::addRow("in view: stays") << 300.0 << 500.0 << 200.0 << QVariant(200.0);
    // The end plus margin is aligned with the view's end: 1500 + 5 - 1000 = 505.
    QTest::addRow("below: its end and margin at the view's end")
        << 1300.0 << 1500.0 << 200.0 << QVariant(505.0);
    QTest::addRow("above: its start and margin at the view's start")
        << 100.0 << 300.0 << 200.0 << QVariant(95.0);
    // The stretch starts inside the view, at 202, but its margin reaches to 197, so the view moves
    // by 3.
    QTest::addRow("in view but its margin is not") << 202.0 << 300.0 << 200.0 << QVariant(197.0);
    QTest::addRow("partly below") << 1100.0 << 1300.0 << 200.0 << QVariant(305.0);
    // A stretch of 1000 fills the view and leaves no room for a margin, so its start alone
    // decides: 1000, not 995.
    QTest::addRow("as long as the view: no margin")
        << 1000.0 << 2000.0 << 995.0 << QVariant(1000.0);
    QTest::addRow("as long as the view, in view: stays")
        << 1000.0 << 2000.0 << 1000.0 << QVariant(1000.0);
    // The whole cannot fit, so the start is shown and the rest runs off the end.
    QTest::addRow("longer than the view: its start")
        << 1500.0 << 2800.0 << 200.0 << QVariant(1500.0);
    // 3100 + 5 - 1000 = 2105 is held at the far end, 2000.
    QTest::addRow("past the content's end: the far end")
        << 2900.0 << 3100.0 << 200.0 << QVariant(2000.0);
    QTest::addRow("at the content's start: the top") << 0.0 << 150.0 << 600.0 << QVariant(0.0);
    // A reversed stretch has no meaningful place, so no target is given.
    QTest::addRow("end before start") << 500.0 << 300.0 << 200.0 << QVariant();
    QTest::addRow("not a number") << NaN << 300.0 << 200.0 << QVariant();
}

void TestKeyScrollStep::reveal()
{
    QFETCH(double, start);
    QFETCH(double, end);
    QFETCH(double, position);
    QFETCH(QVariant, target);

    // The namespace must be spelled out: inside the class, the test's own reveal() hides the
    // function of that name. The 5 is the margin.
    QCOMPARE(toVariant(KeyScrollStep::reveal(start, end, 5, {position, 3000, 1000})), target);
}

// The functions under test are plain arithmetic, so the test runs without an application object.
QTEST_APPLESS_MAIN(TestKeyScrollStep)
#include "tst_keyscrollstep.moc"
