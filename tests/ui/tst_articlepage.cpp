#include "DovrelNewsMobileApp.h"
#include "FakeServices.h"
#include "ItemSearch.h"
#include "PageWindow.h"
#include "feed/FeedElementNames.h"
#include "views/DetailsView.h"

#include <QQmlExtensionPlugin>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

Q_IMPORT_QML_PLUGIN(DovrelPlugin)

using namespace Qt::Literals::StringLiterals;

// The article page's QML driven by the screen's logic on virtual time,
// against a scripted feed server: the gallery stops turning from the moment a
// finger is down on it.
class TestArticlePage : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void pressHoldsTheGallery();

private:
    struct Fixture
    {
        Fixture() : shell(fakes.services(), fakes.settings)
        {
            fakes.transport.setResponder([](const HttpRequest &r) { return answer(r); });
        }

        // The article screen and its page in a mirrored window, its document
        // applied and the gallery at its right-hand end, where it starts.
        bool open(QString *error)
        {
            shell.push(u"DetailsView"_s, {{u"NewsId"_s, u"7"_s}});
            if (!page.show(u"DetailsViewPage"_s, details(), &shell, fakes.device.size, error))
                return false;
            fakes.clock.advance(0); // the documents arrive
            const bool laidOut = QTest::qWaitFor([&] {
                QQuickItem *gallery = item(u"sliderPicturesGallery"_s);
                return gallery && gallery->isVisible() &&
                       gallery->property("contentWidth").toDouble() == 3 * 375.0;
            });
            // The gallery goes to its right-hand end half a second after its
            // document.
            fakes.clock.advance(500);
            if (!laidOut || !QTest::qWaitFor([&] { return x() == 750; })) {
                *error = u"the gallery did not settle"_s;
                return false;
            }
            return true;
        }

        static HttpResult answer(const HttpRequest &request)
        {
            const QByteArray title = FeedElementNames::Headline;
            if (request.url.path() == "/getBreakingNews.aspx"_L1) {
                QByteArray xml;
                for (const char *n : {"1", "2", "3"})
                    xml += "<TopBreakingNews><NewsID>" + QByteArray(n) + "</NewsID><" + title +
                           ">" + u"خبر عاجل عن الطرق"_s.toUtf8() + "</" + title +
                           "></TopBreakingNews>";
                return FakeTransport::document("<b><lstTopBreakingNews>" + xml +
                                               "</lstTopBreakingNews></b>");
            }
            if (request.url.path() == "/getNewsDetails.aspx"_L1) {
                QByteArray gallery;
                for (const char *n : {"1", "2", "3"})
                    gallery +=
                        "<GalleryItem><picture>g" + QByteArray(n) + ".jpg</picture></GalleryItem>";
                return FakeTransport::document(
                    "<Article><lstNewsDetails><news><Title>" +
                    u"افتتاح معرض الكتاب في المدينة"_s.toUtf8() + "</Title><CategoryName>" +
                    u"ثقافة"_s.toUtf8() +
                    "</CategoryName><CategoryID>12</CategoryID><LongDescription><![CDATA[<p>" +
                    u"افتتح المعرض أبوابه صباح اليوم."_s.toUtf8() +
                    "</p>]]></LongDescription><hasMulitiplePictures>True</hasMulitiplePictures>"
                    "<picturesgallery>" +
                    gallery +
                    "</picturesgallery><hasYoutubeVideo>False</hasYoutubeVideo></news>"
                    "</lstNewsDetails></Article>");
            }
            return FakeTransport::failure();
        }

        DetailsView *details() const { return qobject_cast<DetailsView *>(shell.currentScreen()); }
        QQuickItem *item(const QString &objectName) const { return page.item(objectName); }
        // The gallery's position from its left-hand end.
        double x() const { return item(u"sliderPicturesGallery"_s)->property("x0").toDouble(); }
        bool animating() const
        {
            const QObject *a = page.window()->findChild<QObject *>(u"galleryAnim"_s);
            return a && a->property("running").toBool();
        }
        void advanceTo(qint64 ms) { fakes.clock.advance(ms - fakes.clock.nowMs()); }
        QPoint centreOf(const QString &objectName) const
        {
            const QQuickItem *target = item(objectName);
            return target->mapToScene(QPointF(target->width() / 2, target->height() / 2)).toPoint();
        }

        FakeServices fakes;
        DovrelNewsMobileApp shell;
        PageWindow page;
    };
};

void TestArticlePage::pressHoldsTheGallery()
{
    // 375 wide: three pictures of 375, 1125 in all, resting at 750.
    Fixture f;
    QString error;
    QVERIFY2(f.open(&error), qPrintable(error));
    const int depth = f.shell.stackDepth();

    // A finger held still past three rotation ticks: no step while it is down.
    const QPoint press = f.centreOf(u"sliderPicturesGallery"_s);
    QTest::mousePress(f.page.window(), Qt::LeftButton, {}, press);
    f.advanceTo(30000);
    QVERIFY(!f.animating());
    QCOMPARE(f.x(), 750.0);

    // A short drag sideways and the release: the snap back to the picture,
    // then a step 10 s on.
    for (int step = 1; step <= 10; ++step)
        QTest::mouseMove(f.page.window(), press + QPoint(10 * step, 0), 16);
    QVERIFY(f.x() < 750);
    QTest::mouseRelease(f.page.window(), Qt::LeftButton, {}, press + QPoint(100, 0), 16);
    QTRY_COMPARE(f.x(), 750.0);
    QTRY_VERIFY(!f.animating());
    f.advanceTo(39999);
    QVERIFY(!f.animating());
    f.advanceTo(40000);
    QVERIFY(f.animating());
    QTRY_COMPARE(f.x(), 375.0);
    QCOMPARE(f.shell.stackDepth(), depth); // the touch opened nothing
    QVERIFY2(f.page.warnings().isEmpty(), qPrintable(f.page.warnings().value(0).toString()));
}

QTEST_MAIN(TestArticlePage)
#include "tst_articlepage.moc"
