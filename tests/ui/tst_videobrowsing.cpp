#include "AppUnderTest.h"
#include "Components/HighlightedVideoBlock.h"
#include "Components/PopupPair.h"
#include "feed/FeedListModel.h"
#include "views/CategoryVideosListingView.h"
#include "views/VideosCategoriesView.h"
#include "views/VideosDetailsView.h"

#include <QJsonObject>
#include <QQmlExtensionPlugin>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

Q_IMPORT_QML_PLUGIN(DovrelPlugin)

using namespace Qt::Literals::StringLiterals;

// The video section by taps in the real app under an X server, against the
// sample server, at the phone's size unless DOVREL_TEST_WINDOW_SIZE names
// another: the home screen's videos heading, a category's row, its listing
// paging at its end, a video's page, a related video's page on top of it,
// and back twice to the listing. Each screen is saved once it has filled.
class TestVideoBrowsing : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void videosHeadingOpensTheSection();
    void categoryRowOpensItsListing();
    void endOfTheListingFetchesTheNextTen();
    void listingVideoOpensItsPage();
    void relatedVideoOpensItsPageOnTop();
    void backTwiceReturnsToTheListing();

private:
    QQuickItem *item(const QString &objectName) const { return m_app.item(objectName); }
    DovrelNewsMobileApp &shell() { return m_app.runtime().shell(); }
    void tap(const QQuickItem *target)
    {
        QVERIFY(target && target->isVisible());
        const QPointF centre = target->mapToScene({target->width() / 2, target->height() / 2});
        QTest::mouseClick(m_app.runtime().window(), Qt::LeftButton, {}, centre.toPoint());
    }
    // A picture that arrives moves what lies below it, between the press and
    // the release of a tap too.
    bool pictureLoading() const
    {
        const QList<QQuickItem *> all =
            m_app.items(u"imgNewsThumbRTL"_s) + m_app.items(u"VideoPicture"_s);
        return std::any_of(all.cbegin(), all.cend(), [](const QQuickItem *picture) {
            return picture->isVisible() && picture->property("status").toInt() == 2 /* Loading */;
        });
    }
    // Taps target once the scroller holding it rests with the target's
    // centre in its view.
    void tapWhenStill(const QQuickItem *scroller, const QQuickItem *target)
    {
        QVERIFY(scroller && target);
        QTRY_VERIFY_WITH_TIMEOUT(
            m_app.pageAtRest() && !scroller->property("moving").toBool() && !pictureLoading() &&
                scroller->mapRectToScene(scroller->boundingRect())
                    .contains(target->mapToScene(target->boundingRect().center())),
            15000);
        tap(target);
    }
    void screenshot(const QString &name) const
    {
        QTRY_VERIFY(m_app.pageAtRest());
        QVERIFY(m_app.screenshot(name + u'-' + m_size));
    }
    // The visible delegate of that name at that index.
    QQuickItem *delegateAt(const QString &objectName, int index) const
    {
        for (QQuickItem *candidate : m_app.items(objectName)) {
            if (candidate->isVisible() && candidate->property("index").toInt() == index)
                return candidate;
        }
        return nullptr;
    }
    template <typename View> View *shown() { return qobject_cast<View *>(shell().currentScreen()); }
    // The video page on top, filled, its view alone in the window.
    bool videoPageFilled()
    {
        auto *page = shown<VideosDetailsView>();
        return page && page->block()->filled() && page->lstRelVideos()->count() > 0 &&
               !page->popups()->loader()->opened() &&
               m_app.items(u"VideosDetailsView"_s).size() == 1;
    }
    // The `li` values of the listing requests logged since the last reset.
    QStringList listingPagesSent()
    {
        QStringList pages;
        for (const QJsonValue &entry : m_app.server().log()) {
            const QJsonObject request = entry.toObject();
            if (request.value(u"path"_s).toString() == u"feeds/getCategoryVideosListingV2.aspx"_s)
                pages << request.value(u"body"_s).toObject().value(u"li"_s).toString();
        }
        return pages;
    }

    AppUnderTest m_app;
    QString m_size;
    QString m_listingVideo;
};

void TestVideoBrowsing::initTestCase()
{
    m_size = AppUnderTest::windowSize();
    QString error;
    QVERIFY2(m_app.startInWindow(&error), qPrintable(error));
    QTRY_VERIFY(item(u"homeScroller"_s));
    QTRY_COMPARE(item(u"homeScroller"_s)->property("count").toInt(), 30);
}

void TestVideoBrowsing::videosHeadingOpensTheSection()
{
    QQuickItem *heading = item(u"HGVideos"_s);
    QTRY_VERIFY(heading && heading->isVisible());
    tap(heading);
    QTRY_VERIFY(shown<VideosCategoriesView>());
    QTRY_VERIFY(item(u"VideosCategoriesView"_s) && !item(u"HomeSmallView"_s));
    QTRY_COMPARE_WITH_TIMEOUT(item(u"lstVideosCategories"_s)->property("count").toInt(), 5, 20000);
    QTRY_VERIFY(shown<VideosCategoriesView>()->highlightedVideo()->filled());
    QTRY_VERIFY(!item(u"loaderPopup"_s) || !item(u"loaderPopup"_s)->isVisible());
    screenshot(u"flow-video-section"_s);
}

