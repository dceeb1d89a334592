#include "AppUnderTest.h"
#include "Components/PopupPair.h"
#include "Components/messagePopup.h"
#include "feed/FeedListModel.h"
#include "feed/MarkedListModel.h"
#include "feed/SavedAtLine.h"
#include "views/CategoryView.h"
#include "views/DetailsView.h"
#include "views/HomeSmallView.h"
#include "views/VideosCategoriesView.h"
#include "views/WeatherView.h"

#include <QAccessible>
#include <QQmlExtensionPlugin>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <functional>
#include <optional>

Q_IMPORT_QML_PLUGIN(DovrelPlugin)

using namespace Qt::Literals::StringLiterals;

// What a reader read stays readable without a network, in the real app under
// an X server against the sample server: a first run reads the home, a
// category and an article; a second run on the same private folders, with
// the server failing every feed request, shows each of them as they were,
// with the line saying when they were received; when the server answers
// again the line goes.
class TestSavedNews : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void firstRunReads();
    void offlineRunShowsWhatWasRead();
    void lineGoesWhenTheServerAnswers();

private:
    DovrelNewsMobileApp &shell() { return m_app.runtime().shell(); }
    template <typename View> View *top() { return qobject_cast<View *>(shell().currentScreen()); }
    // The page's own saved-at line, as shown.
    QQuickItem *shownLine() const
    {
        for (QQuickItem *line : m_app.items(u"lblSavedAt"_s)) {
            if (line->isVisible() && line->width() > 0)
                return line;
        }
        return nullptr;
    }
    // Pictures of the news site drawn in the window.
    int sitePicturesShown()
    {
        int shown = 0;
        const std::function<void(QQuickItem *)> visit = [&](QQuickItem *item) {
            if (!item->isVisible())
                return;
            const QUrl source = item->property("source").toUrl();
            if (source.path().contains(u"/site/"_s) && item->width() > 0 &&
                item->property("status").toInt() == 1) // QQuickImageBase::Ready
                ++shown;
            for (QQuickItem *child : item->childItems())
                visit(child);
        };
        visit(m_app.runtime().window()->contentItem());
        return shown;
    }
    // Whether the window was exposed when the feed answers were let through:
    // at once when the first screen has nothing kept (not yet), after the
    // first frame when it shows what was kept.
    std::function<void(AppRuntime &)> watchAnswersLetThrough()
    {
        m_exposedWhenAnswered.reset();
        return [this](AppRuntime &runtime) {
            connect(
                &runtime.firstFrameHold(), &FirstFrameHold::released, this,
                [this, &runtime] { m_exposedWhenAnswered = runtime.window()->isExposed(); },
                Qt::SingleShotConnection);
        };
    }
    static QStringList ids(const FeedListModel &rows, int count)
    {
        QStringList all;
        for (int row = 0; row < std::min(count, rows.count()); ++row)
            all << rows.text(row, u"Id"_s);
        return all;
    }
    void openAndWait(const QString &screen, const QVariantMap &params)
    {
        shell().push(screen, params);
        QTRY_VERIFY(shell().currentScreen()->screenName() == screen);
        QTRY_VERIFY_WITH_TIMEOUT(m_app.pageAtRest(), 20000);
    }
    void backToHome()
    {
        while (shell().stackDepth() > 1) {
            const int depth = shell().stackDepth();
            QTRY_VERIFY_WITH_TIMEOUT(m_app.pageAtRest(), 20000);
            shell().pop(SlideTransition());
            QTRY_COMPARE(shell().stackDepth(), depth - 1);
        }
        QTRY_VERIFY_WITH_TIMEOUT(m_app.pageAtRest(), 20000);
    }
    bool screenshot(const QString &name)
    {
        return m_app.screenshot(u"savednews-"_s + name + u'-' + AppUnderTest::windowSize());
    }

    AppUnderTest m_app;
    QStringList m_homeIds;
    QString m_categoryId;
    QString m_categoryName;
    QStringList m_categoryIds;
    QString m_articleId;
    QString m_articleTitle;
    std::optional<bool> m_exposedWhenAnswered;
};

