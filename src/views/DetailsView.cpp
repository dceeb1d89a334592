/*
 * Loads one article by its id and hands its parts to the view through properties. CallService
 * sends the request, and resultHTTP stores the document, prepares the gallery and the body, then
 * raises documentApplied, on which most properties are read again. Until then the getters work on
 * an empty document, and filled tells the two states apart. The gallery turns in a round trip: a
 * timer signal asks the view for its readings, rotateTopNews works out the target, and
 * animateGallery sends it back. Leaving the stage stops the requests, the rotation and the video.
 */
#include "DetailsView.h"

#include "AppServices.h"
#include "ArticleBody.h"
#include "Components/BreakingNews.h"
#include "Components/CarouselMath.h"
#include "Components/InlineVideoPlayback.h"
#include "Components/PopupPair.h"
#include "Components/Sharing.h"
#include "ScreenContext.h"
#include "SharedConstants.h"
#include "SlideTransition.h"
#include "feed/DecimalId.h"
#include "feed/FeedCycle.h"
#include "feed/FeedListModel.h"
#include "platform/Clock.h"
#include "platform/LinkOpener.h"
#include "platform/WebAddress.h"

using namespace Qt::Literals::StringLiterals;

DetailsView::DetailsView(ScreenContext &shell, const QVariantMap &params)
    : Screen(shell, u"DetailsView"_s, params, true), m_popups(new PopupPair(shell, this)),
      m_cycle(new FeedCycle(shell.services().clock, shell.services().feeds,
                            *shell.sharedConstants(), *m_popups, {}, this)),
      m_breakingNews(new BreakingNews(shell, this)),
      m_playback(new InlineVideoPlayback(
          InlineVideoPlayback::Config::newsDetails(), shell, [this] { return onStage(); }, this)),
      m_gallery(new FeedListModel({{"pictureUrl", u"picture"_s, FeedListModel::Role::Kind::Picture,
                                    shell.sharedConstants()->GalleryImagesLocation()}},
                                  this)),
      m_categoryTransition(new SlideTransition(this)),
      m_myInterval(shell.services().clock.createTimer(this)),
      m_alignDelay(shell.services().clock.createTimer(this)),
      m_newsId(params.value(u"NewsId"_s).toString())
{
    const SharedConstants &constants = *shell.sharedConstants();
    // Direction and duration are passed back unchanged; the call is there for the action bar mode
    // alone.
    m_categoryTransition->set(constants.ACTION_BAR_MODE_NONE, m_categoryTransition->direction(),
                              m_categoryTransition->duration());
    m_request = m_cycle->addRequest(
        {.path = u"getNewsDetails.aspx"_s, .keptAs = SavedAnswers::Kind::Article}, {},
        [this](const FeedElement &root) { resultHTTP(root); });
    connect(&constants, &SharedConstants::sizeChanged, this, &DetailsView::geometryChanged);
    connect(&shell, &ScreenContext::hideViewsChanged, this, &DetailsView::viewCountVisibleChanged);
    // viewCountVisible depends on the document and on the shell's setting, so a change in either
    // one has to raise its signal.
    connect(this, &DetailsView::documentApplied, this, &DetailsView::viewCountVisibleChanged);

    // The gallery turns from the screen's creation on, document or not.
    connect(m_myInterval, &Timer::timeout, this, &DetailsView::galleryRotationDue);
    m_myInterval->start(RotationIntervalMs);
    m_alignDelay->setSingleShot(true);
    connect(m_alignDelay, &Timer::timeout, this, &DetailsView::alignTopNewsToRight);

    shell.setWeatherStripVisible(false);
    shell.setImageBackVisible(true);
    // The request and the timers must exist by now: CallService uses m_request, and the answer may
    // start m_alignDelay.
    CallService();
}

DetailsView::~DetailsView() = default;

SavedAtLine *DetailsView::savedAtLine() const
{
    return m_cycle->savedAtLine();
}

double DetailsView::pictureWidth() const
{
    return shell().sharedConstants()->AppWidth();
}

// Keeps the ratio 751 to 469: a width of 1502 gives a height of 938. The width is a double, so the
// division does not cut off the fraction.
double DetailsView::pictureHeight() const
{
    return pictureWidth() * 469 / 751;
}

// May be called again for the same article: once a document is stored, a further answer is ignored
// by resultHTTP.
void DetailsView::CallService()
{
    m_request->setValues({{u"NewsId"_s, m_newsId}});
    m_cycle->load(m_request);
}

// Lets the getters read fields without first asking whether the article is there. The reference to
// the stored document stays valid for the life of the screen, because resultHTTP fills
// m_xmlListData once and does not replace it.
const ArticleDocument &DetailsView::news() const
{
    static const ArticleDocument none;
    return m_xmlListData ? *m_xmlListData : none;
}

QString DetailsView::lblInfoSep() const
{
    return filled() ? u"|"_s : QString();
}

