/*
 * Holds the highlighted video of a screen's document and derives from it what the view shows,
 * plays and shares. apply takes the element in and announces it; the getters then read their texts
 * from it on each call, so nothing derived can go stale. hasVideo gates the picture, the share
 * link and playback alike.
 */
#include "HighlightedVideoBlock.h"

#include "AppServices.h"
#include "ScreenContext.h"
#include "SharedConstants.h"
#include "Sharing.h"
#include "platform/LinkOpener.h"

using namespace Qt::Literals::StringLiterals;

HighlightedVideoBlock::HighlightedVideoBlock(ScreenContext &shell, LinkName linkName,
                                             std::function<bool()> screenOnStage, QObject *parent)
    : QObject(parent), m_shell(shell), m_linkName(linkName),
      m_playback(new InlineVideoPlayback(InlineVideoPlayback::Config::videoScreens(), shell,
                                         std::move(screenOnStage), this))
{
    // The picture's size is computed from the application width, so a new width has to be
    // announced as new geometry.
    connect(shell.sharedConstants(), &SharedConstants::sizeChanged, this,
            &HighlightedVideoBlock::geometryChanged);
}

void HighlightedVideoBlock::apply(const FeedElement &root)
{
    // A document without this element leaves the previous video in place and emits nothing.
    const FeedElement *video = root.child(u"HighlightedVideo");
    if (!video)
        return;
    m_video = *video;
    Q_EMIT documentApplied();
}

QString HighlightedVideoBlock::text(QStringView element) const
{
    return m_video ? m_video->text(element) : QString();
}

bool HighlightedVideoBlock::hasVideo() const
{
    // An id of blanks only counts as no video, as does the empty text given before a document is
    // applied.
    return !MyVideoID().trimmed().isEmpty();
}

bool HighlightedVideoBlock::playable() const
{
    return hasVideo() && m_playback->canPlay(playbackValues());
}

InlineVideoPlayback::Video HighlightedVideoBlock::playbackValues() const
{
    return {text(u"VideoType"), text(u"YoutubeVideoID"), text(u"ItworksId")};
}

QUrl HighlightedVideoBlock::pictureSource() const
{
    // Without a video the folder itself is no picture to fetch.
    if (!hasVideo())
        return {};
    return QUrl(SharedConstants::pictureLocation(m_shell.sharedConstants()->VideosImagesLocation(),
                                                 text(u"Picture")));
}

double HighlightedVideoBlock::pictureWidth() const
{
    return m_shell.sharedConstants()->AppWidth();
}

double HighlightedVideoBlock::pictureHeight() const
{
    // Keeps a 751 to 469 shape: a width of 375.5 gives a height of 234.5.
    return pictureWidth() * 469 / 751;
}

QString HighlightedVideoBlock::shareLink() const
{
    if (!hasVideo())
        return {};
    const QString name = m_linkName == LinkName::VideoName ? lblName() : u"DovrelNews-Videos"_s;
    return m_shell.sharedConstants()->getVideoUrl(MyVideoID(), name);
}

void HighlightedVideoBlock::btnPlayVideo_clickHandler()
{
    // Stays empty without a video; the playback object still gets the tap and is told that there
    // is nothing to play.
    std::optional<InlineVideoPlayback::Video> video;
    if (hasVideo())
        video = playbackValues();
    m_playback->btnPlayVideo_clickHandler(video);
}

void HighlightedVideoBlock::onWhatsAppClick()
{
    if (!hasVideo())
        return;
    m_shell.services().links.open(Sharing::whatsAppLink(lblName(), shareLink()));
}
