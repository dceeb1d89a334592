#pragma once

#include "Screen.h"

class BreakingNews;
class FeedCycle;
class FeedElement;
class FeedListModel;
class FeedRequest;
class HighlightedVideoBlock;
class PopupPair;
class VideoItemOpener;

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
    Q_PROPERTY(PopupPair *popups READ popups CONSTANT FINAL)
    Q_PROPERTY(BreakingNews *BreakingNewsBlock READ BreakingNewsBlock CONSTANT FINAL)
    Q_PROPERTY(HighlightedVideoBlock *block READ block CONSTANT FINAL)
    Q_PROPERTY(VideoItemOpener *opener READ opener CONSTANT FINAL)
    Q_PROPERTY(FeedListModel *lstCategoryVideos READ lstCategoryVideos CONSTANT FINAL)
    Q_PROPERTY(FeedListModel *lstRelVideos READ lstRelVideos CONSTANT FINAL)
    Q_PROPERTY(bool HGmostVideosVisible READ HGmostVideosVisible NOTIFY listsApplied FINAL)
    Q_PROPERTY(bool HGrelVideosVisible READ HGrelVideosVisible NOTIFY listsApplied FINAL)
    Q_PROPERTY(QString rcText READ rcText NOTIFY descriptionApplied FINAL)
    // The description paragraph by paragraph for a screen reader.
    Q_PROPERTY(QVariantList bodyParagraphs MEMBER m_paragraphs NOTIFY descriptionApplied FINAL)
    // Reading from the view: the width the description is laid out in.
    Q_PROPERTY(double bodyWidth MEMBER m_bodyWidth NOTIFY bodyWidthChanged FINAL)

public:
    VideosDetailsView(ScreenContext &shell, const QVariantMap &params);
    ~VideosDetailsView() override;

    PopupPair *popups() const { return m_popups; }
    BreakingNews *BreakingNewsBlock() const { return m_breakingNews; }
    HighlightedVideoBlock *block() const { return m_block; }
    VideoItemOpener *opener() const { return m_opener; }
    FeedListModel *lstCategoryVideos() const { return m_mostViewed; }
    FeedListModel *lstRelVideos() const { return m_related; }
    // Shown with at least one video; hidden, they keep their room.
    bool HGmostVideosVisible() const;
    bool HGrelVideosVisible() const;
    const QString &rcText() const { return m_description; }

    // The category of the video in the last details answer, 0 when it names
    // none or no number.
    qint64 MyCategory() const { return m_myCategory; }

    // Sends the details; each answer sends the lists.
    void GetVideoHighlighted();
    void CallService();

    Q_INVOKABLE void view1_addedToStageHandler();
    // A link tapped in the description.
    Q_INVOKABLE void openBodyLink(const QString &link);

Q_SIGNALS:
    void descriptionApplied();
    void listsApplied();
    void bodyWidthChanged();

protected:
    void leftStage() override;

private:
    void detailsArrived(const FeedElement &root);
    void listsArrived(const FeedElement &root);

    PopupPair *m_popups;
    FeedCycle *m_cycle;
    BreakingNews *m_breakingNews;
    HighlightedVideoBlock *m_block;
    VideoItemOpener *m_opener;
    FeedListModel *m_mostViewed;
    FeedListModel *m_related;
    FeedRequest *m_details;
    FeedRequest *m_lists;

    const QString m_videoId;
    qint64 m_myCategory = 0;
    QString m_description; // the document's, bounded, widened and with its directions
    QVariantList m_paragraphs;
    double m_bodyWidth = 0;
};
