/*
 * Turns scroll positions into the state, arrow, text and offset of a pull indicator. A touch start
 * begins tracking, frames then switch between "normal" and "pulled", and the release either enters
 * "loading" and runs the actions or returns to "normal". refreshApplied() ends the loading. The
 * private setters emit only on a real change, so repeated frames cause no needless updates in
 * bound views.
 */
#include "PullToRefresh.h"

#include "SharedConstants.h"

#include <limits>

using namespace Qt::Literals::StringLiterals;

PullToRefresh::PullToRefresh(const SharedConstants &constants, std::function<void()> refreshAction,
                             std::function<void()> extraReleaseActions, QObject *parent)
    : QObject(parent), m_strPullText(constants.strPullText),
      m_strReleaseText(constants.strReleaseText), m_refreshAction(std::move(refreshAction)),
      m_extraReleaseActions(std::move(extraReleaseActions)), m_state(u"normal"_s),
      m_loadText(m_strPullText), m_hfIsLoading(u"0"_s),
      // So that the first frame is processed whatever it reads.
      m_previousVScrollValue(-std::numeric_limits<double>::infinity())
{}

void PullToRefresh::setHfIsLoading(const QString &value)
{
    if (m_hfIsLoading == value)
        return;
    m_hfIsLoading = value;
    Q_EMIT hfIsLoadingChanged();
}

void PullToRefresh::onChangeStart()
{
    if (m_enterFrameFlag)
        return;
    setTracking(true);
}

void PullToRefresh::onEnterFrame(double position)
{
    // The frame handler is attached only between a touch start and its release.
    if (!m_enterFrameFlag)
        return;
    // Readings dropped during a request are not stored, so the same position is still processed
    // once the request has ended.
    if (position == m_previousVScrollValue || m_hfIsLoading == u"1"_s)
        return;
    m_previousVScrollValue = position;

    if (position < 0) {
        setState(u"pulled"_s);
        // Strictly below: at -80 the pull text stays, at -81 the arrow turns and the release text
        // shows.
        if (position < SCROLL_POSITION_TRIGGER_REFRESH) {
            setArrowRotation(180);
            setLoadText(m_strReleaseText);
        } else {
            setArrowRotation(0);
            setLoadText(m_strPullText);
        }
        // With a height of 60, a pull to -50 gives -10 and a pull to -100 gives 40.
        setLoadGroupY(-position - m_loadingGroupHeight);
    } else {
        setLoadGroupY(0);
        setState(u"normal"_s);
    }
}

void PullToRefresh::onMouseStop(double position)
{
    // A refresh is under way: this release changes nothing but ends the
    // tracking, so an idle screen does no work per frame.
    if (m_state == u"loading"_s) {
        setTracking(false);
        return;
    }

    // The release position is tested by itself: a drag to -100 that is let back to -40 refreshes
    // nothing.
    if (m_state == u"pulled"_s && position < SCROLL_POSITION_TRIGGER_REFRESH) {
        // Set before the actions run, so an action that calls refreshApplied() at once ends in
        // "normal" and is not overwritten by "loading".
        setState(u"loading"_s);
        if (m_refreshAction)
            m_refreshAction();
        if (m_extraReleaseActions)
            m_extraReleaseActions();
    } else {
        setState(u"normal"_s);
    }
    setLoadGroupY(0);
    setTracking(false);
}

void PullToRefresh::setLoadingGroupHeight(double height)
{
    m_loadingGroupHeight = height;
}

void PullToRefresh::refreshApplied()
{
    // Cleared first, so handlers of stateChanged already read "0".
    setHfIsLoading(u"0"_s);
    setState(u"normal"_s);
}

void PullToRefresh::setState(const QString &state)
{
    if (m_state == state)
        return;
    m_state = state;
    Q_EMIT stateChanged();
}

void PullToRefresh::setArrowRotation(int rotation)
{
    if (m_arrowRotation == rotation)
        return;
    m_arrowRotation = rotation;
    Q_EMIT arrowRotationChanged();
}

void PullToRefresh::setLoadText(const QString &text)
{
    if (m_loadText == text)
        return;
    m_loadText = text;
    Q_EMIT loadTextChanged();
}

void PullToRefresh::setLoadGroupY(double y)
{
    if (m_loadGroupY == y)
        return;
    m_loadGroupY = y;
    Q_EMIT loadGroupYChanged();
}

void PullToRefresh::setTracking(bool tracking)
{
    if (m_enterFrameFlag == tracking)
        return;
    m_enterFrameFlag = tracking;
    Q_EMIT trackingChanged();
}
