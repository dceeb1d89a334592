#include "AppUnderTest.h"
#include "Components/HighlightedVideoBlock.h"
#include "views/CategoryVideosListingView.h"

#include <QJsonObject>
#include <QQmlExtensionPlugin>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>
#include <QtQuickTest/quicktest.h>

#include <functional>

Q_IMPORT_QML_PLUGIN(DovrelPlugin)

using namespace Qt::Literals::StringLiterals;

// A video category's listing in the real app under an X server, against the
// sample server's sports category of 23 videos: opened from the video
// section, the highlighted video and the name bar above the first ten, the
// next pages as the reader scrolls to the end, a reload on return to the
// foreground, a video's page on a tap. Each test starts from the home screen
// with the server's log cleared; every request is checked in that log.
class TestVideoListing : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void opensWithItsHighlightedVideoAndFirstPage();
    void nameBarWaitsForTheFirstPage();
    void scrollingToTheEndLoadsTheNextPages_data();
    void scrollingToTheEndLoadsTheNextPages();
    void returnToTheForegroundReloadsTheFirstPage();
    void aVideoOpensItsPage();

private:
    static constexpr auto ListingPath = "feeds/getCategoryVideosListingV2.aspx";

    QQuickItem *item(const QString &objectName) const { return m_app.item(objectName); }
    DovrelNewsMobileApp &shell() { return m_app.runtime().shell(); }
    CategoryVideosListingView *listing()
    {
        return qobject_cast<CategoryVideosListingView *>(shell().currentScreen());
    }
    QQuickItem *list() const { return item(u"lstVideosCategoriesListing"_s); }
    int count() const { return list() ? list()->property("count").toInt() : -1; }
    // The list laid out, still, and its last change read for load-more.
    bool readingsSettled() const
    {
        const QObject *readings = list()->property("endReadings").value<QObject *>();
        const QObject *pending =
            readings ? readings->property("pending").value<QObject *>() : nullptr;
        return pending && !QQuickTest::qIsPolishScheduled(list()) &&
               !list()->property("moving").toBool() && !pending->property("running").toBool();
    }
    bool loaderShown() const
    {
        return item(u"loaderPopup"_s) && item(u"loaderPopup"_s)->isVisible();
    }
    // The sports listing pushed and at rest with its first page, the log
    // cleared after it.
    void openSports()
    {
        shell().push(u"CategoryVideosListingView"_s,
                     {{u"CategoryId"_s, u"103"_s}, {u"CategoryName"_s, u"رياضة"_s}});
        QTRY_VERIFY_WITH_TIMEOUT(m_app.pageAtRest() && listing() && count() == 10 && !loaderShown(),
                                 20000);
        m_app.server().reset();
    }
    // The visible delegate of that name whose index is index.
    QQuickItem *delegate(const QString &objectName, int index) const
    {
        for (QQuickItem *candidate : m_app.items(objectName)) {
            if (candidate->isVisible() && candidate->property("index").toInt() == index)
                return candidate;
        }
        return nullptr;
    }
    // The list brought to show its row at index whole, however its header
    // grew meanwhile: the row, or null.
    QQuickItem *shownRow(QQuickItem *list, const QString &objectName, int index) const
    {
        QMetaObject::invokeMethod(list, "positionViewAtIndex", Q_ARG(int, index),
                                  Q_ARG(int, 4 /* ListView.Contain */));
        QQuickItem *row = delegate(objectName, index);
        const QRectF shown = list->mapRectToScene(list->boundingRect());
        return row && shown.contains(row->mapRectToScene(row->boundingRect())) ? row : nullptr;
    }
    // Taps the centre of what find gives, once the page and the list are
    // still and it lies whole in the list's view, with no event between.
    void tap(QQuickItem *list, const std::function<QQuickItem *()> &find)
    {
        QQuickItem *target = nullptr;
        const auto ready = [&] {
            target = find();
            return m_app.pageAtRest() && !list->property("moving").toBool() && target &&
                   target->isVisible() &&
                   list->mapRectToScene(list->boundingRect())
                       .contains(target->mapRectToScene(target->boundingRect()));
        };
        QTRY_VERIFY(ready());
        QTest::mouseClick(
            m_app.runtime().window(), Qt::LeftButton, {},
            target->mapToScene({target->width() / 2, target->height() / 2}).toPoint());
    }
    // The requests to that endpoint logged since the last reset: method and
    // form, as "POST CatID=103 li=0 top=10" with the fields sorted.
    QStringList logged(const QString &endpoint)
    {
        QStringList all;
        for (const QJsonValue &entry : m_app.server().log()) {
            const QJsonObject request = entry.toObject();
            if (request.value(u"path"_s).toString() != u"feeds/"_s + endpoint)
                continue;
            QStringList fields;
            const QJsonObject body = request.value(u"body"_s).toObject();
            for (auto field = body.begin(); field != body.end(); ++field)
                fields << field.key() + u'=' + field.value().toString();
            fields.sort();
            QString line = request.value(u"method"_s).toString();
            if (!request.value(u"query"_s).toObject().isEmpty())
                line += u" with a query"_s;
            all << (QStringList{line} + fields).join(u' ');
        }
        return all;
    }
    static QString listingPage(int li) { return u"POST CatID=103 li=%1 top=10"_s.arg(li); }

    AppUnderTest m_app;
};

