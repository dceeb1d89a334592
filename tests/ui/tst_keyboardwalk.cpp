#include "AppUnderTest.h"

#include <QQmlContext>
#include <QQmlExtensionPlugin>
#include <QQmlProperty>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QTest>

Q_IMPORT_QML_PLUGIN(DovrelPlugin)

using namespace Qt::Literals::StringLiterals;

namespace {

// What a key does to a view, along its scrolling axis and in reading order.
enum class Move
{
    Onward, // further down, or to the next item of a carousel
    Back,
    ToStart,
    ToEnd,
};

struct KeyMove
{
    Qt::Key key;
    Move move;
};
using KeyMoves = QList<KeyMove>;

bool horizontal(const QQuickItem *view)
{
    return view->property("orientation").toInt() == Qt::Horizontal;
}

// The view's position in reading order: from its top, or from a right to
// left carousel's right-hand end.
double readingPosition(const QQuickItem *view)
{
    if (horizontal(view))
        return view->property("originX").toDouble() + view->property("contentWidth").toDouble() -
               view->width() - view->property("contentX").toDouble();
    return view->property("contentY").toDouble() - view->property("originY").toDouble();
}

bool atStart(const QQuickItem *view)
{
    return view->property(horizontal(view) ? "atXEnd" : "atYBeginning").toBool();
}

bool atEnd(const QQuickItem *view)
{
    return view->property(horizontal(view) ? "atXBeginning" : "atYEnd").toBool();
}

QString accessibleName(QQuickItem *item)
{
    return item ? QQmlProperty(item, u"Accessible.name"_s, qmlContext(item)).read().toString()
                : QString();
}

} // namespace

Q_DECLARE_METATYPE(KeyMoves)

// Ways from one screen to another by keys alone, in the real app in a real
// window against the sample server: Tab (or Shift+Tab) until the control is
// reached, its focus ring shown, Enter or Space to open, Escape to go back.
class TestKeyboardWalk : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void flow_data();
    void flow();
    void shiftTabGoesBackOneStop();
    void openMenuHoldsTheKeyboard();
    void keysScrollTheView_data();
    void keysScrollTheView();
    void endLoadsTheNextPage_data();
    void endLoadsTheNextPage();
    void tabBringsTheControlIntoView_data();
    void tabBringsTheControlIntoView();
    void focusFollowsPushAndBack_data();
    void focusFollowsPushAndBack();

private:
    QQuickWindow *window() { return m_app.runtime().window(); }
    DovrelNewsMobileApp &shell() { return m_app.runtime().shell(); }
    // The control the keyboard is on, and what a screen reader calls it.
    QQuickItem *focusedControl();
    QString focusedName();
    // Tabs (backwards with Shift) until the control whose name matches has
    // the keyboard, at most once round every stop.
    void tabTo(const QRegularExpression &name, Qt::KeyboardModifiers modifiers = {});
    // Tabs until the control with the keyboard lies inside the named item.
    void tabInto(const QString &objectName);
    // Tabs to a control by its name (a pattern starting with ^) or into the
    // item with that objectName.
    void reach(const QString &control);
    // Tabs to the named control and opens it with the key: the top screen or
    // the side menu changes.
    void activate(const QString &name, Qt::Key open = Qt::Key_Return);
    // Pushed by the shell, or home, filled and at rest.
    void show(const QString &screen, const QVariantMap &params);
    // The control with the keyboard lies whole in the sight of every
    // scrolled view around it.
    bool focusInSight();
    // Where the control with the keyboard is, for a failure's message.
    QString focusDescription();
    bool settled(const QString &screen);
    void key(Qt::Key key, Qt::KeyboardModifiers modifiers = {});

    AppUnderTest m_app;
};

void TestKeyboardWalk::initTestCase()
{
    QString error;
    QVERIFY2(m_app.startInWindow(&error), qPrintable(error));
}

