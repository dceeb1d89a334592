#include "Components/PopupPair.h"
#include "DovrelNewsMobileApp.h"
#include "FakeServices.h"
#include "ItemSearch.h"
#include "PageWindow.h"
#include "feed/FeedListModel.h"
#include "feed/PullToRefresh.h"
#include "views/CategoryView.h"

#include <QColor>
#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QPointer>
#include <QQmlExtensionPlugin>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <QUrlQuery>

// The QML module is linked in as a static plugin, so it has to be named here for the engine to
// find its types.
Q_IMPORT_QML_PLUGIN(DovrelPlugin)

using namespace Qt::Literals::StringLiterals;

// The category page's QML driven by the screen's logic on virtual time,
// against a scripted feed server: the list fills with rows laid out right to
// left, reaching its end asks for the next page, and a pull on the list
// refreshes it, at phone and tablet sizes.
class TestCategoryPage : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { QTest::failOnWarning(QRegularExpression(u".*"_s)); }
    void listFillsRightToLeft_data() { sizes(); }
    void listFillsRightToLeft();
    void scrollingToTheEndLoadsTheNextPage_data() { sizes(); }
    void scrollingToTheEndLoadsTheNextPage();
    void pullOnTheListRefreshes_data() { sizes(); }
    void pullOnTheListRefreshes();
    void pullOnAShortListRefreshes_data();
    void pullOnAShortListRefreshes();

private:
    // Shared by the three _data slots, so each test runs once per size and a new size added here
    // reaches them all. The row names also end up in the screenshot file names.
    static void sizes()
    {
        QTest::addColumn<QSizeF>("size");
        QTest::addRow("phone") << QSizeF(375, 667);
        QTest::addRow("tablet") << QSizeF(800, 1280);
    }

    struct Fixture
    {
        explicit Fixture(QSizeF size) : fakes(size), shell(fakes.services(), fakes.settings)
        {
            fakes.transport.setResponder([this](const HttpRequest &r) { return answer(r); });
        }
        // A screen that has left goes once its page has: before the clock
        // that its timers run on.
        ~Fixture()
        {
            page.reset();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }

        // The category screen and its page in a mirrored window, its first
        // page applied and laid out.
        bool open(QString *error)
        {
            shell.push(u"CategoryView"_s,
                       {{u"CategoryId"_s, u"21"_s}, {u"CategoryName"_s, u"الرياضة العربية"_s}});
            category = view();
            if (!page->show(u"CategoryViewPage"_s, view(), &shell, fakes.device.size, error))
                return false;
            // As the stack's view does: the shell keeps a screen that left
            // until its page is gone.
            shell.screenViewLoaded(category, page->window());
            fakes.clock.advance(0);
            if (!QTest::qWaitFor([this] {
                    QQuickItem *list = item(u"lstCategoryNews"_s);
                    const int rows = std::min(total, 40);
                    return list && list->property("count").toInt() == rows &&
                           (rows == 0 || page->item(u"CategoryViewInnerClass0"_s) != nullptr) &&
                           view()->hfLastIndex() == u"40"_s;
                })) {
                *error = u"the list did not fill"_s;
                return false;
            }
            return true;
        }
        HttpResult answer(const HttpRequest &request)
        {
            if (request.url.path() != "/getCategoryNews.aspx"_L1)
                return FakeTransport::document("<r/>");
            const QString index =
                QUrlQuery(QString::fromUtf8(request.body)).queryItemValue(u"LastIndex"_s);
            indexes << index;
            QByteArray xml = "<CategoryNews><lstCategoryNews>";
            for (int i = index.toInt(); i < std::min(index.toInt() + 40, total); ++i) {
                const QByteArray n = QByteArray::number(i + 1);
                xml += "<news><Id>" + QByteArray::number(7000 + i) + "</Id><Thumbnail>c" + n +
                       ".jpg</Thumbnail><Title>" +
                       u"افتتاح بطولة الخليج للناشئين في الدوحة بمشاركة %1 منتخبات"_s.arg(i + 1)
                           .toUtf8() +
                       "</Title><PublishDate>" + u"٢٠ ديسمبر ٢٠٢٦"_s.toUtf8() +
                       "</PublishDate><PublishTime>10:" + n.rightJustified(2, '0') +
                       "</PublishTime><HasVideo>" + (i % 2 == 0 ? "True" : "False") +
                       "</HasVideo></news>";
            }
            return FakeTransport::document(xml + "</lstCategoryNews></CategoryNews>");
        }
        CategoryView *view() const { return qobject_cast<CategoryView *>(shell.currentScreen()); }
        QQuickItem *item(const QString &objectName) const { return page->item(objectName); }
        // The row of that index among the delegates made.
        QQuickItem *row(int index) const
        {
            for (QQuickItem *candidate :
                 itemsNamed(page->window()->contentItem(), u"CategoryViewInnerClass0"_s)) {
                if (candidate->isVisible() && candidate->property("index").toInt() == index)
                    return candidate;
            }
            return nullptr;
        }
        QQuickItem *inRow(const QQuickItem *row, const QString &objectName) const
        {
            return itemsNamed(const_cast<QQuickItem *>(row), objectName).value(0);
        }
        // What the window shows, once it has drawn a new frame.
        QImage frame() const
        {
            QSignalSpy frames(page->window(), &QQuickWindow::frameSwapped);
            page->window()->update();
            return frames.wait(10000) ? page->window()->grabWindow() : QImage();
        }
        bool screenshot(const QString &name) const
        {
            const QString dir = QCoreApplication::applicationDirPath() + u"/screenshots"_s;
            QDir().mkpath(dir);
            return frame().save(dir + u'/' + name + u".png"_s);
        }
        // A drag from the point by the offset, in small steps.
        void dragBy(QPoint from, QPoint offset, bool release = true)
        {
            for (int step = 1; step <= 10; ++step)
                QTest::mouseMove(page->window(), from + offset * step / 10, 16);
            if (release)
                QTest::mouseRelease(page->window(), Qt::LeftButton, {}, from + offset, 16);
        }

        // One full page and a short second one, so that both cases of paging occur.
        int total = 50;
        QStringList indexes;
        // Declared before the shell, whose constructor takes its services and settings from here;
        // members are destroyed in reverse, so the fakes outlive the shell.
        FakeServices fakes;
        DovrelNewsMobileApp shell;
        std::unique_ptr<PageWindow> page = std::make_unique<PageWindow>();
        QPointer<Screen> category;
    };
};

