#include "LoadMore.h"

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace {

// Fractional row heights leave a view resting a fraction of a pixel short of
// its end, and re-measured content differs by as little.
constexpr double EndTolerance = 1;

} // namespace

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

bool LoadMore::Reading::atTheEnd() const
{
    // NaN fails every comparison: a view not yet measured is at no end.
    const bool contentToLeave = contentHeight - viewHeight > EndTolerance;
    return contentToLeave && position >= 0 && (atEnd || distanceToEnd() <= EndTolerance);
}

void LoadMore::propertyChangeHandler(const Reading &reading)
{
    if (!std::isfinite(reading.position) || !std::isfinite(reading.contentHeight) ||
        !std::isfinite(reading.viewHeight))
        return;
    if (!reading.atTheEnd()) {
        m_leftSinceRequest = true;
        return;
    }
    if (!m_armed || (m_busy && m_busy() != u"0"_s))
        return;
    // After a page the view re-measures its grown content; until then its
    // reports still show the end that was asked from.
    if (m_requestedAtHeight && !m_leftSinceRequest &&
        std::abs(reading.contentHeight - *m_requestedAtHeight) < EndTolerance)
        return;
    m_armed = false;
    m_requestedAtHeight = reading.contentHeight;
    m_leftSinceRequest = false;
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
    // Whatever the reader did meanwhile, the end counts again once the page
    // has been measured in or the reader has left it.
    m_leftSinceRequest = false;
    return first ? Apply::Replace : Apply::Append;
}

void LoadMore::reset(qint64 next)
{
    m_index = next;
    m_requestedAtHeight.reset(); // the content is new: no end was asked from
    m_leftSinceRequest = true;
    if (m_onReset != OnReset::Keep)
        m_armed = m_onReset == OnReset::Arm;
}
