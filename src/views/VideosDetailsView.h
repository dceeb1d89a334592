#pragma once

#include "Screen.h"

#include "feed/FeedElement.h"

#include <optional>

class BreakingNews;
class FeedCycle;
class FeedListModel;
class FeedRequest;
class InlineVideoPlayback;
class PopupPair;
class SlideTransition;

// The page of one video: its picture with play and share, its description
// as rich text, and the most viewed and the related videos, each opening its
// own page on top. The video's details come first; each answer to them asks
// for the two lists, whose answer ends the loading. Failures are retried
// silently, the details alone on each tick.
class VideosDetailsView : public Screen
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the shell")
    Q_PROPERTY(PopupPair *popups READ popups CONSTANT)
    Q_PROPERTY(BreakingNews *BreakingNewsBlock READ BreakingNewsBlock CONSTANT)
    Q_PROPERTY(InlineVideoPlayback *playback READ playback CONSTANT)
    Q_PROPERTY(FeedListModel *lstCategoryVideos READ lstCategoryVideos CONSTANT)
    Q_PROPERTY(FeedListModel *lstRelVideos READ lstRelVideos CONSTANT)
    Q_PROPERTY(bool HGmostVideosVisible READ HGmostVideosVisible NOTIFY listsApplied)
    Q_PROPERTY(bool HGrelVideosVisible READ HGrelVideosVisible NOTIFY listsApplied)
    Q_PROPERTY(QString rcText READ rcText NOTIFY descriptionApplied)
    // Reading from the view: the width the description is laid out in.
    Q_PROPERTY(double bodyWidth MEMBER m_bodyWidth NOTIFY bodyWidthChanged)

public:
    // The fixed name part of the shared video link.
    static constexpr char16_t ShareNamePart[] = u"DovrelNews-Videos";

    VideosDetailsView(ScreenContext &shell, const QVariantMap &params);
    ~VideosDetailsView() override;

    PopupPair *popups() const { return m_popups; }
    BreakingNews *BreakingNewsBlock() const { return m_breakingNews; }
    InlineVideoPlayback *playback() const { return m_playback; }
    FeedListModel *lstCategoryVideos() const { return m_mostViewed; }
    FeedListModel *lstRelVideos() const { return m_related; }
    // Shown with at least one video; hidden, they keep their room.
    bool HGmostVideosVisible() const;
    bool HGrelVideosVisible() const;
    const QString &rcText() const { return m_description; }

    // What the last details answer gave: the video's id and its category,
    // 0 when the document names none or no number.
    const QString &MyVideoID() const { return m_myVideoId; }
    qint64 MyCategory() const { return m_myCategory; }

    // Sends the details; each answer sends the lists.
    void GetVideoHighlighted();
    void CallService();

    Q_INVOKABLE void view1_addedToStageHandler();
    Q_INVOKABLE void btnPlayVideo_clickHandler();
    Q_INVOKABLE void onWhatsAppClick();
    // A link tapped in the description.
    Q_INVOKABLE void openBodyLink(const QString &link);
    // A video of either list.
    Q_INVOKABLE void openVideo(const QString &videoId);

Q_SIGNALS:
    void detailsApplied();
    void descriptionApplied();
    void listsApplied();
    void bodyWidthChanged();

protected:
    void leftStage() override;

private:
    void detailsArrived(const FeedElement &root);
    void listsArrived(const FeedElement &root);
    QString lblName() const;

    PopupPair *m_popups;
    FeedCycle *m_cycle;
    BreakingNews *m_breakingNews;
    InlineVideoPlayback *m_playback;
    FeedListModel *m_mostViewed;
    FeedListModel *m_related;
    FeedRequest *m_details;
    FeedRequest *m_lists;
    SlideTransition *m_videoTransition;

    const QString m_videoId;
    std::optional<FeedElement> m_xmlVideoListData;
    QString m_myVideoId;
    qint64 m_myCategory = 0;
    QString m_description; // the document's, bounded, widened and with its directions
    double m_bodyWidth = 0;
};
