#pragma once

#include "Screen.h"

#include "feed/FeedListModel.h"
#include "feed/LoadMore.h"

#include <QList>

class BreakingNews;
class FeedCycle;
class FeedElement;
class FeedRequest;
class PopupPair;
class SavedAtLine;
class PullToRefresh;
class SlideTransition;
class Timer;

// The home screen: breaking news, the top-news and top-videos carousels and
// the latest news, growing page by page and refreshed by a pull.
class HomeSmallView : public Screen
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the shell")
    Q_PROPERTY(PopupPair *popups READ popups CONSTANT FINAL)
    Q_PROPERTY(SavedAtLine *savedAtLine READ savedAtLine CONSTANT FINAL)
    Q_PROPERTY(BreakingNews *BreakingNewsBlock READ BreakingNewsBlock CONSTANT FINAL)
    Q_PROPERTY(PullToRefresh *pull READ pull CONSTANT FINAL)
    Q_PROPERTY(FeedListModel *lstTopNews READ lstTopNews CONSTANT FINAL)
    Q_PROPERTY(FeedListModel *lstVideos READ lstVideos CONSTANT FINAL)
    Q_PROPERTY(FeedListModel *lstLatestNews READ lstLatestNews CONSTANT FINAL)
    Q_PROPERTY(bool hasContent READ hasContent NOTIFY contentChanged FINAL)
    Q_PROPERTY(bool latestNewsVisible READ latestNewsVisible NOTIFY contentChanged FINAL)
    Q_PROPERTY(bool videosVisible READ videosVisible NOTIFY contentChanged FINAL)
    Q_PROPERTY(int TopVideosLength READ TopVideosLength NOTIFY contentChanged FINAL)
    Q_PROPERTY(int dotCount READ dotCount NOTIFY contentChanged FINAL)
    Q_PROPERTY(QList<bool> dotsActive READ dotsActive NOTIFY dotsChanged FINAL)
    Q_PROPERTY(double videoPageWidth READ videoPageWidth NOTIFY geometryChanged FINAL)

public:
    static constexpr int Top = 30;
    static constexpr int TopNewsIntervalMs = 10000;
    static constexpr int VideosIntervalMs = 5000;
    static constexpr int Dots = 5;
    static constexpr double DesignVideoPageWidth = 600;

    HomeSmallView(ScreenContext &shell, const QVariantMap &params);
    ~HomeSmallView() override;

    PopupPair *popups() const { return m_popups; }
    // Shown while what the screen shows is kept from before a failure.
    SavedAtLine *savedAtLine() const;
    FeedCycle *cycle() const { return m_cycle; }
    BreakingNews *BreakingNewsBlock() const { return m_breakingNews; }
    PullToRefresh *pull() const { return m_pull; }
    FeedListModel *lstTopNews() const { return m_topNews; }
    FeedListModel *lstVideos() const { return m_videos; }
    FeedListModel *lstLatestNews() const { return m_latestNews; }
    // A home document has been applied; until then the page holds the
    // carousels' room with placeholders.
    bool hasContent() const { return m_hasContent; }
    bool latestNewsVisible() const;
    bool videosVisible() const { return m_topVideosLength > 0; }
    int TopVideosLength() const { return m_topVideosLength; }
    // The dots shown: one per top video, five at most.
    int dotCount() const { return std::min(m_topVideosLength, int(Dots)); }
    const QList<bool> &dotsActive() const { return m_dotsActive; }
    double videoPageWidth() const;
    const LoadMore &loadMore() const { return m_loadMore; }

    // The full load: at creation and on each return to the foreground.
    void LoadData();
    void CallService();
    void LoadMoreNews(const QString &index);
    void returnedToForeground() override;
    // The list's place: asked of the view with placeDue, which answers with
    // placeRead (the row at the view's top, -1 above the rows; how far the
    // view's top is below that row's top; the page's position from its top).
    std::optional<ListPlace> place() override;
    Q_INVOKABLE void placeRead(int row, double offsetInRow, double position);
    // Applied when the next home document has filled the list, unless the
    // reader takes the page first.
    void restorePlace(const ListPlace &place) override;

    // The page's own scrolling, from its top: drives the header, except
    // while the view goes back to a place, which is no scroll.
    Q_INVOKABLE void homeScrolled(double position);
    // A reading of the page for load-more: after a move, a new measure of
    // the content (rows added, blocks resized) or a change of the view's end.
    Q_INVOKABLE void homeScrollerMeasured(double position, double contentHeight, double viewHeight,
                                          bool atYEnd);
    // Touch start (true) and release (false) on the page.
    Q_INVOKABLE void homeScrollerDragging(bool dragging, double position);
    // The blocks above the latest news changed height, which moves the page's
    // top but not its content: a page resting at its top stays there, so the
    // blocks are not pushed out of sight; elsewhere the position counts anew
    // from the new top, so the change is not taken for a scroll.
    Q_INVOKABLE void pageHeaderResized(double position);

    // Carousels: the rotation intervals ask for readings with the *Due
    // signals; the QML answers with the positions.
    Q_INVOKABLE void rotateTopNews(double x, double contentWidth, double visibleWidth,
                                   bool animationRunning);
    // Touch start (true) and end (false) on a carousel, with its position.
    Q_INVOKABLE void topNewsScrollerDragging(bool dragging, double x, double contentWidth);
    void topNewsTouchStarted();
    void topNewsTouchEnded(double x, double contentWidth);
    Q_INVOKABLE void rotateVideos(double x, double contentWidth, bool animationRunning);
    Q_INVOKABLE void videosScrollerDragging(bool dragging, double x, double contentWidth);
    void videosTouchStarted();
    void videosTouchEnded(double x, double contentWidth);
    void SetVideoIndex(double x, double contentWidth);

    Q_INVOKABLE void openTopNews(int row);
    Q_INVOKABLE void openLatestNews(int row);
    Q_INVOKABLE void openTopVideo(int row);
    Q_INVOKABLE void GoToVideoPage();
    Q_INVOKABLE void GoToDovrelWebsite();
    // A horizontal drag on the latest news, in layout units; its end may be a
    // swipe.
    Q_INVOKABLE void latestNewsDragged(bool active, double dx, double dy);
    void onSwipe(int direction);