namespace {

QRectF sceneRect(const QQuickItem *item)
{
    // Scene coordinates let items with different parents be compared directly.
    return item->mapRectToScene(item->boundingRect());
}

} // namespace

void TestCategoryPage::listFillsRightToLeft()
{
    QFETCH(QSizeF, size);

    Fixture f(size);
    QString error;
    QVERIFY2(f.open(&error), qPrintable(error));
    QQuickItem *title = f.item(u"lblCatName"_s);
    QCOMPARE(title->property("text").toString(), u"الرياضة العربية"_s);
    // Text starts at the right: mirroring turns the start alignment there.
    QCOMPARE(title->property("effectiveHorizontalAlignment").toInt(), int(Qt::AlignRight));

    QQuickItem *first = f.row(0);
    QVERIFY(first);
    QCOMPARE(first->width(), size.width());
    QVERIFY(f.inRow(first, u"cachedDrawing"_s)
                ->property("layer")
                .value<QObject *>()
                ->property("enabled")
                .toBool());
    const QRectF rowRect = sceneRect(first);
    const QRectF picture = sceneRect(f.inRow(first, u"NewsCatImg"_s));
    const QRectF arrow = sceneRect(f.inRow(first, u"arrowRTL"_s));
    const QRectF date = sceneRect(f.inRow(first, u"dateRTL"_s));
    const QRectF separator = sceneRect(f.inRow(first, u"separator"_s));
    const QRectF time = sceneRect(f.inRow(first, u"timeRTL"_s));
    // The picture at the row's right-hand end, the arrow at its left; the
    // date line reads from the right: date, separator, time.
    QVERIFY2(rowRect.right() - picture.right() < size.width() * 0.05,
             qPrintable(u"picture ends at %1 of %2"_s.arg(picture.right()).arg(rowRect.right())));
    QVERIFY(arrow.right() < rowRect.left() + size.width() * 0.1);
    QVERIFY(date.right() <= picture.left());
    QVERIFY(separator.right() <= date.left());
    QVERIFY(time.right() <= separator.left());
    QVERIFY(time.left() >= arrow.right());
    QCOMPARE(f.inRow(first, u"timeRTL"_s)->property("text").toString(), u"10:01"_s);
    QCOMPARE(f.inRow(first, u"separator"_s)->property("text").toString(), u"|"_s);
    QVERIFY(f.inRow(first, u"btnPlayVideo"_s)->isVisible());
    QVERIFY(!f.inRow(f.row(1), u"btnPlayVideo"_s)->isVisible());
    QVERIFY(f.inRow(first, u"bgImage"_s)->isVisible());
    QQuickItem *image = f.inRow(first, u"NewsCatImg"_s);
    QCOMPARE(image->property("source").toUrl(), QUrl(u"https://site.test/newsimages/c1.jpg"_s));
    QTRY_COMPARE(image->property("status").toInt(), 1); // Image.Ready
    // The picture shows once it has come, though the row was drawn before.
    const QPoint inPicture = (picture.topLeft() + QPointF(4, 4)).toPoint();
    QTRY_COMPARE(f.frame().pixelColor(inPicture), QColor(u"#6a8caf"_s));
    QVERIFY(f.screenshot(u"category-page-"_s + QString::fromLatin1(QTest::currentDataTag())));

    // A tap on a row opens its article, the action bar held still.
    const QPointF centre = rowRect.center();
    QTest::mouseClick(f.page->window(), Qt::LeftButton, {}, centre.toPoint());
    QTRY_COMPARE(f.shell.currentScreen()->screenName(), u"DetailsView"_s);
    QCOMPARE(f.shell.currentScreen()->params().value(u"NewsId"_s).toString(), u"7000"_s);
    QVERIFY2(f.page->warnings().isEmpty(), qPrintable(f.page->warnings().value(0).toString()));
    // The category that left lives while its page shows, and goes with it.
    QVERIFY(f.category);
    f.page.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(f.category.isNull());
}