void TestKeyboardWalk::init()
{
    QVERIFY(m_app.backToFirstScreen([this] { key(Qt::Key_Escape); }));
    QTRY_VERIFY_WITH_TIMEOUT(settled(u"HomeSmallView"_s), 30000);
}

void TestKeyboardWalk::flow_data()
{
    QTest::addColumn<QStringList>("names"); // each reached by Tab, then opened
    QTest::addColumn<Qt::Key>("open");
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QVariantMap>("params");

    QTest::addRow("latest news row, Enter")
        << QStringList{u"^منتخب مصر يتأهل إلى كأس العالم FIFA 2026، "_s} << Qt::Key_Return
        << u"DetailsView"_s << QVariantMap{{u"NewsId"_s, u"1420"_s}};
    QTest::addRow("top video, Space")
        << QStringList{u"^فيديو: أهداف مباراة الهلال والنصر$"_s} << Qt::Key_Space
        << u"VideosDetailsView"_s << QVariantMap{{u"VideoId"_s, u"2201"_s}};
    QTest::addRow("videos heading") << QStringList{u"^فيديو$"_s} << Qt::Key_Return
                                    << u"VideosCategoriesView"_s << QVariantMap{};
    QTest::addRow("weather strip")
        << QStringList{u"^الطقس: "_s} << Qt::Key_Enter << u"WeatherView"_s << QVariantMap{};
    QTest::addRow("menu, a category")
        << QStringList{u"^القائمة$"_s, u"^أخبار محليات$"_s} << Qt::Key_Return << u"CategoryView"_s
        << QVariantMap{{u"CategoryId"_s, u"1"_s}, {u"CategoryName"_s, u"محليات"_s}};
    QTest::addRow("menu, settings") << QStringList{u"^القائمة$"_s, u"^الإعدادات$"_s}
                                    << Qt::Key_Space << u"SettingsViewPanel"_s << QVariantMap{};
    QTest::addRow("article's category link")
        << QStringList{u"^منتخب مصر يتأهل إلى كأس العالم FIFA 2026، "_s, u"^أخبار كرة القدم$"_s}
        << Qt::Key_Return << u"CategoryView"_s << QVariantMap{{u"CategoryId"_s, u"41"_s}};
}

void TestKeyboardWalk::flow()
{
    QFETCH(QStringList, names);
    QFETCH(Qt::Key, open);
    QFETCH(QString, screen);
    QFETCH(QVariantMap, params);

    const int depth = shell().stackDepth();
    for (const QString &name : std::as_const(names)) {
        activate(name, open);
        if (QTest::currentTestFailed())
            return;
    }
    QTRY_VERIFY_WITH_TIMEOUT(settled(screen), 30000);
    QCOMPARE(shell().stack().last().params, params);
    QVERIFY(shell().stackDepth() > depth);

    // Escape goes back.
    const int reached = shell().stackDepth();
    key(Qt::Key_Escape);
    QTRY_VERIFY_WITH_TIMEOUT(shell().stackDepth() == reached - 1, 30000);
}

void TestKeyboardWalk::shiftTabGoesBackOneStop()
{
    tabTo(QRegularExpression(u"^فيديو$"_s));
    QQuickItem *heading = focusedControl();
    key(Qt::Key_Tab);
    QTRY_VERIFY(focusedControl() != heading);
    key(Qt::Key_Tab, Qt::ShiftModifier);
    QTRY_COMPARE(focusedControl(), heading);
}

