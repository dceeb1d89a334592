/*
 * Walks one running app through menu, category list, article and back by clicking where items are
 * drawn. The app is started once, and each test function begins on the screen the one before it
 * left, so their order matters. Checks are made on three sides: the shell's current screen and
 * stack, the items found by object name in the window, and the requests logged by the sample
 * server. Pages and lists fill asynchronously, so most steps poll with the QTRY macros before
 * reading anything.
 */
#include "AppUnderTest.h"
#include "views/CategoryView.h"
#include "views/DetailsView.h"

#include <QJsonObject>
#include <QQmlExtensionPlugin>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

Q_IMPORT_QML_PLUGIN(DovrelPlugin)

using namespace Qt::Literals::StringLiterals;

// Browsing by category in the real app under an X server, against the sample
// server: the menu icon opens the side menu, a sub-category opens its news,
// the list pages on at its end, a row opens the article and the article's
// category link opens the article's category; back returns the way it came.
class TestCategoryBrowsing : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void menuOpensOverTheScreen();
    void subCategoryOpensItsNews();
    void endOfTheListFetchesTheNextPage();
    void rowOpensTheArticle();
    void categoryLinkOpensTheArticlesCategory();
    void backReturnsTheWayItCame();

private:
    QQuickItem *item(const QString &objectName) const { return m_app.item(objectName); }
    // A null or hidden target fails here instead of crashing, which lets callers pass a lookup
    // straight in. The failure returns from this helper only, so the caller goes on to its next
    // check.
    void tap(QQuickItem *target)
    {
        QVERIFY(target && target->isVisible());
        // The centre is worked out after the page has come to rest; taken during a transition, it
        // would point to where the item no longer is by the time of the click.
        QTRY_VERIFY(m_app.pageAtRest());
        const QPointF centre = target->mapToScene({target->width() / 2, target->height() / 2});
        QTest::mouseClick(m_app.runtime().window(), Qt::LeftButton, {}, centre.toPoint());
    }
    // The delegate of that name whose own label (or one of its texts) reads text.
    QQuickItem *entryReading(const QString &objectName, const QString &text) const
    {
        // The name property must match exactly, and hidden delegates are passed over. The first
        // match wins.
        for (QQuickItem *candidate : m_app.items(objectName)) {
            if (candidate->isVisible() && candidate->property("name").toString() == text)
                return candidate;
        }
        return nullptr;
    }
    CategoryView *category()
    {
        // Null while another kind of screen is current, so waiting for a non-null result doubles
        // as waiting for the navigation.
        return qobject_cast<CategoryView *>(m_app.runtime().shell().currentScreen());
    }
    // The LastIndex values of the category news requests logged so far.
    QStringList lastIndexesSent()
    {
        // The log covers the whole run, so the result grows from test to test: "0" after the first
        // page, then "0" and "40" after the second. A request without a LastIndex would show up as
        // an empty string.
        QStringList indexes;
        for (const QJsonValue &entry : m_app.server().log()) {
            const QJsonObject request = entry.toObject();
            if (request.value(u"path"_s).toString() == u"feeds/getCategoryNews.aspx"_s)
                indexes.append(
                    request.value(u"body"_s).toObject().value(u"LastIndex"_s).toString());
        }
        return indexes;
    }

    AppUnderTest m_app;
};

void TestCategoryBrowsing::initTestCase()
{
    QString error;
    QVERIFY2(m_app.startInWindow(&error), qPrintable(error));
    QTRY_VERIFY(item(u"homeScroller"_s));
    // The home list must be filled before the menu is tried, so that the later steps start from a
    // settled screen.
    QTRY_COMPARE(item(u"homeScroller"_s)->property("count").toInt(), 30);
}

void TestCategoryBrowsing::menuOpensOverTheScreen()
{
    QQuickItem *panel = item(u"sideMenuPanel"_s);
    QQuickWindow *window = m_app.runtime().window();
    // The menu's entries are awaited before it is opened, as the next test looks one up by its
    // text.
    QTRY_VERIFY(!m_app.items(u"lstCategoriesItemRenderer"_s).isEmpty());
    tap(item(u"imageSettingsTouchTarget"_s));
    QCOMPARE(m_app.runtime().shell().sideMenuState(), u"One"_s);
    // Open at the reading side, over the whole height.
    QTRY_COMPARE(panel->x(), window->width() - panel->width());
    QCOMPARE(panel->width(), m_app.runtime().shell().sharedConstants()->MenuWidth());
    QCOMPARE(panel->height(), double(window->height()));
    QTRY_VERIFY(m_app.pageAtRest());
    QVERIFY(m_app.screenshot(u"menu-open"_s));
}