void TestCategoryPage::scrollingToTheEndLoadsTheNextPage()
{
    QFETCH(QSizeF, size);

    Fixture f(size);
    QString error;
    QVERIFY2(f.open(&error), qPrintable(error));
    QQuickItem *list = f.item(u"lstCategoryNews"_s);
    QCOMPARE(f.indexes, QStringList{u"0"_s});

    // Flicked towards the end until it gets there.
    const QPoint start = list->mapToScene({list->width() / 2, list->height() * 0.8}).toPoint();
    // Stops once a second page has been asked for; the limit of 100 keeps a list that never asks
    // from looping forever.
    for (int flick = 0; flick < 100 && f.indexes.size() < 2; ++flick) {
        QTest::mousePress(f.page->window(), Qt::LeftButton, {}, start);
        // The drag runs from 80% to 20% of the list's height, so it stays inside the list.
        f.dragBy(start, QPoint(0, -int(list->height() * 0.6)));
        // Lets the flick run out first, as a press on a list still moving would catch it instead
        // of starting a new drag.
        QTRY_VERIFY_WITH_TIMEOUT(!list->property("moving").toBool(), 30000);
    }
    QCOMPARE(f.indexes, (QStringList{u"0"_s, u"40"_s}));
    // The request is out but its reply waits for the clock, so the loading popup can be seen open
    // here.
    QVERIFY(f.view()->popups()->loader()->opened());
    f.fakes.clock.advance(0);
    QTRY_COMPARE(list->property("count").toInt(), 50);
    // The index moves on by a whole page each time, 0 to 40 to 80, although the second page
    // brought just 10 rows.
    QCOMPARE(f.view()->hfLastIndex(), u"80"_s);
    QVERIFY(!f.view()->popups()->loader()->opened());
    QVERIFY2(f.page->warnings().isEmpty(), qPrintable(f.page->warnings().value(0).toString()));
}