void TestKeyboardWalk::openMenuHoldsTheKeyboard()
{
    tabTo(QRegularExpression(u"^القائمة$"_s));
    key(Qt::Key_Return);
    QQuickItem *panel = m_app.item(u"sideMenuPanel"_s);
    QTRY_VERIFY_WITH_TIMEOUT(shell().sideMenuState() == "One"_L1 && panel->isVisible() &&
                                 m_app.item(u"lstCategoriesRow"_s),
                             30000);
    // The keyboard came in with the menu, at its close control.
    QTRY_COMPARE(focusedName(), u"إغلاق القائمة"_s);
    // Round the menu's stops more than once, forwards and back.
    for (const Qt::KeyboardModifiers modifiers : {Qt::NoModifier, Qt::ShiftModifier}) {
        for (int stop = 0; stop < 60; ++stop) {
            key(Qt::Key_Tab, modifiers);
            QQuickItem *focused = window()->activeFocusItem();
            QVERIFY2(focused && panel->isAncestorOf(focused), qPrintable(focusedName()));
        }
    }
    key(Qt::Key_Escape);
    QTRY_VERIFY_WITH_TIMEOUT(shell().sideMenuState() != "One"_L1 && !panel->isVisible(), 30000);
    // Back on the menu icon, where the reader opened it.
    QTRY_COMPARE(focusedName(), u"القائمة"_s);
    // Closed, the keyboard reaches the screen again.
    tabTo(QRegularExpression(u"^فيديو$"_s));
}

void TestKeyboardWalk::activate(const QString &name, Qt::Key open)
{
    tabTo(QRegularExpression(name));
    if (QTest::currentTestFailed())
        return;
    // The reader sees where the keyboard is.
    QQuickItem *ring = window()->activeFocusItem()->findChild<QQuickItem *>(u"focusRing"_s);
    QVERIFY(ring && ring->isVisible());
    const QString before = shell().windowTitle();
    const bool menuWasOpen = shell().sideMenuState() == "One"_L1;
    key(open);
    QTRY_VERIFY_WITH_TIMEOUT(shell().windowTitle() != before ||
                                 (shell().sideMenuState() == "One"_L1) != menuWasOpen,
                             30000);
}

void TestKeyboardWalk::show(const QString &screen, const QVariantMap &params)
{
    if (screen != "HomeSmallView"_L1)
        shell().push(screen, params);
    QTRY_VERIFY_WITH_TIMEOUT(settled(screen), 30000);
}

void TestKeyboardWalk::tabInto(const QString &objectName)
{
    const auto reached = [&] {
        QQuickItem *target = m_app.item(objectName);
        QQuickItem *focused = window()->activeFocusItem();
        if (target && focused && target->isAncestorOf(focused))
            return true;
        key(Qt::Key_Tab);
        return false;
    };
    QTRY_VERIFY2_WITH_TIMEOUT(reached(), qPrintable(u"no stop inside "_s + objectName), 60000);
}

QString TestKeyboardWalk::focusDescription()
{
    QQuickItem *focused = window()->activeFocusItem();
    if (!focused)
        return u"nothing"_s;
    QString where = focusedName();
    for (QQuickItem *item = focused; item; item = item->parentItem()) {
        const QRectF rect = focused->mapRectToItem(item, focused->boundingRect());
        if (!item->objectName().isEmpty())
            where += u" < %1 at %2,%3 %4x%5 in %6x%7"_s.arg(item->objectName())
                         .arg(rect.x())
                         .arg(rect.y())
                         .arg(rect.width())
                         .arg(rect.height())
                         .arg(item->width())
                         .arg(item->height());
    }
    return where;
}

void TestKeyboardWalk::reach(const QString &control)
{
    if (control.startsWith(u'^'))
        tabTo(QRegularExpression(control));
    else
        tabInto(control);
}

bool TestKeyboardWalk::focusInSight()
{
    QQuickItem *focused = window()->activeFocusItem();
    if (!focused)
        return false;
    for (QQuickItem *view = focused->parentItem(); view; view = view->parentItem()) {
        if (!view->property("flickableDirection").isValid())
            continue;
        const QRectF inView = focused->mapRectToItem(view, focused->boundingRect());
        if (!QRectF(-1, -1, view->width() + 2, view->height() + 2).contains(inView))
            return false;
    }
    return true;
}

