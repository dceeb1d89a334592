#pragma once

#include "Screen.h"

class BreakingNews;
class FeedCycle;
class FeedElement;
class FeedListModel;
class FeedRequest;
class HighlightedVideoBlock;
class PopupPair;
class SavedAtLine;
class SlideTransition;
class VideoItemOpener;

// The first screen of the video section: the highlighted video over the
// video categories, each with a strip of its videos. It loads once when it
// is made, without a refresh; a failed request is retried silently, and a
// retry asks only for what failed, so the categories are fetched and laid out
// once while the highlighted video fails.
class VideosCategoriesView : public Screen
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the shell")
    Q_PROPERTY(PopupPair *popups READ popups CONSTANT FINAL)
    Q_PROPERTY(SavedAtLine *savedAtLine READ savedAtLine CONSTANT FINAL)
    Q_PROPERTY(BreakingNews *BreakingNewsBlock READ BreakingNewsBlock CONSTANT FINAL)
    Q_PROPERTY(HighlightedVideoBlock *highlightedVideo READ highlightedVideo CONSTANT FINAL)
    Q_PROPERTY(FeedListModel *lstVideosCategories READ lstVideosCategories CONSTANT FINAL)
    // Whether a categories answer has come; the list is empty room before.
    Q_PROPERTY(bool categoriesFilled READ categoriesFilled NOTIFY categoriesFilledChanged FINAL)

public:
    VideosCategoriesView(ScreenContext &shell, const QVariantMap &params);
    ~VideosCategoriesView() override;

    PopupPair *popups() const { return m_popups; }
    // Shown while what the screen shows is kept from before a failure.
    SavedAtLine *savedAtLine() const;
    BreakingNews *BreakingNewsBlock() const { return m_breakingNews; }
    HighlightedVideoBlock *highlightedVideo() const { return m_highlighted; }
    FeedListModel *lstVideosCategories() const { return m_categories; }
    bool categoriesFilled() const { return m_categoriesFilled; }

    // The view is on the display.
    Q_INVOKABLE void view1_addedToStageHandler();
    // A category's row, and a video of a category's strip.
    Q_INVOKABLE void GoToCategoryVideoListing(int row);
    Q_INVOKABLE void GoToVideoDetails(int categoryRow, int videoRow);

Q_SIGNALS:
    void categoriesFilledChanged();

protected:
    void leftStage() override;

private:
    void categoriesArrived(const FeedElement &root);

    PopupPair *m_popups;
    FeedCycle *m_cycle;
    BreakingNews *m_breakingNews;
    HighlightedVideoBlock *m_highlighted;
    VideoItemOpener *m_videoOpener;
    FeedListModel *m_categories;
    FeedRequest *m_highlightedRequest;
    FeedRequest *m_categoriesRequest;
    SlideTransition *m_listingTransition;
    bool m_categoriesFilled = false;
};
