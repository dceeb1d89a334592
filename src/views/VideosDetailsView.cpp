#include "VideosDetailsView.h"

#include "AppServices.h"
#include "ArticleBody.h"
#include "Components/BreakingNews.h"
#include "Components/InlineVideoPlayback.h"
#include "Components/PopupPair.h"
#include "Components/Sharing.h"
#include "ScreenContext.h"
#include "SharedConstants.h"
#include "SlideTransition.h"
#include "feed/DecimalId.h"
#include "feed/FeedCycle.h"
#include "feed/FeedListModel.h"
#include "platform/LinkOpener.h"
#include "platform/WebAddress.h"

using namespace Qt::Literals::StringLiterals;

namespace {

using Kind = FeedListModel::Role::Kind;

FeedListModel *videoList(const SharedConstants &constants, QObject *parent)
{
    return new FeedListModel(
        {{"id", u"id"_s},
         {"thumbnail", u"Thumbnail"_s, Kind::Picture, constants.VideosImagesLocation()},
         {"name", u"Name"_s},
         {"date", u"PublishingDate"_s},
         {"time", u"PublishingTime"_s}},
        parent);
}

} // namespace

VideosDetailsView::VideosDetailsView(ScreenContext &shell, const QVariantMap &params)
    : Screen(shell, u"VideosDetailsView"_s, params, false),
      m_popups(new PopupPair(*shell.sharedConstants(), this)),
      m_cycle(new FeedCycle(shell.services().clock, shell.services().feeds,
                            *shell.sharedConstants(), *m_popups,
                            {FeedCycle::Retry::UntilAnswer, false}, this)),
      m_breakingNews(new BreakingNews(shell, this)),
      m_playback(new InlineVideoPlayback(
          InlineVideoPlayback::Config::videoScreens(), shell, [this] { return onStage(); }, this)),
      m_mostViewed(videoList(*shell.sharedConstants(), this)),
      m_related(videoList(*shell.sharedConstants(), this)),
      m_videoTransition(new SlideTransition(this)), m_videoId(params.value(u"VideoId"_s).toString())
{
    // The details answer sends the lists, which hold the loading popup open
    // in turn; a tick sends the details alone.
    m_details = m_cycle->addRequest(
        {u"getVideoDetails.aspx"_s, HttpRequest::Method::Post, FeedRequest::Concurrency::Last}, {},
        [this](const FeedElement &root) { detailsArrived(root); });
    FeedCycle::Role lists;
    lists.resentOnTick = false;
    m_lists = m_cycle->addRequest(
        {u"GetVideoDcontrols.aspx"_s, HttpRequest::Method::Post, FeedRequest::Concurrency::Last},
        lists, [this](const FeedElement &root) { listsArrived(root); });

    shell.setWeatherStripVisible(false);
    shell.setImageBackVisible(true);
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
    m_details->setValues({{u"VideoID"_s, m_videoId}});
    m_cycle->load(m_details);
}

void VideosDetailsView::CallService()
{
    m_lists->setValues({{u"CatID"_s, QString::number(m_myCategory)}, {u"VID"_s, m_myVideoId}});
    m_cycle->load(m_lists);
}

void VideosDetailsView::detailsArrived(const FeedElement &root)
{
    static const FeedElement none;
    const FeedElement *video = root.child(u"HighlightedVideo");
    const FeedElement &element = m_xmlVideoListData.emplace(video ? *video : none);
    m_myVideoId = element.text(u"id");
    m_myCategory = DecimalId::number(element.text(u"CategoryID")).value_or(0);
    Q_EMIT detailsApplied();

    const double bodyWidth = m_bodyWidth > 0 ? m_bodyWidth : shell().sharedConstants()->AppWidth();
    m_description = ArticleBody::shownText(element.text(u"LongDescription"), bodyWidth);
    Q_EMIT descriptionApplied();

    CallService();
}

void VideosDetailsView::listsArrived(const FeedElement &root)
{
    m_mostViewed->replace(root.items(u"Videos", u"Video"));
    m_related->replace(root.items(u"RelVideos", u"Video"));
    Q_EMIT listsApplied();
}

QString VideosDetailsView::lblName() const
{
    return m_xmlVideoListData ? m_xmlVideoListData->text(u"Name") : QString();
}

void VideosDetailsView::view1_addedToStageHandler()
{
    m_playback->addedToStage();
}

void VideosDetailsView::btnPlayVideo_clickHandler()
{
    std::optional<InlineVideoPlayback::Video> video;
    if (m_xmlVideoListData)
        video = InlineVideoPlayback::Video{m_xmlVideoListData->text(u"VideoType"),
                                           m_xmlVideoListData->text(u"YoutubeVideoID"),
                                           m_xmlVideoListData->text(u"ItworksId")};
    m_playback->btnPlayVideo_clickHandler(video);
}

void VideosDetailsView::onWhatsAppClick()
{
    if (!m_xmlVideoListData)
        return;
    const QString link =
        shell().sharedConstants()->getVideoUrl(m_myVideoId, QString::fromUtf16(ShareNamePart));
    shell().services().links.open(Sharing::whatsAppLink(lblName(), link));
}

void VideosDetailsView::openBodyLink(const QString &link)
{
    const QUrl url(link);
    // Only web pages leave the app from the description.
    if (WebAddress::isWeb(url))
        shell().services().links.open(url);
}

void VideosDetailsView::openVideo(const QString &videoId)
{
    if (!DecimalId::isPlain(videoId))
        return;
    shell().push(u"VideosDetailsView"_s, {{u"VideoId"_s, videoId}}, *m_videoTransition);
}

void VideosDetailsView::leftStage()
{
    // An answer after the screen left has nothing to show in, and asks for
    // nothing more.
    m_cycle->cancel(m_details);
    m_cycle->cancel(m_lists);
    m_cycle->timer().stop();
    m_playback->backHandler();
}
