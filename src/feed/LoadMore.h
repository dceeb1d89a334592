#pragma once

#include <QString>

#include <functional>
#include <optional>

// Load-more of one paged list: watches the readings of the scrolled content
// while armed and asks for the next page when the view rests at the end of
// content taller than itself. A drag above the top is a pull, never the end,
// and a list shorter than its view has no end to reach.
//
// LoadMore keeps only the trigger and the index. The owning screen's page
// request opens the loading popup, sets its busy flag and sends; on the result
// the screen asks pageResult() whether to replace or append the page's items,
// then clears its busy flag and closes the popup. A page still out when the
// list starts afresh belongs to the old list: the screen drops it.
class LoadMore
{
public:
    enum class Apply
    {
        Replace, // the page replaces the list's whole content
        Append,  // the page's items go at the end, in document order
    };

    // Receives the index of the page's first item as decimal text.
    using PageRequest = std::function<void(const QString &index)>;
    // Reads the screen's busy flag, "1" or "0".
    using BusyFlag = std::function<QString()>;

    // Home view: page size 30; disarmed until the first reset().
    static LoadMore forHomeView(PageRequest request);
    // Category news view: the index grows by 40; armed at creation; fires only while the
    // busy flag reads "0".
    static LoadMore forCategoryNews(PageRequest request, BusyFlag hfIsLoading);
    // Category video listing: page size 10; armed by each first page, so a
    // scroll before the list's content has come asks for nothing.
    static LoadMore forCategoryVideoListing(PageRequest request);

    // One reading of the scrolled content, after a move, a new measure of
    // the content or a change of the view's own end.
    struct Reading
    {
        double position;      // the view's top below the content's top; negative above it
        double contentHeight; // the content's height that the reading was measured against
        double viewHeight;
        bool atEnd = false; // the view's own judgement that it rests at its end

        double distanceToEnd() const { return contentHeight - viewHeight - position; }
        // Content taller than the view, not pulled above its top, and the
        // view within a pixel of the end or resting there by its own account.
        bool atTheEnd() const;
    };

    // Asks for a page when the reading is at the end, unless it is the old
    // end that the last request was made at: a report measured against the
    // content height of that request, before the reader left it, comes late.
    void propertyChangeHandler(const Reading &reading);

    // The page asked for with sentIndex arrived with itemCount items: says
    // how to apply it, then moves the index on from the page's own index and
    // sets the trigger for the next page. A page from index 0 fills the list
    // anew; any other continues it.
    Apply pageResult(const QString &sentIndex, int itemCount);
    // The page request failed: the trigger stays disarmed, the index as it
    // was (home view: until the next reset(); elsewhere the screen's retry
    // delivers the page later).
    void pageFailed() {}

    // The list starts afresh, holding the items before next: on the home view
    // a home document was applied, which brings the first items itself and
    // arms; on the category news view a refresh leaves the trigger as it is;
    // the video listing disarms until its new first page has been applied.
    void reset(qint64 next = 0);

    QString index() const { return QString::number(m_index); }
    int pageSize() const { return m_pageSize; }
    bool armed() const { return m_armed; }

private:
    enum class Rules
    {
        ReArmOnItems, // home view, category video listing
        AlwaysReArm,  // category news view
    };
    enum class OnReset
    {
        Arm,
        Keep,
        Disarm,
    };

    LoadMore(Rules rules, int pageSize, bool armed, OnReset onReset, PageRequest request,
             BusyFlag busy);

    Rules m_rules;
    int m_pageSize;
    bool m_armed;
    OnReset m_onReset;
    PageRequest m_request;
    BusyFlag m_busy;
    qint64 m_index = 0;
    // The content height of the reading that asked for the last page; none
    // since the content started afresh.
    std::optional<double> m_requestedAtHeight;
    bool m_leftSinceRequest = true;
};
