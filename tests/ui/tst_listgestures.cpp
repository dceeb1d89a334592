#include "AppUnderTest.h"
#include "FileSerializer.h"
#include "platform/AppDataStorage.h"
#include "views/HomeSmallView.h"

#include <QJsonObject>
#include <QQmlExtensionPlugin>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QTest>
#include <QWheelEvent>

#include <memory>

Q_IMPORT_QML_PLUGIN(DovrelPlugin)

using namespace Qt::Literals::StringLiterals;

// The paged lists of the real app against the sample server, moved as a
// reader moves them, at window and text sizes other than the default: the
// wheel brings each list to its end, which asks for the next page; the home
// page, wheeled down and back from an article, keeps its header whole.
class TestListGestures : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { QTest::failOnWarning(QRegularExpression(u".*"_s)); }
    void wheelToTheEndAsksForTheNextPage_data();
    void wheelToTheEndAsksForTheNextPage();
    void backFromAnArticleKeepsTheWholeHeader();

private:
    // The app at that window size and text size, the first screen filled and
    // at rest; one already running so is kept.
    void startAt(const QString &size, bool largeText);
    // The screen pushed, or the first one back on top, filled and at rest.
    void show(const QString &screen, const QVariantMap &params);
    // A turn of the mouse wheel downwards over the middle of the list, of
    // notches that come one right after another, as a reader turns it; then
    // the list has come to rest.
    void wheelDown(QQuickItem *list, int notches = 8) const;
    // The requests to a path logged so far with that index field's value.
    int sent(const QString &path, const QString &field, const QString &index) const;
    DovrelNewsMobileApp &shell() const { return m_app->runtime().shell(); }
    QQuickItem *item(const QString &objectName) const { return m_app->item(objectName); }
    bool atRest(const QString &listName) const
    {
        QQuickItem *list = item(listName);
        return m_app->pageAtRest() && list && !list->property("moving").toBool();
    }

    std::unique_ptr<AppUnderTest> m_app;
    QString m_size;
    bool m_largeText = false;
    mutable quint64 m_wheelTime = 0;
};

void TestListGestures::startAt(const QString &size, bool largeText)
{
    if (m_app && m_size == size && m_largeText == largeText)
        return;
    m_app.reset();
    m_app = std::make_unique<AppUnderTest>();
    m_size = size;
    m_largeText = largeText;
    QString error;
    QVERIFY2(m_app->startServer(&error), qPrintable(error));
    AppDataStorage storage;
    QVERIFY(FileSerializer(storage).writeObjectToFile(
        {largeText ? u"Set On"_s : u"Set Off"_s, u"Set ALL"_s,
         u"7A41C2D0-93E5-4B18-A6F2-5C0D9E3B8174"_s, u"No"_s}));
    QVERIFY2(m_app->startApp(&error, {u"--window-size"_s, size}), qPrintable(error));
    QCOMPARE(shell().ViewCoof(),
             largeText ? shell().ContentLargeSizeCoof() : shell().ContentNormalSizeCoof());
    QTRY_VERIFY_WITH_TIMEOUT(item(u"HomeSmallView"_s), 20000);
}

void TestListGestures::show(const QString &screen, const QVariantMap &params)
{
    while (shell().stackDepth() > 1) {
        const int depth = shell().stackDepth();
        QTRY_VERIFY_WITH_TIMEOUT(m_app->pageAtRest(), 20000);
        shell().GoBack();
        QTRY_COMPARE(shell().stackDepth(), depth - 1);
    }
    if (screen != "HomeSmallView"_L1)
        shell().push(screen, params);
    QTRY_VERIFY_WITH_TIMEOUT(m_app->pageAtRest() && shell().currentScreen()->screenName() == screen,
                             20000);
}