void TestVideoListing::initTestCase()
{
    QString error;
    QVERIFY2(m_app.startInWindow(&error), qPrintable(error));
    QTRY_VERIFY(item(u"homeScroller"_s));
    QTRY_COMPARE(item(u"homeScroller"_s)->property("count").toInt(), 30);
}

void TestVideoListing::init()
{
    QTRY_VERIFY_WITH_TIMEOUT(m_app.pageAtRest(), 20000);
    while (shell().stackDepth() > 1) {
        shell().GoBack();
        QTRY_VERIFY_WITH_TIMEOUT(m_app.pageAtRest(), 20000);
    }
    QCOMPARE(shell().currentScreen()->screenName(), u"HomeSmallView"_s);
    m_app.server().reset();
}

void TestVideoListing::opensWithItsHighlightedVideoAndFirstPage()
{
    // The sports row of the video section's categories.
    shell().push(u"VideosCategoriesView"_s, {});
    QTRY_VERIFY(item(u"lstVideosCategories"_s));
    QQuickItem *categories = item(u"lstVideosCategories"_s);
    QTRY_COMPARE_WITH_TIMEOUT(categories->property("count").toInt(), 5, 20000);
    m_app.server().reset();
    tap(categories, [&] {
        QQuickItem *row = shownRow(categories, u"lstVideosCategoriesItemRenderer"_s, 2);
        return row ? row->findChild<QQuickItem *>(u"categoryRow"_s) : nullptr;
    });
    QTRY_VERIFY(item(u"CategoryVideosListingView"_s) && !item(u"VideosCategoriesView"_s));
    QCOMPARE(shell().currentScreen()->params(),
             (QVariantMap{{u"CategoryId"_s, u"103"_s}, {u"CategoryName"_s, u"رياضة"_s}}));
    QTRY_COMPARE_WITH_TIMEOUT(count(), 10, 20000);
    QTRY_VERIFY(item(u"BCCatName"_s)->isVisible());
    QCOMPARE(item(u"lblCatName"_s)->property("text").toString(), u"رياضة"_s);
    // The category's first video is its highlighted one.
    QTRY_COMPARE(item(u"lblName"_s)->property("text").toString(), u"أهداف مباراة الهلال والنصر"_s);
    QVERIFY(item(u"HGSocial"_s)->isVisible());
    QVERIFY(item(u"btnPlayVideo"_s)->isVisible());
    // The page starts at the picture's top, however its header grew.
    QTRY_COMPARE(item(u"BCMain"_s)->mapToScene({0, 0}).y(), list()->mapToScene({0, 0}).y());
    QVERIFY(item(u"imageBack"_s)->isVisible());
    QVERIFY(!item(u"VGlblWeather"_s)->isVisible());
    QTRY_VERIFY(!loaderShown());

    QCOMPARE(logged(u"getVideoHighlighted.aspx"_s), QStringList{u"POST CatID=103"_s});
    QCOMPARE(logged(u"getCategoryVideosListingV2.aspx"_s), QStringList{listingPage(0)});
    QVERIFY(m_app.screenshot(u"video-listing"_s));
}

