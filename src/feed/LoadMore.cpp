#include "LoadMore.h"

using namespace Qt::Literals::StringLiterals;

LoadMore::LoadMore(Rules rules, int pageSize, bool armed, OnReset onReset, PageRequest request,
                   BusyFlag busy)
    : m_rules(rules), m_pageSize(pageSize), m_armed(armed), m_onReset(onReset),
      m_request(std::move(request)), m_busy(std::move(busy))
{}

LoadMore LoadMore::forHomeView(PageRequest request)
{
    return LoadMore(Rules::ReArmOnItems, 30, false, OnReset::Arm, std::move(request), {});
}

LoadMore LoadMore::forCategoryNews(PageRequest request, BusyFlag hfIsLoading)
{
    return LoadMore(Rules::AlwaysReArm, 40, true, OnReset::Keep, std::move(request),
                    std::move(hfIsLoading));
}

LoadMore LoadMore::forCategoryVideoListing(PageRequest request)
{
    // Armed before its first page, the trigger would ask for index 0 again
    // while that page is still out.
    return LoadMore(Rules::ReArmOnItems, 10, false, OnReset::Disarm, std::move(request), {});
}

void LoadMore::propertyChangeHandler(const QString &property, double distanceToEnd)
{
    if (!m_armed)
        return;
    // Any reading that shows the end out of view means the end was left: the
    // content's new size after a page says so without a move.
    if (distanceToEnd > 0) {
        m_leftTheEnd = true;
        return;
    }
    // A NaN distance (content not measured yet) fails this test too.
    if (property != u"verticalScrollPosition"_s || !(distanceToEnd <= 0))
        return;
    // Reaching the end counts once: after a page the list re-measures its
    // grown content, and a report from before that must not fetch another.
    if (!m_leftTheEnd)
        return;
    if (m_busy && m_busy() != u"0"_s)
        return;
    m_armed = false;
    m_leftTheEnd = false;
    if (m_request)
        m_request(index());
}

LoadMore::Apply LoadMore::pageResult(const QString &sentIndex, int itemCount)
{
    const qint64 sent = sentIndex.toLongLong();
    const bool first = sent == 0;
    switch (m_rules) {
    case Rules::ReArmOnItems:
        // The first page fills an emptied list; an empty later page means the
        // end was reached.
        m_armed = first || itemCount > 0;
        break;
    case Rules::AlwaysReArm:
        // The first page comes from the screen's own load or refresh, which
        // leaves the trigger alone.
        if (!first)
            m_armed = true;
        break;
    }
    m_index = sent + m_pageSize;
    return first ? Apply::Replace : Apply::Append;
}

void LoadMore::reset(qint64 next)
{
    m_index = next;
    m_leftTheEnd = true; // the content is new: its end has not been reached
    if (m_onReset != OnReset::Keep)
        m_armed = m_onReset == OnReset::Arm;
}
