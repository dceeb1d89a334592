#pragma once

#include "Screen.h"

#include "feed/LoadMore.h"

class BreakingNews;
class FeedCycle;
class FeedElement;
class FeedListModel;
class FeedRequest;
class HighlightedVideoBlock;
class PopupPair;
class VideoItemOpener;

// The videos of one video category under its highlighted video and its name,
// ten at a time as the reader scrolls to the end; reloaded from the first
// page when the application comes back to the foreground.
//
// The listing has one request object whose new send drops the ones still
// out, so each answer is the page of the latest send and is applied by the
// index that send asked for: a reload or a retry while a page is out neither
// duplicates nor misplaces it.
class CategoryVideosListingView : public Screen
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the shell")
    Q_PROPERTY(PopupPair *popups READ popups CONSTANT FINAL)
    Q_PROPERTY(BreakingNews *BreakingNewsBlock READ BreakingNewsBlock CONSTANT FINAL)
    Q_PROPERTY(HighlightedVideoBlock *highlightedVideo READ highlightedVideo CONSTANT FINAL)
    Q_PROPERTY(VideoItemOpener *videoOpener READ videoOpener CONSTANT FINAL)
    Q_PROPERTY(
        FeedListModel *lstVideosCategoriesListing READ lstVideosCategoriesListing CONSTANT FINAL)
    Q_PROPERTY(QString lblCatName READ lblCatName CONSTANT FINAL)
    // The name bar, from the first listing answer on.
    Q_PROPERTY(bool BCCatNameVisible READ BCCatNameVisible NOTIFY BCCatNameVisibleChanged FINAL)

public:
    CategoryVideosListingView(ScreenContext &shell, const QVariantMap &params);
    ~CategoryVideosListingView() override;

    PopupPair *popups() const { return m_popups; }
    BreakingNews *BreakingNewsBlock() const { return m_breakingNews; }
    HighlightedVideoBlock *highlightedVideo() const { return m_highlighted; }
    VideoItemOpener *videoOpener() const { return m_opener; }
    FeedListModel *lstVideosCategoriesListing() const { return m_videos; }
    const QString &lblCatName() const { return m_categoryName; }
    bool BCCatNameVisible() const { return m_catNameShown; }
    // The category sent as CatID: "0" for a record without a usable id.
    const QString &MyCategory() const { return m_myCategory; }
    // The position of the next page: the number of places asked for.
    QString LastIndex() const { return m_loadMore.index(); }
    const LoadMore &loadMore() const { return m_loadMore; }

    void GetVideoHighlighted();
    // Asks for the page at LastIndex, with the loading popup open until a
    // listing answer.
    void CallService();
    // Back in the foreground: the highlighted video and the first page again,
    // the shown videos kept until that page replaces them.
    void activateHandler();
    void returnedToForeground() override { activateHandler(); }

    // The page is on the display.
    Q_INVOKABLE void view_addedToStageHandler();
    // A reading of CategoryVideoScroller for load-more: after a move, a new
    // measure of its content or a change of its own end.
    Q_INVOKABLE void CategoryVideoScrollerMeasured(double position, double contentHeight,
                                                   double viewHeight, bool atYEnd);

Q_SIGNALS:
    void BCCatNameVisibleChanged();

protected:
    void leftStage() override;

private:
    // The highlighted video and the first page, with the loading popup.
    void loadFromFirstPage();
    // Points the listing request at a page. It keeps pointing there after
    // the answer, so a retry asks for a failed page at its own place and the
    // next page goes out only when the reader reaches the end.
    void aimListingAt(const QString &index);
    void resultHTTP(const FeedElement &root);

    PopupPair *m_popups;
    FeedCycle *m_cycle;
    BreakingNews *m_breakingNews;
    HighlightedVideoBlock *m_highlighted;
    VideoItemOpener *m_opener;
    FeedListModel *m_videos;
    FeedRequest *m_highlightedRequest;
    FeedRequest *m_listingRequest;
    LoadMore m_loadMore;

    const QString m_myCategory;
    const QString m_categoryName;
    bool m_catNameShown = false;
};
