#include "AppUnderTest.h"
#include "platform/WebEngineSetup.h"
#include "views/DetailsView.h"
#include "views/HomeSmallView.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QQmlExtensionPlugin>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

Q_IMPORT_QML_PLUGIN(DovrelPlugin)

using namespace Qt::Literals::StringLiterals;

// The article screen in the real app under an X server (the web view needs
// one), against the sample server: open the newest article, which has a
// gallery and a video, from the home screen; check what it shows; play,
// close, share, and follow its category link.
class TestArticleScreen : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void opensFromTheLatestNews();
    void viewCountGoesWithItsSeparator();
    void playsAndClosesTheVideo();
    void sharesTitleAndLink();
    void categoryLinkOpensTheCategory();

private:
    QQuickItem *item(const QString &objectName) const { return m_app.item(objectName); }
    void screenshot(const QString &name) const { QVERIFY(m_app.screenshot(name)); }
    void tap(QQuickItem *target)
    {
        QVERIFY(target && target->isVisible());
        const QPointF centre = target->mapToScene({target->width() / 2, target->height() / 2});
        QTest::mouseClick(m_app.runtime().window(), Qt::LeftButton, {}, centre.toPoint());
    }
    DetailsView *details()
    {
        return qobject_cast<DetailsView *>(m_app.runtime().shell().currentScreen());
    }

    AppUnderTest m_app;
    QString m_headline;
};

void TestArticleScreen::initTestCase()
{
    QString error;
    QVERIFY2(m_app.startInWindow(&error), qPrintable(error));
}

void TestArticleScreen::opensFromTheLatestNews()
{
    QTRY_VERIFY(item(u"homeScroller"_s));
    QQuickItem *list = item(u"homeScroller"_s);
    QTRY_COMPARE(list->property("count").toInt(), 30);
    auto *home = qobject_cast<HomeSmallView *>(m_app.runtime().shell().currentScreen());
    m_headline = home->lstLatestNews()->text(0, u"Title"_s);
    QMetaObject::invokeMethod(list, "positionViewAtIndex", Q_ARG(int, 0),
                              Q_ARG(int, 0 /* ListView.Beginning */));
    QQuickItem *row = nullptr;
    QTRY_VERIFY([&] {
        for (QQuickItem *candidate : m_app.items(u"BCLatestNews"_s)) {
            if (candidate->property("index").toInt() == 0 && candidate->isVisible())
                row = candidate;
        }
        return row != nullptr;
    }());
    tap(row);

    QTRY_VERIFY(details() && details()->filled());
    QTRY_VERIFY(item(u"DetailsView"_s) && !item(u"HomeSmallView"_s));
    QTRY_COMPARE(item(u"lblTitle"_s)->property("text").toString(), m_headline);
    QVERIFY(!item(u"lblCategory"_s)->property("text").toString().isEmpty());
    QCOMPARE(item(u"lblInfoSep"_s)->property("text").toString(), u"|"_s);
    QVERIFY(!item(u"lblDate"_s)->property("text").toString().isEmpty());
    QVERIFY(!item(u"lblTime"_s)->property("text").toString().isEmpty());
    QVERIFY(!item(u"lblMouharrer"_s)->property("text").toString().isEmpty());
    QVERIFY(item(u"grpButtons"_s)->isVisible());
    QVERIFY(item(u"btnPlayVideo"_s)->isVisible());
    QVERIFY(!item(u"imgPicture"_s)->isVisible());
    QVERIFY(!item(u"placeholderBackground"_s)->isVisible());
    // The picture area spans the window, 469 / 751 of its width high.
    QQuickItem *pictureArea = item(u"bordercont"_s);
    const double windowWidth = m_app.runtime().window()->width();
    QCOMPARE(pictureArea->width(), windowWidth);
    QCOMPARE(pictureArea->height(), windowWidth * 469 / 751);
    QQuickItem *gallery = item(u"sliderPicturesGallery"_s);
    QVERIFY(gallery->isVisible());
    QCOMPARE(gallery->property("count").toInt(), 4);
    // Over a gallery the play button sits 24 units above the picture's centre.
    const double ratio = m_app.runtime().shell().sharedConstants()->Ratio();
    QQuickItem *play = item(u"btnPlayVideo"_s);
    const double playCentre = play->mapToItem(gallery, play->boundingRect().center()).y();
    QVERIFY2(std::abs(playCentre - (gallery->height() / 2 - 24 * ratio)) <= 1,
             qPrintable(QString::number(playCentre)));

    // The gallery rests at its right-hand end, where it starts.
    QTRY_COMPARE(gallery->property("contentX").toDouble() - gallery->property("originX").toDouble(),
                 gallery->property("contentWidth").toDouble() - gallery->width());

    // The title reads from the right: its lines end at the right margin.
    QQuickItem *title = item(u"lblTitle"_s);
    const QRectF titleBox = title->mapRectToScene(title->boundingRect());
    QVERIFY2(m_app.runtime().window()->width() - titleBox.right() < 30,
             qPrintable(QString::number(titleBox.right())));

    // Body pictures are as wide as the text, each paragraph in its own
    // direction.
    QQuickItem *body = item(u"rc"_s);
    QVERIFY(
        details()->rcText().contains(u"width=\""_s + QString::number(int(body->width())) + u'"'));
    QVERIFY(details()->rcText().contains(u"dir='rtl'"_s));

    // Every picture of the article has loaded.
    QTRY_VERIFY_WITH_TIMEOUT(
        [this] {
            for (QQuickItem *picture : m_app.items(u"imgNewsThumbRTL"_s)) {
                if (picture->isVisible() && picture->property("status").toInt() != 1)
                    return false;
            }
            return true;
        }(),
        10000);
    // The breaking-news block runs by itself on this screen too.
    QTRY_VERIFY(item(u"topBreakingNewsScroller"_s)->isVisible());
    screenshot(u"article-gallery-video"_s);

    // Down to the body, whose inline picture spans the text.
    QQuickItem *scroller = item(u"NewsDetailsScroller"_s);
    scroller->setProperty(
        "contentY",
        body->mapToItem(scroller->property("contentItem").value<QQuickItem *>(), QPointF(0, 0))
            .y());
    QTest::qWait(1500); // the body's picture comes over the network
    screenshot(u"article-body"_s);
    scroller->setProperty("contentY", 0);
}

