/*
 * Drives the breaking-news block with synthetic mouse input and a fake clock, checking strip
 * positions, emitted signals and collected QML warnings. The setup builds the C++ shell and block
 * on fake services, hands both to a small QML window and waits until that window is exposed. The
 * feed document enters through the fake transport, and the block's delays pass when the fake clock
 * is advanced, while movement inside QML takes real time and is waited for with the QTRY macros.
 * The test functions share one window and one strip position, so they depend on running in their
 * declared order.
 */
#include "Components/BreakingNews.h"
#include "DovrelNewsMobileApp.h"
#include "FakeServices.h"
#include "feed/FeedElementNames.h"

#include <QCoreApplication>
#include <QDir>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQmlExtensionPlugin>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

// The plugin is linked statically, so it has to be imported by name here; without this the
// harness's "import Dovrel" would not resolve.
Q_IMPORT_QML_PLUGIN(DovrelPlugin)

using namespace Qt::Literals::StringLiterals;

// The real ticker QML in a mirrored window, with a fake shell: it loads
// without a warning, the strip starts at its right-hand end with the first
// headline on the right, the header row collapses the block, a finger held on
// the strip holds its rotation, and a new window width keeps it on its item.
class TestBreakingNewsBlock : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs these slots in declaration order, and the strip's contentX carries over between
    // them: 1500 after the document, 750 after the swipe, 0 after the rotation step, then back to
    // 1500 and 750 in the resize test. Inserting or moving a slot shifts the start position of
    // those that follow.
    void initTestCase();
    void loadsWithoutWarnings();
    void stripStartsAtItsRightHandEnd();
    void headerCollapses();
    void swipeSnapsToAWholeItem();
    void tapOpensTheArticle();
    void pressHoldsTheRotation();
    void resizeKeepsTheItemAligned();
    void cleanupTestCase();

private:
    // Has to equal the width written in the harness QML and the fake device's width, since item
    // positions are checked as multiples of it.
    static constexpr double AppWidth = 750;

    QQuickItem *item(const QString &objectName) const
    {
        return m_window->findChild<QQuickItem *>(objectName);
    }
    // QVERIFY returns from this helper alone: a failed save is recorded as a failure, but the
    // calling test function carries on.
    void screenshot(const QString &name) const
    {
        const QString dir = QCoreApplication::applicationDirPath() + u"/screenshots"_s;
        QDir().mkpath(dir);
        QVERIFY(m_window->grabWindow().save(dir + u'/' + name + u".png"_s));
    }

    // Declared ahead of the shell and block built on it, so it is destroyed after them.
    FakeServices m_fakes{QSizeF(AppWidth, 1334)};
    std::optional<DovrelNewsMobileApp> m_shell;
    std::optional<BreakingNews> m_block;
    QQmlEngine m_engine;
    std::unique_ptr<QQuickWindow> m_window;
    // Gathers warnings over the whole run and is not cleared between tests, so one early warning
    // also fails the later isEmpty checks.
    QList<QQmlError> m_warnings;
};

void TestBreakingNewsBlock::initTestCase()
{
    m_engine.addImportPath(u"qrc:/qt/qml"_s);
    m_engine.setOutputWarningsToStandardError(false);
    // Connected before the component is created, so that warnings raised while the QML loads are
    // caught as well.
    connect(&m_engine, &QQmlEngine::warnings, this,
            [this](const QList<QQmlError> &warnings) { m_warnings += warnings; });

    m_shell.emplace(m_fakes.services(), m_fakes.settings);
    // The block takes a reference to the shell, so the shell has to be in place first.
    m_block.emplace(*m_shell, nullptr);

    QQmlComponent component(&m_engine);
    component.setData(R"(
        import QtQuick
        import Dovrel
        Window {
            id: window
            required property BreakingNews block
            required property DovrelNewsMobileApp shell
            width: 750
            height: 400
            color: "white"
            visible: true
            LayoutMirroring.enabled: true
            LayoutMirroring.childrenInherit: true
            BreakingNewsBlock { block: window.block; shell: window.shell }
        }
    )",
                      QUrl(u"qrc:/tst_breakingnewsblock/Harness.qml"_s));
    // Both properties are declared required, so they must be given at creation; setting them
    // afterwards would be too late and creation would fail.
    QObject *root =
        component.createWithInitialProperties({{u"block"_s, QVariant::fromValue(&*m_block)},
                                               {u"shell"_s, QVariant::fromValue(&*m_shell)}});
    QVERIFY2(root, qPrintable(component.errorString()));
    m_window.reset(qobject_cast<QQuickWindow *>(root));
    QVERIFY(m_window);
    // Mouse events and window grabs in the later tests need a window that is really on screen.
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
}

