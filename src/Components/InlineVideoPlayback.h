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

    // screenOnStage tells whether the screen that holds the playback is on
    // the display.
    InlineVideoPlayback(Config config, ScreenContext &shell, std::function<bool()> screenOnStage,
                        QObject *parent);
    ~InlineVideoPlayback() override;

    // Nothing before the screen's document has arrived.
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
    bool onAndroid() const;
    void ensureWebView();
    void setViewPort(int bottomMargin);
    void loadYouTube(const QString &youtubeId);
    void requestStream(const QString &itworksId);
    void streamArrived(const FeedElement &root);
    void setOpen(bool open);

    const Config m_config;
    ScreenContext &m_shell;
    const std::function<bool()> m_screenOnStage;
    std::unique_ptr<WebView> m_webViewVideo;
    bool m_open = false;
    int m_freeStrip = 0;
    QString m_streamIPhone;
};
