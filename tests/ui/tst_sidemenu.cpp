#include "AppUnderTest.h"
#include "Components/CategoryEntry.h"
#include "ItemSearch.h"

#include <QQmlContext>
#include <QQmlExtensionPlugin>
#include <QQmlProperty>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QTest>

Q_IMPORT_QML_PLUGIN(DovrelPlugin)

using namespace Qt::Literals::StringLiterals;

// The side menu in the real app against the sample server, at one window
// size: the phone's unless DOVREL_TEST_WINDOW_SIZE names another. It comes
// in from the right over the action bar, its categories open and close their
// sub-lists, its entries open their screens, and every tappable part is big
// enough for a finger and named for a screen reader.
class TestSideMenu : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init() { QTest::failOnWarning(QRegularExpression(u".*"_s)); }
    void opensFromTheMenuIconOverTheScreen();
    void categoryOpensAndClosesItsSubList();
    void tappables_data();
    void tappables();
    void subListStaysOpenWhenScrolledAway();
    void subCategoryOpensItsScreen();
    void tapBesideTheMenuClosesIt();
    void menuIconStaysOverTheOpenMenu();

private:
    QQuickWindow *window() { return m_app.runtime().window(); }
    DovrelNewsMobileApp &shell() { return m_app.runtime().shell(); }
    QQuickItem *item(const QString &objectName) const { return m_app.item(objectName); }
    QQuickItem *panel() const { return item(u"sideMenuPanel"_s); }
    void screenshot(const QString &name) const { QVERIFY(m_app.screenshot(name + u'-' + m_size)); }
    void click(const QQuickItem *it)
    {
        const QPointF centre = it->mapToScene(QPointF(it->width() / 2, it->height() / 2));
        QTest::mouseClick(window(), Qt::LeftButton, {}, centre.toPoint());
    }
    // Opens the menu with the icon, unless it is open, and waits until it
    // has come all the way in.
    void openMenu();
    // The entry of the first category that has sub-categories.
    QQuickItem *entryWithSubCategories();
    // The entry the list shows for that logic, if it shows one.
    QQuickItem *entryFor(const CategoryEntry *logic);
    // Opens or closes the entry's sub-list with a tap on its row, and waits
    // until it is all the way open or shut.
    void tapRowUntil(QQuickItem *entry, bool open);
    QQuickItem *inside(QQuickItem *root, const QString &objectName)
    {
        const QList<QQuickItem *> found = itemsNamed(root, objectName);
        return found.isEmpty() ? nullptr : found.first();
    }

    AppUnderTest m_app;
    QString m_size;
};

void TestSideMenu::initTestCase()
{
    m_size = AppUnderTest::windowSize();
    QString error;
    QVERIFY2(m_app.startServer(&error), qPrintable(error));
    // The menu's first two requests fail: it asks again by itself, silently.
    m_app.server().failNext(u"feeds/getCategoriesV2.aspx"_s, u"500"_s, 2);
    QVERIFY2(m_app.startApp(&error, {u"--window-size"_s, m_size}), qPrintable(error));
    QTRY_VERIFY(item(u"HomeSmallView"_s));
}

void TestSideMenu::openMenu()
{
    if (shell().sideMenuState() != "One"_L1) {
        click(item(u"imageSettingsTouchTarget"_s));
        QTRY_COMPARE(shell().sideMenuState(), u"One"_s);
    }
    QTRY_COMPARE(panel()->x(), window()->width() - panel()->width());
}

QQuickItem *TestSideMenu::entryWithSubCategories()
{
    for (QQuickItem *entry : m_app.items(u"lstCategoriesItemRenderer"_s)) {
        const auto *logic = entry->property("entry").value<CategoryEntry *>();
        if (logic && logic->listSubCatCount() > 0)
            return entry;
    }
    return nullptr;
}

QQuickItem *TestSideMenu::entryFor(const CategoryEntry *logic)
{
    for (QQuickItem *entry : m_app.items(u"lstCategoriesItemRenderer"_s)) {
        if (entry->property("entry").value<CategoryEntry *>() == logic)
            return entry;
    }
    return nullptr;
}

