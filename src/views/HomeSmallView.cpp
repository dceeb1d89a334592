/*
 * Runs the home screen: top news, top videos and a list of latest news that grows by pages. The
 * home request fills all three models in resultHTTP, while LoadMoreNews fetches further pages that
 * pageResult adds to the latest news. m_homeAwaited and m_pageOut record what is still out, and
 * the busy flag is worked out from both. The carousels turn on timer signals that the view answers
 * with its readings, and a touch holds them still. A reader's place is saved and restored together
 * with the state of the shell's header.
 */
#include "HomeSmallView.h"

#include "AppServices.h"
#include "Components/BreakingNews.h"
#include "Components/CarouselMath.h"
#include "Components/PopupPair.h"
#include "ScreenContext.h"
#include "SharedConstants.h"
#include "SlideTransition.h"
#include "feed/FeedCycle.h"
#include "feed/FeedElementNames.h"
#include "feed/FeedListModel.h"
#include "feed/HomeDocument.h"
#include "feed/PullToRefresh.h"
#include "platform/Clock.h"
#include "platform/Device.h"
#include "platform/LinkOpener.h"

#include <QScopedValueRollback>

using namespace Qt::Literals::StringLiterals;

namespace {

// The wait between new rows in the models and the signal that aligns the top news.
constexpr int AlignDelayMs = 100;
constexpr int TopNewsStepMs = 500;
constexpr int VideosStepMs = 1000;
constexpr int SnapMs = 300;
// A drag counts as a swipe when it is mostly sideways and long enough.
constexpr double SwipeMinDistance = 40;

const QString Headline = QString::fromLatin1(FeedElementNames::Headline);

} // namespace

HomeSmallView::HomeSmallView(ScreenContext &shell, const QVariantMap &params)
    : Screen(shell, u"HomeSmallView"_s, params, true), m_popups(new PopupPair(shell, this)),
      m_cycle(new FeedCycle(shell.services().clock, shell.services().feeds,
                            *shell.sharedConstants(), *m_popups, {}, this)),
      m_breakingNews(new BreakingNews(shell, this)),
      m_loadMore(LoadMore::forHomeView([this](const QString &index) { LoadMoreNews(index); })),
      m_transition(new SlideTransition(this)), m_articleTransition(new SlideTransition(this)),
      m_myInterval(shell.services().clock.createTimer(this)),
      m_myVideosInterval(shell.services().clock.createTimer(this)),
      m_alignDelay(shell.services().clock.createTimer(this)), m_dotsActive(Dots, false)
{
    const SharedConstants &constants = *shell.sharedConstants();
    using Role = FeedListModel::Role;
    m_topNews = new FeedListModel(
        {{"Id", u"Id"_s},
         {"headline", Headline},
         {"pictureUrl", u"Picture"_s, Role::Kind::Picture, constants.NewsImagesLocation()}},
        this);
    m_videos = new FeedListModel(
        {{"Id", u"Id"_s},
         {"title", Headline},
         {"pictureUrl", u"Thumbnail"_s, Role::Kind::Picture, constants.VideosImagesLocation()}},
        this);
    m_latestNews = new FeedListModel(
        {{"Id", u"Id"_s},
         {"headline", Headline},
         {"date", QString::fromLatin1(FeedElementNames::PublishDate)},
         {"hasVideo", QString::fromLatin1(FeedElementNames::HasVideo), Role::Kind::Flag},
         {"thumbnailUrl", u"Thumbnail"_s, Role::Kind::Picture, constants.NewsImagesLocation()}},
        this);

    m_homeRequest = m_cycle->addRequest(
        {.path = u"getHomePageV2.aspx"_s, .keptAs = SavedAnswers::Kind::Home}, {},
        [this](const FeedElement &root) { resultHTTP(root); }, [this] { homeFailed(); });
    // A page is an extra to a list already on view, so its failure is kept quiet: no retry, no
    // resend on the tick and no message, only the loader closed. pageFailed then clears the state,
    // which leaves the next attempt to the reader's scrolling.
    FeedCycle::Role page;
    page.retried = false;
    page.resentOnTick = false;
    page.failureClosesLoader = true;
    page.failureShowsMessage = false;
    m_pageRequest = m_cycle->addRequest(
        {u"getNews.aspx"_s, HttpRequest::Method::Post, FeedRequest::Concurrency::Last}, page,
        [this](const FeedElement &root) { pageResult(root); }, [this] { pageFailed(); });

    // Takes over direction and duration from m_transition, so articles and videos slide alike and
    // differ only in the action bar.
    m_articleTransition->set(constants.ACTION_BAR_MODE_NONE, m_transition->direction(),
                             m_transition->duration());
    // A pull goes through CallService and not LoadData, so it uses send in place of load. The
    // second callback moves the breaking news on.
    m_pull = new PullToRefresh(
        constants, [this] { CallService(); }, [this] { m_breakingNews->rotateBreakingTopNews(); },
        this);

    connect(m_myInterval, &Timer::timeout, this, &HomeSmallView::topNewsRotationDue);
    connect(m_myVideosInterval, &Timer::timeout, this, &HomeSmallView::videosRotationDue);
    m_alignDelay->setSingleShot(true);
    connect(m_alignDelay, &Timer::timeout, this, [this] {
        // A carousel held by a finger or the keyboard stays where it is held.
        if (!m_topNewsHeld && !m_videosHeld)
            Q_EMIT alignTopNewsToRight();
    });
    connect(&constants, &SharedConstants::sizeChanged, this, &HomeSmallView::geometryChanged);
    m_myInterval->start(TopNewsIntervalMs);
    m_myVideosInterval->start(VideosIntervalMs);

    // The home screen is laid out for the device's default orientation only.
    Device &device = shell.services().device;
    device.setAutoOrients(false);
    device.setDefaultOrientation();

    shell.setWeatherStripVisible(true);
    // The first frame already shows the last home document read.
    m_cycle->showKept(m_homeRequest);
    // Needs m_homeRequest and m_pull, so it stays behind their creation.
    LoadData();
}

