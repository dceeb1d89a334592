/*
 * Plays short scripts of touches against a PullToRefresh and checks where they leave it. Table
 * rows spell their steps as words, and a fresh Fixture turns them into calls on the object while
 * its callbacks append to one list, so the order of refresh and extra work is visible. A row is
 * compared only after its last step, so an effect in the middle of a pull is checked by a row that
 * stops there. A separate test counts the signals of one complete pull.
 */
#include "FakeDevice.h"
#include "SharedConstants.h"
#include "feed/PullToRefresh.h"

#include <QSignalSpy>
#include <QTest>

#include <memory>

using namespace Qt::Literals::StringLiterals;

// Pull-to-refresh driven by scripted touch starts, frame readings and
// releases, as the QML forwards them.
class TestPullToRefresh : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void script_data();
    void script();
    void notifiesEveryChange();

private:
    // Subtracted from the pulled distance to give the expected loadGroupY: held at -80, the group
    // sits at 80 - 30 = 50.
    static constexpr double IndicatorHeight = 30;

    // The callbacks capture this, so a Fixture has to stay at the address where it was built.
    struct Fixture
    {
        explicit Fixture(bool withExtra)
            : constants(QUrl(u"https://feeds.test/"_s), QUrl(u"https://site.test/"_s),
                        QUrl(u"https://maker.test/"_s), device)
        {
            // Left empty when withExtra is false, which is how a screen without extra actions is
            // represented.
            std::function<void()> extra;
            if (withExtra)
                extra = [this] { actions << u"extra"_s; };
            // The refresh callback goes through pull, which is still null until make_unique
            // returns, so the callback may run only after construction.
            pull = std::make_unique<PullToRefresh>(
                constants,
                [this] {
                    actions << u"refresh"_s;
                    // As every screen's refresh does when its request goes out.
                    pull->setHfIsLoading(u"1"_s);
                },
                extra);
            pull->setLoadingGroupHeight(IndicatorHeight);
        }

        // Steps: "start", "frame P", "release P", "busy" (a request of the
        // screen goes out) and "applied" (the refresh's result is shown).
        void run(const QStringList &steps)
        {
            for (const QString &step : steps) {
                const QStringList parts = step.split(u' ');
                // A step without a number has no second part; value(1) then yields an empty string
                // and the position becomes 0, which those steps ignore.
                const double position = parts.value(1).toDouble();
                if (parts[0] == u"start"_s)
                    pull->onChangeStart();
                else if (parts[0] == u"frame"_s)
                    pull->onEnterFrame(position);
                else if (parts[0] == u"release"_s)
                    pull->onMouseStop(position);
                else if (parts[0] == u"busy"_s)
                    pull->setHfIsLoading(u"1"_s);
                else if (parts[0] == u"applied"_s)
                    pull->refreshApplied();
                else
                    QFAIL("unknown step");
            }
        }

        // Members are built in this order: constants takes device, and pull takes constants, so
        // neither may move above what it needs.
        FakeDevice device;
        SharedConstants constants;
        std::unique_ptr<PullToRefresh> pull;
        QStringList actions;
    };
};