void TestBreakingNewsBlock::loadsWithoutWarnings()
{
    QVERIFY(item(u"BreakingNewsBlock"_s));
    QVERIFY(item(u"IconArrowBreakingNews"_s));
    QCOMPARE(item(u"BreakingNewsBlock"_s)->width(), AppWidth);
    // No document has been answered yet, so there are no headlines and the strip stays hidden.
    QVERIFY(!item(u"topBreakingNewsScroller"_s)->isVisible());
    QVERIFY(m_block->property("isOnStage").toBool());
    QVERIFY2(m_warnings.isEmpty(), qPrintable(m_warnings.value(0).toString()));
}

void TestBreakingNewsBlock::stripStartsAtItsRightHandEnd()
{
    const QByteArray title = FeedElementNames::Headline;
    QByteArray xml = "<BreakingNews><lstTopBreakingNews>";
    for (const char *headline : {"الخبر الأول", "الخبر الثاني", "الخبر الثالث"})
        xml += "<TopBreakingNews><NewsID>12</NewsID><" + title + ">" + headline + "</" + title +
               "></TopBreakingNews>";
    xml += "</lstTopBreakingNews></BreakingNews>";
    // The answer comes in this test and not in the setup, so that the previous one can see the
    // block while it is still empty.
    m_fakes.transport.answer(0, FakeTransport::document(xml));

    auto *scroller = item(u"topBreakingNewsScroller"_s);
    // The layout reaches 3 * 750 = 2250 in its own time; only then is the clock moved on, so that
    // the strip is aligned against its full width. The right-hand end is 2250 - 750 = 1500.
    QTRY_COMPARE(scroller->property("contentWidth").toDouble(), 3 * AppWidth);
    m_fakes.clock.advance(300);
    QCOMPARE(scroller->property("contentX").toDouble(), 2 * AppWidth);
    QVERIFY(scroller->isVisible());

    // The first headline is the one in view: the right-hand end of the strip.
    QList<QQuickItem *> items = item(u"lstLatestBreakingNews"_s)->childItems();
    // The container may have children that are not headlines; property() gives an invalid variant
    // for those, and they are dropped before counting.
    items.removeIf([](const QQuickItem *child) { return !child->property("headline").isValid(); });
    QCOMPARE(items.size(), 3);
    for (const QQuickItem *headline : items) {
        const double inView = headline->mapToScene(QPointF(0, 0)).x();
        // Index 0 sits at scene x 0, index 1 at -750 and index 2 at -1500: later headlines lie
        // further left, out of view.
        QCOMPARE(inView, -AppWidth * headline->property("index").toInt());
    }
    QVERIFY2(m_warnings.isEmpty(), qPrintable(m_warnings.value(0).toString()));
    screenshot(u"breakingnews-open"_s);
}

