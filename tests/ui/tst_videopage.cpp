#include "AppUnderTest.h"
#include "Components/HighlightedVideoBlock.h"
#include "Components/PopupPair.h"
#include "Components/loaderPopup.h"
#include "feed/FeedListModel.h"
#include "views/HomeSmallView.h"
#include "views/VideosDetailsView.h"

#include <QJsonObject>
#include <QQmlContext>
#include <QQmlExtensionPlugin>
#include <QQmlProperty>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>

Q_IMPORT_QML_PLUGIN(DovrelPlugin)

using namespace Qt::Literals::StringLiterals;

// The video page in the real app under an X server, against the sample
// server: a top video of the home screen opens its page, which fills right to
// left with the video, its description and its two lists; a related video
// opens its own page on top, and back returns the way it came.
class TestVideoPage : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void topVideoOpensItsPage();
    void pageFillsRightToLeft();
    void relatedVideoOpensItsPageOnTop();
    void backReturnsTheWayItCame();
    void longListMakesOnlyTheVideosInSight();

private:
    QQuickItem *item(const QString &objectName) const { return m_app.item(objectName); }
    DovrelNewsMobileApp &shell() { return m_app.runtime().shell(); }
    VideosDetailsView *page() { return qobject_cast<VideosDetailsView *>(shell().currentScreen()); }
    void tap(const QQuickItem *target)
    {
        // A page still sliding is not where its items will be.
        QTRY_VERIFY(m_app.pageAtRest());
        QVERIFY(target && target->isVisible());
        const QPointF centre = target->mapToScene({target->width() / 2, target->height() / 2});
        QTest::mouseClick(m_app.runtime().window(), Qt::LeftButton, {}, centre.toPoint());
    }
    // The page on top with its video, its description and both lists in, its
    // own view alone in the window.
    bool filledPageShows()
    {
        VideosDetailsView *shown = page();
        return shown && shown->block()->filled() && shown->lstRelVideos()->count() > 0 &&
               !shown->popups()->loader()->opened() &&
               m_app.items(u"VideosDetailsView"_s).size() == 1 && !item(u"HomeSmallView"_s);
    }
    // The body fields of the logged requests to a feed endpoint.
    QList<QJsonObject> sentTo(const QString &endpoint)
    {
        QList<QJsonObject> bodies;
        for (const QJsonValue &entry : m_app.server().log()) {
            const QJsonObject request = entry.toObject();
            if (request.value(u"path"_s).toString() == u"feeds/"_s + endpoint) {
                if (request.value(u"method"_s).toString() != "POST"_L1)
                    return {}; // a GET would be refused by the server anyway
                bodies << request.value(u"body"_s).toObject();
            }
        }
        return bodies;
    }
    // The delegates of a video list, in order.
    // The videos a list has made, in sight or about to be.
    QList<QQuickItem *> videoItems(const QString &list) const
    {
        QList<QQuickItem *> found;
        const auto *rows = item(list)->property("contentItem").value<QQuickItem *>();
        for (QQuickItem *child : rows->childItems()) {
            if (child->property("thumbnailUrl").isValid())
                found << child;
        }
        return found;
    }

    AppUnderTest m_app;
    QString m_firstVideo;
};

void TestVideoPage::initTestCase()
{
    QString error;
    QVERIFY2(m_app.startInWindow(&error), qPrintable(error));
    QTRY_VERIFY(item(u"homeScroller"_s));
    QTRY_COMPARE(item(u"homeScroller"_s)->property("count").toInt(), 30);
}

void TestVideoPage::topVideoOpensItsPage()
{
    QQuickItem *videos = item(u"VideosScroller"_s);
    QTRY_VERIFY(videos && videos->isVisible() && videos->property("count").toInt() > 0);
    m_app.server().reset();
    tap(videos);
    QTRY_VERIFY_WITH_TIMEOUT(filledPageShows(), 15000);
    m_firstVideo = page()->params().value(u"VideoId"_s).toString();
    QVERIFY(!m_firstVideo.isEmpty());
    QCOMPARE(shell().stackDepth(), 2);

    // One POST of each, the lists with the category and id that the details
    // gave: the sample server answers a wrong category with empty lists.
    const QList<QJsonObject> details = sentTo(u"getVideoDetails.aspx"_s);
    const QList<QJsonObject> lists = sentTo(u"GetVideoDcontrols.aspx"_s);
    QCOMPARE(details.size(), 1);
    QCOMPARE(lists.size(), 1);
    QCOMPARE(details.first().keys(), QStringList{u"VideoID"_s});
    QCOMPARE(details.first().value(u"VideoID"_s).toString(), m_firstVideo);
    QCOMPARE(lists.first().keys(), (QStringList{u"CatID"_s, u"VID"_s}));
    QCOMPARE(lists.first().value(u"VID"_s).toString(), m_firstVideo);
    QVERIFY(lists.first().value(u"CatID"_s).toString().toInt() > 0);
    QVERIFY(page()->lstCategoryVideos()->count() > 0);
}