HomeSmallView::~HomeSmallView() = default;

SavedAtLine *HomeSmallView::savedAtLine() const
{
    return m_cycle->savedAtLine();
}

bool HomeSmallView::latestNewsVisible() const
{
    return m_latestNews->count() > 0;
}

double HomeSmallView::videoPageWidth() const
{
    return DesignVideoPageWidth * shell().sharedConstants()->Ratio();
}

// Serves the first load and each return to the foreground. The document is marked as awaited
// before the request goes out; marked afterwards, an answer that came at once would leave the busy
// flag up.
void HomeSmallView::LoadData()
{
    shell().setImageBackVisible(false);
    homeDocumentWanted();
    m_cycle->load(m_homeRequest);
}

void HomeSmallView::returnedToForeground()
{
    LoadData();
}

void HomeSmallView::CallService()
{
    homeDocumentWanted();
    m_cycle->send(m_homeRequest);
}

// The mark is taken away by resultHTTP; homeFailed leaves it, so the busy flag stays "1" after a
// failure until a document is applied.
void HomeSmallView::homeDocumentWanted()
{
    m_homeAwaited = true;
    updateBusyFlag();
}

// Call this after every change to m_homeAwaited or m_pageOut, as the flag does not follow them by
// itself. With no document awaited and m_pageOut at "40" it is "1"; once m_pageOut is empty too it
// is "0".
void HomeSmallView::updateBusyFlag()
{
    m_pull->setHfIsLoading(m_homeAwaited || !m_pageOut.isEmpty() ? u"1"_s : u"0"_s);
}