void TestSideMenu::tapRowUntil(QQuickItem *entry, bool open)
{
    const auto *logic = entry->property("entry").value<CategoryEntry *>();
    QQuickItem *box = inside(entry, u"BcSubCategory"_s);
    if ((box->height() > 0) != open)
        click(inside(entry, u"lstCategoriesRow"_s));
    QTRY_COMPARE(box->height(), open ? logic->ListHieght() : 0.0);
}

void TestSideMenu::opensFromTheMenuIconOverTheScreen()
{
    QCOMPARE(shell().sideMenuState(), u"Two"_s);
    QVERIFY(!panel()->isVisible()); // waiting past the right edge
    openMenu();
    // MenuWidth wide, the whole window high, over the action bar, at the
    // right: the side the lines start on.
    const double menuWidth = shell().sharedConstants()->MenuWidth();
    QCOMPARE(panel()->width(), menuWidth);
    QCOMPARE(panel()->height(), double(window()->height()));
    QCOMPARE(panel()->mapToScene({0, 0}), QPointF(window()->width() - menuWidth, 0));
    QVERIFY(panel()->z() > item(u"actionBar"_s)->z());
    QVERIFY(item(u"sideMenuScrim"_s)->isVisible());
    // The sample server's ten entries, each closed, after two failures and
    // no message.
    QQuickItem *list = item(u"lstCategories"_s);
    QTRY_COMPARE_WITH_TIMEOUT(list->property("count").toInt(), 10, 20000);
    // Three sends, or one more where a failure came after the next tick.
    QVERIFY(m_app.server().requestsTo(u"feeds/getCategoriesV2.aspx"_s) >= 3);
    QVERIFY(!item(u"lblMessage"_s) || !item(u"lblMessage"_s)->isVisible());
    QTRY_VERIFY(entryWithSubCategories());
    for (QQuickItem *box : m_app.items(u"BcSubCategory"_s))
        QCOMPARE(box->height(), 0.0);
    // Right to left: a label starts at the right and the go-link ends the
    // row at the left.
    QQuickItem *entry = entryWithSubCategories();
    QQuickItem *row = inside(entry, u"lstCategoriesRow"_s);
    QQuickItem *link = inside(entry, u"GoToCatLink"_s);
    QVERIFY(link->mapToScene({0, 0}).x() < row->mapToScene({0, 0}).x());
    QCOMPARE(row->mapToScene({row->width(), 0}).x(), double(window()->width()));
    screenshot(u"side-menu"_s);
}

void TestSideMenu::categoryOpensAndClosesItsSubList()
{
    openMenu();
    QQuickItem *entry = entryWithSubCategories();
    QVERIFY(entry);
    auto *logic = entry->property("entry").value<CategoryEntry *>();
    QQuickItem *box = inside(entry, u"BcSubCategory"_s);
    QQuickItem *arrow = inside(entry, u"ArrowCat"_s);
    QVERIFY(arrow->isVisible());
    QCOMPARE(arrow->rotation(), 0.0);
    QTRY_VERIFY(logic->ListHieght() > 0);
    // An entry without sub-categories shows no arrow.
    int withoutArrow = 0;
    for (QQuickItem *other : m_app.items(u"lstCategoriesItemRenderer"_s)) {
        if (other->property("entry").value<CategoryEntry *>()->listSubCatCount() == 0) {
            QVERIFY(!inside(other, u"ArrowCat"_s)->isVisible());
            ++withoutArrow;
        }
    }
    QVERIFY(withoutArrow > 0);

    click(inside(entry, u"lstCategoriesRow"_s));
    QTRY_COMPARE(box->height(), logic->ListHieght());
    QTRY_COMPARE(arrow->rotation(), -90.0);
    QTRY_COMPARE(inside(entry, u"VgSubCategory"_s)->opacity(), 1.0);
    QCOMPARE(shell().sideMenuState(), u"One"_s);
    QCOMPARE(shell().stackDepth(), 1);
    // The first sub-entry has no separator and gives it no room.
    const QList<QQuickItem *> subs = itemsNamed(entry, u"lstSubCategoriesItemRenderer"_s);
    QCOMPARE(subs.size(), logic->listSubCatCount());
    QVERIFY(subs.size() > 1);
    QVERIFY(!inside(subs.at(0), u"Sep"_s)->isVisible());
    QCOMPARE(inside(subs.at(0), u"lstSubCategoriesRow"_s)->y(), 0.0);
    QVERIFY(inside(subs.at(1), u"Sep"_s)->isVisible());
    QVERIFY(inside(subs.at(1), u"lstSubCategoriesRow"_s)->y() > 0);
    screenshot(u"side-menu-sub-list"_s);

    click(inside(entry, u"lstCategoriesRow"_s));
    QTRY_COMPARE(box->height(), 0.0);
    QTRY_COMPARE(arrow->rotation(), 0.0);
    QCOMPARE(shell().sideMenuState(), u"One"_s);
    QCOMPARE(panel()->x(), window()->width() - panel()->width());
}