void TestKeyboardWalk::keysScrollTheView_data()
{
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QVariantMap>("params");
    // Controls opened by Return on the way; then, if named, the view's own
    // control that the keys are pressed on. Without one the keys go to the
    // screen, as it has the keyboard when it comes to the top.
    QTest::addColumn<QStringList>("opened");
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("view");
    QTest::addColumn<KeyMoves>("moves");

    const QVariantMap home;
    const KeyMoves pagedList{{Qt::Key_Down, Move::Onward}, {Qt::Key_PageDown, Move::Onward},
                             {Qt::Key_Up, Move::Back},     {Qt::Key_PageDown, Move::Onward},
                             {Qt::Key_PageUp, Move::Back}, {Qt::Key_Home, Move::ToStart}};
    const KeyMoves wholeView{{Qt::Key_Down, Move::Onward}, {Qt::Key_PageDown, Move::Onward},
                             {Qt::Key_End, Move::ToEnd},   {Qt::Key_Up, Move::Back},
                             {Qt::Key_PageUp, Move::Back}, {Qt::Key_Home, Move::ToStart}};
    // Right to left: Left moves on to the next item.
    const KeyMoves carousel{{Qt::Key_Left, Move::Onward},
                            {Qt::Key_Left, Move::Onward},
                            {Qt::Key_Right, Move::Back},
                            {Qt::Key_End, Move::ToEnd},
                            {Qt::Key_Home, Move::ToStart}};

    QTest::addRow("home page") << u"HomeSmallView"_s << home << QStringList{} << QString()
                               << u"homeScroller"_s << pagedList;
    QTest::addRow("home, from a latest news row")
        << u"HomeSmallView"_s << home << QStringList{}
        << u"^منتخب مصر يتأهل إلى كأس العالم FIFA 2026، "_s << u"homeScroller"_s << pagedList;
    QTest::addRow("home, top news") << u"HomeSmallView"_s << home << QStringList{}
                                    << u"topNewsScroller"_s << u"topNewsScroller"_s << carousel;
    QTest::addRow("home, top videos") << u"HomeSmallView"_s << home << QStringList{}
                                      << u"VideosScroller"_s << u"VideosScroller"_s << carousel;
    QTest::addRow("side menu") << u"HomeSmallView"_s << home << QStringList{u"^القائمة$"_s}
                               << u"lstCategories"_s << u"lstCategories"_s << wholeView;
    QTest::addRow("category") << u"CategoryView"_s
                              << QVariantMap{{u"CategoryId"_s, u"1"_s},
                                             {u"CategoryName"_s, u"محليات"_s}}
                              << QStringList{} << QString() << u"lstCategoryNews"_s << pagedList;
    QTest::addRow("video categories") << u"VideosCategoriesView"_s << QVariantMap{} << QStringList{}
                                      << QString() << u"lstVideosCategories"_s << wholeView;
    QTest::addRow("video listing")
        << u"CategoryVideosListingView"_s
        << QVariantMap{{u"CategoryId"_s, u"101"_s}, {u"CategoryName"_s, u"أخبار"_s}}
        << QStringList{} << QString() << u"lstVideosCategoriesListing"_s << pagedList;
    QTest::addRow("article") << u"DetailsView"_s << QVariantMap{{u"NewsId"_s, u"1420"_s}}
                             << QStringList{} << QString() << u"NewsDetailsScroller"_s << wholeView;
    QTest::addRow("weather") << u"WeatherView"_s << QVariantMap{} << QStringList{} << QString()
                             << u"WeatherScroller"_s << wholeView;
}

