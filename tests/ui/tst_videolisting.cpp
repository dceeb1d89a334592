#include "AppUnderTest.h"
#include "Components/HighlightedVideoBlock.h"
#include "views/CategoryVideosListingView.h"

#include <QJsonObject>
#include <QQmlExtensionPlugin>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

Q_IMPORT_QML_PLUGIN(DovrelPlugin)

using namespace Qt::Literals::StringLiterals;

// A video category's listing in the real app under an X server, opened from
// the video section, against the sample server's sports category of 23 videos: the highlighted
// video and the name bar above the first ten, the next pages as the reader scrolls to the end, a
// reload on return to the foreground, a video's page on a tap. Every request is checked in the
// server's log.
class TestVideoListing : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void opensWithItsHighlightedVideoAndFirstPage();
    void scrollingToTheEndLoadsTheNextPages_data();
    void scrollingToTheEndLoadsTheNextPages();
    void returnToTheForegroundReloadsTheFirstPage();
    void aVideoOpensItsPage();

private:
    QQuickItem *item(const QString &objectName) const { return m_app.item(objectName); }
    DovrelNewsMobileApp &shell() { return m_app.runtime().shell(); }
    QQuickItem *list() const { return item(u"lstVideosCategoriesListing"_s); }
    int count() const { return list() ? list()->property("count").toInt() : -1; }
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

void TestVideoListing::opensWithItsHighlightedVideoAndFirstPage()
{
    // The sports row of the video section's categories.
    shell().push(u"VideosCategoriesView"_s, {});
    QTRY_VERIFY(item(u"lstVideosCategories"_s));
    QTRY_COMPARE_WITH_TIMEOUT(item(u"lstVideosCategories"_s)->property("count").toInt(), 5, 20000);
    QMetaObject::invokeMethod(item(u"lstVideosCategories"_s), "positionViewAtIndex", Q_ARG(int, 2),
                              Q_ARG(int, 4 /* ListView.Contain */));
    QQuickItem *sports = nullptr;
    QTRY_VERIFY([&] {
        for (QQuickItem *candidate : m_app.items(u"lstVideosCategoriesItemRenderer"_s)) {
            if (candidate->isVisible() && candidate->property("index").toInt() == 2)
                sports = candidate;
        }
        return sports != nullptr;
    }());
    QQuickItem *row = sports->findChild<QQuickItem *>(u"categoryRow"_s);
    QVERIFY(row);
    m_app.server().reset();
    QTest::mouseClick(m_app.runtime().window(), Qt::LeftButton, {},
                      row->mapToScene({row->width() / 2, row->height() / 2}).toPoint());
    QTRY_VERIFY(item(u"CategoryVideosListingView"_s) && !item(u"VideosCategoriesView"_s));
    QCOMPARE(shell().currentScreen()->params(),
             (QVariantMap{{u"CategoryId"_s, u"103"_s}, {u"CategoryName"_s, u"رياضة"_s}}));
    QTRY_COMPARE_WITH_TIMEOUT(count(), 10, 20000);
    QTRY_VERIFY(item(u"BCCatName"_s)->isVisible());
    QCOMPARE(item(u"lblCatName"_s)->property("text").toString(), u"رياضة"_s);
    // The category's first video is its highlighted one.
    QTRY_COMPARE(item(u"lblName"_s)->property("text").toString(), u"أهداف مباراة الهلال والنصر"_s);
    QVERIFY(item(u"HGSocial"_s)->isVisible());
    // The page starts at the picture's top, however its header grew.
    QTRY_COMPARE(item(u"BCMain"_s)->mapToScene({0, 0}).y(), list()->mapToScene({0, 0}).y());
    QVERIFY(item(u"imageBack"_s)->isVisible());
    QVERIFY(!item(u"VGlblWeather"_s)->isVisible());
    QTRY_VERIFY(!item(u"loaderPopup"_s) || !item(u"loaderPopup"_s)->isVisible());

    QCOMPARE(logged(u"getVideoHighlighted.aspx"_s), QStringList{u"POST CatID=103"_s});
    QCOMPARE(logged(u"getCategoryVideosListingV2.aspx"_s), QStringList{listingPage(0)});
    QVERIFY(m_app.screenshot(u"video-listing"_s));
}