void TestSideMenu::tappables_data()
{
    QTest::addColumn<QString>("target");

    for (const char *name :
         {"imageSettingsOverMenu", "GoToSettings", "GoToDovrelWebsite", "GoToKestrane",
          "lstCategoriesRow", "GoToCatLink", "lstSubCategoriesRow"})
        QTest::addRow("%s", name) << QString::fromLatin1(name);
}

void TestSideMenu::tappables()
{
    QFETCH(QString, target);

    openMenu();
    QQuickItem *entry = entryWithSubCategories();
    QQuickItem *box = inside(entry, u"BcSubCategory"_s);
    if (box->height() == 0)
        click(inside(entry, u"lstCategoriesRow"_s));
    QTRY_COMPARE(box->height(), entry->property("entry").value<CategoryEntry *>()->ListHieght());
    QQuickItem *it = target.startsWith("lst"_L1) || target == "GoToCatLink"_L1
                         ? inside(entry, target)
                         : item(target);
    QVERIFY(it && it->isVisible());
    // At least 44 x 44 units that a finger reaches inside the panel.
    QRectF rect =
        it->mapRectToScene(it->boundingRect()) & panel()->mapRectToScene(panel()->boundingRect());
    for (const QQuickItem *up = it->parentItem(); up; up = up->parentItem()) {
        if (up->clip())
            rect &= up->mapRectToScene(up->boundingRect());
    }
    QVERIFY2(rect.width() >= 44 && rect.height() >= 44,
             qPrintable(u"%1 x %2"_s.arg(rect.width()).arg(rect.height())));
    // Named, in Arabic, for a screen reader.
    const QString name = QQmlProperty(it, u"Accessible.name"_s, qmlContext(it)).read().toString();
    QVERIFY2(name.contains(QRegularExpression(u"\\p{Arabic}"_s)), qPrintable(name));
}

void TestSideMenu::subListStaysOpenWhenScrolledAway()
{
    openMenu();
    QQuickItem *list = item(u"lstCategories"_s);
    // Every sub-list open makes the list longer than the panel; with no
    // entries kept beyond the view, one scrolled away is made again.
    const QVariant cacheBuffer = list->property("cacheBuffer");
    list->setProperty("cacheBuffer", 0);
    QPointer<QQuickItem> entry = entryWithSubCategories();
    QVERIFY(entry);
    const auto *logic = entry->property("entry").value<CategoryEntry *>();
    // Each opened pushes the ones below it down, out of the list if far
    // enough.
    for (int row = 0; const CategoryEntry *other = shell().menu()->entry(row); ++row) {
        if (QQuickItem *shown = entryFor(other); shown && other->listSubCatCount() > 0)
            tapRowUntil(shown, true);
    }
    QVERIFY(list->property("contentHeight").toDouble() > list->height());

    QMetaObject::invokeMethod(list, "positionViewAtEnd");
    QTRY_VERIFY2(!entry, "the entry was not scrolled out of the list");
    QMetaObject::invokeMethod(list, "positionViewAtBeginning");
    QTRY_VERIFY(entryFor(logic));
    // Made again open, at once: its full height and its arrow turned.
    QQuickItem *again = entryFor(logic);
    QCOMPARE(inside(again, u"BcSubCategory"_s)->height(), logic->ListHieght());
    QCOMPARE(inside(again, u"VgSubCategory"_s)->opacity(), 1.0);
    QQuickItem *arrow = inside(again, u"ArrowCat"_s);
    QVERIFY(arrow->isVisible());
    QCOMPARE(arrow->rotation(), -90.0);
    screenshot(u"side-menu-scrolled-back"_s);

    // And it still closes with one tap.
    tapRowUntil(again, false);
    QTRY_COMPARE(arrow->rotation(), 0.0);
    // The others shut again, shown or not, for the tests that follow.
    for (int row = 0; CategoryEntry *other = shell().menu()->entry(row); ++row) {
        if (other->subListOpen())
            other->ToggleSubMenu();
    }
    list->setProperty("cacheBuffer", cacheBuffer);
}