void TestCategoryPage::pullOnTheListRefreshes()
{
    QFETCH(QSizeF, size);

    Fixture f(size);
    QString error;
    QVERIFY2(f.open(&error), qPrintable(error));
    QQuickItem *list = f.item(u"lstCategoryNews"_s);
    QQuickItem *pulled = f.item(u"loadingGroup"_s);
    QQuickItem *loading = f.item(u"loadGroup"_s);
    QVERIFY(!pulled->isVisible());
    QVERIFY(!loading->isVisible());
    const double listTop = sceneRect(list).top();

    // Pulled past the trigger: the pull indicator shows above the rows.
    const QPoint start = list->mapToScene({list->width() / 2, 60}).toPoint();
    QTest::mousePress(f.page->window(), Qt::LeftButton, {}, start);
    f.dragBy(start, QPoint(0, 250), false);
    QTRY_COMPARE(textOf(f.item(u"loadText"_s)), u"حرر للتحديث"_s);
    QVERIFY(pulled->isVisible());
    QVERIFY(sceneRect(pulled).top() >= listTop - 0.5);
    QVERIFY(sceneRect(pulled).bottom() <= sceneRect(f.row(0)).top() + 0.5);

    // Released: the first page again, with the loading indicator in its own
    // room above the list and no loading popup.
    QTest::mouseRelease(f.page->window(), Qt::LeftButton, {}, start + QPoint(0, 250));
    QCOMPARE(f.view()->pull()->state(), u"loading"_s);
    QCOMPARE(f.indexes, (QStringList{u"0"_s, u"0"_s}));
    QVERIFY(!f.view()->popups()->loader()->opened());
    QTRY_VERIFY(loading->isVisible());
    QTRY_VERIFY(sceneRect(list).top() >= sceneRect(loading).bottom() - 0.5);
    QVERIFY(f.screenshot(u"category-loading-"_s + QString::fromLatin1(QTest::currentDataTag())));

    f.fakes.clock.advance(0);
    QTRY_VERIFY(!loading->isVisible());
    QTRY_COMPARE(sceneRect(list).top(), listTop);
    QCOMPARE(list->property("count").toInt(), 40);
    QVERIFY2(f.page->warnings().isEmpty(), qPrintable(f.page->warnings().value(0).toString()));
}

void TestCategoryPage::pullOnAShortListRefreshes_data()
{
    QTest::addColumn<QSizeF>("size");
    QTest::addColumn<int>("total");

    for (const auto &[name, size] :
         {std::pair{"phone", QSizeF(375, 667)}, std::pair{"tablet", QSizeF(800, 1280)}}) {
        QTest::addRow("%s, no news", name) << size << 0;
        QTest::addRow("%s, three news", name) << size << 3;
    }
}

void TestCategoryPage::pullOnAShortListRefreshes()
{
    QFETCH(QSizeF, size);
    QFETCH(int, total);

    // Shorter than the screen, the list reads past its end from the first
    // pixel of a pull: that is still a pull, and no page.
    Fixture f(size);
    f.total = total;
    QString error;
    QVERIFY2(f.open(&error), qPrintable(error));
    QQuickItem *list = f.item(u"lstCategoryNews"_s);
    QVERIFY(list->property("contentHeight").toDouble() < list->height());
    const QPoint start = list->mapToScene({list->width() / 2, 40}).toPoint();
    QTest::mousePress(f.page->window(), Qt::LeftButton, {}, start);
    f.dragBy(start, QPoint(0, 250), false);
    QTRY_COMPARE(textOf(f.item(u"loadText"_s)), u"حرر للتحديث"_s);
    QCOMPARE(f.view()->pull()->state(), u"pulled"_s);
    QTest::mouseRelease(f.page->window(), Qt::LeftButton, {}, start + QPoint(0, 250));
    QCOMPARE(f.view()->pull()->state(), u"loading"_s);
    QCOMPARE(f.indexes, (QStringList{u"0"_s, u"0"_s}));

    f.fakes.clock.advance(0);
    QTRY_VERIFY(!list->property("moving").toBool() && f.view()->pull()->state() == u"normal"_s);
    QCOMPARE(list->property("count").toInt(), total);
    QCOMPARE(f.indexes, (QStringList{u"0"_s, u"0"_s}));
    QVERIFY(!f.view()->popups()->loader()->opened());
    QVERIFY2(f.page->warnings().isEmpty(), qPrintable(f.page->warnings().value(0).toString()));
}

QTEST_MAIN(TestCategoryPage)
#include "tst_categorypage.moc"
