#pragma once

#include "SlideTransition.h"
#include "feed/FeedListModel.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <optional>

class FeedCycle;
class FeedElement;
class FeedRequest;
class PopupPair;
class RetryTimer;
class ScreenContext;
class Timer;

// The breaking-news ticker that several screens embed: a strip of headlines,
// one per application width, that rotates by itself, snaps to whole items
// after a swipe and collapses to its header row. It fetches its document when
// it is made. The view reports its readings (strip position, content width,
// whether the strip animation plays, whether the block is displayed, the open
// height) and plays the commands it is sent.
class BreakingNews : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the screen that embeds it")

    Q_PROPERTY(QString state READ state NOTIFY stateChanged FINAL)
    Q_PROPERTY(double arrowRotation READ arrowRotation NOTIFY stateChanged FINAL)
    Q_PROPERTY(QString headerAccessibleName READ headerAccessibleName NOTIFY stateChanged FINAL)
    Q_PROPERTY(double width READ width NOTIFY sizeChanged FINAL)
    Q_PROPERTY(double collapsedHeight READ collapsedHeight NOTIFY sizeChanged FINAL)
    Q_PROPERTY(double frameHeight READ frameHeight NOTIFY frameHeightChanged FINAL)
    Q_PROPERTY(bool shown READ shown NOTIFY shownChanged FINAL)
    Q_PROPERTY(bool stripVisible READ stripVisible NOTIFY stripVisibleChanged FINAL)
    Q_PROPERTY(FeedListModel *model READ model CONSTANT FINAL)

    // Readings from the view.
    Q_PROPERTY(
        double openHeight READ openHeight WRITE setOpenHeight NOTIFY frameHeightChanged FINAL)
    Q_PROPERTY(double stripX MEMBER m_stripX NOTIFY readingsChanged FINAL)
    Q_PROPERTY(double stripContentWidth MEMBER m_stripContentWidth NOTIFY readingsChanged FINAL)
    Q_PROPERTY(bool stripAnimating MEMBER m_stripAnimating NOTIFY readingsChanged FINAL)
    Q_PROPERTY(bool isOnStage MEMBER m_isOnStage NOTIFY readingsChanged FINAL)

public:
    static constexpr int RotationIntervalMs = 10000;
    static constexpr int RotationDurationMs = 1000;
    static constexpr int SnapDurationMs = 300;
    static constexpr int AlignDelayMs = 100;
    static constexpr int ShowDelayMs = 300;
    static constexpr double DesignCollapsedHeight = 33;

    // Starts the rotation, takes the open or collapsed state that the shell
    // remembers, and loads the document.
    BreakingNews(ScreenContext &shell, QObject *parent);

    const QString &state() const { return m_state; }
    double arrowRotation() const;
    QString headerAccessibleName() const;
    double width() const;
    double collapsedHeight() const;
    double frameHeight() const;
    double openHeight() const { return m_openHeight; }
    void setOpenHeight(double height);
    bool shown() const { return m_shown; }
    bool stripVisible() const { return m_stripVisible; }
    FeedListModel *model() const { return m_model; }
    // The transition that opens an article: the action bar stays in place.
    const SlideTransition &transition() const { return m_transition; }
    const RetryTimer &myTimer() const;

    // Reloads the document; the home view calls it on pull-to-refresh.
    Q_INVOKABLE void rotateBreakingTopNews();
    void CallService();
    // One rotation step, from the readings; the interval calls it.
    Q_INVOKABLE void rotateBreakingTopNews1();
    // A tap on the header row: collapses or expands.
    Q_INVOKABLE void iconBreakingClick();
    Q_INVOKABLE void ShowBreaking();
    // Puts the strip at its right-hand end; ignored before it is laid out.
    Q_INVOKABLE void alignTopNewsToRight();
    void topBreakingNewsScroller_touchStartHandler();
    void topBreakingNewsScroller_touchEndHandler();
    // The start (true) and the end (false) of a touch on the strip.
    Q_INVOKABLE void topBreakingNewsScrollerTouched(bool down);
    // A tap on an item of the strip: opens its article when its id is above 0.
    Q_INVOKABLE void lstLatestBreakingNews_clickHandler(int row);

Q_SIGNALS:
    void stateChanged();
    void sizeChanged();
    void frameHeightChanged();
    void shownChanged();
    void stripVisibleChanged();
    void readingsChanged();

    // Commands for the view. A slide is asked for before the frame height
    // changes, so the view can let the animation, not the new height, move
    // the frame.
    void animateStrip(double to, int durationMs);
    void placeStrip(double x);
    void playSlideDown();
    void playSlideUp();

private:
    enum class Frame
    {
        Zero,
        Open,
        Collapsed
    };

    void resultHTTP(const FeedElement &root);
    void setFrame(Frame frame);
    void setShown(bool shown);
    void setStripVisible(bool visible);
    Timer *makeTimer(bool singleShot);
    // A new application width: the item in view stays in view, on a whole
    // item, once the strip is laid out again.
    void keepItemAcrossResize();
    void realignAfterResize();

    ScreenContext &m_shell;
    SlideTransition m_transition;
    FeedListModel *m_model;
    PopupPair *m_popups;
    FeedCycle *m_cycle;
    FeedRequest *m_request;
    Timer *m_myBreakingInterval;
    Timer *m_alignDelay;
    Timer *m_showDelay;

    QString m_state;
    Frame m_frame = Frame::Open;
    bool m_shown = true;
    bool m_stripVisible = true;
    double m_openHeight = 0;
    double m_laidOutWidth = 0;
    std::optional<double> m_realignItem; // counted from the left-hand end

    double m_stripX = 0;
    double m_stripContentWidth = 0;
    bool m_stripAnimating = false;
    bool m_isOnStage = false;
};
