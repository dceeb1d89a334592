#pragma once

#include "InlineVideoPlayback.h"
#include "feed/FeedElement.h"

#include <QObject>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <optional>

class ScreenContext;

// The video at the top of each video screen: its picture with the play
// control, its name, date and time, and the WhatsApp share. The screen asks
// for the document and hands it over; until then the separator and the share
// group are hidden and play does nothing. A document whose video has no id
// (a category without videos) holds no video: the block then offers neither
// play nor share and shows its empty state. The block plays in the screen
// with the video screens' margins. In QML it is HighlightedVideo, as the
// page's HighlightedVideoBlock lays it out.
class HighlightedVideoBlock : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(HighlightedVideo)
    QML_UNCREATABLE("Owned by a screen")
    Q_PROPERTY(InlineVideoPlayback *playback READ playback CONSTANT FINAL)
    Q_PROPERTY(bool filled READ filled NOTIFY documentApplied FINAL)
    Q_PROPERTY(bool hasVideo READ hasVideo NOTIFY documentApplied FINAL)
    // The play control is offered: the video has something to play.
    Q_PROPERTY(bool playable READ playable NOTIFY documentApplied FINAL)
    Q_PROPERTY(QString MyVideoID READ MyVideoID NOTIFY documentApplied FINAL)
    Q_PROPERTY(QString lblName READ lblName NOTIFY documentApplied FINAL)
    Q_PROPERTY(QString lblPubDate READ lblPubDate NOTIFY documentApplied FINAL)
    Q_PROPERTY(QString lblPubTime READ lblPubTime NOTIFY documentApplied FINAL)
    Q_PROPERTY(QUrl pictureSource READ pictureSource NOTIFY documentApplied FINAL)
    // The picture: as wide as the application, 469 / 751 of that high.
    Q_PROPERTY(double pictureWidth READ pictureWidth NOTIFY geometryChanged FINAL)
    Q_PROPERTY(double pictureHeight READ pictureHeight NOTIFY geometryChanged FINAL)

public:
    // The name part of the shared video link.
    enum class LinkName
    {
        VideoName,     // the name shown in lblName
        VideosSection, // the section's fixed name, whatever the video
    };

    HighlightedVideoBlock(ScreenContext &shell, LinkName linkName,
                          std::function<bool()> screenOnStage, QObject *parent);

    InlineVideoPlayback *playback() const { return m_playback; }

    // Reads the root's HighlightedVideo; a root without one changes nothing.
    void apply(const FeedElement &root);

    // A document has come, with or without a video in it.
    bool filled() const { return m_video.has_value(); }
    bool hasVideo() const;
    bool playable() const;
    QString MyVideoID() const { return text(u"id"); }
    QString lblName() const { return text(u"Name"); }
    QString lblPubDate() const { return text(u"PublishingDate"); }
    QString lblPubTime() const { return text(u"PublishingTime"); }
    QUrl pictureSource() const;
    double pictureWidth() const;
    double pictureHeight() const;

    // The link on the site that the share sends; empty without a video.
    QString shareLink() const;

    Q_INVOKABLE void btnPlayVideo_clickHandler();
    Q_INVOKABLE void onWhatsAppClick();

Q_SIGNALS:
    void documentApplied();
    void geometryChanged();

private:
    QString text(QStringView element) const;
    InlineVideoPlayback::Video playbackValues() const;

    ScreenContext &m_shell;
    const LinkName m_linkName;
    InlineVideoPlayback *m_playback;
    std::optional<FeedElement> m_video; // the HighlightedVideo element
};