void TestCategoryBrowsing::subCategoryOpensItsNews()
{
    QQuickItem *entry = entryReading(u"lstCategoriesItemRenderer"_s, u"عربي ودولي"_s);
    QVERIFY(entry);
    // The tap goes to the row and not to the entry, because the entry also contains the sub-list.
    tap(entry->findChild<QQuickItem *>(u"lstCategoriesRow"_s));
    // The sub-list slides open to its full height before a tap goes into it.
    auto *box = entry->findChild<QQuickItem *>(u"BcSubCategory"_s);
    auto *subList = entry->findChild<QQuickItem *>(u"VgSubCategory"_s);
    QVERIFY(box && subList);
    // Before opening, both heights could be 0 and so equal; requiring a height above 0 rules that
    // out.
    QTRY_VERIFY(box->height() > 0 && box->height() == subList->implicitHeight());
    QQuickItem *sub = entryReading(u"lstSubCategoriesItemRenderer"_s, u"الشرق الأوسط"_s);
    QVERIFY(sub);
    tap(sub->findChild<QQuickItem *>(u"lstSubCategoriesRow"_s));

    QTRY_VERIFY(category());
    // "Two" is the closed state, against "One" when open: choosing a sub-category also closes the
    // menu.
    QCOMPARE(m_app.runtime().shell().sideMenuState(), u"Two"_s);
    QCOMPARE(category()->params().value(u"CategoryId"_s).toString(), u"21"_s);
    // Waits for the old page to go as well as for the new one to come, so that the lookups by name
    // that follow do not meet items of the home page.
    QTRY_VERIFY(item(u"CategoryView"_s) && !item(u"HomeSmallView"_s));
    QCOMPARE(item(u"lblCatName"_s)->property("text").toString(), u"الشرق الأوسط"_s);
    QTRY_COMPARE(item(u"lstCategoryNews"_s)->property("count").toInt(), 40);
    QCOMPARE(lastIndexesSent(), QStringList{u"0"_s});
    // The menu went out of view.
    QQuickItem *panel = item(u"sideMenuPanel"_s);
    // Closed, the panel's left edge lies on the window's right edge; open, it was one panel width
    // further left.
    QTRY_COMPARE(panel->x(), double(m_app.runtime().window()->width()));
}

void TestCategoryBrowsing::endOfTheListFetchesTheNextPage()
{
    QQuickItem *list = item(u"lstCategoryNews"_s);
    QMetaObject::invokeMethod(list, "positionViewAtEnd");
    QTRY_COMPARE(list->property("count").toInt(), 50);
    // The second request carries the number of rows already held, 40, and its answer adds 10 to
    // make 50.
    QCOMPARE(lastIndexesSent(), (QStringList{u"0"_s, u"40"_s}));
    QTRY_VERIFY(m_app.pageAtRest());
    QVERIFY(m_app.screenshot(u"category-end"_s));
    // Back to the top, since a list view keeps delegates only around its visible part and the next
    // test needs the row with index 0.
    QMetaObject::invokeMethod(list, "positionViewAtBeginning");
}

void TestCategoryBrowsing::rowOpensTheArticle()
{
    QQuickItem *row = nullptr;
    // Delegates come in no fixed order and may not exist yet, so the search is repeated until the
    // visible one with index 0 turns up.
    QTRY_VERIFY([&] {
        for (QQuickItem *candidate : m_app.items(u"CategoryViewInnerClass0"_s)) {
            if (candidate->property("index").toInt() == 0 && candidate->isVisible())
                row = candidate;
        }
        return row != nullptr;
    }());
    QTRY_VERIFY(m_app.pageAtRest());
    QVERIFY(m_app.screenshot(u"category"_s));
    tap(row);
    DetailsView *details = nullptr;
    // The assignment is part of the polled expression, so the pointer is fetched anew on every try
    // and filled() is called only when it is not null.
    QTRY_VERIFY((details = qobject_cast<DetailsView *>(m_app.runtime().shell().currentScreen())) &&
                details->filled());
    QTRY_VERIFY(item(u"DetailsView"_s) && !item(u"CategoryView"_s));
    QVERIFY(!item(u"lblCategory"_s)->property("text").toString().isEmpty());
}

void TestCategoryBrowsing::categoryLinkOpensTheArticlesCategory()
{
    // Read before the tap, to show that the link adds one screen on top and does not go back to
    // the category already on the stack.
    const int depth = m_app.runtime().shell().stackDepth();
    tap(item(u"lblCategoryTouchTarget"_s));
    QTRY_VERIFY(category());
    QCOMPARE(m_app.runtime().shell().stackDepth(), depth + 1);
    QCOMPARE(category()->params().value(u"CategoryId"_s).toString(), u"21"_s);
    // The link hands over the id without a name, so the heading below stays empty, whereas the
    // same category opened from the menu shows its name.
    QVERIFY(!category()->params().contains(u"CategoryName"_s));
    QTRY_VERIFY(item(u"CategoryView"_s) && !item(u"DetailsView"_s));
    QCOMPARE(item(u"lblCatName"_s)->property("text").toString(), QString());
    QTRY_COMPARE(item(u"lstCategoryNews"_s)->property("count").toInt(), 40);
}

void TestCategoryBrowsing::backReturnsTheWayItCame()
{
    tap(item(u"imageBackTouchTarget"_s));
    QTRY_VERIFY(qobject_cast<DetailsView *>(m_app.runtime().shell().currentScreen()));
    QTRY_VERIFY(item(u"DetailsView"_s) && !item(u"CategoryView"_s));
    tap(item(u"imageBackTouchTarget"_s));
    QTRY_VERIFY(category());
    QTRY_VERIFY(item(u"CategoryView"_s) && !item(u"DetailsView"_s));
    // Both category screens have id 21; the heading with the name tells that this is the one
    // opened from the menu.
    QCOMPARE(item(u"lblCatName"_s)->property("text").toString(), u"الشرق الأوسط"_s);
    // 40 rows, not the 50 reached earlier: on return the list holds its first page again.
    QTRY_COMPARE(item(u"lstCategoryNews"_s)->property("count").toInt(), 40);
}

QTEST_MAIN(TestCategoryBrowsing)
#include "tst_categorybrowsing.moc"