void TestBreakingNewsBlock::headerCollapses()
{
    auto *frame = item(u"BCBreakingNews"_s);
    auto *header = item(u"headerBreakingNews"_s);
    // Kept so that the second click can be checked to restore exactly this height.
    const double openHeight = frame->height();
    QVERIFY(openHeight > header->height());

    QTest::mouseClick(
        m_window.get(), Qt::LeftButton, {},
        header->mapToScene(QPointF(header->width() / 2, header->height() / 2)).toPoint());
    QCOMPARE(m_block->state(), u"Two"_s);
    // The state changes with the click itself, while the frame's height may take time to follow
    // and is polled.
    QTRY_COMPARE(frame->height(), m_block->collapsedHeight());
    QCOMPARE(item(u"IconArrowBreakingNews"_s)->rotation(), 180.0);
    screenshot(u"breakingnews-collapsed"_s);

    QTest::mouseClick(
        m_window.get(), Qt::LeftButton, {},
        header->mapToScene(QPointF(header->width() / 2, header->height() / 2)).toPoint());
    QTRY_COMPARE(frame->height(), openHeight);
    QVERIFY2(m_warnings.isEmpty(), qPrintable(m_warnings.value(0).toString()));
}

void TestBreakingNewsBlock::swipeSnapsToAWholeItem()
{
    auto *scroller = item(u"topBreakingNewsScroller"_s);
    // The starting point left by the alignment test; collapsing and reopening the block must not
    // have moved the strip.
    QCOMPARE(scroller->property("contentX").toDouble(), 2 * AppWidth);
    const QPoint start = scroller->mapToScene(QPointF(100, scroller->height() / 2)).toPoint();

    // 450 to the right shows 1050, which is nearer to the second item.
    QTest::mousePress(m_window.get(), Qt::LeftButton, {}, start);
    // 15 moves of 30 make 450, so contentX goes from 1500 to 1050. That is 300 away from 750 but
    // 450 away from 1500, hence the snap to 750.
    for (int step = 1; step <= 15; ++step)
        QTest::mouseMove(m_window.get(), start + QPoint(30 * step, 0), 16);
    QTest::mouseRelease(m_window.get(), Qt::LeftButton, {}, start + QPoint(450, 0), 16);
    QTRY_COMPARE(scroller->property("contentX").toDouble(), AppWidth);
    QTRY_VERIFY(!scroller->property("moving").toBool());
    // Checked again once movement has ended, so that a position merely passed on the way does not
    // count as the snap.
    QCOMPARE(scroller->property("contentX").toDouble(), AppWidth);
    screenshot(u"breakingnews-second"_s);
}

void TestBreakingNewsBlock::tapOpensTheArticle()
{
    auto *scroller = item(u"topBreakingNewsScroller"_s);
    QTest::mouseClick(m_window.get(), Qt::LeftButton, {},
                      scroller->mapToScene(QPointF(300, scroller->height() / 2)).toPoint());
    // The three headlines share NewsID 12, so this holds whichever is in view. The article stays
    // on the stack, which the rotation test's depth of 2 relies on.
    QCOMPARE(m_shell->stack().last().screen, u"DetailsView"_s);
    QCOMPARE(m_shell->stack().last().params.value(u"NewsId"_s), QVariant(u"12"_s));
    QVERIFY2(m_warnings.isEmpty(), qPrintable(m_warnings.value(0).toString()));
}

