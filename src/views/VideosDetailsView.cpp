/*
 * Loads one video's details, then two lists of other videos, and turns the answers into models and
 * text for the view. The constructor registers both requests with one FeedCycle and sends the
 * first. detailsArrived stores the category and calls CallService, which sends the second, and
 * listsArrived fills the models. The second request thus depends on what the first answer left
 * behind in m_myCategory and m_block.
 */
#include "VideosDetailsView.h"

#include "AppServices.h"
#include "ArticleBody.h"
#include "Components/BreakingNews.h"
#include "Components/HighlightedVideoBlock.h"
#include "Components/PopupPair.h"
#include "Components/VideoItemOpener.h"
#include "ScreenContext.h"
#include "SharedConstants.h"
#include "feed/DecimalId.h"
#include "feed/FeedCycle.h"
#include "feed/FeedListModel.h"
#include "platform/LinkOpener.h"
#include "platform/WebAddress.h"

using namespace Qt::Literals::StringLiterals;

// Members are initialised in the order the header declares them, so m_popups must stay declared
// ahead of m_cycle, which dereferences it here.
VideosDetailsView::VideosDetailsView(ScreenContext &shell, const QVariantMap &params)
    : Screen(shell, u"VideosDetailsView"_s, params, false), m_popups(new PopupPair(shell, this)),
      m_cycle(new FeedCycle(shell.services().clock, shell.services().feeds,
                            *shell.sharedConstants(), *m_popups,
                            {FeedCycle::Retry::UntilAnswer, false}, this)),
      m_breakingNews(new BreakingNews(shell, this)),
      m_block(new HighlightedVideoBlock(
          shell, HighlightedVideoBlock::LinkName::VideosSection, [this] { return onStage(); },
          this)),
      m_opener(new VideoItemOpener(shell, this)),
      m_mostViewed(new FeedListModel(VideoItemOpener::roles(*shell.sharedConstants()), this)),
      m_related(new FeedListModel(VideoItemOpener::roles(*shell.sharedConstants()), this)),
      m_videoId(params.value(u"VideoId"_s).toString())
{
    // The details answer sends the lists, which hold the loading popup open
    // in turn; a tick sends the details alone, whichever of them failed.
    m_details = m_cycle->addRequest(
        {u"getVideoDetails.aspx"_s, HttpRequest::Method::Post, FeedRequest::Concurrency::Last}, {},
        [this](const FeedElement &root) { detailsArrived(root); });
    // Registered second because sentByAnswerOf reads m_details, which must be set by then.
    m_lists = m_cycle->addRequest(
        {u"GetVideoDcontrols.aspx"_s, HttpRequest::Method::Post, FeedRequest::Concurrency::Last},
        {.sentByAnswerOf = m_details}, [this](const FeedElement &root) { listsArrived(root); });

    shell.setWeatherStripVisible(false);
    shell.setImageBackVisible(true);
    // Comes last, once both requests exist, since the details answer goes on to use m_lists.
    GetVideoHighlighted();
}

VideosDetailsView::~VideosDetailsView() = default;

bool VideosDetailsView::HGmostVideosVisible() const
{
    return m_mostViewed->count() > 0;
}

bool VideosDetailsView::HGrelVideosVisible() const
{
    return m_related->count() > 0;
}

void VideosDetailsView::GetVideoHighlighted()
{
    // Without a VideoId parameter m_videoId is an empty string, and the request is sent all the
    // same.
    m_details->setValues({{u"VideoID"_s, m_videoId}});
    m_cycle->load(m_details);
}

void VideosDetailsView::CallService()
{
    m_lists->setValues(
        {{u"CatID"_s, QString::number(m_myCategory)}, {u"VID"_s, m_block->MyVideoID()}});
    m_cycle->load(m_lists);
}

void VideosDetailsView::detailsArrived(const FeedElement &root)
{
    // A root without the video leaves the page as it was; the lists still
    // follow every details answer.
    m_block->apply(root);
    if (const FeedElement *video = root.child(u"HighlightedVideo")) {
        m_myCategory = DecimalId::number(video->text(u"CategoryID")).value_or(0);
        // Until the view gives a width, m_bodyWidth is 0 and the app's width is used; with 320
        // given, 320 is. The value is read once for each details answer.
        const double width = m_bodyWidth > 0 ? m_bodyWidth : shell().sharedConstants()->AppWidth();
        m_description = ArticleBody::shownText(video->text(u"LongDescription"), width);
        m_paragraphs = ArticleBody::readParagraphMaps(video->text(u"LongDescription"));
        Q_EMIT descriptionApplied();
    }
    // Must follow both m_block->apply and the category assignment, because CallService builds its
    // values from them.
    CallService();
}

void VideosDetailsView::listsArrived(const FeedElement &root)
{
    // Both models are replaced before the signal, since the two visibility properties it announces
    // count their rows.
    m_mostViewed->replace(root.items(u"Videos", u"Video"));
    m_related->replace(root.items(u"RelVideos", u"Video"));
    Q_EMIT listsApplied();
}

void VideosDetailsView::view1_addedToStageHandler()
{
    m_block->playback()->addedToStage();
}

void VideosDetailsView::openBodyLink(const QString &link)
{
    const QUrl url(link);
    // Only web pages leave the app from the description.
    if (WebAddress::isWeb(url))
        shell().services().links.open(url);
}

void VideosDetailsView::leftStage()
{
    // An answer after the screen left has nothing to show in, and asks for
    // nothing more.
    m_cycle->stop();
    m_block->playback()->backHandler();
}
