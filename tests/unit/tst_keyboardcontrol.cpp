/*
 * Builds a small QML window from a string and sends it focus changes and key clicks, to check
 * which keys a KeyboardControl takes and how its focus ring appears, follows and hides. The window
 * is made once and shared by all tests, which find their items by objectName. Before each test or
 * table row, init() restores the key counter and the control's size; focus and rings already made
 * carry over.
 */
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQmlExtensionPlugin>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

#include <memory>

// Links in the module's plugin, on which the harness's "import Dovrel" depends.
Q_IMPORT_QML_PLUGIN(DovrelPlugin)

using namespace Qt::Literals::StringLiterals;

// A keyboard stop laid over a control, the control's parent counting the keys
// that pass the stop, and another stop to move the keyboard to.
class TestKeyboardControl : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void keys_data();
    void keys();
    void ringIsMadeOnFirstFocusAndFollows();

private:
    QQuickItem *item(const QString &objectName) const
    {
        return m_window->findChild<QQuickItem *>(objectName);
    }
    // Searches anew on each call and returns null as long as the stop has no ring, which is how
    // the tests see whether one has been made.
    static QQuickItem *ring(QQuickItem *stop)
    {
        return stop->findChild<QQuickItem *>(u"focusRing"_s);
    }

    // Where the ring is drawn, in the stop's coordinates.
    static QRectF around(QQuickItem *ring, QQuickItem *stop)
    {
        return ring->mapRectToItem(stop, QRectF(QPointF(), ring->size()));
    }

    // Declared before the window so that it outlives it: members are destroyed in reverse order,
    // and the window's objects belong to this engine.
    QQmlEngine m_engine;
    std::unique_ptr<QQuickWindow> m_window;
};

void TestKeyboardControl::initTestCase()
{
    m_engine.addImportPath(u"qrc:/qt/qml"_s);
    QQmlComponent component(&m_engine);
    // Both stops lie inside "passed", so a key that a stop does not accept travels up the parents
    // and is counted there.
    component.setData(R"(
        import QtQuick
        import Dovrel
        Window {
            width: 300; height: 200
            visible: true
            Item {
                objectName: "passed"
                property int keys: 0
                width: 300; height: 200
                Keys.onPressed: keys++
                Item {
                    objectName: "control"
                    width: 120; height: 60
                    KeyboardControl { objectName: "stop" }
                }
                Item {
                    y: 100; width: 50; height: 50
                    KeyboardControl { objectName: "other" }
                }
            }
        }
    )",
                      QUrl(u"qrc:/tst_keyboardcontrol/Harness.qml"_s));
    // If the QML fails to load, the cast yields null and the next line prints the component's
    // errors.
    m_window.reset(qobject_cast<QQuickWindow *>(component.create()));
    QVERIFY2(m_window, qPrintable(component.errorString()));
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
}

void TestKeyboardControl::init()
{
    // Runs before every row of keys() as well, so the count can be compared with exactly 0 or 1.
    item(u"passed"_s)->setProperty("keys", 0);
    item(u"control"_s)->setSize({120, 60});
}

void TestKeyboardControl::keys_data()
{
    QTest::addColumn<Qt::Key>("key");
    QTest::addColumn<bool>("activates");

    QTest::addRow("return") << Qt::Key_Return << true;
    QTest::addRow("enter") << Qt::Key_Enter << true;
    QTest::addRow("space") << Qt::Key_Space << true;
    QTest::addRow("letter") << Qt::Key_A << false;
    QTest::addRow("escape") << Qt::Key_Escape << false;
}

// The keys that do what a tap does stop at the control; the others go on to
// what is around it.
void TestKeyboardControl::keys()
{
    QFETCH(Qt::Key, key);
    QFETCH(bool, activates);

    auto *stop = item(u"stop"_s);
    // The string form of the signal is needed because the stop is known here only as a QQuickItem,
    // which has no activated() of its own.
    QSignalSpy activated(stop, SIGNAL(activated()));
    stop->forceActiveFocus(Qt::TabFocusReason);
    // Active focus also needs the window to be active, which may take the platform a moment.
    QTRY_VERIFY(stop->hasActiveFocus());

    QTest::keyClick(m_window.get(), key);
    // Return must give one activation and no passed key, the letter A the reverse. The counter
    // handles presses only, so the release in a click adds nothing.
    QCOMPARE(activated.size(), activates ? 1 : 0);
    QCOMPARE(item(u"passed"_s)->property("keys").toInt(), activates ? 0 : 1);
}

void TestKeyboardControl::ringIsMadeOnFirstFocusAndFollows()
{
    // Uses the other stop because keys(), which runs earlier, has already focused "stop"; this one
    // has yet to get its first focus and so has no ring.
    auto *stop = item(u"other"_s);
    auto *control = stop->parentItem();
    QCOMPARE(stop->size(), control->size());
    QVERIFY(stop->activeFocusOnTab());
    QVERIFY(!ring(stop));

    stop->forceActiveFocus(Qt::TabFocusReason);
    QTRY_VERIFY(ring(stop));
    QQuickItem *made = ring(stop);
    QVERIFY(made->isVisible());
    // The ring stands 2 outside the 50 by 50 stop on each side: 50 + 2 + 2 = 54.
    QCOMPARE(around(made, stop), QRectF(-2, -2, 54, 54));

    // The stop covers its control however the control is resized.
    control->setSize({80, 44});
    QCOMPARE(stop->size(), QSizeF(80, 44));
    // The same 2 on each side of the new size: 80 becomes 84 and 44 becomes 48.
    QCOMPARE(around(made, stop), QRectF(-2, -2, 84, 48));

    item(u"stop"_s)->forceActiveFocus(Qt::TabFocusReason);
    QTRY_VERIFY(!made->isVisible());
    stop->forceActiveFocus(Qt::TabFocusReason);
    QTRY_VERIFY(made->isVisible());
    // Losing focus hides the ring and regaining it shows the same object, not a second one.
    QCOMPARE(ring(stop), made);
}

QTEST_MAIN(TestKeyboardControl)
#include "tst_keyboardcontrol.moc"