void TestPullToRefresh::script_data()
{
    QTest::addColumn<bool>("withExtra");
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("state");
    QTest::addColumn<int>("arrow");
    QTest::addColumn<bool>("releaseText");
    // QTest checks the type of each cell at run time, so rows write 0.0 here, not 0, which would
    // be an int.
    QTest::addColumn<double>("loadGroupY");
    QTest::addColumn<bool>("tracking");
    QTest::addColumn<QStringList>("actions");
    QTest::addColumn<QString>("hfIsLoading");

    const QStringList none;
    const QStringList refreshed{u"refresh"_s, u"extra"_s};

    // The limit is strict: -80 is still too shallow to refresh, -81 is enough.
    QTest::addRow("release at -80 refreshes nothing")
        << true << QStringList{u"start"_s, u"frame -80"_s, u"release -80"_s} << u"normal"_s << 0
        << false << 0.0 << false << none << u"0"_s;
    QTest::addRow("release at -81 refreshes, then the extra actions")
        << true << QStringList{u"start"_s, u"frame -81"_s, u"release -81"_s} << u"loading"_s << 180
        << true << 0.0 << false << refreshed << u"1"_s;
    // Calling an empty std::function throws, so this row also shows that a missing extra callback
    // is skipped.
    QTest::addRow("no extra actions")
        << false << QStringList{u"start"_s, u"frame -81"_s, u"release -81"_s} << u"loading"_s << 180
        << true << 0.0 << false << QStringList{u"refresh"_s} << u"1"_s;
    QTest::addRow("held at -80") << true << QStringList{u"start"_s, u"frame -80"_s} << u"pulled"_s
                                 << 0 << false << 80 - IndicatorHeight << true << none << u"0"_s;
    QTest::addRow("held below -80")
        << true << QStringList{u"start"_s, u"frame -90"_s} << u"pulled"_s << 180 << true
        << 90 - IndicatorHeight << true << none << u"0"_s;
    // Arrow and text follow the finger both ways: -90 turns the arrow to 180, and -50 turns it
    // back to 0 with loadGroupY at 50 - 30 = 20.
    QTest::addRow("below -80, back to -50, held")
        << true << QStringList{u"start"_s, u"frame -90"_s, u"frame -50"_s} << u"pulled"_s << 0
        << false << 50 - IndicatorHeight << true << none << u"0"_s;
    QTest::addRow("below -80, back to -50, released")
        << true << QStringList{u"start"_s, u"frame -90"_s, u"frame -50"_s, u"release -50"_s}
        << u"normal"_s << 0 << false << 0.0 << false << none << u"0"_s;
    QTest::addRow("exactly 0 is normal")
        << true << QStringList{u"start"_s, u"frame -30"_s, u"frame 0"_s} << u"normal"_s << 0
        << false << 0.0 << true << none << u"0"_s;
    // Only frames turn the arrow. The last frame was -50, so it stays at 0 although the release at
    // -81 refreshes.
    QTest::addRow("the release reads its own position, deeper")
        << true << QStringList{u"start"_s, u"frame -50"_s, u"release -81"_s} << u"loading"_s << 0
        << false << 0.0 << false << refreshed << u"1"_s;
    // The reverse case: the arrow and text set by the frame at -90 outlast a release at -50 that
    // refreshes nothing.
    QTest::addRow("the release reads its own position, shallower")
        << true << QStringList{u"start"_s, u"frame -90"_s, u"release -50"_s} << u"normal"_s << 180
        << true << 0.0 << false << none << u"0"_s;
    // The frame at 40 never entered the pulled state, so even a release at -90 has nothing to act
    // on.
    QTest::addRow("a release without a pull")
        << true << QStringList{u"start"_s, u"frame 40"_s, u"release -90"_s} << u"normal"_s << 0
        << false << 0.0 << false << none << u"0"_s;
    QTest::addRow("busy: dragging changes nothing")
        << true << QStringList{u"busy"_s, u"start"_s, u"frame -20"_s, u"frame -90"_s} << u"normal"_s
        << 0 << false << 0.0 << true << none << u"1"_s;
    QTest::addRow("busy: the release refreshes nothing")
        << true << QStringList{u"busy"_s, u"start"_s, u"frame -90"_s, u"release -90"_s}
        << u"normal"_s << 0 << false << 0.0 << false << none << u"1"_s;
    // Once a request is out, frames are ignored: the group stays at 90 - 30 = 60 and does not move
    // to 40 - 30 = 10.
    QTest::addRow("busy from the middle of a pull: the indicator stays")
        << true << QStringList{u"start"_s, u"frame -90"_s, u"busy"_s, u"frame -40"_s} << u"pulled"_s
        << 180 << true << 90 - IndicatorHeight << true << none << u"1"_s;
    QTest::addRow("frames without a touch are not tracked")
        << true << QStringList{u"frame -90"_s} << u"normal"_s << 0 << false << 0.0 << false << none
        << u"0"_s;
    QTest::addRow("a touch while loading is tracked")
        << true
        << QStringList{u"start"_s, u"frame -90"_s, u"release -90"_s, u"start"_s, u"frame -120"_s}
        << u"loading"_s << 180 << true << 0.0 << true << refreshed << u"1"_s;
    QTest::addRow("a release while loading is ignored and ends the tracking")
        << true << QStringList{u"start"_s, u"frame -90"_s,  u"release -90"_s,
                               u"start"_s, u"frame -120"_s, u"release -120"_s}
        << u"loading"_s << 180 << true << 0.0 << false << refreshed << u"1"_s;
    // Applying the result resets the state and the busy flag but leaves arrow and text as the last
    // handled frame set them. With tracking ended, the frame at -50 cannot start a pull.
    QTest::addRow("result applied after that release: frames are not tracked")
        << true << QStringList{u"start"_s,       u"frame -90"_s, u"release -90"_s, u"start"_s,
                               u"release -90"_s, u"applied"_s,   u"frame -50"_s}
        << u"normal"_s << 180 << true << 0.0 << false << refreshed << u"0"_s;
    // Tracking survives the result, so no new start is needed. Both callbacks run twice, giving
    // four entries in actions.
    QTest::addRow("result applied while a touch is down: that touch pulls again")
        << true << QStringList{u"start"_s,   u"frame -90"_s,  u"release -90"_s, u"start"_s,
                               u"applied"_s, u"frame -100"_s, u"release -100"_s}
        << u"loading"_s << 180 << true << 0.0 << false << (refreshed + refreshed) << u"1"_s;
    QTest::addRow("result applied, the next pull refreshes again")
        << true << QStringList{u"start"_s, u"frame -90"_s, u"release -90"_s, u"applied"_s,
                               u"start"_s, u"frame 0"_s,   u"frame -90"_s,   u"release -90"_s}
        << u"loading"_s << 180 << true << 0.0 << false << (refreshed + refreshed) << u"1"_s;
}

