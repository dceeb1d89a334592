#pragma once

#include <QObject>
#include <QRect>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <optional>

class FeedElement;
class ScreenContext;
class WebView;

// Playback inside the screen that shows a video: a web view laid over the
// display with the player page or the stream, and the close control in the
// strip the web view leaves free at the bottom. The screens differ only in
// that strip and in how the source is chosen.
class InlineVideoPlayback : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by a screen")
    Q_PROPERTY(bool bottomCloseButtonVisible READ bottomCloseButtonVisible NOTIFY openChanged FINAL)
    // Display pixels left below the view port while it is open.
    Q_PROPERTY(int freeStripPixels READ freeStripPixels NOTIFY viewPortChanged FINAL)

public:
    enum class Source
    {
        ByVideoType,   // "1" YouTube, "2" the VOD platform, else nothing
        AlwaysYouTube, // the article screen
    };
    struct Config
    {
        int bottomMarginAndroid;
        int bottomMarginElsewhere;
        Source source;

        static Config newsDetails() { return {140, 200, Source::AlwaysYouTube}; }
        static Config videoScreens() { return {90, 90, Source::ByVideoType}; }
    };
    // The values read from the screen's document when play is tapped.
    struct Video
    {
        QString videoType;
        QString youtubeId;
        QString itworksId;
    };
    // After an orientation change every screen leaves this strip.
    static constexpr int OrientedBottomMargin = 36;
    // The strip holds the close control, the only way out of an open video:
    // whatever the margin and the display's scale, it is at least this many
    // layout units high, room for a finger.
    static constexpr int CloseControlUnits = 44;

    // screenOnStage tells whether the screen that holds the playback is on
    // the display.
    InlineVideoPlayback(Config config, ScreenContext &shell, std::function<bool()> screenOnStage,
                        QObject *parent);
    ~InlineVideoPlayback() override;

    // Whether play has something to load for the video: a player page or a
    // stream to ask for. Without one the player would open blank.
    bool canPlay(const Video &video) const;
    // Nothing before the screen's document has arrived, nor for a video that
    // cannot play.
    void btnPlayVideo_clickHandler(const std::optional<Video> &video);
    Q_INVOKABLE void btnBottomCloseVideo_clickHandler();
    void closeWebView();
    // The screen is on the display: lock the orientation and follow its
    // changes.
    void addedToStage();
    void handleVideoOrientation();
    // The screen was deactivated.
    void backHandler();

    bool bottomCloseButtonVisible() const { return m_open; }
    int freeStripPixels() const { return m_freeStrip; }
    const QString &streamIPhone() const { return m_streamIPhone; }

Q_SIGNALS:
    void openChanged();
    void viewPortChanged();

private:
    // What play loads: YouTube's player page for an id, or the stream that
    // the VOD platform names for one; each id as its path segment.
    struct Target
    {
        bool vod;
        QString segment;
    };
    std::optional<Target> targetOf(const Video &video) const;
    bool onAndroid() const;
    void ensureWebView();
    void setViewPort(int bottomMargin);
    int stripPixels(int bottomMargin) const;
    void loadYouTube(const QString &segment);
    void requestStream(const QString &segment);
    void streamArrived(quint64 playback, const FeedElement &root);
    void setOpen(bool open);

    const Config m_config;
    ScreenContext &m_shell;
    const std::function<bool()> m_screenOnStage;
    std::unique_ptr<WebView> m_webViewVideo;
    bool m_open = false;
    // Counts plays and closes: a stream answer loads only into the playback
    // it was asked for.
    quint64 m_playback = 0;
    int m_freeStrip = 0;
    QString m_streamIPhone;
};
