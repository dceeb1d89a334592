/*
 * Plays a video in a web view laid over the display from its top edge. Play makes the view if
 * needed, attaches and sizes it, then either loads an embed page at once or asks the VOD service
 * for a stream address and loads that when it arrives. Closing detaches and destroys the view. The
 * open flag drives the close control and lets a late stream answer be dropped.
 */
#include "InlineVideoPlayback.h"

#include "AppServices.h"
#include "ScreenContext.h"
#include "feed/FeedRequest.h"
#include "platform/Device.h"
#include "platform/WebAddress.h"
#include "platform/WebView.h"

using namespace Qt::Literals::StringLiterals;

InlineVideoPlayback::InlineVideoPlayback(Config config, ScreenContext &shell,
                                         std::function<bool()> screenOnStage, QObject *parent)
    : QObject(parent), m_config(config), m_shell(shell), m_screenOnStage(std::move(screenOnStage)),
      m_webViewVideo(shell.services().webViews.createWebView())
{}

InlineVideoPlayback::~InlineVideoPlayback() = default;

bool InlineVideoPlayback::onAndroid() const
{
    return m_shell.services().device.osVersionText().contains("AND"_L1);
}

void InlineVideoPlayback::btnPlayVideo_clickHandler(const std::optional<Video> &video)
{
    if (!video)
        return;
    m_shell.services().device.setKeepAwake(true);
    // closeWebView() destroys the view, so a second play has to make a new one before attaching
    // it.
    ensureWebView();
    m_webViewVideo->attach();
    const bool android = onAndroid();
    setViewPort(android ? m_config.bottomMarginAndroid : m_config.bottomMarginElsewhere);
    // Android plays the YouTube id whatever the type. Elsewhere the type decides under
    // ByVideoType, and a type other than "1" or "2" opens the view with nothing loaded.
    if (android || m_config.source == Source::AlwaysYouTube || video->videoType == "1"_L1)
        loadYouTube(video->youtubeId);
    else if (video->videoType == "2"_L1)
        requestStream(video->itworksId);
    setOpen(true);
}

void InlineVideoPlayback::btnBottomCloseVideo_clickHandler()
{
    closeWebView();
}

void InlineVideoPlayback::closeWebView()
{
    if (m_webViewVideo) {
        m_webViewVideo->detach();
        m_webViewVideo->setViewPort({});
        m_webViewVideo.reset();
    }
    setOpen(false);
    m_shell.services().device.stopAllSound();
}

void InlineVideoPlayback::addedToStage()
{
    Device &device = m_shell.services().device;
    device.setAutoOrients(false);
    device.setDefaultOrientation();
    // The screen can come on the display repeatedly; UniqueConnection keeps the handler connected
    // once, and needs a member function rather than a lambda to do so.
    connect(&device, &Device::orientationChanged, this,
            &InlineVideoPlayback::handleVideoOrientation, Qt::UniqueConnection);
}

void InlineVideoPlayback::handleVideoOrientation()
{
    // setViewPort() uses the view without a check, and a close may have destroyed it.
    ensureWebView();
    if (m_screenOnStage())
        setViewPort(OrientedBottomMargin);
}

void InlineVideoPlayback::backHandler()
{
    // A video left playing would go on over the next screen, with its close
    // control gone with this one.
    if (m_open)
        closeWebView();
    m_shell.services().device.setKeepAwake(false);
}

void InlineVideoPlayback::ensureWebView()
{
    if (!m_webViewVideo)
        m_webViewVideo = m_shell.services().webViews.createWebView();
}

void InlineVideoPlayback::setViewPort(int bottomMargin)
{
    const QSize display = m_shell.services().device.displaySizePixels();
    // A display 1280 high with a margin of 90 gives a view of 1190 and a free strip of 90. On a
    // display of only 80 the height stops at 0 and the strip is 80, not 90.
    const QRect viewPort(0, 0, display.width(), std::max(0, display.height() - bottomMargin));
    m_webViewVideo->setViewPort(viewPort);
    const int freeStrip = display.height() - viewPort.height();
    if (freeStrip != m_freeStrip) {
        m_freeStrip = freeStrip;
        Q_EMIT viewPortChanged();
    }
}

void InlineVideoPlayback::loadYouTube(const QString &youtubeId)
{
    const std::optional<QString> segment = WebAddress::pathSegment(youtubeId);
    if (!segment)
        return;
    m_webViewVideo->load(
        m_shell.youtubeLocation().resolved(QUrl(u"embed/"_s + *segment, QUrl::StrictMode)));
}

void InlineVideoPlayback::requestStream(const QString &itworksId)
{
    const std::optional<QString> segment = WebAddress::pathSegment(itworksId);
    if (!segment)
        return;
    // A failed request is ignored: the view stays open without a stream.
    FeedRequest::sendOnce(
        m_shell.services().vod, {u"mobilefeed/"_s + *segment}, {},
        [this](const FeedElement &root) { streamArrived(root); }, [] {}, this);
}

void InlineVideoPlayback::streamArrived(const FeedElement &root)
{
    // The answer can come after the video was closed, when there is no view to load it.
    if (!m_open || !m_webViewVideo)
        return;
    m_streamIPhone = root.text(u"iOSHighlink");
    const QUrl stream(m_streamIPhone);
    // The web view plays streams, nothing else the answer might name.
    if (WebAddress::isWeb(stream))
        m_webViewVideo->load(stream);
}

void InlineVideoPlayback::setOpen(bool open)
{
    if (open == m_open)
        return;
    m_open = open;
    Q_EMIT openChanged();
}
