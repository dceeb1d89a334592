#pragma once

#include "Screen.h"

#include "feed/ArticleDocument.h"
#include "platform/ShareService.h"

#include <QUrl>
#include <QVariantList>

#include <optional>

class BreakingNews;

class FeedCycle;
class FeedListModel;
class FeedRequest;
class InlineVideoPlayback;
class PopupPair;
class SavedAtLine;
class SlideTransition;
class Timer;

// The article screen: title, category link, date and time, views and
// source, the single picture or the rotating gallery, the body as rich text,
// the video and the two share buttons. It asks for its article once; a
// failed request shows the error popup and is retried.
class DetailsView : public Screen
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the shell")
    Q_PROPERTY(PopupPair *popups READ popups CONSTANT FINAL)
    Q_PROPERTY(SavedAtLine *savedAtLine READ savedAtLine CONSTANT FINAL)
    Q_PROPERTY(BreakingNews *BreakingNewsBlock READ BreakingNewsBlock CONSTANT FINAL)
    Q_PROPERTY(InlineVideoPlayback *playback READ playback CONSTANT FINAL)
    Q_PROPERTY(FeedListModel *lstPicturesGallery READ lstPicturesGallery CONSTANT FINAL)
    Q_PROPERTY(bool filled READ filled NOTIFY documentApplied FINAL)
    Q_PROPERTY(QString lblTitle READ lblTitle NOTIFY documentApplied FINAL)
    Q_PROPERTY(QString lblCategory READ lblCategory NOTIFY documentApplied FINAL)
    Q_PROPERTY(QString lblDate READ lblDate NOTIFY documentApplied FINAL)
    Q_PROPERTY(QString lblTime READ lblTime NOTIFY documentApplied FINAL)
    Q_PROPERTY(QString lblInfoSep READ lblInfoSep NOTIFY documentApplied FINAL)
    Q_PROPERTY(QString lblViews READ lblViews NOTIFY documentApplied FINAL)
    // The view count with its separator lblInfoSep.
    Q_PROPERTY(bool viewCountVisible READ viewCountVisible NOTIFY viewCountVisibleChanged FINAL)
    Q_PROPERTY(QString lblMouharrer READ lblMouharrer NOTIFY documentApplied FINAL)
    Q_PROPERTY(QString rcText READ rcText NOTIFY documentApplied FINAL)
    // The body paragraph by paragraph for a screen reader: maps of "text"
    // and "link" (empty when the paragraph has none).
    Q_PROPERTY(QVariantList bodyParagraphs READ bodyParagraphs NOTIFY documentApplied FINAL)
    Q_PROPERTY(QUrl imgPictureSource READ imgPictureSource NOTIFY documentApplied FINAL)
    Q_PROPERTY(bool imgPictureVisible READ imgPictureVisible NOTIFY documentApplied FINAL)
    Q_PROPERTY(bool sliderPicturesGalleryVisible READ sliderPicturesGalleryVisible NOTIFY
                   documentApplied FINAL)
    Q_PROPERTY(bool btnPlayVideoVisible READ btnPlayVideoVisible NOTIFY documentApplied FINAL)
    // Raised 24 units above the picture area's centre when over a gallery.
    Q_PROPERTY(bool btnPlayVideoRaised READ btnPlayVideoRaised NOTIFY documentApplied FINAL)
    Q_PROPERTY(bool placeholderBackgroundVisible READ placeholderBackgroundVisible NOTIFY
                   documentApplied FINAL)
    Q_PROPERTY(bool grpButtonsVisible READ grpButtonsVisible NOTIFY documentApplied FINAL)
    // The picture area: W wide, W × 469 / 751 high.
    Q_PROPERTY(double pictureWidth READ pictureWidth NOTIFY geometryChanged FINAL)
    Q_PROPERTY(double pictureHeight READ pictureHeight NOTIFY geometryChanged FINAL)
    // Reading from the view: the width the body is laid out in.
    Q_PROPERTY(double bodyWidth MEMBER m_bodyWidth NOTIFY bodyWidthChanged FINAL)