void TestVideoListing::nameBarWaitsForTheFirstPage()
{
    // The first page fails, and is retried, until the test lets it through.
    m_app.server().failNext(QString::fromLatin1(ListingPath), u"500"_s, 1000);
    shell().push(u"CategoryVideosListingView"_s,
                 {{u"CategoryId"_s, u"103"_s}, {u"CategoryName"_s, u"رياضة"_s}});
    QTRY_VERIFY_WITH_TIMEOUT(listing() && listing()->highlightedVideo()->filled() &&
                                 logged(u"getCategoryVideosListingV2.aspx"_s).size() >= 2,
                             20000);
    QVERIFY(!item(u"BCCatName"_s)->isVisible());
    QVERIFY(item(u"HGSocial"_s)->isVisible());
    QCOMPARE(count(), 0);

    m_app.server().failNext(QString::fromLatin1(ListingPath), u"500"_s, 0);
    QTRY_VERIFY_WITH_TIMEOUT(count() == 10 && item(u"BCCatName"_s)->isVisible(), 20000);
    QTRY_VERIFY(!loaderShown());
    // Every retry asked for the first page again; the block came once.
    const QStringList pages = logged(u"getCategoryVideosListingV2.aspx"_s);
    QCOMPARE(QStringList(pages.size(), listingPage(0)), pages);
    QCOMPARE(logged(u"getVideoHighlighted.aspx"_s), QStringList{u"POST CatID=103"_s});
}

void TestVideoListing::scrollingToTheEndLoadsTheNextPages_data()
{
    QTest::addColumn<int>("ends"); // times the reader scrolls to the end
    QTest::addColumn<int>("rows");
    QTest::addColumn<QStringList>("pages"); // asked for on the way
    // Asked for once the reload's first page has replaced the rows.
    QTest::addColumn<QStringList>("afterReload");

    // The reader rests where the first page ended, which the reload makes the
    // end again: the second page follows.
    QTest::addRow("the second ten")
        << 1 << 20 << QStringList{listingPage(10)} << QStringList{listingPage(10)};
    // The reload takes away the rows the reader was on and leaves them inside
    // the first page.
    QTest::addRow("the last three")
        << 2 << 23 << QStringList{listingPage(10), listingPage(20)} << QStringList{};
    QTest::addRow("an empty page ends paging")
        << 3 << 23 << QStringList{listingPage(10), listingPage(20), listingPage(30)}
        << QStringList{};
    QTest::addRow("the end once more asks for nothing")
        << 4 << 23 << QStringList{listingPage(10), listingPage(20), listingPage(30)}
        << QStringList{};
}