void TestPullToRefresh::script()
{
    QFETCH(bool, withExtra);
    QFETCH(QStringList, steps);
    QFETCH(QString, state);
    QFETCH(int, arrow);
    QFETCH(bool, releaseText);
    QFETCH(double, loadGroupY);
    QFETCH(bool, tracking);
    QFETCH(QStringList, actions);
    QFETCH(QString, hfIsLoading);

    Fixture f(withExtra);
    // An unknown step makes QFAIL return from run() alone; the comparisons below still execute, on
    // whatever the earlier steps produced.
    f.run(steps);

    QCOMPARE(f.pull->state(), state);
    QCOMPARE(f.pull->arrowRotation(), arrow);
    QCOMPARE(f.pull->loadText(), releaseText ? u"حرر للتحديث"_s : u"اسحب للتحديث..."_s);
    // QCOMPARE is fuzzy for doubles, but the tolerance shrinks with the values, so an expected 0
    // is met only by exactly 0.
    QCOMPARE(f.pull->loadGroupY(), loadGroupY);
    QCOMPARE(f.pull->tracking(), tracking);
    QCOMPARE(f.actions, actions);
    QCOMPARE(f.pull->hfIsLoading(), hfIsLoading);
}

void TestPullToRefresh::notifiesEveryChange()
{
    // The spies are attached after the Fixture is complete, so nothing its constructor triggers is
    // counted.
    Fixture f(true);
    QSignalSpy state(f.pull.get(), &PullToRefresh::stateChanged);
    QSignalSpy arrow(f.pull.get(), &PullToRefresh::arrowRotationChanged);
    QSignalSpy text(f.pull.get(), &PullToRefresh::loadTextChanged);
    QSignalSpy y(f.pull.get(), &PullToRefresh::loadGroupYChanged);
    QSignalSpy tracking(f.pull.get(), &PullToRefresh::trackingChanged);
    QSignalSpy busy(f.pull.get(), &PullToRefresh::hfIsLoadingChanged);

    // The second frame at -90 repeats the first and must add no signal. The offset goes from 0 to
    // 60 and back, tracking goes on and off, and the busy flag goes to 1 and back, two signals
    // apiece. The arrow and text change once, since neither the release nor the result resets
    // them.
    f.run({u"start"_s, u"frame -90"_s, u"frame -90"_s, u"release -90"_s, u"applied"_s});

    QCOMPARE(state.count(), 3); // pulled, loading, normal
    QCOMPARE(arrow.count(), 1);
    QCOMPARE(text.count(), 1);
    QCOMPARE(y.count(), 2);
    QCOMPARE(tracking.count(), 2);
    QCOMPARE(busy.count(), 2);
}

// Runs on a QCoreApplication, so no display is needed. The moc include has to follow because the
// Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestPullToRefresh)
#include "tst_pulltorefresh.moc"