void TestArticleScreen::viewCountGoesWithItsSeparator()
{
    QQuickItem *separator = item(u"lblInfoSep"_s);
    QQuickItem *views = item(u"lblViews"_s);
    QVERIFY(separator && views);
    QVERIFY(separator->isVisible() && views->isVisible());
    DovrelNewsMobileApp &shell = m_app.runtime().shell();
    shell.setHideViews(true);
    QTRY_VERIFY(!views->isVisible());
    QVERIFY(!separator->isVisible());
    screenshot(u"article-views-hidden"_s);
    shell.setHideViews(false);
    QTRY_VERIFY(views->isVisible());
    QVERIFY(separator->isVisible());
}

void TestArticleScreen::playsAndClosesTheVideo()
{
    tap(item(u"btnPlayVideo"_s));

    QTRY_VERIFY(item(u"webViewVideo"_s));
    QQuickItem *web = item(u"webViewVideo"_s);
    QTRY_VERIFY_WITH_TIMEOUT(
        !web->property("loading").toBool() && web->property("loadProgress").toInt() == 100, 20000);
    const QUrl url = web->property("url").toUrl();
    QVERIFY2(url.path().contains(u"/youtube/embed/"_s), qPrintable(url.toString()));
    QVERIFY(!web->property("title").toString().isEmpty());
    // The web view covers all but the strip of the close control.
    QQuickItem *close = item(u"bottomCloseButton"_s);
    QTRY_VERIFY(close->isVisible());
    QQuickWindow *window = m_app.runtime().window();
    QCOMPARE(web->height(), window->height() - 200.0);
    QCOMPARE(close->mapRectToScene(close->boundingRect()).bottom(), double(window->height()));
    QCOMPARE(close->height(), 200.0);
    QTest::qWait(500); // one stand-in frame drawn
    screenshot(u"article-playing"_s);

    // The window reshaped under the video: it follows, over all but the
    // narrow strip, which keeps the close control a finger high.
    const QSize size = window->size();
    window->resize(size + QSize(40, 60));
    QTRY_COMPARE(web->height(), window->height() - 44.0);
    QCOMPARE(web->width(), double(window->width()));
    QTRY_COMPARE(close->height(), 44.0);

    tap(item(u"btnBottomCloseVideo"_s));
    QTRY_VERIFY(!item(u"webViewVideo"_s));
    window->resize(size);
    QVERIFY(!item(u"bottomCloseButton"_s)->isVisible());
}

void TestArticleScreen::sharesTitleAndLink()
{
    tap(item(u"btnFBShare"_s));
    const QString link = m_app.runtime().shell().sharedConstants()->getNewsUrl(
        details()->params().value(u"NewsId"_s).toString(), {});
    QTRY_COMPARE(QGuiApplication::clipboard()->text(), m_headline + u'\n' + link);
    QTRY_VERIFY(item(u"shareNotice"_s) && item(u"shareNotice"_s)->isVisible());
    screenshot(u"article-shared"_s);
}

void TestArticleScreen::categoryLinkOpensTheCategory()
{
    const int depth = m_app.runtime().shell().stackDepth();
    tap(item(u"lblCategory"_s));
    QTRY_VERIFY(item(u"CategoryView"_s));
    QCOMPARE(m_app.runtime().shell().stackDepth(), depth + 1);
    const QVariantMap params = m_app.runtime().shell().stack().constLast().params;
    QCOMPARE(params.keys(), QStringList{u"CategoryId"_s});
    QVERIFY(params.value(u"CategoryId"_s).toInt() > 0);
}

int main(int argc, char *argv[])
{
    prepareWebEngine();
    QGuiApplication app(argc, argv);
    QGuiApplication::setLayoutDirection(Qt::RightToLeft);
    TestArticleScreen test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_articlescreen.moc"