void TestKeyboardWalk::keysScrollTheView()
{
    QFETCH(QString, screen);
    QFETCH(QVariantMap, params);
    QFETCH(QStringList, opened);
    QFETCH(QString, from);
    QFETCH(QString, view);
    QFETCH(KeyMoves, moves);

    show(screen, params);
    for (const QString &name : std::as_const(opened)) {
        activate(name);
        if (QTest::currentTestFailed())
            return;
    }
    if (!from.isEmpty())
        reach(from);
    if (QTest::currentTestFailed())
        return;

    QQuickItem *scrolled = m_app.item(view);
    QVERIFY(scrolled);
    // At some window sizes the whole content fits: then no key moves it.
    const bool fits =
        scrolled->property(horizontal(scrolled) ? "contentWidth" : "contentHeight").toDouble() <=
        (horizontal(scrolled) ? scrolled->width() : scrolled->height());
    for (const KeyMove &move : std::as_const(moves)) {
        const double before = readingPosition(scrolled);
        // Where the content is not much longer than the view, an earlier key
        // may have reached the end (or the start) already.
        const bool wasAtEnd = atEnd(scrolled);
        const bool wasAtStart = atStart(scrolled);
        key(move.key);
        const auto moved = [&] {
            if (fits)
                return qAbs(readingPosition(scrolled)) < 0.5 && atStart(scrolled);
            switch (move.move) {
            case Move::Onward:
                return readingPosition(scrolled) > before + 1 ||
                       (wasAtEnd && qAbs(readingPosition(scrolled) - before) < 0.5);
            case Move::Back:
                return readingPosition(scrolled) < before - 1 ||
                       (wasAtStart && qAbs(readingPosition(scrolled) - before) < 0.5);
            case Move::ToStart:
                return atStart(scrolled);
            case Move::ToEnd:
                return atEnd(scrolled);
            }
            return false;
        };
        QTRY_VERIFY2_WITH_TIMEOUT(
            moved(),
            qPrintable(
                u"key %1 from %2, now at %3 (content %4, view %5x%6, focus on %7)"_s.arg(move.key)
                    .arg(before)
                    .arg(readingPosition(scrolled))
                    .arg(scrolled->property(horizontal(scrolled) ? "contentWidth" : "contentHeight")
                             .toDouble())
                    .arg(scrolled->width())
                    .arg(scrolled->height())
                    .arg(focusDescription())),
            10000);
    }
}

void TestKeyboardWalk::endLoadsTheNextPage_data()
{
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QVariantMap>("params");
    QTest::addColumn<QString>("list");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("field"); // the next page's index: the rows so far
    QTest::addColumn<int>("page");      // the rows a page brings

    QTest::addRow("home") << u"HomeSmallView"_s << QVariantMap{} << u"homeScroller"_s
                          << u"feeds/getNews.aspx"_s << u"li"_s << 30;
    QTest::addRow("category") << u"CategoryView"_s
                              << QVariantMap{{u"CategoryId"_s, u"1"_s},
                                             {u"CategoryName"_s, u"محليات"_s}}
                              << u"lstCategoryNews"_s << u"feeds/getCategoryNews.aspx"_s
                              << u"LastIndex"_s << 40;
}

void TestKeyboardWalk::endLoadsTheNextPage()
{
    QFETCH(QString, screen);
    QFETCH(QVariantMap, params);
    QFETCH(QString, list);
    QFETCH(QString, path);
    QFETCH(QString, field);
    QFETCH(int, page);

    show(screen, params);
    QQuickItem *view = m_app.item(list);
    // Whole pages in, as many as the place the screen came back to needs.
    QTRY_VERIFY_WITH_TIMEOUT(m_app.pageAtRest() && view->property("count").toInt() % page == 0 &&
                                 view->property("count").toInt() > 0 &&
                                 !view->property("moving").toBool(),
                             30000);
    const int rows = view->property("count").toInt();
    const QString next = QString::number(rows);
    m_app.server().reset();

    key(Qt::Key_End);
    QTRY_COMPARE_WITH_TIMEOUT(m_app.server().requestsTo(path, field, next), 1, 30000);
    QTRY_COMPARE_WITH_TIMEOUT(view->property("count").toInt(), rows + page, 30000);
    // On into the rows that came, the way asked once.
    QTRY_VERIFY_WITH_TIMEOUT(m_app.pageAtRest() && !view->property("moving").toBool(), 30000);
    const double before = readingPosition(view);
    key(Qt::Key_Down);
    QTRY_VERIFY2(readingPosition(view) > before + 1,
                 qPrintable(u"at %1 from %2 of %3 (%4 rows from %5)"_s.arg(readingPosition(view))
                                .arg(before)
                                .arg(view->property("contentHeight").toDouble())
                                .arg(view->property("count").toInt())
                                .arg(rows)));
    QCOMPARE(m_app.server().requestsTo(path, field, next), 1);
}