void TestSavedNews::initTestCase()
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        QSKIP("needs an X server: run it under xvfb-run, as scripts/test.sh does");
    QString error;
    QVERIFY2(m_app.startServer(&error), qPrintable(error));
    QVERIFY2(m_app.startApp(&error, {u"--window-size"_s, AppUnderTest::windowSize()},
                            watchAnswersLetThrough()),
             qPrintable(error));
    // Nothing kept: the answers are the first screen's content, read as they come.
    QCOMPARE(m_exposedWhenAnswered, std::optional<bool>(false));
}

void TestSavedNews::firstRunReads()
{
    HomeSmallView *home = top<HomeSmallView>();
    QVERIFY(home);
    QTRY_COMPARE_WITH_TIMEOUT(home->lstLatestNews()->count(), 30, 20000);
    m_homeIds = ids(*home->lstLatestNews(), 5);
    QVERIFY(!shownLine());

    // The first category whose first page has news.
    const FeedListModel &categories = *shell().menu()->lstCategories();
    QTRY_VERIFY(categories.count() > 0);
    for (int row = 0; row < categories.count() && m_categoryIds.isEmpty(); ++row) {
        const QString id = categories.text(row, u"Id"_s);
        const QString name = categories.text(row, u"Name"_s);
        openAndWait(u"CategoryView"_s, {{u"CategoryId"_s, id}, {u"CategoryName"_s, name}});
        CategoryView *category = top<CategoryView>();
        QTRY_COMPARE_WITH_TIMEOUT(category->hfIsLoading(), u"0"_s, 20000);
        if (category->lstCategoryNews()->count() > 0) {
            m_categoryId = id;
            m_categoryName = name;
            m_categoryIds = ids(*category->lstCategoryNews(), 5);
        } else {
            backToHome();
        }
    }
    QVERIFY(!m_categoryIds.isEmpty());

    m_articleId = m_categoryIds.first();
    openAndWait(u"DetailsView"_s, {{u"NewsId"_s, m_articleId}});
    QTRY_VERIFY_WITH_TIMEOUT(top<DetailsView>()->filled(), 20000);
    m_articleTitle = top<DetailsView>()->lblTitle();
    QVERIFY(!m_articleTitle.isEmpty());
    backToHome();

    openAndWait(u"WeatherView"_s, {});
    QTRY_VERIFY_WITH_TIMEOUT(top<WeatherView>()->lstCities()->count() > 0, 20000);
    backToHome();
    openAndWait(u"VideosCategoriesView"_s, {});
    QTRY_VERIFY_WITH_TIMEOUT(top<VideosCategoriesView>()->lstVideosCategories()->count() > 0,
                             20000);
    backToHome();
}

