/*
 * Drives one running app through the video section by clicking its items, then checks both what is
 * drawn and what the sample server logged. The tests share that app and its state: each one
 * carries on from the screen, the forced failures and the request log the one before it left, so
 * they rely on running in declaration order and not alone. Expected values come from asking the
 * server directly before the first test. Tests that open another screen go back and wait for the
 * categories, so that the next test finds them shown.
 */
#include "AppUnderTest.h"
#include "Components/HighlightedVideoBlock.h"
#include "Components/PopupPair.h"
#include "Components/loaderPopup.h"
#include "ItemSearch.h"
#include "feed/FeedDocument.h"
#include "feed/FeedListModel.h"
#include "views/VideosCategoriesView.h"

#include <QJsonObject>
#include <QQmlExtensionPlugin>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

// Links in the static QML plugin and registers it; nothing else here refers to it, so the linker
// could otherwise drop it.
Q_IMPORT_QML_PLUGIN(DovrelPlugin)

using namespace Qt::Literals::StringLiterals;

// The video section's first screen in the real app under an X server,
// against the sample server: the home screen's videos heading opens it, the
// highlighted video fills in over the categories, which read right to left
// with their strips starting at the right-hand end, and its taps open the
// listing and the video's page.
class TestVideoCategoriesPage : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void homeHeadingOpensTheScreen();
    void blockWaitsForItsDocument();
    void categoriesAndStripsReadRightToLeft();
    void requestsAreBareGets();
    void categoryRowOpensItsListing();
    void stripVideoOpensItsPage();
    void anEmptyCategorySaysSo();

private:
    static constexpr auto HighlightedPath = "feeds/getVideoHighlighted.aspx";
    static constexpr auto CategoriesPath = "feeds/getVideosCategoriesV2.aspx";

    QQuickItem *item(const QString &objectName) const { return m_app.item(objectName); }
    QQuickWindow *window() { return m_app.runtime().window(); }
    // Clicks through the window at the target's centre, mapped to scene coordinates, so the event
    // takes the usual delivery path and an item lying on top would get it instead. The return type
    // must be void, as QVERIFY returns without a value on failure.
    void tap(QQuickItem *target)
    {
        QVERIFY(target && target->isVisible());
        const QPointF centre = target->mapToScene({target->width() / 2, target->height() / 2});
        QTest::mouseClick(window(), Qt::LeftButton, {}, centre.toPoint());
    }
    void back() { tap(item(u"imageBackTouchTarget"_s)); }
    // Null while another kind of screen is current, which lets shownWithCategories() be polled
    // during navigation.
    VideosCategoriesView *screen()
    {
        return qobject_cast<VideosCategoriesView *>(m_app.runtime().shell().currentScreen());
    }
    // The screen shown and laid out with its categories.
    bool shownWithCategories()
    {
        // A matching count speaks only for the model, so at least one strip delegate must exist
        // too before the layout is looked at.
        return screen() && item(u"VideosCategoriesView"_s) && item(u"lstVideosCategories"_s) &&
               item(u"lstVideosCategories"_s)->property("count").toInt() == m_categories &&
               !m_app.items(u"lstCategoryVideosItemRenderer"_s).isEmpty();
    }
    // The visible delegate of that name whose index is index, under root.
    QQuickItem *delegate(const QString &objectName, int index, QQuickItem *root = nullptr) const
    {
        // Each category's strip numbers its videos from 0, so index 0 alone is ambiguous across
        // the page: pass the strip as root to stay within one category.
        const QList<QQuickItem *> all =
            root ? itemsNamed(root, objectName) : m_app.items(objectName);
        for (QQuickItem *candidate : all) {
            if (candidate->isVisible() && candidate->property("index").toInt() == index)
                return candidate;
        }
        // Null rather than a failure, so callers can wait for a delegate the list has yet to
        // create.
        return nullptr;
    }
    // Reads the log afresh on each call, so its size can be polled. The log is reset only in
    // initTestCase(), so counts add up from test to test.
    QList<QJsonObject> logged(const char *path)
    {
        QList<QJsonObject> entries;
        for (const QJsonValue &entry : m_app.server().log()) {
            if (entry.toObject().value(u"path"_s).toString() == QLatin1StringView(path))
                entries << entry.toObject();
        }
        return entries;
    }

    AppUnderTest m_app;
    // Taken from the server's own answer in initTestCase(); until then shownWithCategories() has
    // nothing valid to compare with.
    int m_categories = 0;
    QString m_highlightedName;
};