void TestKeyboardWalk::tabBringsTheControlIntoView_data()
{
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QVariantMap>("params");
    QTest::addColumn<QString>("from"); // reached as reach() says
    QTest::addColumn<QString>("list"); // the view the walk takes with it
    QTest::addColumn<int>("stops");    // Tabs on from there, one after another

    QTest::addRow("home, latest news")
        << u"HomeSmallView"_s << QVariantMap{} << u"^منتخب مصر يتأهل إلى كأس العالم FIFA 2026، "_s
        << u"homeScroller"_s << 16;
    QTest::addRow("home, top news")
        << u"HomeSmallView"_s << QVariantMap{} << u"topNewsScroller"_s << u"topNewsScroller"_s << 4;
    QTest::addRow("category") << u"CategoryView"_s
                              << QVariantMap{{u"CategoryId"_s, u"1"_s},
                                             {u"CategoryName"_s, u"محليات"_s}}
                              << u"lstCategoryNews"_s << u"lstCategoryNews"_s << 16;
}

void TestKeyboardWalk::tabBringsTheControlIntoView()
{
    QFETCH(QString, screen);
    QFETCH(QVariantMap, params);
    QFETCH(QString, from);
    QFETCH(QString, list);
    QFETCH(int, stops);

    show(screen, params);
    reach(from);
    if (QTest::currentTestFailed())
        return;
    QQuickItem *view = m_app.item(list);
    const double start = readingPosition(view);
    QStringList names{focusedName()};
    for (int stop = 0; stop < stops; ++stop) {
        QTRY_VERIFY2(focusInSight(), qPrintable(focusDescription()));
        key(Qt::Key_Tab);
        QTRY_VERIFY(focusedName() != names.last());
        // Each stop is a new one, in the list's order: none comes twice.
        QVERIFY2(!names.contains(focusedName()), qPrintable(names.join(u" | "_s)));
        names << focusedName();
        QVERIFY2(view->isAncestorOf(window()->activeFocusItem()), qPrintable(focusDescription()));
    }
    QTRY_VERIFY2(focusInSight(), qPrintable(focusDescription()));
    // The walk took the view with it, beyond its first sight.
    const double travelled = readingPosition(view) - start;
    QVERIFY2(travelled > (horizontal(view) ? view->width() : view->height()) / 2,
             qPrintable(u"%1 travelled: %2"_s.arg(travelled).arg(names.join(u" | "_s))));
}

void TestKeyboardWalk::focusFollowsPushAndBack_data()
{
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QVariantMap>("params");
    QTest::addColumn<QString>("from"); // reached as reach() says
    QTest::addColumn<int>("tabs");     // on from there, to the control that opens
    QTest::addColumn<QString>("opens");

    const QString firstLatest = u"^منتخب مصر يتأهل إلى كأس العالم FIFA 2026، "_s;
    QTest::addRow("home, a latest news row")
        << u"HomeSmallView"_s << QVariantMap{} << firstLatest << 0 << u"DetailsView"_s;
    QTest::addRow("home, a row below the fold")
        << u"HomeSmallView"_s << QVariantMap{} << firstLatest << 12 << u"DetailsView"_s;
    QTest::addRow("home, the second top news")
        << u"HomeSmallView"_s << QVariantMap{} << u"topNewsScroller"_s << 1 << u"DetailsView"_s;
    QTest::addRow("category, a row below the fold")
        << u"CategoryView"_s
        << QVariantMap{{u"CategoryId"_s, u"1"_s}, {u"CategoryName"_s, u"محليات"_s}}
        << u"lstCategoryNews"_s << 9 << u"DetailsView"_s;
    QTest::addRow("video categories, a category")
        << u"VideosCategoriesView"_s << QVariantMap{} << u"^فيديوهات "_s << 0
        << u"CategoryVideosListingView"_s;
}

