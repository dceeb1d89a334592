/*
 * Turns a tap on play into a web view laid over the display, and takes it away again. The tap goes
 * through targetOf, which settles on a player page or a stream; the page is loaded at once, the
 * stream only when its address comes back to streamArrived. Plays and closes both raise
 * m_playback, so an answer asked for under an older number is dropped. The web view made at
 * construction is released on close, and ensureWebView makes another before the next use.
 */
#include "InlineVideoPlayback.h"

#include "AppServices.h"
#include "ScreenContext.h"
#include "feed/FeedRequest.h"
#include "platform/Device.h"
#include "platform/WebAddress.h"
#include "platform/WebView.h"

#include <cmath>

using namespace Qt::Literals::StringLiterals;

InlineVideoPlayback::InlineVideoPlayback(Config config, ScreenContext &shell,
                                         std::function<bool()> screenOnStage, QObject *parent)
    : QObject(parent), m_config(config), m_shell(shell), m_screenOnStage(std::move(screenOnStage)),
      m_webViewVideo(shell.services().webViews.createWebView())
{}

// Defined here, where WebView is a complete type: the header only declares it, and the unique_ptr
// needs the full type to delete it.
InlineVideoPlayback::~InlineVideoPlayback() = default;

bool InlineVideoPlayback::onAndroid() const
{
    return m_shell.services().device.osVersionText().contains("AND"_L1);
}

std::optional<InlineVideoPlayback::Target> InlineVideoPlayback::targetOf(const Video &video) const
{
    // On Android the YouTube id is used whatever the type: a video of type "2" plays there by its
    // youtubeId, and its itworksId is not looked at. Elsewhere, with ByVideoType, "1" takes
    // youtubeId, "2" takes itworksId, and an empty type plays nothing.
    const bool youTube =
        onAndroid() || m_config.source == Source::AlwaysYouTube || video.videoType == "1"_L1;
    if (!youTube && video.videoType != "2"_L1)
        return std::nullopt;
    const QString &id = youTube ? video.youtubeId : video.itworksId;
    if (id.trimmed().isEmpty())
        return std::nullopt;
    const std::optional<QString> segment = WebAddress::pathSegment(id);
    if (!segment)
        return std::nullopt;
    return Target{!youTube, *segment};
}

bool InlineVideoPlayback::canPlay(const Video &video) const
{
    return targetOf(video).has_value();
}

void InlineVideoPlayback::btnPlayVideo_clickHandler(const std::optional<Video> &video)
{
    const std::optional<Target> target = video ? targetOf(*video) : std::nullopt;
    if (!target)
        return;
    ++m_playback;
    m_shell.services().device.setKeepAwake(true);
    // Has to come before attach: after a close m_webViewVideo is null.
    ensureWebView();
    m_webViewVideo->attach();
    setViewPort(onAndroid() ? m_config.bottomMarginAndroid : m_config.bottomMarginElsewhere);
    if (target->vod)
        requestStream(target->segment);
    else
        loadYouTube(target->segment);
    setOpen(true);
}

void InlineVideoPlayback::btnBottomCloseVideo_clickHandler()
{
    closeWebView();
}

void InlineVideoPlayback::closeWebView()
{
    // Without this, a video closed and played again could receive the stream asked for the first
    // time, since m_open would be true once more.
    ++m_playback;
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
    // The screen can come to the display again and again; a repeated connect adds no second call
    // per orientation change.
    connect(&device, &Device::orientationChanged, this,
            &InlineVideoPlayback::handleVideoOrientation, Qt::UniqueConnection);
}

void InlineVideoPlayback::handleVideoOrientation()
{
    // An orientation change can come after a close, when there is no web view for setViewPort to
    // use.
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
    // Done even with no video open, because closeWebView leaves keep-awake on.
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
    const QRect viewPort(0, 0, display.width(),
                         std::max(0, display.height() - stripPixels(bottomMargin)));
    m_webViewVideo->setViewPort(viewPort);
    // Measured from the view port, not the margin: on a display 60 high with a strip of 90 the
    // view port's height is 0 and the free strip 60.
    const int freeStrip = display.height() - viewPort.height();
    if (freeStrip != m_freeStrip) {
        m_freeStrip = freeStrip;
        Q_EMIT viewPortChanged();
    }
}

int InlineVideoPlayback::stripPixels(int bottomMargin) const
{
    // Display pixels per layout unit, from the longer sides, which an
    // orientation change swaps together.
    const Device &device = m_shell.services().device;
    const QSize display = device.displaySizePixels();
    const QSizeF application = device.applicationSize();
    const double longer = std::max(application.width(), application.height());
    const double scale = longer > 0 ? std::max(display.width(), display.height()) / longer : 1.0;
    // The margin is in display pixels, the control in layout units. A 1080 x 2400 display over a
    // 360 x 800 application has scale 3, so the control needs 132 and outweighs a margin of 90; at
    // scale 1 it needs 44 and the 90 stands.
    return std::max(bottomMargin, int(std::ceil(CloseControlUnits * scale)));
}

void InlineVideoPlayback::loadYouTube(const QString &segment)
{
    // Resolving replaces whatever follows the last slash of the base path, so a base path is kept
    // whole only if it ends in a slash.
    m_webViewVideo->load(
        m_shell.youtubeLocation().resolved(QUrl(u"embed/"_s + segment, QUrl::StrictMode)));
}

void InlineVideoPlayback::requestStream(const QString &segment)
{
    FeedRequest::sendOnce(
        m_shell.services().vod, {u"mobilefeed/"_s + segment}, {},
        [this, playback = m_playback](const FeedElement &root) { streamArrived(playback, root); },
        [] {}, this);
}

void InlineVideoPlayback::streamArrived(quint64 playback, const FeedElement &root)
{
    // Closed since, or another video played: the stream is not this one's.
    if (playback != m_playback || !m_open || !m_webViewVideo)
        return;
    // Kept before the check, so streamIPhone() gives the answer's text even when it is not loaded.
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