public:
    static constexpr int RotationIntervalMs = 10000;
    static constexpr int RotationMs = 1000;
    static constexpr int SnapMs = 300;
    static constexpr int AlignDelayMs = 500;

    DetailsView(ScreenContext &shell, const QVariantMap &params);
    ~DetailsView() override;

    PopupPair *popups() const { return m_popups; }
    // Shown while what the screen shows is kept from before a failure.
    SavedAtLine *savedAtLine() const;
    BreakingNews *BreakingNewsBlock() const { return m_breakingNews; }
    InlineVideoPlayback *playback() const { return m_playback; }
    FeedListModel *lstPicturesGallery() const { return m_gallery; }

    bool filled() const { return m_xmlListData.has_value(); }
    // The article document once it has arrived; an empty one before.
    const ArticleDocument &news() const;
    QString lblTitle() const { return news().title; }
    QString lblCategory() const { return news().categoryName; }
    QString lblDate() const { return news().publishingDate; }
    QString lblTime() const { return news().publishingTime; }
    QString lblInfoSep() const;
    QString lblViews() const { return news().viewed; }
    // Shown once the article gives a count, unless the reader hides counts.
    bool viewCountVisible() const;
    QString lblMouharrer() const { return news().sourceName; }
    const QString &rcText() const { return m_body; }
    const QVariantList &bodyParagraphs() const { return m_paragraphs; }
    QUrl imgPictureSource() const;
    bool imgPictureVisible() const { return layout().singlePicture; }
    bool sliderPicturesGalleryVisible() const { return layout().gallery; }
    bool btnPlayVideoVisible() const { return layout().playButton; }
    bool btnPlayVideoRaised() const { return layout().playButtonRaised; }
    bool placeholderBackgroundVisible() const { return layout().placeholderBackground; }
    bool grpButtonsVisible() const { return filled(); }
    double pictureWidth() const;
    double pictureHeight() const;

    // What the share buttons send: the title shown and the article's link.
    QString ShareTitle() const { return lblTitle(); }
    QString ShareLink() const;

    void CallService();

    // The view is on the display.
    Q_INVOKABLE void view1_addedToStageHandler();
    Q_INVOKABLE void lblCategory_clickHandler();
    Q_INVOKABLE void btnPlayVideo_clickHandler();
    Q_INVOKABLE void ShareTrigger();
    Q_INVOKABLE void onWhatsAppClick();
    // A link tapped in the body.
    Q_INVOKABLE void openBodyLink(const QString &link);

    // The gallery: the rotation tick asks for readings with
    // galleryRotationDue; the view answers with them.
    Q_INVOKABLE void rotateTopNews(double x, double contentWidth, bool animationRunning);
    Q_INVOKABLE void sliderPicturesGalleryDragging(bool dragging, double x, double contentWidth);

public Q_SLOTS:
    void share_shareHandler(ShareService::Outcome outcome);

Q_SIGNALS:
    void documentApplied();
    void viewCountVisibleChanged();
    void geometryChanged();
    void bodyWidthChanged();
    void galleryRotationDue();
    void animateGallery(double to, int durationMs);
    void alignTopNewsToRight();

protected:
    void leftStage() override;

private:
    void resultHTTP(const FeedElement &root);
    ArticleLayout layout() const
    {
        return ArticleLayout::of(news().hasMultiplePictures, news().hasYoutubeVideo);
    }

    PopupPair *m_popups;
    FeedCycle *m_cycle;
    BreakingNews *m_breakingNews;
    InlineVideoPlayback *m_playback;
    FeedListModel *m_gallery;
    FeedRequest *m_request;
    SlideTransition *m_categoryTransition;
    Timer *m_myInterval;
    Timer *m_alignDelay;

    const QString m_newsId;
    std::optional<ArticleDocument> m_xmlListData;
    QString m_body; // the document's, widened and with its directions
    QVariantList m_paragraphs;
    double m_bodyWidth = 0;
};
