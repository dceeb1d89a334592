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

QString accessibleName(QQuickItem *item)
{
    return item ? QQmlProperty(item, u"Accessible.name"_s, qmlContext(item)).read().toString()
                : QString();
}

} // namespace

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

private:
    QQuickWindow *window() { return m_app.runtime().window(); }
    DovrelNewsMobileApp &shell() { return m_app.runtime().shell(); }
    // The control the keyboard is on, and what a screen reader calls it.
    QQuickItem *focusedControl();
    QString focusedName();
    // Tabs (backwards with Shift) until the control whose name matches has
    // the keyboard, at most once round every stop.
    void tabTo(const QRegularExpression &name, Qt::KeyboardModifiers modifiers = {});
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
    // Closed, the keyboard reaches the screen again.
    tabTo(QRegularExpression(u"^فيديو$"_s));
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