void TestSideMenu::subCategoryOpensItsScreen()
{
    openMenu();
    QQuickItem *entry = entryWithSubCategories();
    QQuickItem *box = inside(entry, u"BcSubCategory"_s);
    if (box->height() == 0)
        click(inside(entry, u"lstCategoriesRow"_s));
    const auto *logic = entry->property("entry").value<CategoryEntry *>();
    QTRY_COMPARE(box->height(), logic->ListHieght());
    const QList<QQuickItem *> subs = itemsNamed(entry, u"lstSubCategoriesItemRenderer"_s);
    const QString name = subs.at(1)->property("name").toString();
    click(inside(subs.at(1), u"lstSubCategoriesRow"_s));
    QTRY_VERIFY(item(u"CategoryView"_s));
    QCOMPARE(shell().sideMenuState(), u"Two"_s);
    QCOMPARE(shell().stack().last().params.value(u"CategoryName"_s).toString(), name);
    QVERIFY(!shell().stack().last().params.value(u"CategoryId"_s).toString().isEmpty());
    QTRY_COMPARE(panel()->x(), double(window()->width()));
    QTRY_VERIFY(!panel()->isVisible());
    QVERIFY(!item(u"sideMenuScrim"_s)->isVisible());
    shell().GoBack();
    QTRY_VERIFY(item(u"HomeSmallView"_s));
}

void TestSideMenu::tapBesideTheMenuClosesIt()
{
    openMenu();
    // A tap on a bare part of the panel leaves it open.
    click(item(u"menuTitle"_s));
    QCOMPARE(shell().sideMenuState(), u"One"_s);
    QCOMPARE(panel()->x(), window()->width() - panel()->width());
    m_app.server().reset();
    // Left of the panel, over the screen.
    const double besideX = (window()->width() - panel()->width()) / 2;
    QTest::mouseClick(window(), Qt::LeftButton, {},
                      QPointF(besideX, window()->height() / 2.0).toPoint());
    QTRY_COMPARE(shell().sideMenuState(), u"Two"_s);
    QTRY_VERIFY(!panel()->isVisible());
    QCOMPARE(shell().stackDepth(), 1);
    // Unlike the menu icon, it asks for no home document.
    QCOMPARE(m_app.server().requestsTo(u"feeds/getHomePageV2.aspx"_s), 0);
}

void TestSideMenu::menuIconStaysOverTheOpenMenu()
{
    QQuickItem *header = item(u"actionBar"_s);
    QTRY_COMPARE(header->height(), header->property("fullHeight").toDouble());
    QQuickItem *icon = item(u"imageSettingsTouchTarget"_s);
    const QRectF iconRect = icon->mapRectToScene(icon->boundingRect());
    openMenu();
    // Over the open menu, the icon is drawn where the action bar has it.
    QQuickItem *over = item(u"imageSettingsOverMenu"_s);
    QVERIFY(over && over->isVisible());
    QCOMPARE(over->mapRectToScene(over->boundingRect()), iconRect);
    screenshot(u"side-menu-icon"_s);

    // A tap there closes the menu as the icon does: the weather strip is
    // asked for again.
    m_app.server().reset();
    click(icon);
    QTRY_COMPARE(shell().sideMenuState(), u"Two"_s);
    QTRY_VERIFY(!panel()->isVisible());
    QTRY_COMPARE(m_app.server().requestsTo(u"feeds/getHomePageV2.aspx"_s), 1);
    // And it opens the menu again.
    click(icon);
    openMenu();
    click(icon);
    QTRY_VERIFY(!panel()->isVisible());
}

QTEST_MAIN(TestSideMenu)
#include "tst_sidemenu.moc"