void HomeSmallView::resultHTTP(const FeedElement &root)
{
    m_pull->refreshApplied();
    // A page still out continues the list that this document replaces.
    if (!m_pageOut.isEmpty()) {
        // Without the cancel, the late page would be added after rows it does not follow.
        // m_pageOut is cleared along with it because pageResult, which normally does so, is not
        // going to run for that page.
        m_cycle->cancel(m_pageRequest);
        m_pageOut.clear();
    }
    // Fresh rows in place of kept ones on view: the reader stays on the row
    // at the view's top, wherever the fresh rows put it.
    if (m_hasContent && !m_placeToRestore && m_cycle->showsKept(m_homeRequest))
        m_placeToRestore = place();
    // The models are replaced only after place() has been called above, since it reads the row
    // from the list still on view.
    const HomeDocument home = HomeDocument::read(root);
    m_topNews->replace(home.topNews);
    m_videos->replace(home.topVideos);
    m_latestNews->replace(home.latestNews);
    m_alignDelay->start(AlignDelayMs);
    m_homeAwaited = false;
    updateBusyFlag();
    // The document holds the first latest news: paging goes on after them.
    m_loadMore.reset(m_latestNews->count());
    // The dots are worked out from the number of videos, so it has to change together with
    // m_videos.
    m_topVideosLength = int(home.topVideos.size());
    m_hasContent = true;
    Q_EMIT contentChanged();
    // Done last, because the row is looked up in the fresh list and the view has been told of the
    // new content. Taking the place out of the member keeps the next document from scrolling the
    // page again.
    if (m_placeToRestore)
        goBackToPlace(*std::exchange(m_placeToRestore, std::nullopt));
}

// If no kept rows are on view the place is not used up; it waits for a later document.
void HomeSmallView::homeFailed()
{
    // Offline the kept rows are all the screen will have: the reader goes
    // back to their place in them, now that the view is there.
    if (m_placeToRestore && m_cycle->showsKept(m_homeRequest))
        goBackToPlace(*std::exchange(m_placeToRestore, std::nullopt));
}

// The view has to call placeRead before the emit returns; if it does not, the result is nullopt.
// resultHTTP relies on this too, as it replaces the rows right afterwards.
std::optional<ListPlace> HomeSmallView::place()
{
    m_place.reset();
    Q_EMIT placeDue();
    return m_place;
}

void HomeSmallView::placeRead(int row, double offsetInRow, double position)
{
    m_place = ListPlace::read(*m_latestNews, u"Id"_s, row, offsetInRow, position);
    // The header's state travels with the place, so that goBackToPlace can slide the header away
    // again.
    m_place->headerCollapsed = shell().headerCollapsed();
}

void HomeSmallView::restorePlace(const ListPlace &place)
{
    m_placeToRestore = place;
}

void HomeSmallView::goBackToPlace(const ListPlace &place)
{
    const auto back = place.returnIn(*m_latestNews, u"Id"_s);
    if (!back)
        return;
    {
        // While this is set, homeScrolled does not report to the shell, so the jump back is not
        // taken for the reader's own scrolling. The inner block ends before SlideDown, which puts
        // the flag back first.
        const QScopedValueRollback goingBack(m_goingBackToPlace, true);
        if (back->row < 0)
            Q_EMIT scrollPageTo(back->offset);
        else
            Q_EMIT scrollToRow(back->row, back->offset);
    }
    // The header as the reader left it: leaving the page restored it.
    if (place.headerCollapsed && qEnvironmentVariableIsEmpty("NOSD"))
        shell().SlideDown();
}

// Called by m_loadMore with the index to ask for. A filled m_pageOut is the sign that a page is
// out, and it is set before the load so that an answer finds its index.
void HomeSmallView::LoadMoreNews(const QString &index)
{
    m_pageOut = index;
    updateBusyFlag();
    m_pageRequest->setValues({{u"li"_s, index}, {u"top"_s, QString::number(Top)}});
    m_cycle->load(m_pageRequest);
}