void TestListGestures::wheelDown(QQuickItem *list, int notches) const
{
    QQuickWindow *window = m_app->runtime().window();
    const QPointF at = list->mapToScene({list->width() / 2, list->height() / 2});
    for (int notch = 0; notch < notches; ++notch) {
        QWheelEvent event(at, window->mapToGlobal(at), {}, {0, -QWheelEvent::DefaultDeltasPerStep},
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        // A notch every 30 ms of the turn, on the events' own clock, and a
        // second's pause before the turn.
        m_wheelTime += notch == 0 ? 1000 : 30;
        event.setTimestamp(m_wheelTime);
        QCoreApplication::sendEvent(window, &event);
    }
    QTRY_VERIFY_WITH_TIMEOUT(!list->property("moving").toBool(), 20000);
}

int TestListGestures::sent(const QString &path, const QString &field, const QString &index) const
{
    return m_app->server().requestsTo(path, field, index);
}

void TestListGestures::wheelToTheEndAsksForTheNextPage_data()
{
    QTest::addColumn<QString>("size");
    QTest::addColumn<bool>("largeText");
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QVariantMap>("params");
    QTest::addColumn<QString>("list");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("next"); // the index of the page the end asks for
    QTest::addColumn<int>("rows");     // the list's rows once it has come

    const QVariantMap category{{u"CategoryId"_s, u"1"_s}, {u"CategoryName"_s, u"محليات"_s}};
    const QVariantMap videos{{u"CategoryId"_s, u"101"_s}, {u"CategoryName"_s, u"أخبار"_s}};
    // The rows are in the order of the sizes, so the app starts once per size.
    for (const auto &[size, largeText] :
         {std::pair{u"800x1280"_s, false}, std::pair{u"400x700"_s, false},
          std::pair{u"375x667"_s, true}}) {
        const QString at = size + (largeText ? u", large text"_s : QString());
        QTest::addRow("home, %s", qPrintable(at))
            << size << largeText << u"HomeSmallView"_s << QVariantMap{} << u"homeScroller"_s
            << u"feeds/getNews.aspx"_s << u"li"_s << u"30"_s << 60;
        QTest::addRow("category, %s", qPrintable(at))
            << size << largeText << u"CategoryView"_s << category << u"lstCategoryNews"_s
            << u"feeds/getCategoryNews.aspx"_s << u"LastIndex"_s << u"40"_s << 80;
        QTest::addRow("video listing, %s", qPrintable(at))
            << size << largeText << u"CategoryVideosListingView"_s << videos
            << u"lstVideosCategoriesListing"_s << u"feeds/getCategoryVideosListingV2.aspx"_s
            << u"li"_s << u"10"_s << 20;
    }
}

void TestListGestures::wheelToTheEndAsksForTheNextPage()
{
    QFETCH(QString, size);
    QFETCH(bool, largeText);
    QFETCH(QString, screen);
    QFETCH(QVariantMap, params);
    QFETCH(QString, list);
    QFETCH(QString, path);
    QFETCH(QString, field);
    QFETCH(QString, next);
    QFETCH(int, rows);

    startAt(size, largeText);
    if (QTest::currentTestFailed())
        return;
    show(screen, params);
    QTRY_VERIFY_WITH_TIMEOUT(atRest(list) && item(list)->property("count").toInt() == rows / 2,
                             20000);
    m_app->server().reset();

    // Turn after turn until the page is asked for; the list's own end comes
    // long before the last turn.
    QQuickItem *view = item(list);
    for (int turn = 0; turn < 200 && sent(path, field, next) == 0; ++turn)
        wheelDown(view);
    QTRY_COMPARE(sent(path, field, next), 1);
    QTRY_COMPARE_WITH_TIMEOUT(view->property("count").toInt(), rows, 20000);
    QVERIFY(m_app->screenshot(u"list-wheeled-to-its-end-"_s + screen + u'-' + size +
                              (largeText ? u"-large"_s : QString())));
}

void TestListGestures::backFromAnArticleKeepsTheWholeHeader()
{
    startAt(AppUnderTest::windowSize(), false);
    if (QTest::currentTestFailed())
        return;
    show(u"HomeSmallView"_s, {});
    QQuickItem *header = item(u"actionBar"_s);
    QQuickItem *list = item(u"homeScroller"_s);
    QTRY_VERIFY_WITH_TIMEOUT(atRest(u"homeScroller"_s) && header->height() > 40, 20000);

    // Wheeled into the rows a notch at a time: each moves the page by a few
    // lines in small steps, which leave the header whole.
    const auto topRow = [this] {
        QQuickItem *list = item(u"homeScroller"_s);
        const double contentY = list->property("contentY").toDouble();
        int row = -1;
        QMetaObject::invokeMethod(list, "indexAt", Q_RETURN_ARG(int, row),
                                  Q_ARG(qreal, list->width() / 2), Q_ARG(qreal, contentY));
        QQuickItem *rowItem = nullptr;
        QMetaObject::invokeMethod(list, "itemAtIndex", Q_RETURN_ARG(QQuickItem *, rowItem),
                                  Q_ARG(int, row));
        return std::pair{row, rowItem ? contentY - rowItem->y() : -1};
    };
    for (int turn = 0; turn < 40 && topRow().first < 3; ++turn)
        wheelDown(list, 1);
    const auto [row, offset] = topRow();
    QVERIFY2(row >= 3, qPrintable(QString::number(row)));
    QVERIFY(!shell().ImBusy() && !shell().headerCollapsed() && header->height() > 40);

    // A row opens its article; back, the page comes back at its place with
    // the header as it was.
    QQuickWindow *window = m_app->runtime().window();
    QTest::mouseClick(window, Qt::LeftButton, {},
                      list->mapToScene({list->width() / 2, list->height() * 0.75}).toPoint());
    QTRY_COMPARE(shell().currentScreen()->screenName(), u"DetailsView"_s);
    QTRY_VERIFY_WITH_TIMEOUT(m_app->pageAtRest(), 20000);
    shell().GoBack();
    QTRY_COMPARE(shell().currentScreen()->screenName(), u"HomeSmallView"_s);
    QTRY_VERIFY_WITH_TIMEOUT(m_app->pageAtRest() && item(u"homeScroller"_s) &&
                                 topRow() == std::pair(row, offset),
                             20000);
    QVERIFY(!shell().ImBusy());
    QVERIFY(!shell().headerCollapsed());
    QCOMPARE(header->property("collapse").toDouble(), 0.0);
    QVERIFY(m_app->screenshot(u"home-wheeled-back-from-article"_s));
}

QTEST_MAIN(TestListGestures)
#include "tst_listgestures.moc"