void TestSavedNews::offlineRunShowsWhatWasRead()
{
    m_app.stopApp();
    m_app.server().failNext(u"feeds/*"_s, u"500"_s, 1000000);
    m_app.server().failNext(u"site/*"_s, u"drop"_s, 1000000);
    QString error;
    QVERIFY2(m_app.startApp(&error, {u"--window-size"_s, AppUnderTest::windowSize()},
                            watchAnswersLetThrough()),
             qPrintable(error));
    // The kept home is drawn before the failures are read.
    QTRY_VERIFY(m_exposedWhenAnswered.has_value());
    QCOMPARE(*m_exposedWhenAnswered, true);

    HomeSmallView *home = top<HomeSmallView>();
    QVERIFY(home);
    QCOMPARE(ids(*home->lstLatestNews(), 5), m_homeIds);
    // Start-up is over at the first frame, which has the kept content: what
    // waits for it (the rest of the home page, the side menu) comes.
    QTRY_VERIFY_WITH_TIMEOUT(shell().startupShown(), 20000);
    QTRY_VERIFY_WITH_TIMEOUT(shownLine(), 20000);
    QVERIFY(shownLine()->property("text").toString().startsWith(u"آخر تحديث: اليوم "_s));
    // A screen reader reads it as text.
    QAccessibleInterface *spoken = QAccessible::queryAccessibleInterface(shownLine());
    QVERIFY(spoken);
    QCOMPARE(spoken->role(), QAccessible::StaticText);
    QCOMPARE(spoken->text(QAccessible::Name), shownLine()->property("text").toString());
    QVERIFY(home->popups()->message()->shown());
    QVERIFY(m_app.server().requestsTo(u"feeds/getHomePageV2.aspx"_s) > 0);
    QTRY_VERIFY_WITH_TIMEOUT(m_app.pageAtRest(), 20000);
    // The pictures read in the first run come from the disk.
    QTRY_VERIFY_WITH_TIMEOUT(sitePicturesShown() > 0, 20000);
    QVERIFY(screenshot(u"home"_s));

    // The categories kept for the menu.
    QTRY_VERIFY_WITH_TIMEOUT(shell().menu()->lstCategories()->count() > 0, 20000);

    openAndWait(u"CategoryView"_s,
                {{u"CategoryId"_s, m_categoryId}, {u"CategoryName"_s, m_categoryName}});
    QTRY_COMPARE_WITH_TIMEOUT(ids(*top<CategoryView>()->lstCategoryNews(), 5), m_categoryIds,
                              20000);
    QTRY_VERIFY(top<CategoryView>()->savedAtLine()->shown());
    QTRY_VERIFY(shownLine());
    QTRY_VERIFY_WITH_TIMEOUT(sitePicturesShown() > 0, 20000);
    QVERIFY(screenshot(u"category"_s));

    openAndWait(u"DetailsView"_s, {{u"NewsId"_s, m_articleId}});
    QTRY_VERIFY_WITH_TIMEOUT(top<DetailsView>()->filled(), 20000);
    QCOMPARE(top<DetailsView>()->lblTitle(), m_articleTitle);
    QTRY_VERIFY(shownLine());
    QVERIFY(screenshot(u"article"_s));

    // The weather and the video sections as they were read.
    backToHome();
    openAndWait(u"WeatherView"_s, {});
    QTRY_VERIFY_WITH_TIMEOUT(top<WeatherView>()->lstCities()->count() > 0, 20000);
    QTRY_VERIFY(shownLine());
    QVERIFY(screenshot(u"weather"_s));
    backToHome();
    openAndWait(u"VideosCategoriesView"_s, {});
    QTRY_VERIFY_WITH_TIMEOUT(top<VideosCategoriesView>()->lstVideosCategories()->count() > 0,
                             20000);
    QTRY_VERIFY(shownLine());
    QVERIFY(screenshot(u"video-categories"_s));

    // An article never read has nothing kept: it waits as it always has.
    backToHome();
    const int asked = m_app.server().requestsTo(u"feeds/getNewsDetails.aspx"_s);
    openAndWait(u"DetailsView"_s, {{u"NewsId"_s, u"999999"_s}});
    QTRY_VERIFY_WITH_TIMEOUT(m_app.server().requestsTo(u"feeds/getNewsDetails.aspx"_s) > asked,
                             20000);
    QVERIFY(!top<DetailsView>()->filled());
    QVERIFY(!top<DetailsView>()->savedAtLine()->shown());
    backToHome();
}

void TestSavedNews::lineGoesWhenTheServerAnswers()
{
    QVERIFY(top<HomeSmallView>()->savedAtLine()->shown());
    m_app.server().reset();
    // The home screen's retry gets a fresh answer.
    QTRY_VERIFY_WITH_TIMEOUT(!top<HomeSmallView>()->savedAtLine()->shown(), 20000);
    QTRY_VERIFY(!shownLine());
    QVERIFY(!top<HomeSmallView>()->popups()->message()->shown());

    openAndWait(u"CategoryView"_s,
                {{u"CategoryId"_s, m_categoryId}, {u"CategoryName"_s, m_categoryName}});
    QTRY_COMPARE_WITH_TIMEOUT(top<CategoryView>()->hfIsLoading(), u"0"_s, 20000);
    QVERIFY(!top<CategoryView>()->savedAtLine()->shown());
    QVERIFY(!shownLine());
    QVERIFY(screenshot(u"category-online"_s));
    backToHome();
}

QTEST_MAIN(TestSavedNews)
#include "tst_savednews.moc"