void HomeSmallView::pageResult(const FeedElement &root)
{
    const QList<FeedElement> items = LatestNewsPage::read(root).latestNews;
    // Reads and clears the index in one step: m_loadMore needs the index that was sent, and
    // updateBusyFlag below must no longer see a page out.
    const QString sentIndex = std::exchange(m_pageOut, {});
    if (m_loadMore.pageResult(sentIndex, int(items.size())) == LoadMore::Apply::Replace)
        m_latestNews->replace(items);
    else
        m_latestNews->append(items);
    updateBusyFlag();
}

// The rows already shown stay. Both m_pageOut and m_loadMore have to learn of the failure: the
// first drives the busy flag, the second the asking for pages.
void HomeSmallView::pageFailed()
{
    m_pageOut.clear();
    m_loadMore.pageFailed();
    updateBusyFlag();
}

// The position is recorded even when the shell is not told, so the next report has the right
// starting point. Readings of 120 and then 150 give ImScrolling(150, 120).
void HomeSmallView::homeScrolled(double position)
{
    const double previous = std::exchange(m_lastPosition, position);
    if (!m_goingBackToPlace)
        shell().ImScrolling(position, previous);
}

void HomeSmallView::homeScrollerMeasured(double position, double contentHeight, double viewHeight,
                                         bool atYEnd)
{
    m_loadMore.propertyChangeHandler({position, contentHeight, viewHeight, atYEnd});
}

void HomeSmallView::homeScrollerDragging(bool dragging, double position)
{
    if (dragging) {
        m_placeToRestore.reset(); // the reader has taken the page
        m_pull->onChangeStart();
    } else {
        m_pull->onMouseStop(position);
    }
}

// Keeps a page that rests at the top there when its header changes height. At a last position of
// 0.3 the page is sent to the top; at 200, or at -30 while pulled, only the new position is noted,
// so the next homeScrolled does not count the header's change as scrolling.
void HomeSmallView::pageHeaderResized(double position)
{
    // Not while pulled past the top: that would snatch the page from the
    // finger.
    if (std::abs(m_lastPosition) < 0.5)
        Q_EMIT scrollPageToTop();
    else
        m_lastPosition = position;
}

// The view's answer to topNewsRotationDue; nothing moves off stage, during a running animation or
// when CarouselMath gives no target.
void HomeSmallView::rotateTopNews(double x, double contentWidth, double visibleWidth,
                                  bool animationRunning)
{
    if (!onStage() || animationRunning)
        return;
    if (const auto to = CarouselMath::rotateTopNews(x, contentWidth, visibleWidth))
        Q_EMIT animateTopNews(*to, TopNewsStepMs);
}

void HomeSmallView::topNewsScrollerDragging(bool dragging, double x, double contentWidth)
{
    if (dragging)
        topNewsTouchStarted();
    else
        topNewsTouchEnded(x, contentWidth);
}

void HomeSmallView::videosScrollerDragging(bool dragging, double x, double contentWidth)
{
    if (dragging)
        videosTouchStarted();
    else
        videosTouchEnded(x, contentWidth);
}

// Two things hold the carousel: the stopped timer ends the rotation, and the flag keeps a pending
// m_alignDelay from moving it under the finger.
void HomeSmallView::topNewsTouchStarted()
{
    m_topNewsHeld = true;
    m_myInterval->stop();
}

// The flag is lowered, the carousel snaps to a target if there is one, and the timer starts again,
// so a full interval passes before the next turn.
void HomeSmallView::topNewsTouchEnded(double x, double contentWidth)
{
    m_topNewsHeld = false;
    const double width = shell().sharedConstants()->AppWidth();
    if (const auto to = CarouselMath::snapTopNews(x, contentWidth, width))
        Q_EMIT animateTopNews(*to, SnapMs);
    m_myInterval->start(TopNewsIntervalMs);
}