namespace {

// Scene coordinates make rectangles of items with different parents comparable.
QRectF sceneRect(const QQuickItem *item)
{
    return item->mapRectToScene(item->boundingRect());
}

} // namespace

void TestVideoCategoriesPage::initTestCase()
{
    QString error;
    QVERIFY2(m_app.startInWindow(&error), qPrintable(error));
    // What the sample server will answer, read before the app asks.
    const auto categories =
        FeedDocument::parse(m_app.server().call("GET", QString::fromLatin1(CategoriesPath)));
    const auto highlighted =
        FeedDocument::parse(m_app.server().call("GET", QString::fromLatin1(HighlightedPath)));
    QVERIFY(categories && highlighted);
    m_categories = int(categories->items(u"lstVideosCategory", u"Category").size());
    m_highlightedName = highlighted->text(u"HighlightedVideo/Name");
    // Two at least, because row 0 is used as a category with videos and the last row as one
    // without.
    QVERIFY(m_categories >= 2);
    QVERIFY(!m_highlightedName.isEmpty());
    QTRY_VERIFY(item(u"HGVideos"_s));
    m_app.server().reset();
}

void TestVideoCategoriesPage::homeHeadingOpensTheScreen()
{
    // The highlighted video fails until the test lets it through.
    m_app.server().failNext(QString::fromLatin1(HighlightedPath), u"500"_s, 1000);
    // The failure is set up before this tap, since opening the screen is what sends the request.
    // It stays in force when this test ends, and the next one depends on that.
    tap(item(u"HGVideos"_s));
    QTRY_VERIFY_WITH_TIMEOUT(shownWithCategories(), 30000);
    QCOMPARE(screen()->screenName(), u"VideosCategoriesView"_s);
    QTRY_VERIFY(!item(u"HomeSmallView"_s));
}

void TestVideoCategoriesPage::blockWaitsForItsDocument()
{
    // Retried each second, silently.
    QTRY_VERIFY_WITH_TIMEOUT(logged(HighlightedPath).size() >= 3, 30000);
    // By the third request earlier ones have failed, so a popup raised by a failure would have had
    // its chance to show.
    QVERIFY(!screen()->highlightedVideo()->filled());
    QVERIFY(!screen()->popups()->message());
    QVERIFY(!screen()->popups()->loader()->opened());
    QVERIFY(!item(u"separator"_s)->isVisible());
    QVERIFY(!item(u"HGSocial"_s)->isVisible());
    QVERIFY(item(u"lblNamePlaceholder"_s)->isVisible());
    QVERIFY(m_app.screenshot(u"videos-categories-loading"_s));
    // Nothing to play yet.
    QVERIFY(!item(u"btnPlayVideo"_s)->isVisible());
    QVERIFY(!item(u"bottomCloseButton"_s)->isVisible());

    // A count of 0 ends the forced failures. Nothing is tapped or reloaded here: the screen's own
    // next retry has to fill the block.
    m_app.server().failNext(QString::fromLatin1(HighlightedPath), u"500"_s, 0);
    QTRY_VERIFY_WITH_TIMEOUT(screen()->highlightedVideo()->filled(), 30000);
    QTRY_COMPARE(item(u"lblName"_s)->property("text").toString(), m_highlightedName);
    QVERIFY(item(u"separator"_s)->isVisible());
    QVERIFY(item(u"HGSocial"_s)->isVisible());
    QVERIFY(item(u"btnPlayVideo"_s)->isVisible());
    QVERIFY(!item(u"lblNamePlaceholder"_s)->isVisible());
    // The grown block did not push the ticker out of view.
    QTRY_COMPARE(sceneRect(item(u"VGBreakingNews"_s)).top(),
                 sceneRect(item(u"lstVideosCategories"_s)).top());
    // The picture is as wide as the window, 469 / 751 of that high.
    QQuickItem *picture = item(u"BCMain"_s);
    QCOMPARE(picture->width(), double(window()->width()));
    // For a window 360 wide this gives about 224.8. The 469.0 keeps the sum in floating point;
    // whole numbers would cut it to 224.
    QCOMPARE(picture->height(), window()->width() * 469.0 / 751);
}