bool DetailsView::viewCountVisible() const
{
    return !news().viewed.isEmpty() && !shell().hideViews();
}

// Empty for an article with several pictures too, since the gallery shows those.
QUrl DetailsView::imgPictureSource() const
{
    if (!filled() || news().hasMultiplePictures)
        return {};
    return QUrl(SharedConstants::pictureLocation(shell().sharedConstants()->NewsImagesLocation(),
                                                 news().picture));
}

QString DetailsView::ShareLink() const
{
    return filled() ? shell().sharedConstants()->getNewsUrl(m_newsId, QString()) : QString();
}

void DetailsView::resultHTTP(const FeedElement &root)
{
    // A retry whose answer comes after another one's changes nothing.
    if (m_xmlListData)
        return;
    // From this line filled() is true and the getters see the new article. The gallery, body and
    // paragraphs are set before documentApplied is raised, so the view never reads a new title
    // beside an old body.
    const ArticleDocument &article = m_xmlListData.emplace(ArticleDocument::read(root));
    if (article.hasMultiplePictures) {
        m_gallery->replace(article.gallery);
        // The view is asked to align the gallery 500 ms after the rows went in, not at once.
        m_alignDelay->start(AlignDelayMs);
    }
    // m_bodyWidth is 0 until the view has written it; the picture width stands in for it then, so
    // the body is not prepared for a width of zero.
    const double bodyWidth = m_bodyWidth > 0 ? m_bodyWidth : pictureWidth();
    m_body = ArticleBody::shownText(article.longDescription, bodyWidth);
    m_paragraphs = ArticleBody::readParagraphMaps(article.longDescription);
    Q_EMIT documentApplied();
}

void DetailsView::view1_addedToStageHandler()
{
    m_playback->addedToStage();
}

void DetailsView::lblCategory_clickHandler()
{
    // Nothing to open before the article has named its category, nor for an
    // id that is not one.
    const std::optional<QString> categoryId = DecimalId::plain(news().categoryId);
    if (!categoryId)
        return;
    shell().push(u"CategoryView"_s, {{u"CategoryId"_s, *categoryId}}, *m_categoryTransition);
}

// A tap before the article has arrived is still passed on, with no video, and the playback decides
// what to do with it.
void DetailsView::btnPlayVideo_clickHandler()
{
    std::optional<InlineVideoPlayback::Video> video;
    if (filled())
        video = InlineVideoPlayback::Video{{}, news().youtubeVideoId, {}};
    m_playback->btnPlayVideo_clickHandler(video);
}

void DetailsView::ShareTrigger()
{
    ShareService &share = shell().services().share;
    if (!filled() || !share.isAvailable())
        return;
    // The share service is shared by the app and the button can be tapped repeatedly; the unique
    // connection keeps the handler from being called several times for one share. It needs a
    // member function as its slot, since Qt cannot compare lambdas.
    connect(&share, &ShareService::finished, this, &DetailsView::share_shareHandler,
            Qt::UniqueConnection);
    share.share(ShareTitle(), QUrl(), QUrl(ShareLink()));
}

void DetailsView::share_shareHandler(ShareService::Outcome)
{
    // Completed, cancelled or failed: the screen stays as it is.
}

void DetailsView::onWhatsAppClick()
{
    if (!filled())
        return;
    shell().services().links.open(Sharing::whatsAppLink(lblTitle(), ShareLink()));
}

void DetailsView::openBodyLink(const QString &link)
{
    const QUrl url(link);
    // Only web pages leave the app from the body; other schemes could start
    // anything on the device.
    if (WebAddress::isWeb(url))
        shell().services().links.open(url);
}

// The view's answer to galleryRotationDue. The tick is passed over while the screen is off stage,
// the article has no gallery or an earlier move is still running, so two animations do not pull at
// the same position.
void DetailsView::rotateTopNews(double x, double contentWidth, bool animationRunning)
{
    if (!onStage() || !layout().gallery || animationRunning)
        return;
    if (const auto to = CarouselMath::rotateGallery(x, contentWidth, pictureWidth()))
        Q_EMIT animateGallery(*to, RotationMs);
}

// A finger on the gallery stops the rotation. On release the gallery moves to the snap position,
// if there is one to move to, within 300 ms, and the timer starts afresh, so the next turn is due
// a full 10000 ms later.
void DetailsView::sliderPicturesGalleryDragging(bool dragging, double x, double contentWidth)
{
    if (dragging) {
        m_myInterval->stop();
        return;
    }
    if (const auto to =
            CarouselMath::snapGallery(x, contentWidth, pictureWidth(), m_gallery->count()))
        Q_EMIT animateGallery(*to, SnapMs);
    m_myInterval->start(RotationIntervalMs);
}

void DetailsView::leftStage()
{
    // The page still slides out: a late answer, a retry or a turn of the
    // gallery would only work for a page nobody reads.
    m_cycle->stop();
    m_myInterval->stop();
    m_playback->backHandler();
}