void HomeSmallView::rotateVideos(double x, double contentWidth, bool animationRunning)
{
    if (!onStage() || animationRunning)
        return;
    if (const auto dot = CarouselMath::rotateVideosDot(m_topVideosLength)) {
        QList<bool> dots = m_dotsActive;
        dots[*dot] = true;
        setDots(dots);
    }
    const double width = shell().sharedConstants()->AppWidth();
    if (const auto to = CarouselMath::rotateVideos(x, contentWidth, videoPageWidth(), width))
        Q_EMIT animateVideos(*to, VideosStepMs);
}

void HomeSmallView::videosTouchStarted()
{
    m_videosHeld = true;
    m_myVideosInterval->stop();
}

void HomeSmallView::videosTouchEnded(double x, double contentWidth)
{
    m_videosHeld = false;
    const double width = shell().sharedConstants()->AppWidth();
    if (const auto to = CarouselMath::snapVideos(x, contentWidth, videoPageWidth(), width))
        Q_EMIT animateVideos(*to, SnapMs);
    SetVideoIndex(x, contentWidth);
}

// Builds the dots anew with at most one lit; without an index from CarouselMath all are off. The
// index goes straight into a list of Dots entries, so it must stay below Dots.
void HomeSmallView::SetVideoIndex(double x, double contentWidth)
{
    QList<bool> dots(Dots, false);
    if (const auto k = CarouselMath::SetVideoIndex(x, contentWidth, m_topVideosLength))
        dots[*k] = true;
    setDots(dots);
}

// All changes to the dots should pass through here, so that dotsChanged is raised when they differ
// and not on every reading.
void HomeSmallView::setDots(QList<bool> dots)
{
    if (dots == m_dotsActive)
        return;
    m_dotsActive = std::move(dots);
    Q_EMIT dotsChanged();
}

// Top news and latest news both open here, which gives them the same transition; videos use
// m_transition instead.
void HomeSmallView::openArticle(const QString &newsId)
{
    shell().push(u"DetailsView"_s, {{u"NewsId"_s, newsId}}, *m_articleTransition);
}

void HomeSmallView::openTopNews(int row)
{
    openArticle(m_topNews->text(row, u"Id"_s));
}

void HomeSmallView::openLatestNews(int row)
{
    openArticle(m_latestNews->text(row, u"Id"_s));
}

void HomeSmallView::openTopVideo(int row)
{
    shell().push(u"VideosDetailsView"_s, {{u"VideoId"_s, m_videos->text(row, u"Id"_s)}},
                 *m_transition);
}

void HomeSmallView::GoToVideoPage()
{
    shell().push(u"VideosCategoriesView"_s, {}, *m_transition);
}

void HomeSmallView::GoToDovrelWebsite()
{
    shell().services().links.open(
        QUrl(shell().sharedConstants()->strSiteLocation() + u"default.aspx?fdt=1"_s));
}

// Judged once the drag has ended. With dx -60 and dy 20 the drag is longer than 40 and 60 is more
// than twice 20, so it is a swipe to the left. With dx 60 and dy 30, 60 is not more than twice 30,
// and the drag is ignored as too steep.
void HomeSmallView::latestNewsDragged(bool active, double dx, double dy)
{
    if (active || std::abs(dx) < SwipeMinDistance || std::abs(dx) <= 2 * std::abs(dy))
        return;
    onSwipe(dx < 0 ? -1 : 1);
}

// A swipe to the left opens the side menu and one to the right closes it; a direction of 0 does
// nothing.
void HomeSmallView::onSwipe(int direction)
{
    if (direction < 0)
        shell().openSideMenu();
    else if (direction > 0)
        shell().closeSideMenu();
}

void HomeSmallView::leftStage()
{
    // The page still slides out: nothing it would fetch or turn is read.
    m_cycle->stop();
    m_myInterval->stop();
    m_myVideosInterval->stop();
    // The header belongs to the shell and would stay collapsed over the next page. The reader's
    // place has to be read before this, or it would record the header as already restored.
    shell().SlideUp();
}
