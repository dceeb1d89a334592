/*
 * Runs the breaking-news strip: it loads the items, decides how tall the frame is and whether the
 * strip can be seen, and tells the view through signals where to scroll. A load hides the strip;
 * its result refills the model and starts two delays, one to align the strip and one to reveal it.
 * A third, repeating timer moves the strip on while nobody touches it. The strip's position and
 * content width are only read here, and the moves are worked out from them. A resize is handled in
 * two steps, remembering the item on view and returning to it once the new layout is reported.
 */
#include "BreakingNews.h"

#include "AppServices.h"
#include "CarouselMath.h"
#include "PopupPair.h"
#include "ScreenContext.h"
#include "SharedConstants.h"
#include "feed/FeedCycle.h"
#include "feed/FeedElementNames.h"
#include "feed/FeedListModel.h"
#include "platform/Clock.h"

#include <algorithm>
#include <cmath>
#include <utility>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString Opened = u"One"_s;
const QString Collapsed = u"Two"_s;
// The result's items are looked up by these two names, list first and then item.
const QString ItemsList = u"lstTopBreakingNews"_s;
const QString Item = u"TopBreakingNews"_s;
const QString NewsIdElement = u"NewsID"_s;
// The strip's width is the sum of its items' widths, each a scaled width.
constexpr double LayoutTolerance = 0.5;

} // namespace

// The initializers build on one another: the cycle uses the popups, the request uses the cycle,
// and makeTimer() uses m_shell. The header must declare the members in that order.
BreakingNews::BreakingNews(ScreenContext &shell, QObject *parent)
    : QObject(parent), m_shell(shell),
      m_model(new FeedListModel({{"newsId", NewsIdElement},
                                 {"headline", QString::fromLatin1(FeedElementNames::Headline)}},
                                this)),
      m_popups(new PopupPair(shell, this)),
      m_cycle(new FeedCycle(shell.services().clock, shell.services().feeds,
                            *shell.sharedConstants(), *m_popups,
                            {FeedCycle::Retry::UntilAnswer, /*errorPopup=*/false}, this)),
      m_request(m_cycle->addRequest({u"getBreakingNews.aspx"_s}, {},
                                    [this](const FeedElement &root) { resultHTTP(root); })),
      m_myBreakingInterval(makeTimer(false)), m_alignDelay(makeTimer(true)),
      m_showDelay(makeTimer(true))
{
    m_transition.set(shell.sharedConstants()->ACTION_BAR_MODE_NONE, m_transition.direction(),
                     m_transition.duration());

    connect(m_myBreakingInterval, &Timer::timeout, this, &BreakingNews::rotateBreakingTopNews1);
    connect(m_alignDelay, &Timer::timeout, this, &BreakingNews::alignTopNewsToRight);
    connect(m_showDelay, &Timer::timeout, this, &BreakingNews::ShowBreaking);
    // The item has to be noted before sizeChanged goes out, because a view that lays itself out
    // again on that signal may change the position it is worked out from.
    connect(shell.sharedConstants(), &SharedConstants::sizeChanged, this, [this] {
        keepItemAcrossResize();
        Q_EMIT sizeChanged();
        Q_EMIT frameHeightChanged();
    });
    connect(this, &BreakingNews::readingsChanged, this, &BreakingNews::realignAfterResize);
    m_myBreakingInterval->start(RotationIntervalMs);
    // The width against which the first resize is compared.
    m_laidOutWidth = width();

    const bool opened = m_shell.BreakingNewsOpened();
    // Set directly rather than through the setters, as nothing can be connected to this object's
    // signals yet.
    m_state = opened ? Opened : Collapsed;
    m_frame = opened ? Frame::Open : Frame::Collapsed;
    CallService();
}

Timer *BreakingNews::makeTimer(bool singleShot)
{
    Timer *timer = m_shell.services().clock.createTimer(this);
    timer->setSingleShot(singleShot);
    return timer;
}

double BreakingNews::arrowRotation() const
{
    return m_state == Opened ? 0 : 180;
}

QString BreakingNews::headerAccessibleName() const
{
    return m_state == Opened ? u"طي شريط الأخبار العاجلة"_s : u"فتح شريط الأخبار العاجلة"_s;
}

double BreakingNews::width() const
{
    return m_shell.sharedConstants()->AppWidth();
}

double BreakingNews::collapsedHeight() const
{
    return DesignCollapsedHeight * m_shell.sharedConstants()->Ratio();
}

// Only the open height is stored. The collapsed one follows the current ratio, which is why a
// resize also emits frameHeightChanged.
double BreakingNews::frameHeight() const
{
    switch (m_frame) {
    case Frame::Zero:
        return 0;
    case Frame::Open:
        return m_openHeight;
    case Frame::Collapsed:
        return collapsedHeight();
    }
    return 0;
}

void BreakingNews::setOpenHeight(double height)
{
    if (qFuzzyCompare(m_openHeight, height))
        return;
    m_openHeight = height;
    Q_EMIT frameHeightChanged();
}

const RetryTimer &BreakingNews::myTimer() const
{
    return m_cycle->timer();
}

// Loads the news again; the step to another item is made by rotateBreakingTopNews1().
void BreakingNews::rotateBreakingTopNews()
{
    CallService();
}

// The strip stays hidden until a result arrives and m_showDelay has run out after it.
void BreakingNews::CallService()
{
    // A show still due from an earlier result must not reveal this load.
    m_showDelay->stop();
    setStripVisible(false);
    m_cycle->send(m_request);
}