void TestVideoPage::pageFillsRightToLeft()
{
    QQuickWindow *window = m_app.runtime().window();
    // The picture: the window's width, 469 / 751 of it high.
    QQuickItem *picture = item(u"VideoPicture"_s);
    QCOMPARE(picture->width(), double(window->width()));
    QVERIFY(qAbs(picture->height() - window->width() * 469.0 / 751) < 0.01);
    QQuickItem *name = item(u"lblName"_s);
    QVERIFY(!name->property("text").toString().isEmpty());
    QCOMPARE(name->property("effectiveHorizontalAlignment").toInt(), int(Qt::AlignRight));
    QVERIFY(item(u"HGSocial"_s)->isVisible());

    // The description reads right to left, its pictures as wide as its text.
    QQuickItem *rc = item(u"rc"_s);
    QTextDocument description;
    description.setHtml(rc->property("text").toString());
    QVERIFY(description.toPlainText().size() > 20);
    QCOMPARE(description.firstBlock().blockFormat().layoutDirection(), Qt::RightToLeft);
    int pictures = 0;
    for (QTextBlock b = description.begin(); b.isValid(); b = b.next()) {
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            if (it.fragment().charFormat().isImageFormat()) {
                ++pictures;
                QCOMPARE(it.fragment().charFormat().toImageFormat().width(),
                         double(int(rc->width())));
            }
        }
    }
    QCOMPARE(pictures, 1);

    // Most viewed as rows, thumbnail on the right with the date beside it;
    // related as tiles without a date.
    QVERIFY(item(u"HGmostVideos"_s)->isVisible());
    QVERIFY(item(u"HGrelVideos"_s)->isVisible());
    const QList<QQuickItem *> rows = videoItems(u"lstCategoryVideos"_s);
    const QList<QQuickItem *> tiles = videoItems(u"lstRelVideos"_s);
    QVERIFY(!rows.isEmpty() && rows.size() <= page()->lstCategoryVideos()->count());
    QVERIFY(!tiles.isEmpty() && tiles.size() <= page()->lstRelVideos()->count());
    const auto child = [](QQuickItem *parent, const char *name) {
        return parent->findChild<QQuickItem *>(QString::fromLatin1(name));
    };
    QQuickItem *row = rows.first();
    QVERIFY(child(row, "dateRTL")->isVisible());
    QVERIFY(!child(row, "dateRTL")->property("text").toString().isEmpty());
    QVERIFY(child(row, "imgNewsThumbRTL")->mapToScene({0, 0}).x() >
            child(row, "lblName")->mapToScene({0, 0}).x());
    QVERIFY(!child(tiles.first(), "dateRTL")->isVisible());
    for (QQuickItem *video : rows + tiles)
        QVERIFY(video->width() >= 44 && video->height() >= 44);

    // What a screen reader says of each control, in Arabic.
    const auto arabicName = [](QQuickItem *it) {
        const QString name =
            QQmlProperty(it, u"Accessible.name"_s, qmlContext(it)).read().toString();
        return std::any_of(name.cbegin(), name.cend(),
                           [](QChar c) { return c.unicode() >= 0x0600 && c.unicode() <= 0x06FF; });
    };
    for (const char *name : {"btnPlayVideo", "btnWhatsAppShare", "bottomCloseButton"})
        QVERIFY2(arabicName(item(QString::fromLatin1(name))), name);
    // The description is read paragraph by paragraph, by items laid over it.
    const std::function<bool(QQuickItem *)> readOver = [&](QQuickItem *it) {
        const QList<QQuickItem *> children = it->childItems();
        return std::any_of(children.cbegin(), children.cend(),
                           [&](QQuickItem *child) { return arabicName(child) || readOver(child); });
    };
    QVERIFY(readOver(item(u"rc"_s)));
    QVERIFY(arabicName(rows.first()));
    QVERIFY(arabicName(tiles.first()));
    QVERIFY(m_app.screenshot(u"video-page"_s));
}