void TestKeyboardWalk::focusFollowsPushAndBack()
{
    QFETCH(QString, screen);
    QFETCH(QVariantMap, params);
    QFETCH(QString, from);
    QFETCH(int, tabs);
    QFETCH(QString, opens);

    show(screen, params);
    reach(from);
    for (int tab = 0; tab < tabs; ++tab)
        key(Qt::Key_Tab);
    QTRY_VERIFY(focusInSight());
    const QString opener = focusedName();
    QVERIFY(!opener.isEmpty());
    const int depth = shell().stackDepth();

    // Pushed: the new screen has the keyboard, and the next Tab starts in it.
    key(Qt::Key_Return);
    QTRY_VERIFY_WITH_TIMEOUT(settled(opens), 30000);
    QQuickItem *page = m_app.item(opens);
    QCOMPARE(window()->activeFocusItem(), page);
    key(Qt::Key_Tab);
    QTRY_VERIFY(page->isAncestorOf(window()->activeFocusItem()));

    // Back: the control that opened it has the keyboard again, in sight.
    key(Qt::Key_Escape);
    QTRY_VERIFY_WITH_TIMEOUT(shell().stackDepth() == depth && settled(screen), 30000);
    QTRY_COMPARE_WITH_TIMEOUT(focusedName(), opener, 30000);
    QTRY_VERIFY2(focusInSight(), qPrintable(focusDescription()));
}

QQuickItem *TestKeyboardWalk::focusedControl()
{
    QQuickItem *focused = window()->activeFocusItem();
    return focused ? focused->parentItem() : nullptr;
}

QString TestKeyboardWalk::focusedName()
{
    // The name is on the control, on what a touch target draws, or on the
    // text a target is laid over.
    QQuickItem *control = focusedControl();
    if (!control)
        return {};
    if (const QString own = accessibleName(control); !own.isEmpty())
        return own;
    if (const QString drawn = accessibleName(control->property("control").value<QQuickItem *>());
        !drawn.isEmpty())
        return drawn;
    return accessibleName(control->parentItem());
}

void TestKeyboardWalk::tabTo(const QRegularExpression &name, Qt::KeyboardModifiers modifiers)
{
    // One stop a look, round and round while the screen fills.
    QStringList passed;
    const auto reached = [&] {
        if (settled(shell().currentScreen()->screenName()) && name.match(focusedName()).hasMatch())
            return true;
        key(Qt::Key_Tab, modifiers);
        passed = (passed << focusedName()).mid(qMax(0, int(passed.size()) - 60));
        return false;
    };
    QTRY_VERIFY2_WITH_TIMEOUT(reached(),
                              qPrintable(u"no stop named %1 among the last: %2"_s.arg(
                                  name.pattern(), passed.join(u" | "_s))),
                              60000);
}

bool TestKeyboardWalk::settled(const QString &screen)
{
    Screen *top = shell().currentScreen();
    return top && top->screenName() == screen && m_app.pageAtRest() &&
           m_app.items(screen).size() == 1 &&
           (screen != "HomeSmallView"_L1 || !m_app.items(u"homeScroller"_s).isEmpty());
}

void TestKeyboardWalk::key(Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    // Keys go to the window that has the keyboard.
    window()->requestActivate();
    QVERIFY(QTest::qWaitForWindowActive(window()));
    QTest::keyClick(window(), key, modifiers);
}

QTEST_MAIN(TestKeyboardWalk)
#include "tst_keyboardwalk.moc"