Q_SIGNALS:
    void contentChanged();
    void dotsChanged();
    void geometryChanged();
    void topNewsRotationDue();
    void videosRotationDue();
    void animateTopNews(double to, int durationMs);
    void animateVideos(double to, int durationMs);
    // Both carousels to their right-hand end, where they start, after a
    // document; not while either is held.
    void alignTopNewsToRight();
    void scrollPageToTop();
    void placeDue();
    // The view's top to a row's top and offset further down, or to a position
    // from the page's top.
    void scrollToRow(int row, double offset);
    void scrollPageTo(double position);

protected:
    void leftStage() override;

private:
    void homeDocumentWanted();
    // hfIsLoading: busy while the home document or a page is out.
    void updateBusyFlag();
    void resultHTTP(const FeedElement &root);
    void homeFailed();
    void pageResult(const FeedElement &root);
    void pageFailed();
    void goBackToPlace(const ListPlace &place);
    void setDots(QList<bool> dots);
    void openArticle(const QString &newsId);

    PopupPair *m_popups;
    FeedCycle *m_cycle;
    BreakingNews *m_breakingNews;
    FeedRequest *m_homeRequest;
    FeedRequest *m_pageRequest;
    PullToRefresh *m_pull;
    FeedListModel *m_topNews;
    FeedListModel *m_videos;
    FeedListModel *m_latestNews;
    LoadMore m_loadMore;
    SlideTransition *m_transition;        // the platform's defaults
    SlideTransition *m_articleTransition; // keeps the action bar still
    Timer *m_myInterval;
    Timer *m_myVideosInterval;
    Timer *m_alignDelay;
    // A touch or the keyboard is on the carousel.
    bool m_topNewsHeld = false;
    bool m_videosHeld = false;
    bool m_homeAwaited = false; // from its first send until a document is applied
    QString m_pageOut;          // the index the page out was asked with; empty while none is
    int m_topVideosLength = 0;
    bool m_hasContent = false;
    QList<bool> m_dotsActive;
    double m_lastPosition = 0;
    bool m_goingBackToPlace = false;
    std::optional<ListPlace> m_place; // the view's latest reading
    std::optional<ListPlace> m_placeToRestore;
};