void TestVideoPage::relatedVideoOpensItsPageOnTop()
{
    VideosDetailsView *first = page();
    const QString relatedId = first->lstRelVideos()->text(0, u"id"_s);
    QVERIFY(!relatedId.isEmpty() && relatedId != m_firstVideo);
    // Scrolled to the first related video, which a tap opens.
    QQuickItem *scroller = item(u"VideosCategoriesScroller"_s);
    QQuickItem *tile = videoItems(u"lstRelVideos"_s).first();
    const double contentHeight = scroller->property("contentHeight").toDouble();
    const double tileTop = tile->mapToItem(scroller->childItems().first(), {0, 0}).y();
    scroller->setProperty("contentY", std::min(tileTop, contentHeight - scroller->height()));
    QTRY_VERIFY(tile->mapToScene({0, tile->height() / 2}).y() <
                scroller->mapToScene({0, scroller->height()}).y());
    m_app.server().reset();
    tap(tile);

    QTRY_VERIFY_WITH_TIMEOUT(page() && page() != first && filledPageShows(), 15000);
    QCOMPARE(shell().stackDepth(), 3);
    QCOMPARE(page()->params().value(u"VideoId"_s).toString(), relatedId);
    QCOMPARE(sentTo(u"getVideoDetails.aspx"_s).value(0).value(u"VideoID"_s).toString(), relatedId);
    QCOMPARE(sentTo(u"GetVideoDcontrols.aspx"_s).value(0).value(u"VID"_s).toString(), relatedId);
    QVERIFY(m_app.screenshot(u"video-page-related"_s));
}

void TestVideoPage::backReturnsTheWayItCame()
{
    tap(item(u"imageBackTouchTarget"_s));
    QTRY_VERIFY_WITH_TIMEOUT(filledPageShows(), 15000);
    QCOMPARE(page()->params().value(u"VideoId"_s).toString(), m_firstVideo);
    tap(item(u"imageBackTouchTarget"_s));
    QTRY_VERIFY(item(u"HomeSmallView"_s) && !item(u"VideosDetailsView"_s));
    QCOMPARE(shell().stackDepth(), 1);
}

// A most-viewed list hundreds of videos long: the page makes the videos in
// sight and a few around them, its room still holds them all, and at its end
// the last one shows.
void TestVideoPage::longListMakesOnlyTheVideosInSight()
{
    constexpr int added = 400;
    m_app.server().failNext(u"feeds/GetVideoDcontrols.aspx"_s, u"longlist"_s, 1, added);
    qobject_cast<HomeSmallView *>(shell().currentScreen())->openTopVideo(0);
    QTRY_VERIFY_WITH_TIMEOUT(filledPageShows(), 15000);
    const int count = page()->lstCategoryVideos()->count();
    QVERIFY(count > added);
    QTRY_VERIFY(!videoItems(u"lstCategoryVideos"_s).isEmpty());
    QTRY_VERIFY(m_app.pageAtRest());

    const auto inSight = [this](const QQuickItem *video) {
        const QQuickItem *scroller = item(u"VideosCategoriesScroller"_s);
        const QRectF sight =
            scroller->mapRectToScene({0, 0, scroller->width(), scroller->height()});
        const QRectF place = video->mapRectToScene({0, 0, video->width(), video->height()});
        return video->isVisible() && sight.intersects(place);
    };
    const auto lastMadeShows = [&] {
        for (QQuickItem *video : videoItems(u"lstCategoryVideos"_s)) {
            if (video->property("index").toInt() == count - 1 && inSight(video))
                return true;
        }
        return false;
    };
    QQuickItem *scroller = item(u"VideosCategoriesScroller"_s);
    const double rowHeight = videoItems(u"lstCategoryVideos"_s).first()->height();
    QVERIFY(scroller->property("contentHeight").toDouble() > count * rowHeight);
    const int fewest = int(scroller->height() / rowHeight) + 1;
    QVERIFY2(videoItems(u"lstCategoryVideos"_s).size() < 3 * fewest,
             qPrintable(QString::number(videoItems(u"lstCategoryVideos"_s).size())));

    const QQuickItem *room = item(u"lstCategoryVideos"_s)->parentItem();
    const QQuickItem *content = scroller->property("contentItem").value<QQuickItem *>();
    const double roomEnd = room->mapToItem(content, {0, room->height()}).y();
    scroller->setProperty("contentY", roomEnd - scroller->height());
    QTRY_VERIFY(lastMadeShows());
    QVERIFY(videoItems(u"lstCategoryVideos"_s).size() < 3 * fewest);
    QVERIFY(m_app.screenshot(u"video-page-long-list"_s));
}

QTEST_MAIN(TestVideoPage)
#include "tst_videopage.moc"