void TestBreakingNewsBlock::pressHoldsTheRotation()
{
    auto *scroller = item(u"topBreakingNewsScroller"_s);
    QTRY_VERIFY(!scroller->property("moving").toBool());
    const double x = scroller->property("contentX").toDouble();
    // Created after the strip has come to rest, so it counts only the animations asked for from
    // here on. Its arguments are the target contentX and the duration in milliseconds.
    QSignalSpy animate(&*m_block, &BreakingNews::animateStrip);

    // Held still: no step however long the finger stays.
    const QPoint press = scroller->mapToScene(QPointF(300, scroller->height() / 2)).toPoint();
    QTest::mousePress(m_window.get(), Qt::LeftButton, {}, press);
    m_fakes.clock.advance(30000);
    QVERIFY(animate.isEmpty());

    // A short drag and the release: the snap back, then a step 10 s later.
    for (int step = 1; step <= 4; ++step)
        QTest::mouseMove(m_window.get(), press + QPoint(10 * step, 0), 16);
    // The drag of 40 moves contentX from 750 to 710, and the release asks for 750 again within 300
    // ms. The 16 ms pauses between moves are real time and leave the fake clock alone, so the 10 s
    // count starts at the release.
    QTest::mouseRelease(m_window.get(), Qt::LeftButton, {}, press + QPoint(40, 0), 16);
    QCOMPARE(animate.size(), 1);
    QCOMPARE(animate.at(0).at(0).toDouble(), x);
    QCOMPARE(animate.at(0).at(1).toInt(), 300);
    QTRY_COMPARE(scroller->property("contentX").toDouble(), x);
    // One millisecond short of 10 s must give no step; the next millisecond gives it, pinning the
    // interval exactly.
    m_fakes.clock.advance(9999);
    QCOMPARE(animate.size(), 1);
    m_fakes.clock.advance(1);
    QCOMPARE(animate.size(), 2);
    // Rotation goes towards lower contentX, here from 750 to 0, which brings the next headline in
    // from the left.
    QCOMPARE(animate.at(1).at(0).toDouble(), x - AppWidth);
    QCOMPARE(animate.at(1).at(1).toInt(), 1000);
    QTRY_COMPARE(scroller->property("contentX").toDouble(), x - AppWidth);
    QCOMPARE(m_shell->stackDepth(), 2); // only the earlier tap opened an article
    QVERIFY2(m_warnings.isEmpty(), qPrintable(m_warnings.value(0).toString()));
}

void TestBreakingNewsBlock::resizeKeepsTheItemAligned()
{
    auto *scroller = item(u"topBreakingNewsScroller"_s);
    QTRY_VERIFY(!scroller->property("moving").toBool());
    // The middle headline of three, at 750 wide.
    m_block->alignTopNewsToRight();
    QTRY_COMPARE(scroller->property("contentX").toDouble(), 1500.0);
    const QPoint start = scroller->mapToScene(QPointF(100, scroller->height() / 2)).toPoint();
    QTest::mousePress(m_window.get(), Qt::LeftButton, {}, start);
    // 15 moves of 50 make a full item, from 1500 to 750, so the strip stands on the middle
    // headline before the resizing begins.
    for (int step = 1; step <= 15; ++step)
        QTest::mouseMove(m_window.get(), start + QPoint(50 * step, 0), 16);
    QTest::mouseRelease(m_window.get(), Qt::LeftButton, {}, start + QPoint(750, 0), 16);
    QTRY_COMPARE(scroller->property("contentX").toDouble(), 750.0);
    QTRY_VERIFY(!scroller->property("moving").toBool());

    // Each width keeps the middle headline in view, on a whole item.
    for (const double width : {375.0, 600.0, 750.0}) {
        // The device size is changed before ResizeMe, so the shared constants are recomputed from
        // the new width, and the window is then set to match.
        m_fakes.device.size = QSizeF(width, 1334);
        m_shell->sharedConstants()->ResizeMe();
        m_window->setWidth(int(width));
        // With three items the middle one starts one width in: 375 of 1125, 600 of 1800, 750 of
        // 2250. The content width is awaited first because the position depends on it.
        QTRY_COMPARE(scroller->property("contentWidth").toDouble(), 3 * width);
        QTRY_COMPARE(scroller->property("contentX").toDouble(), width);
        screenshot(u"breakingnews-resized-%1"_s.arg(width));
    }
    QVERIFY2(m_warnings.isEmpty(), qPrintable(m_warnings.value(0).toString()));
}

void TestBreakingNewsBlock::cleanupTestCase()
{
    // The QML holds pointers to the block and shell, so the window goes while both still exist.
    m_window.reset();
}

QTEST_MAIN(TestBreakingNewsBlock)
#include "tst_breakingnewsblock.moc"