void TestVideoListing::scrollingToTheEndLoadsTheNextPages_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<QStringList>("pages"); // asked for at this end

    QTest::addRow("the second ten") << 20 << QStringList{listingPage(10)};
    QTest::addRow("the last three") << 23 << QStringList{listingPage(20)};
    QTest::addRow("an empty page ends paging") << 23 << QStringList{listingPage(30)};
    QTest::addRow("nothing more") << 23 << QStringList{};
}

void TestVideoListing::scrollingToTheEndLoadsTheNextPages()
{
    QFETCH(int, rows);
    QFETCH(QStringList, pages);

    m_app.server().reset();
    auto *screen = qobject_cast<CategoryVideosListingView *>(shell().currentScreen());
    QVERIFY(screen);
    const QString next = QString::number(screen->LastIndex().toInt() + 10);
    QMetaObject::invokeMethod(list(), "positionViewAtEnd");
    if (pages.isEmpty()) {
        // The end reached again asks for nothing: wait for a frame, then look.
        QSignalSpy frames(m_app.runtime().window(), &QQuickWindow::frameSwapped);
        m_app.runtime().window()->update();
        QVERIFY(frames.wait(10000));
    } else {
        QTRY_COMPARE_WITH_TIMEOUT(screen->LastIndex(), next, 20000);
    }
    QTRY_COMPARE(count(), rows);
    QCOMPARE(logged(u"getCategoryVideosListingV2.aspx"_s), pages);
    // Load-more leaves the highlighted video as it is.
    QCOMPARE(logged(u"getVideoHighlighted.aspx"_s), QStringList{});
    QVERIFY(m_app.screenshot(u"video-listing-end"_s));
    QMetaObject::invokeMethod(list(), "positionViewAtBeginning");
}

void TestVideoListing::returnToTheForegroundReloadsTheFirstPage()
{
    m_app.server().reset();
    auto *screen = qobject_cast<CategoryVideosListingView *>(shell().currentScreen());
    QVERIFY(screen);
    shell().applicationReturnedToForeground();
    QCOMPARE(count(), 23); // kept until the first page comes
    QTRY_COMPARE_WITH_TIMEOUT(count(), 10, 20000);
    QTRY_COMPARE(screen->LastIndex(), u"10"_s);
    QCOMPARE(logged(u"getVideoHighlighted.aspx"_s), QStringList{u"POST CatID=103"_s});
    QCOMPARE(logged(u"getCategoryVideosListingV2.aspx"_s), QStringList{listingPage(0)});
    QVERIFY(screen->loadMore().armed());
}

void TestVideoListing::aVideoOpensItsPage()
{
    QMetaObject::invokeMethod(list(), "positionViewAtIndex", Q_ARG(int, 1),
                              Q_ARG(int, 4 /* ListView.Contain */));
    QQuickItem *row = nullptr;
    QTRY_VERIFY([&] {
        for (QQuickItem *candidate : m_app.items(u"lstVideosCategoriesListingItemRenderer"_s)) {
            if (candidate->isVisible() && candidate->property("index").toInt() == 1)
                row = candidate;
        }
        return row != nullptr;
    }());
    QCOMPARE(row->width(), double(m_app.runtime().window()->width()));
    QCOMPARE(row->property("name").toString(), u"ملخص مباراة الأهلي والزمالك"_s);
    const QPointF centre = row->mapToScene({row->width() / 2, row->height() / 2});
    QTest::mouseClick(m_app.runtime().window(), Qt::LeftButton, {}, centre.toPoint());
    QTRY_COMPARE(shell().currentScreen()->screenName(), u"VideosDetailsView"_s);
    QCOMPARE(shell().currentScreen()->params().value(u"VideoId"_s).toString(), u"2202"_s);

    // Back: the listing is made again from its first page.
    m_app.server().reset();
    shell().GoBack();
    QTRY_COMPARE(shell().currentScreen()->screenName(), u"CategoryVideosListingView"_s);
    QTRY_COMPARE_WITH_TIMEOUT(count(), 10, 20000);
    QCOMPARE(logged(u"getCategoryVideosListingV2.aspx"_s), QStringList{listingPage(0)});
}

QTEST_MAIN(TestVideoListing)
#include "tst_videolisting.moc"
