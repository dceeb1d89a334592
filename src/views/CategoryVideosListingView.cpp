/*
 * Shows a category's highlighted video and its listing, fetched by two requests that share one
 * FeedCycle. Opening the screen and coming back to the foreground both reset m_loadMore and send
 * the two requests. Scroller readings go to m_loadMore, whose callback asks for a further page
 * through CallService. A listing answer ends in resultHTTP, where m_loadMore decides whether it
 * replaces the shown videos or is added to them.
 */
#include "CategoryVideosListingView.h"

#include "AppServices.h"
#include "Components/BreakingNews.h"
#include "Components/HighlightedVideoBlock.h"
#include "Components/PopupPair.h"
#include "Components/VideoItemOpener.h"
#include "ScreenContext.h"
#include "SharedConstants.h"
#include "feed/DecimalId.h"
#include "feed/FeedCycle.h"
#include "feed/FeedListModel.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// Written by aimListingAt and looked up again by resultHTTP, so both must use the same name.
const QString ListingIndexField = u"li"_s;

// A record without an id, or with one that is no plain number, asks for the
// category the server does not have.
QString categoryOf(const QVariantMap &params)
{
    return DecimalId::plain(params.value(u"CategoryId"_s).toString()).value_or(u"0"_s);
}

} // namespace

// Members are initialised in the header's order, and m_cycle takes *m_popups, so m_popups has to
// stay declared before it. The two request pointers are set only in the body, so nothing may call
// GetVideoHighlighted or CallService before both are added; the first load therefore comes last.
CategoryVideosListingView::CategoryVideosListingView(ScreenContext &shell,
                                                     const QVariantMap &params)
    : Screen(shell, u"CategoryVideosListingView"_s, params, false),
      m_popups(new PopupPair(shell, this)),
      m_cycle(new FeedCycle(
          shell.services().clock, shell.services().feeds, *shell.sharedConstants(), *m_popups,
          {.retry = FeedCycle::Retry::UntilEveryAnswer, .errorPopup = false}, this)),
      m_breakingNews(new BreakingNews(shell, this)),
      m_highlighted(new HighlightedVideoBlock(
          shell, HighlightedVideoBlock::LinkName::VideoName, [this] { return onStage(); }, this)),
      m_opener(new VideoItemOpener(shell, this)),
      m_videos(new FeedListModel(VideoItemOpener::roles(*shell.sharedConstants()), this)),
      m_loadMore(LoadMore::forCategoryVideoListing([this](const QString &) { CallService(); })),
      m_myCategory(categoryOf(params)), m_categoryName(params.value(u"CategoryName"_s).toString())
{
    // Both requests are kept, so a reload's sends drop the answers of the
    // ones before it; the block's answer leaves the loading popup to the
    // listing's.
    m_highlightedRequest = m_cycle->addRequest(
        {u"getVideoHighlighted.aspx"_s, HttpRequest::Method::Post, FeedRequest::Concurrency::Last},
        {.answerClosesLoader = false},
        [this](const FeedElement &root) { m_highlighted->apply(root); });
    // Set once, as the category is constant; the listing's values change with the page and are set
    // before each load.
    m_highlightedRequest->setValues({{u"CatID"_s, m_myCategory}});
    m_listingRequest = m_cycle->addRequest(
        {u"getCategoryVideosListingV2.aspx"_s, HttpRequest::Method::Post,
         FeedRequest::Concurrency::Last},
        {}, [this](const FeedElement &root) { resultHTTP(root); },
        [this] { m_loadMore.pageFailed(); });

    shell.setWeatherStripVisible(false);
    shell.setImageBackVisible(true);
    loadFromFirstPage();
}

CategoryVideosListingView::~CategoryVideosListingView() = default;

void CategoryVideosListingView::GetVideoHighlighted()
{
    m_cycle->send(m_highlightedRequest);
}

void CategoryVideosListingView::CallService()
{
    // The values go in before the load, and resultHTTP later reads the index back from them.
    aimListingAt(LastIndex());
    m_cycle->load(m_listingRequest);
}

void CategoryVideosListingView::activateHandler()
{
    loadFromFirstPage();
}

void CategoryVideosListingView::loadFromFirstPage()
{
    // Has to come before CallService, which takes its index from m_loadMore; otherwise a reload
    // would ask for the page after those already asked for.
    m_loadMore.reset();
    GetVideoHighlighted();
    CallService();
}

void CategoryVideosListingView::aimListingAt(const QString &index)
{
    m_listingRequest->setValues({{ListingIndexField, index},
                                 {u"top"_s, QString::number(m_loadMore.pageSize())},
                                 {u"CatID"_s, m_myCategory}});
}

void CategoryVideosListingView::resultHTTP(const FeedElement &root)
{
    // The answer is the latest send's: its own index says where it goes.
    QString sentIndex;
    for (const auto &[name, value] : m_listingRequest->values()) {
        if (name == ListingIndexField)
            sentIndex = value;
    }
    const QList<FeedElement> videos = root.items(u"Videos", u"Video");
    // The old videos stay in the model until this point, so a reload does not empty the list while
    // its answer is out.
    if (m_loadMore.pageResult(sentIndex, int(videos.size())) == LoadMore::Apply::Replace)
        m_videos->replace(videos);
    else
        m_videos->append(videos);
    // std::exchange sets the flag and returns its old value, so the signal goes out with the first
    // answer only, even when that page has no videos.
    if (!std::exchange(m_catNameShown, true))
        Q_EMIT BCCatNameVisibleChanged();
}

void CategoryVideosListingView::view_addedToStageHandler()
{
    m_highlighted->playback()->addedToStage();
}

void CategoryVideosListingView::CategoryVideoScrollerMeasured(double position, double contentHeight,
                                                              double viewHeight, bool atYEnd)
{
    // A page that is due comes back through the callback given to m_loadMore in the constructor,
    // which calls CallService.
    m_loadMore.propertyChangeHandler({position, contentHeight, viewHeight, atYEnd});
}

void CategoryVideosListingView::leftStage()
{
    m_highlighted->playback()->backHandler();
    // An answer after the screen left has nothing to show in.
    m_cycle->stop();
}