void BreakingNews::resultHTTP(const FeedElement &root)
{
    // The alignment of the new content takes over.
    m_realignItem.reset();
    m_model->replace(root.items(ItemsList, Item));
    const bool hasItems = m_model->count() > 0;
    setShown(hasItems);
    if (!hasItems) {
        setFrame(Frame::Zero);
    } else {
        // Only a frame that was at zero takes its state from the shell. One already open or
        // collapsed stays as it is across a reload.
        if (m_frame == Frame::Zero)
            setFrame(m_shell.BreakingNewsOpened() ? Frame::Open : Frame::Collapsed);
        m_alignDelay->start(AlignDelayMs);
    }
    // Started for an empty result too; the frame then has zero height, so there is nothing to see.
    m_showDelay->start(ShowDelayMs);
}

// A turn that falls while the strip is off stage or still moving is dropped, and the repeating
// timer brings the next one.
void BreakingNews::rotateBreakingTopNews1()
{
    if (!m_isOnStage || m_stripAnimating)
        return;
    const std::optional<double> to =
        CarouselMath::rotateBreakingTopNews1(m_stripX, m_stripContentWidth, width());
    if (to)
        Q_EMIT animateStrip(*to, RotationDurationMs);
}

// m_state drives the arrow and the label, m_frame the height, and both must change together. The
// shell is told as well, since resultHTTP() and the constructor take the opening state from it.
void BreakingNews::iconBreakingClick()
{
    const bool opening = m_state == Collapsed;
    m_state = opening ? Opened : Collapsed;
    Q_EMIT stateChanged();
    if (opening)
        Q_EMIT playSlideUp();
    else
        Q_EMIT playSlideDown();
    setFrame(opening ? Frame::Open : Frame::Collapsed);
    m_shell.setBreakingNewsOpened(opening);
}

void BreakingNews::ShowBreaking()
{
    setStripVisible(true);
}

void BreakingNews::alignTopNewsToRight()
{
    // The offset that brings the content's right edge to the view's right edge: three items at
    // width 375 give 1125 - 375 = 750. Content narrower than the view gives a negative offset, and
    // the strip is left alone.
    const double x = m_stripContentWidth - width();
    if (x >= 0)
        Q_EMIT placeStrip(x);
}

// Stopped so that no rotation moves the strip under the finger; the end of the touch starts a full
// interval again.
void BreakingNews::topBreakingNewsScroller_touchStartHandler()
{
    m_myBreakingInterval->stop();
}

void BreakingNews::topBreakingNewsScroller_touchEndHandler()
{
    if (const std::optional<double> to = CarouselMath::snapBreakingNews(m_stripX, width()))
        Q_EMIT animateStrip(*to, SnapDurationMs);
    m_myBreakingInterval->start(RotationIntervalMs);
}

void BreakingNews::topBreakingNewsScrollerTouched(bool down)
{
    if (down)
        topBreakingNewsScroller_touchStartHandler();
    else
        topBreakingNewsScroller_touchEndHandler();
}

// Turns the old position into an item index: at width 375 a position of 750 is item 2, which
// realignAfterResize() places at 800 once the width is 400.
void BreakingNews::keepItemAcrossResize()
{
    // The new width is stored even when the function returns early below, so the next resize
    // compares with the right one.
    const double oldWidth = std::exchange(m_laidOutWidth, width());
    // An item still waiting from an earlier resize stays the one to show.
    if (m_realignItem || oldWidth == m_laidOutWidth || oldWidth <= 0 || m_stripContentWidth <= 0 ||
        m_model->count() == 0)
        return;
    // The item nearest to the view, as a swipe's end takes it.
    const double item = CarouselMath::roundHalfUp(m_stripX / oldWidth);
    // A strip pulled past either end still gives an existing item, 0 to 2 for three items. The
    // empty model is ruled out above, as std::clamp needs a lower bound no greater than the upper.
    m_realignItem = std::clamp(item, 0.0, double(m_model->count() - 1));
}

// Runs on every change of the readings. After a change from 375 to 400, three items must measure
// about 1200; a reading of 1125 is still the old layout and is passed over.
void BreakingNews::realignAfterResize()
{
    // Wait until the strip has been laid out again at the new width.
    if (!m_realignItem ||
        std::abs(m_stripContentWidth - m_model->count() * width()) > LayoutTolerance)
        return;
    // The item is cleared before the signal, so readings that change because of the move do not
    // start another one.
    const double x = *std::exchange(m_realignItem, std::nullopt) * width();
    Q_EMIT placeStrip(x);
}

// A tap on an item whose id is empty, not a number or not positive does nothing. The id is passed
// on as the feed's text, not as the parsed number.
void BreakingNews::lstLatestBreakingNews_clickHandler(int row)
{
    const QString newsId = m_model->text(row, NewsIdElement);
    bool ok = false;
    const qlonglong id = newsId.toLongLong(&ok);
    if (!ok || id <= 0)
        return;
    m_shell.push(u"DetailsView"_s, {{u"NewsId"_s, newsId}}, m_transition);
}

// The field is set before the signal, so a listener that asks for frameHeight() gets the new
// height; setting the same frame again emits nothing.
void BreakingNews::setFrame(Frame frame)
{
    if (m_frame == frame)
        return;
    m_frame = frame;
    Q_EMIT frameHeightChanged();
}

void BreakingNews::setShown(bool shown)
{
    if (m_shown == shown)
        return;
    m_shown = shown;
    Q_EMIT shownChanged();
}

// Loads that follow one another while the strip is hidden cause no further signal.
void BreakingNews::setStripVisible(bool visible)
{
    if (m_stripVisible == visible)
        return;
    m_stripVisible = visible;
    Q_EMIT stripVisibleChanged();
}