void TestVideoListing::scrollingToTheEndLoadsTheNextPages()
{
    QFETCH(int, ends);
    QFETCH(int, rows);
    QFETCH(QStringList, pages);
    QFETCH(QStringList, afterReload);

    openSports();
    CategoryVideosListingView *screen = listing();
    QVERIFY(screen);
    for (int end = 0; end < ends; ++end) {
        // From the top down to the end, as a reader comes back to it.
        QTRY_VERIFY(!list()->property("moving").toBool());
        QMetaObject::invokeMethod(list(), "positionViewAtBeginning");
        QMetaObject::invokeMethod(list(), "positionViewAtEnd");
        if (end < pages.size()) {
            // The page's answer moves the index on, an empty one too.
            QTRY_COMPARE_WITH_TIMEOUT(screen->LastIndex(), QString::number(20 + 10 * end), 20000);
            QTRY_COMPARE(count(), std::min(20 + 10 * end, 23));
            QTRY_VERIFY(!loaderShown());
        }
    }
    QCOMPARE(count(), rows);
    // The list still, at its end where the reader's last scroll asked for
    // nothing, and drawn so: whatever it was to send has gone out. The next
    // request must then be the reload's.
    QTRY_VERIFY(!list()->property("moving").toBool() &&
                (ends == pages.size() || list()->property("atYEnd").toBool()));
    QSignalSpy frames(m_app.runtime().window(), &QQuickWindow::frameSwapped);
    m_app.runtime().window()->update();
    QVERIFY(frames.wait(10000));
    QVERIFY(m_app.screenshot(u"video-listing-end"_s));
    shell().applicationReturnedToForeground();
    QTRY_VERIFY_WITH_TIMEOUT(logged(u"getCategoryVideosListingV2.aspx"_s).contains(listingPage(0)),
                             20000);
    // Whatever the reloaded list asks for goes out once the reload's page is
    // laid out and read: wait until no page is out and no reading is due.
    QTRY_VERIFY_WITH_TIMEOUT(screen->loadMore().armed() && !loaderShown() && readingsSettled(),
                             20000);
    QCOMPARE(logged(u"getCategoryVideosListingV2.aspx"_s),
             pages + QStringList{listingPage(0)} + afterReload);
    QCOMPARE(count(), 10 * (1 + afterReload.size()));
    // Load-more leaves the highlighted video as it is: the reload's alone.
    QTRY_COMPARE(logged(u"getVideoHighlighted.aspx"_s), QStringList{u"POST CatID=103"_s});
}

void TestVideoListing::returnToTheForegroundReloadsTheFirstPage()
{
    openSports();
    CategoryVideosListingView *screen = listing();
    QVERIFY(screen);
    QMetaObject::invokeMethod(list(), "positionViewAtEnd");
    QTRY_COMPARE_WITH_TIMEOUT(count(), 20, 20000);
    QTRY_VERIFY(!loaderShown());
    // Back at the top: a reader resting at the end of the first page would
    // rightly have the second one follow it.
    QMetaObject::invokeMethod(list(), "positionViewAtBeginning");
    QTRY_VERIFY(!list()->property("moving").toBool() && list()->property("atYBeginning").toBool());
    m_app.server().reset();

    shell().applicationReturnedToForeground();
    QCOMPARE(count(), 20); // kept until the first page comes
    QTRY_COMPARE_WITH_TIMEOUT(count(), 10, 20000);
    QTRY_COMPARE(screen->LastIndex(), u"10"_s);
    QCOMPARE(logged(u"getVideoHighlighted.aspx"_s), QStringList{u"POST CatID=103"_s});
    QCOMPARE(logged(u"getCategoryVideosListingV2.aspx"_s), QStringList{listingPage(0)});
    QVERIFY(screen->loadMore().armed());
}

void TestVideoListing::aVideoOpensItsPage()
{
    openSports();
    QTRY_VERIFY(shownRow(list(), u"lstVideosCategoriesListingItemRenderer"_s, 1));
    QQuickItem *row = shownRow(list(), u"lstVideosCategoriesListingItemRenderer"_s, 1);
    QCOMPARE(row->width(), double(m_app.runtime().window()->width()));
    QCOMPARE(row->property("name").toString(), u"ملخص مباراة الأهلي والزمالك"_s);
    tap(list(), [&] { return shownRow(list(), u"lstVideosCategoriesListingItemRenderer"_s, 1); });
    QTRY_COMPARE(shell().currentScreen()->screenName(), u"VideosDetailsView"_s);
    QCOMPARE(shell().currentScreen()->params().value(u"VideoId"_s).toString(), u"2202"_s);

    // Back: the listing is made again from its first page.
    QTRY_VERIFY(m_app.pageAtRest());
    m_app.server().reset();
    shell().GoBack();
    QTRY_COMPARE(shell().currentScreen()->screenName(), u"CategoryVideosListingView"_s);
    QTRY_COMPARE_WITH_TIMEOUT(count(), 10, 20000);
    QCOMPARE(logged(u"getCategoryVideosListingV2.aspx"_s), QStringList{listingPage(0)});
}

QTEST_MAIN(TestVideoListing)
#include "tst_videolisting.moc"