void TestVideoCategoriesPage::categoriesAndStripsReadRightToLeft()
{
    QTRY_VERIFY(shownWithCategories());
    const double width = window()->width();
    QQuickItem *category = delegate(u"lstVideosCategoriesItemRenderer"_s, 0);
    QVERIFY(category);
    QCOMPARE(category->width(), width);
    QQuickItem *name = category->findChild<QQuickItem *>(u"lblCategoryName"_s);
    // The effective alignment is the one after any mirroring, so it tells what the reader sees,
    // where the plain property may not.
    QCOMPARE(name->property("effectiveHorizontalAlignment").toInt(), int(Qt::AlignRight));
    QVERIFY(sceneRect(name).right() > width * 0.8);

    // The strip's first video at its right-hand end, its thumbnail at the
    // right of its texts, and the second video beyond the strip's left.
    QQuickItem *strip = category->findChild<QQuickItem *>(u"lstCategoryVideos"_s);
    QVERIFY(strip);
    QTRY_VERIFY(delegate(u"lstCategoryVideosItemRenderer"_s, 0, strip));
    QQuickItem *first = delegate(u"lstCategoryVideosItemRenderer"_s, 0, strip);
    QCOMPARE(sceneRect(first).right(), sceneRect(strip).right());
    // As wide as the window, so the strip shows one video at a time and the next starts outside
    // it.
    QCOMPARE(first->width(), width);
    const QRectF thumbnail = sceneRect(first->findChild<QQuickItem *>(u"imgNewsThumbRTL"_s));
    const QRectF date = sceneRect(first->findChild<QQuickItem *>(u"dateRTL"_s));
    QVERIFY(thumbnail.right() > width * 0.9);
    QVERIFY(date.right() <= thumbnail.left());
    // An empty label could still pass the position check above, so its text is checked as well.
    QVERIFY(!first->findChild<QQuickItem *>(u"dateRTL"_s)->property("text").toString().isEmpty());
    // A list creates delegates only near its view, so the second may not exist yet and is checked
    // only if it does. Half a pixel is allowed for rounding.
    if (QQuickItem *second = delegate(u"lstCategoryVideosItemRenderer"_s, 1, strip))
        QVERIFY(sceneRect(second).right() <= sceneRect(strip).left() + 0.5);
    QVERIFY(m_app.screenshot(u"videos-categories"_s));
}

void TestVideoCategoriesPage::requestsAreBareGets()
{
    const QList<QJsonObject> highlighted = logged(HighlightedPath);
    const QList<QJsonObject> categories = logged(CategoriesPath);
    // At least three failed requests from blockWaitsForItsDocument() plus the one that was
    // answered.
    QVERIFY(highlighted.size() >= 4);
    // Only what failed went out again: the categories came at once.
    QCOMPARE(categories.size(), 1);
    for (const QJsonObject &entry : highlighted + categories) {
        QCOMPARE(entry.value(u"method"_s).toString(), u"GET"_s);
        // A missing key reads as an empty object, so an entry without a query or a body passes
        // too.
        QVERIFY(entry.value(u"query"_s).toObject().isEmpty());
        QVERIFY(entry.value(u"body"_s).toObject().isEmpty());
    }
}

void TestVideoCategoriesPage::categoryRowOpensItsListing()
{
    QQuickItem *category = delegate(u"lstVideosCategoriesItemRenderer"_s, 0);
    // The id and name are read before the tap, because the screen that holds the model and the row
    // gives way to the listing.
    const QString id = screen()->lstVideosCategories()->text(0, u"Id"_s);
    const QString name = category->property("name").toString();
    tap(category->findChild<QQuickItem *>(u"categoryRow"_s));
    QTRY_COMPARE(m_app.runtime().shell().currentScreen()->screenName(),
                 u"CategoryVideosListingView"_s);
    const QVariantMap params = m_app.runtime().shell().currentScreen()->params();
    QCOMPARE(params.value(u"CategoryId"_s).toString(), id);
    QCOMPARE(params.value(u"CategoryName"_s).toString(), name);

    // Back: made again, it loads anew.
    const qsizetype sent = logged(CategoriesPath).size();
    // The count is taken before going back, so the new screen's request cannot already be in it:
    // with 1 logged, the wait below is for exactly 2.
    back();
    QTRY_VERIFY_WITH_TIMEOUT(shownWithCategories(), 30000);
    QTRY_COMPARE(logged(CategoriesPath).size(), sent + 1);
}

