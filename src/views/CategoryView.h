#pragma once

#include "Screen.h"

#include "feed/LoadMore.h"

#include <optional>

class BreakingNews;
class FeedCycle;
class FeedElement;
class FeedListModel;
class FeedRequest;
class PopupPair;
class SavedAtLine;
class PullToRefresh;
class SlideTransition;

// The news of one category, forty at a time as the reader reaches the end of
// the list, refreshed by pulling the list; a row opens its article.
class CategoryView : public Screen
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the shell")
    Q_PROPERTY(PopupPair *popups READ popups CONSTANT FINAL)
    Q_PROPERTY(SavedAtLine *savedAtLine READ savedAtLine CONSTANT FINAL)
    Q_PROPERTY(BreakingNews *BreakingNewsBlock READ BreakingNewsBlock CONSTANT FINAL)
    Q_PROPERTY(PullToRefresh *pull READ pull CONSTANT FINAL)
    Q_PROPERTY(FeedListModel *lstCategoryNews READ lstCategoryNews CONSTANT FINAL)
    Q_PROPERTY(QString lblCatName READ lblCatName CONSTANT FINAL)
    Q_PROPERTY(QString hfLastIndex READ hfLastIndex NOTIFY hfLastIndexChanged FINAL)

public:
    CategoryView(ScreenContext &shell, const QVariantMap &params);
    ~CategoryView() override;

    PopupPair *popups() const { return m_popups; }
    // Shown while what the screen shows is kept from before a failure.
    SavedAtLine *savedAtLine() const;
    BreakingNews *BreakingNewsBlock() const { return m_breakingNews; }
    PullToRefresh *pull() const { return m_pull; }
    FeedListModel *lstCategoryNews() const { return m_news; }
    const QString &lblCatName() const { return m_categoryName; }
    // The index of the next page's first news, as decimal text.
    QString hfLastIndex() const { return m_loadMore.index(); }
    // "1" from each send until its answer is applied, also across failures.
    const QString &hfIsLoading() const;
    const LoadMore &loadMore() const { return m_loadMore; }

    // Asks for the page that hfLastIndex names, without the loading popup.
    void CallService();

    // A reading of the list for load-more: after a move, a new measure of
    // its content or a change of its own end.
    Q_INVOKABLE void lstCategoryNewsMeasured(double position, double contentHeight,
                                             double viewHeight, bool atYEnd);
    // Touch start (true) and release (false) on the list, with its position.
    Q_INVOKABLE void lstCategoryNewsDragging(bool dragging, double position);
    // A row selected.
    Q_INVOKABLE void lstCategoryNews_changeHandler(int row);

    // The list's place: asked of the view with placeDue, which answers with
    // placeRead (the row at the view's top, how far the view's top is below
    // that row's top, the list's position from its top).
    std::optional<ListPlace> place() override;
    Q_INVOKABLE void placeRead(int row, double offsetInRow, double position);
    void restorePlace(const ListPlace &place) override;

Q_SIGNALS:
    void hfLastIndexChanged();
    void placeDue();
    void scrollToRow(int row, double offset);
    void scrollListTo(double position);

protected:
    void leftStage() override;

private:
    // CallService, with the loading popup open until the answer when asked.
    void requestPage(bool showMainLoader);
    void resultHTTP(const FeedElement &root);
    void goBackToPlace(const ListPlace &place);

    PopupPair *m_popups;
    FeedCycle *m_cycle;
    BreakingNews *m_breakingNews;
    FeedRequest *m_request;
    PullToRefresh *m_pull;
    FeedListModel *m_news;
    LoadMore m_loadMore;
    SlideTransition *m_articleTransition; // keeps the action bar still

    const QString m_categoryId;
    const QString m_categoryName;
    QString m_sentIndex; // the index of the send whose answer is awaited
    std::optional<ListPlace> m_place;
    std::optional<ListPlace> m_placeToRestore;
};
