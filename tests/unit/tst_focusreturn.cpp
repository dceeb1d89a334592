#include "Components/FocusReturn.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QTest>

#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {

// A page with a control of its own, and a list with a header holding a
// control and a carousel, rows each holding a control, and a footer.
const QByteArray Page = R"(
import QtQuick
Item {
    width: 300; height: 400
    Item {
        Item { objectName: "ownControl"; width: 44; height: 44; activeFocusOnTab: true }
    }
    ListView {
        objectName: "list"
        y: 50; width: 300; height: 350
        model: 40
        header: Column {
            width: 300
            Item { objectName: "headerControl"; width: 44; height: 44; activeFocusOnTab: true }
            ListView {
                width: 300; height: 60
                orientation: ListView.Horizontal
                model: 6
                delegate: Item {
                    id: slide
                    required property int index
                    width: 200; height: 60
                    Item {
                        objectName: "slideControl" + slide.index
                        width: 44; height: 44; activeFocusOnTab: true
                    }
                }
            }
        }
        delegate: Item {
            id: row
            required property int index
            width: 300; height: 40
            Item {
                objectName: "rowControl" + row.index
                width: 44; height: 44; activeFocusOnTab: true
            }
        }
        footer: Item {
            width: 300; height: 60
            Item { objectName: "footerControl"; width: 44; height: 44; activeFocusOnTab: true }
        }
    }
}
)";

QQuickItem *find(QQuickItem *root, const QString &objectName)
{
    if (root->objectName() == objectName)
        return root;
    for (QQuickItem *child : root->childItems())
        if (QQuickItem *found = find(child, objectName))
            return found;
    return nullptr;
}

// Lists lay out when polished, which a page without a window never is.
void layOut(QQuickItem *root)
{
    root->ensurePolished();
    for (QQuickItem *child : root->childItems())
        layOut(child);
}

} // namespace

// The way down from a page to the control that had the keyboard, and the
// same control found again in the page made afresh.
class TestFocusReturn : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void foundAgainInAFreshPage_data();
    void foundAgainInAFreshPage();
    void notInThePage();
    void aRowNotMadeIsNotThere();

private:
    std::unique_ptr<QQuickItem> makePage();

    QQmlEngine m_engine;
};

std::unique_ptr<QQuickItem> TestFocusReturn::makePage()
{
    QQmlComponent component(&m_engine);
    component.setData(Page, QUrl(u"qrc:/page.qml"_s));
    std::unique_ptr<QQuickItem> page(qobject_cast<QQuickItem *>(component.create()));
    if (!page)
        qWarning() << component.errors();
    else
        layOut(page.get());
    return page;
}

void TestFocusReturn::foundAgainInAFreshPage_data()
{
    QTest::addColumn<QString>("control");

    QTest::addRow("the page's own") << u"ownControl"_s;
    QTest::addRow("in the list's header") << u"headerControl"_s;
    QTest::addRow("a row's") << u"rowControl3"_s;
    QTest::addRow("the first row's") << u"rowControl0"_s;
    QTest::addRow("a carousel's item, in the header") << u"slideControl1"_s;
    QTest::addRow("the list's footer") << u"footerControl"_s;
}

void TestFocusReturn::foundAgainInAFreshPage()
{
    QFETCH(QString, control);

    const std::unique_ptr<QQuickItem> before = makePage();
    QVERIFY(before);
    QQuickItem *focused = find(before.get(), control);
    QVERIFY(focused);
    const std::optional<FocusReturn::Path> path = FocusReturn::pathTo(before.get(), focused);
    QVERIFY(path);
    QCOMPARE(FocusReturn::follow(before.get(), *path), focused);

    // Made afresh, the rows in another order among their siblings.
    const std::unique_ptr<QQuickItem> after = makePage();
    QVERIFY(after);
    QQuickItem *list = find(after.get(), u"list"_s);
    auto *content = list->property("contentItem").value<QQuickItem *>();
    const QList<QQuickItem *> children = content->childItems();
    for (qsizetype i = 1; i < children.size(); ++i)
        children[i]->stackBefore(children.first());
    QQuickItem *found = FocusReturn::follow(after.get(), *path);
    QVERIFY(found);
    QCOMPARE(found->objectName(), control);
}

void TestFocusReturn::notInThePage()
{
    const std::unique_ptr<QQuickItem> page = makePage();
    const std::unique_ptr<QQuickItem> other = makePage();
    QVERIFY(page && other);
    QVERIFY(!FocusReturn::pathTo(page.get(), find(other.get(), u"rowControl3"_s)));
    QVERIFY(!FocusReturn::pathTo(page.get(), nullptr));
    QVERIFY(!FocusReturn::pathTo(nullptr, find(page.get(), u"rowControl3"_s)));
    // The page itself takes the keyboard when it comes back anyway.
    QVERIFY(!FocusReturn::pathTo(page.get(), page.get()));
}

void TestFocusReturn::aRowNotMadeIsNotThere()
{
    const std::unique_ptr<QQuickItem> page = makePage();
    QVERIFY(page);
    QQuickItem *row = find(page.get(), u"rowControl3"_s);
    std::optional<FocusReturn::Path> path = FocusReturn::pathTo(page.get(), row);
    QVERIFY(path);
    // The same way to a row far below the view, which the list has not made,
    // and to a child that is not there.
    for (FocusReturn::Step &step : *path)
        if (step.kind == FocusReturn::Step::Row)
            step.index = 39;
    QCOMPARE(FocusReturn::follow(page.get(), *path), nullptr);
    FocusReturn::Path tooFar = *FocusReturn::pathTo(page.get(), row);
    tooFar.append({FocusReturn::Step::Child, 5});
    QCOMPARE(FocusReturn::follow(page.get(), tooFar), nullptr);
}

QTEST_MAIN(TestFocusReturn)
#include "tst_focusreturn.moc"
