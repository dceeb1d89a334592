/*
 * Loads the highlighted video and the video categories through two requests on one FeedCycle, and
 * turns taps into navigation. The constructor builds the category model, registers both requests
 * and sends them; the highlighted answer goes to its block, the categories answer to
 * categoriesArrived. Taps come back as row numbers, which are looked up in the same model to open
 * a category's listing or one of its videos. Leaving the stage stops the cycle and then notifies
 * the highlighted video's playback.
 */
#include "VideosCategoriesView.h"

#include "AppServices.h"
#include "Components/BreakingNews.h"
#include "Components/HighlightedVideoBlock.h"
#include "Components/PopupPair.h"
#include "Components/VideoItemOpener.h"
#include "ScreenContext.h"
#include "SharedConstants.h"
#include "SlideTransition.h"
#include "feed/DecimalId.h"
#include "feed/FeedCycle.h"
#include "feed/FeedListModel.h"

using namespace Qt::Literals::StringLiterals;

namespace {

const QString IdPath = u"Id"_s;
const QString NamePath = u"Name"_s;
// Serves both as the role's path in the model and as the key GoToVideoDetails finds the strip by,
// so the two must stay the same.
const QString VideosPath = u"Videos/Video"_s;

} // namespace

// m_popups is dereferenced to build m_cycle, so it must stay declared before it in the class:
// members are initialised in declaration order.
VideosCategoriesView::VideosCategoriesView(ScreenContext &shell, const QVariantMap &params)
    : Screen(shell, u"VideosCategoriesView"_s, params, false), m_popups(new PopupPair(shell, this)),
      m_cycle(new FeedCycle(
          shell.services().clock, shell.services().feeds, *shell.sharedConstants(), *m_popups,
          {.retry = FeedCycle::Retry::UntilEveryAnswer, .errorPopup = false}, this)),
      m_breakingNews(new BreakingNews(shell, this)),
      m_highlighted(new HighlightedVideoBlock(
          shell, HighlightedVideoBlock::LinkName::VideoName, [this] { return onStage(); }, this)),
      m_videoOpener(new VideoItemOpener(shell, this)),
      m_listingTransition(new SlideTransition(this))
{
    using Role = FeedListModel::Role;
    // Made before any request is sent, because categoriesArrived uses it without a null check. The
    // last role is a nested list: each category row carries its own video rows.
    m_categories = new FeedListModel({{"categoryId", IdPath},
                                      {"name", NamePath},
                                      {"description", u"Description"_s},
                                      {"videosCount", u"VideosCount"_s},
                                      {"videos",
                                       VideosPath,
                                       Role::Kind::List,
                                       {},
                                       VideoItemOpener::roles(*shell.sharedConstants())}},
                                     this);
    // Only the categories answer closes the loading popup; a tick sends the
    // highlighted video first, as the screen's creation does.
    m_highlightedRequest = m_cycle->addRequest(
        {.path = u"getVideoHighlighted.aspx"_s, .keptAs = SavedAnswers::Kind::HighlightedVideo},
        {.answerClosesLoader = false},
        [this](const FeedElement &root) { m_highlighted->apply(root); });
    m_categoriesRequest = m_cycle->addRequest(
        {.path = u"getVideosCategoriesV2.aspx"_s, .keptAs = SavedAnswers::Kind::VideoCategories},
        {}, [this](const FeedElement &root) { categoriesArrived(root); });

    shell.setWeatherStripVisible(false);
    shell.setImageBackVisible(true);
    m_cycle->send(m_highlightedRequest);
    // The categories' first send, with the loading popup open until it is
    // answered.
    m_cycle->load(m_categoriesRequest);
}

VideosCategoriesView::~VideosCategoriesView() = default;

SavedAtLine *VideosCategoriesView::savedAtLine() const
{
    return m_cycle->savedAtLine();
}

void VideosCategoriesView::categoriesArrived(const FeedElement &root)
{
    // The rows go in before the signal, so whoever reacts to categoriesFilled finds them there. A
    // second answer replaces the rows but emits nothing, as the flag is already true.
    m_categories->replace(root.items(u"lstVideosCategory", u"Category"));
    if (!std::exchange(m_categoriesFilled, true))
        Q_EMIT categoriesFilledChanged();
}

void VideosCategoriesView::view1_addedToStageHandler()
{
    m_highlighted->playback()->addedToStage();
}

void VideosCategoriesView::GoToCategoryVideoListing(int row)
{
    // An id that is not one would reach the listing's requests as it is.
    const std::optional<QString> categoryId = DecimalId::plain(m_categories->text(row, IdPath));
    if (!categoryId)
        return;
    shell().push(
        u"CategoryVideosListingView"_s,
        {{u"CategoryId"_s, *categoryId}, {u"CategoryName"_s, m_categories->text(row, NamePath)}},
        *m_listingTransition);
}

void VideosCategoriesView::GoToVideoDetails(int categoryRow, int videoRow)
{
    // categoryRow picks the strip, videoRow the video within it: (2, 0) is the first video of the
    // third category.
    m_videoOpener->open(m_categories->list(categoryRow, VideosPath), videoRow);
}

void VideosCategoriesView::leftStage()
{
    // An answer after the screen left has nothing to show in.
    m_cycle->stop();
    m_highlighted->playback()->backHandler();
}
