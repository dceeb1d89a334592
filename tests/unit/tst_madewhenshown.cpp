/*
 * Builds a MadeWhenShown from inline QML and watches from C++ which item it holds while shown is
 * switched on, off and on again. Rows start it hidden or shown, and both must end with the same
 * single item.
 */
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQmlExtensionPlugin>
#include <QQuickItem>
#include <QTest>

#include <memory>

Q_IMPORT_QML_PLUGIN(DovrelPlugin)

using namespace Qt::Literals::StringLiterals;

// A part made the first time it is to show: nothing before, the same part
// kept after it hides again.
class TestMadeWhenShown : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void madeOnFirstShowAndKept_data();
    void madeOnFirstShowAndKept();

private:
    QQmlEngine m_engine;
};

void TestMadeWhenShown::madeOnFirstShowAndKept_data()
{
    QTest::addColumn<bool>("shownAtFirst");
    QTest::addRow("hidden at first") << false;
    QTest::addRow("shown at first") << true;
}

void TestMadeWhenShown::madeOnFirstShowAndKept()
{
    QFETCH(bool, shownAtFirst);
    m_engine.addImportPath(u"qrc:/qt/qml"_s);
    QQmlComponent component(&m_engine);
    component.setData(R"(
        import QtQuick
        import Dovrel
        MadeWhenShown {
            sourceComponent: Rectangle { implicitWidth: 40; implicitHeight: 30 }
        }
    )",
                      QUrl(u"qrc:/tst_madewhenshown.qml"_s));
    // The initial value is set while the object is being created, so the second row does not pass
    // through a hidden state first. The engine is a member of the test and outlives the part.
    std::unique_ptr<QObject> part(
        component.createWithInitialProperties({{u"shown"_s, shownAtFirst}}));
    QVERIFY2(part, qPrintable(component.errorString()));
    auto *loader = qobject_cast<QQuickItem *>(part.get());
    const auto made = [&] { return loader->property("item").value<QQuickItem *>(); };

    QCOMPARE(made() != nullptr, shownAtFirst);
    // With nothing made the part takes no height; afterwards it has the Rectangle's implicit 40 by
    // 30.
    QCOMPARE(loader->height(), shownAtFirst ? 30.0 : 0.0);
    loader->setProperty("shown", true);
    QQuickItem *first = made();
    QVERIFY(first);
    QCOMPARE(loader->size(), QSizeF(40, 30));
    loader->setProperty("shown", false);
    // Compares pointers: an equal but newly made item would fail.
    QCOMPARE(made(), first);
    loader->setProperty("shown", true);
    QCOMPARE(made(), first);
}

QTEST_MAIN(TestMadeWhenShown)
#include "tst_madewhenshown.moc"