void TestVideoCategoriesPage::stripVideoOpensItsPage()
{
    QQuickItem *category = delegate(u"lstVideosCategoriesItemRenderer"_s, 0);
    QVERIFY(category);
    QQuickItem *strip = category->findChild<QQuickItem *>(u"lstCategoryVideos"_s);
    QTRY_VERIFY(delegate(u"lstCategoryVideosItemRenderer"_s, 0, strip));
    // The first video of the first category, read from the model nested in that category's row.
    const QString id =
        screen()->lstVideosCategories()->list(0, u"Videos/Video"_s)->text(0, u"id"_s);
    // A tap on the play badge is a tap on the item.
    tap(delegate(u"lstCategoryVideosItemRenderer"_s, 0, strip)
            ->findChild<QQuickItem *>(u"btnPlayVideo"_s));
    QTRY_COMPARE(m_app.runtime().shell().currentScreen()->screenName(), u"VideosDetailsView"_s);
    // Comparing the whole map also catches an extra parameter. The added parentheses keep the
    // comma inside the braces from splitting the macro's arguments.
    QCOMPARE(m_app.runtime().shell().currentScreen()->params(), (QVariantMap{{u"VideoId"_s, id}}));
    back();
    QTRY_VERIFY_WITH_TIMEOUT(shownWithCategories(), 30000);
}

void TestVideoCategoriesPage::anEmptyCategorySaysSo()
{
    QTRY_VERIFY(m_app.pageAtRest());
    // The sample server's last category has no videos.
    const FeedListModel &categories = *screen()->lstVideosCategories();
    const int last = categories.count() - 1;
    // Pins the sample data the rest of this test needs, so a change there fails here and not at
    // some later visual check.
    QCOMPARE(categories.list(last, u"Videos/Video"_s)->count(), 0);
    QQuickItem *list = item(u"lstVideosCategories"_s);
    // The last row may have no delegate until the list is scrolled to it, hence the wait that
    // follows.
    QMetaObject::invokeMethod(list, "positionViewAtIndex", Q_ARG(int, last),
                              Q_ARG(int, 4 /* ListView.Contain */));
    QTRY_VERIFY(delegate(u"lstVideosCategoriesItemRenderer"_s, last));
    QQuickItem *category = delegate(u"lstVideosCategoriesItemRenderer"_s, last);
    // No count of nothing: a note in the strip's place, centred.
    QVERIFY(!category->findChild<QQuickItem *>(u"lblVideosCount"_s)->isVisible());
    QQuickItem *strip = category->findChild<QQuickItem *>(u"noVideosStrip"_s);
    QVERIFY(strip->isVisible());
    QQuickItem *note = category->findChild<QQuickItem *>(u"lblNoVideos"_s);
    QVERIFY(!note->property("text").toString().isEmpty());
    QVERIFY(sceneRect(strip).contains(sceneRect(note)));
    QCOMPARE(sceneRect(note).center(), sceneRect(strip).center());
    QCOMPARE(note->property("effectiveHorizontalAlignment").toInt(), int(Qt::AlignHCenter));
    // The list must be still for the screenshot, and for the tap below to hit the row where it was
    // measured.
    QTRY_VERIFY(!list->property("moving").toBool());
    QVERIFY(m_app.screenshot(u"videos-categories-empty"_s));

    // Its listing: the block says there is no video, with nothing to play or share.
    const QString id = categories.text(last, u"Id"_s);
    // From here on only the copied id is used, as categories refers to a model of the screen being
    // left.
    tap(category->findChild<QQuickItem *>(u"categoryRow"_s));
    QTRY_VERIFY_WITH_TIMEOUT(m_app.pageAtRest() && item(u"CategoryVideosListingView"_s) &&
                                 item(u"BCCatName"_s) && item(u"BCCatName"_s)->isVisible(),
                             30000);
    QCOMPARE(m_app.runtime().shell().currentScreen()->params().value(u"CategoryId"_s), id);
    QTRY_VERIFY(item(u"videoEmptyState"_s)->isVisible());
    QCOMPARE(item(u"lstVideosCategoriesListing"_s)->property("count").toInt(), 0);
    // The control's name is the failure message, which tells which one of the four was visible.
    for (const char *control : {"btnPlayVideo", "HGSocial", "separator", "lblName"})
        QVERIFY2(!item(QString::fromLatin1(control))->isVisible(), control);
    QQuickItem *emptyState = item(u"videoEmptyState"_s);
    QQuickItem *text = item(u"lblNoVideo"_s);
    QCOMPARE(sceneRect(text).center(), sceneRect(emptyState).center());
    QCOMPARE(text->property("effectiveHorizontalAlignment").toInt(), int(Qt::AlignHCenter));
    QVERIFY(m_app.screenshot(u"video-listing-empty"_s));
    back();
    QTRY_VERIFY_WITH_TIMEOUT(shownWithCategories(), 30000);
}

// Supplies main(), which runs the private slots in the order they are declared. The moc include
// below is needed because the Q_OBJECT class is defined in a source file.
QTEST_MAIN(TestVideoCategoriesPage)
#include "tst_videocategoriespage.moc"