void TestVideoBrowsing::categoryRowOpensItsListing()
{
    // The sports category, third in the list, with 23 videos.
    QMetaObject::invokeMethod(item(u"lstVideosCategories"_s), "positionViewAtIndex", Q_ARG(int, 2),
                              Q_ARG(int, 4 /* ListView.Contain */));
    QQuickItem *sports = nullptr;
    QTRY_VERIFY((sports = delegateAt(u"lstVideosCategoriesItemRenderer"_s, 2)));
    m_app.server().reset();
    tapWhenStill(item(u"lstVideosCategories"_s), sports->findChild<QQuickItem *>(u"categoryRow"_s));

    QTRY_VERIFY(shown<CategoryVideosListingView>());
    QCOMPARE(shell().currentScreen()->params().value(u"CategoryId"_s).toString(), u"103"_s);
    QTRY_VERIFY(item(u"CategoryVideosListingView"_s) && !item(u"VideosCategoriesView"_s));
    QQuickItem *list = item(u"lstVideosCategoriesListing"_s);
    QTRY_COMPARE_WITH_TIMEOUT(list->property("count").toInt(), 10, 20000);
    QTRY_VERIFY(item(u"BCCatName"_s)->isVisible());
    QCOMPARE(item(u"lblCatName"_s)->property("text").toString(), u"رياضة"_s);
    QCOMPARE(listingPagesSent(), QStringList{u"0"_s});
    QTRY_VERIFY(!item(u"loaderPopup"_s) || !item(u"loaderPopup"_s)->isVisible());
    screenshot(u"flow-video-listing"_s);
}

void TestVideoBrowsing::endOfTheListingFetchesTheNextTen()
{
    QQuickItem *list = item(u"lstVideosCategoriesListing"_s);
    QMetaObject::invokeMethod(list, "positionViewAtEnd");
    QTRY_COMPARE_WITH_TIMEOUT(list->property("count").toInt(), 20, 20000);
    QCOMPARE(listingPagesSent(), (QStringList{u"0"_s, u"10"_s}));
    QMetaObject::invokeMethod(list, "positionViewAtBeginning");
}

void TestVideoBrowsing::listingVideoOpensItsPage()
{
    auto *listing = shown<CategoryVideosListingView>();
    QVERIFY(listing);
    m_listingVideo = listing->lstVideosCategoriesListing()->text(0, u"id"_s);
    // At tablet size the block above the rows fills most of the view.
    QMetaObject::invokeMethod(item(u"lstVideosCategoriesListing"_s), "positionViewAtIndex",
                              Q_ARG(int, 0), Q_ARG(int, 4 /* ListView.Contain */));
    QQuickItem *first = nullptr;
    QTRY_VERIFY((first = delegateAt(u"lstVideosCategoriesListingItemRenderer"_s, 0)));
    tapWhenStill(item(u"lstVideosCategoriesListing"_s), first);
    QTRY_VERIFY_WITH_TIMEOUT(videoPageFilled(), 15000);
    QCOMPARE(shell().currentScreen()->params().value(u"VideoId"_s).toString(), m_listingVideo);
    QCOMPARE(shell().stackDepth(), 4);
    screenshot(u"flow-video-page"_s);
}

void TestVideoBrowsing::relatedVideoOpensItsPageOnTop()
{
    VideosDetailsView *first = shown<VideosDetailsView>();
    QVERIFY(first);
    const QString relatedId = first->lstRelVideos()->text(0, u"id"_s);
    QVERIFY(!relatedId.isEmpty());
    QQuickItem *scroller = item(u"VideosCategoriesScroller"_s);
    QQuickItem *tile = nullptr;
    const auto *tiles = item(u"lstRelVideos"_s)->property("contentItem").value<QQuickItem *>();
    for (QQuickItem *child : tiles->childItems()) {
        if (!tile && child->property("thumbnailUrl").isValid())
            tile = child;
    }
    QVERIFY(tile);
    const double contentHeight = scroller->property("contentHeight").toDouble();
    const double tileTop = tile->mapToItem(scroller->childItems().first(), {0, 0}).y();
    scroller->setProperty("contentY", std::min(tileTop, contentHeight - scroller->height()));
    tapWhenStill(scroller, tile);

    // The new page may take the freed one's place in memory: told apart by
    // its video.
    QTRY_VERIFY_WITH_TIMEOUT(videoPageFilled() &&
                                 shell().currentScreen()->params().value(u"VideoId"_s).toString() ==
                                     relatedId,
                             15000);
    QCOMPARE(shell().currentScreen()->params().value(u"VideoId"_s).toString(), relatedId);
    QCOMPARE(shell().stackDepth(), 5);
    screenshot(u"flow-video-related"_s);
}

void TestVideoBrowsing::backTwiceReturnsToTheListing()
{
    tap(item(u"imageBackTouchTarget"_s));
    QTRY_VERIFY_WITH_TIMEOUT(videoPageFilled(), 15000);
    QCOMPARE(shell().currentScreen()->params().value(u"VideoId"_s).toString(), m_listingVideo);
    tap(item(u"imageBackTouchTarget"_s));
    QTRY_VERIFY(shown<CategoryVideosListingView>());
    QTRY_VERIFY(item(u"CategoryVideosListingView"_s) && !item(u"VideosDetailsView"_s));
    QTRY_COMPARE_WITH_TIMEOUT(item(u"lstVideosCategoriesListing"_s)->property("count").toInt(), 10,
                              20000);
    QCOMPARE(shell().stackDepth(), 3);
}

QTEST_MAIN(TestVideoBrowsing)
#include "tst_videobrowsing.moc"
