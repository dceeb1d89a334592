#pragma once

#include "AppServices.h"
#include "Components/Menu.h"
#include "PushNotifications.h"
#include "ScreenContext.h"
#include "SharedConstants.h"
#include "Skins/CustomActionBarSkin.h"
#include "SlideTransition.h"
#include "views/Screen.h"

#include <QObject>
#include <QUrl>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <deque>
#include <functional>
#include <memory>
#include <optional>

class FeedElement;
class FeedRequest;
class RetryTimer;
struct AppSettings;

// The application object: the screen stack, the action bar's own controls,
// the side-menu state and what every screen shares.
class DovrelNewsMobileApp : public ScreenContext
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made in main()")

    Q_PROPERTY(SharedConstants *sharedConstants READ sharedConstants CONSTANT FINAL)
    Q_PROPERTY(SlideTransition *xFadeTrans READ xFadeTrans CONSTANT FINAL)
    Q_PROPERTY(CustomActionBarSkin *actionBarSkin READ actionBarSkin CONSTANT FINAL)
    Q_PROPERTY(Menu *menu READ menu CONSTANT FINAL)
    Q_PROPERTY(bool isTablet READ isTablet CONSTANT FINAL)
    Q_PROPERTY(double ContentLargeSizeCoof READ ContentLargeSizeCoof CONSTANT FINAL)
    Q_PROPERTY(double ContentNormalSizeCoof READ ContentNormalSizeCoof CONSTANT FINAL)
    Q_PROPERTY(double ViewCoof READ ViewCoof WRITE setViewCoof NOTIFY ViewCoofChanged FINAL)
    Q_PROPERTY(bool hideViews READ hideViews WRITE setHideViews NOTIFY hideViewsChanged FINAL)
    Q_PROPERTY(bool BreakingNewsOpened READ BreakingNewsOpened WRITE setBreakingNewsOpened NOTIFY
                   BreakingNewsOpenedChanged FINAL)
    Q_PROPERTY(QString sideMenuState READ sideMenuState NOTIFY sideMenuStateChanged FINAL)
    Q_PROPERTY(bool imageBackVisible READ imageBackVisible NOTIFY controlsChanged FINAL)
    Q_PROPERTY(bool weatherStripVisible READ weatherStripVisible NOTIFY controlsChanged FINAL)
    Q_PROPERTY(bool imageWeatherVisible READ imageWeatherVisible NOTIFY weatherChanged FINAL)
    Q_PROPERTY(QUrl imageWeatherSource READ imageWeatherSource NOTIFY weatherChanged FINAL)
    Q_PROPERTY(QString lblCityText READ lblCityText NOTIFY weatherChanged FINAL)
    Q_PROPERTY(QString lblTempText READ lblTempText NOTIFY weatherChanged FINAL)
    Q_PROPERTY(Screen *currentScreen READ currentScreen NOTIFY screenChanged FINAL)
    Q_PROPERTY(QUrl currentScreenSource READ currentScreenSource NOTIFY screenChanged FINAL)
    Q_PROPERTY(int stackDepth READ stackDepth NOTIFY screenChanged FINAL)
    Q_PROPERTY(QString windowTitle READ windowTitle NOTIFY screenChanged FINAL)
    Q_PROPERTY(bool quitItemAvailable READ quitItemAvailable NOTIFY screenChanged FINAL)
    Q_PROPERTY(int lastTransitionDuration READ lastTransitionDuration NOTIFY screenChanged FINAL)
    Q_PROPERTY(QString lastTransitionActionBarMode READ lastTransitionActionBarMode NOTIFY
                   screenChanged FINAL)
    Q_PROPERTY(bool ImBusy READ ImBusy NOTIFY ImBusyChanged FINAL)
    Q_PROPERTY(bool startupShown READ startupShown NOTIFY startupShownChanged FINAL)

public:
    static constexpr double TabletMinHeight = 1000;
    static constexpr double TabletMinWidth = 900;

    // Builds the shell and runs the start-up steps that need no controls.
    DovrelNewsMobileApp(AppServices services, const AppSettings &settings,
                        QObject *parent = nullptr);
    ~DovrelNewsMobileApp() override;

    // Makes each screen's logic; the catalog's own makers unless replaced
    // (tests of the shell alone use bare screens).
    using ScreenMaker = std::function<Screen *(ScreenContext &shell, const QString &name,
                                               const QVariantMap &params)>;
    void setScreenMaker(ScreenMaker maker) { m_screenMaker = std::move(maker); }

    // The action bar and the stack's view exist: start the retry timer and
    // the transition, request the home document, show the first screen.
    void controlsCreated();

    AppServices &services() override { return m_services; }
    // YouTube's web host, where the embed pages are.
    const QUrl &youtubeLocation() const override { return m_youtubeLocation; }
    SharedConstants *sharedConstants() override { return &m_constants; }
    SlideTransition *xFadeTrans() { return &m_xFadeTrans; }
    CustomActionBarSkin *actionBarSkin() { return &m_actionBarSkin; }
    PushNotifications &pushNotifications() { return m_pushNotifications; }
    // The side menu, made with the shell; it loads once the controls exist.
    Menu *menu() const { return m_menu; }

    bool isTablet() const override { return m_isTablet; }
    double ContentLargeSizeCoof() const override { return m_largeCoof; }
    double ContentNormalSizeCoof() const override { return m_normalCoof; }
    double ViewCoof() const override { return m_viewCoof; }
    void setViewCoof(double coof) override;
    bool hideViews() const override { return m_hideViews; }
    void setHideViews(bool hide) override;
    bool BreakingNewsOpened() const override { return m_breakingNewsOpened; }
    void setBreakingNewsOpened(bool opened) override;
    const QString &sideMenuState() const { return m_sideMenuState; }

    bool imageBackVisible() const { return m_imageBackVisible; }
    bool weatherStripVisible() const { return m_weatherStripVisible; }
    // What the top screen asks for; on a device without a back key every
    // screen above the first shows the control whatever it asks.
    void setImageBackVisible(bool visible) override;
    void setWeatherStripVisible(bool visible) override;
    bool imageWeatherVisible() const { return m_imageWeatherVisible; }
    QUrl imageWeatherSource() const { return m_imageWeatherSource; }
    const QString &lblCityText() const { return m_cityText; }
    const QString &lblTempText() const { return m_tempText; }

    // The screen stack. A covered screen is dropped and made again from its
    // record when it comes back to the top.
    struct Record
    {
        QString screen;
        QVariantMap params;
        // Taken when another screen covers this one.
        std::optional<ListPlace> place = std::nullopt;
    };
    // An unknown screen name is ignored.
    void push(const QString &screen, const QVariantMap &params,
              const SlideTransition &transition) override;
    void push(const QString &screen, const QVariantMap &params = {});
    void pop(const SlideTransition &transition) override;
    const QList<Record> &stack() const { return m_stack; }
    int stackDepth() const { return int(m_stack.size()); }
    Screen *currentScreen() const { return m_current.get(); }
    QUrl currentScreenSource() const;
    // The page of the record on top of the stack, shown yet or not: before
    // controlsCreated(), the first screen's, which start-up compiles ahead.
    QUrl topScreenSource() const;
    // The app's name and the top screen's: a category's screen goes by the
    // category's name when its opener knew it.
    QString windowTitle() const;
    // The transition of the latest change of the top screen.
    int lastTransitionDuration() const { return m_lastTransitionMs; }
    const QString &lastTransitionActionBarMode() const { return m_lastActionBarMode; }
    // The stack's view has made the page of a screen: once that page object
    // is gone, and not before, the screen's logic can go too. A page's
    // context ends before the page does, and what the dying page still
    // evaluates in between would read a freed screen as null.
    Q_INVOKABLE void screenViewLoaded(Screen *screen, QObject *view);
    // The view of a screen that left is gone, so its logic can go too:
    // freeing it first would leave the sliding view bound to nothing.
    void screenViewDestroyed(Screen *screen);

    // The shell's home document request and its retry.
    void CallService();
    void resultHTTP(const FeedElement &root);
    void ErrorCallingService();
    void timerHandler();
    RetryTimer &retryTimer() { return *m_retryTimer; }

    // Action-bar taps.
    Q_INVOKABLE void GoBack();
    Q_INVOKABLE void iconSettingsClick() override;
    Q_INVOKABLE void logo_clickHandler();
    Q_INVOKABLE void weather_clickHandler();
    // The device's back key: an open side menu closes (no home request);
    // otherwise the platform's stack pops with the default transition, and at
    // the first screen it leaves the app, as the platform does.
    Q_INVOKABLE void deviceBack();

    // The side menu's own controls and the home list's swipes: they play the
    // effect even when the state already is the one they set.
    Q_INVOKABLE void openSideMenu() override;
    Q_INVOKABLE void closeSideMenu() override;
    // The side menu's entries that open a screen: move2 plays first, then
    // the state becomes "Two".
    void leaveSideMenu() override;

    // The options menu of the screens that carry the quit item.
    bool quitItemAvailable() const { return m_current && m_current->hasQuitItem(); }
    Q_INVOKABLE void quitApplication();
    // The device's notice of the return to the foreground.
    void applicationReturnedToForeground();

    // The first screen has been drawn with the home document's content:
    // from then on the parts that start-up does not show are made.
    bool startupShown() const { return m_startupShown; }
    void setStartupShown();

    // The header collapse rule: called with each new vertical position of
    // the home page's content and the one before it. A step of more than 25
    // down collapses the header, one of more than 25 up restores it; steps
    // that come while an effect plays start no other one, but when it ends
    // the latest position is applied once.
    Q_INVOKABLE void ImScrolling(double newValue, double oldValue) override;
    bool ImBusy() const { return m_imBusy; }
    // Restores the header whatever it shows (the home screen leaving).
    void SlideUp() override;
    // Collapses it whatever it shows (the home screen back at a place where
    // the reader had collapsed it).
    void SlideDown() override;
    bool headerCollapsed() const override { return m_headerCollapsed; }
    // The view reports the end of SlideDown or SlideUp.
    Q_INVOKABLE void headerEffectFinished();

Q_SIGNALS:
    void sideMenuStateChanged();
    void controlsChanged();
    void weatherChanged();
    void screenChanged();
    // Effects for the QML to play.
    void playMove1();
    void playMove2();
    void playSlideDown();
    void playSlideUp();
    void ImBusyChanged();
    void startupShownChanged();

private:
    void setSideMenuState(const QString &state);
    void showTop(int transitionMs);
    void applyImageBack();

    AppServices m_services;
    PushNotifications m_pushNotifications;
    const QUrl m_youtubeLocation;
    SharedConstants m_constants;
    SlideTransition m_xFadeTrans;
    CustomActionBarSkin m_actionBarSkin{*this};
    bool m_isTablet = false;
    double m_largeCoof = 1.2;
    double m_normalCoof = 1.1;
    double m_viewCoof = 1.1;
    bool m_hideViews = false;
    bool m_breakingNewsOpened = true;
    QString m_sideMenuState;
    bool m_imageBackAsked = false;
    bool m_imageBackVisible = false;
    bool m_weatherStripVisible = true;
    bool m_imageWeatherVisible = false;
    QUrl m_imageWeatherSource;
    QString m_cityText;
    QString m_tempText;

    FeedRequest *m_homeRequest = nullptr;
    RetryTimer *m_retryTimer = nullptr;
    Menu *m_menu;

    ScreenMaker m_screenMaker;
    QList<Record> m_stack;
    std::unique_ptr<Screen> m_current;
    // Screens that left, kept until their views are gone: the view slides
    // out after the screen has left the top.
    std::deque<std::unique_ptr<Screen>> m_leaving;
    int m_lastTransitionMs = 0;
    QString m_lastActionBarMode;
    bool m_imBusy = false;
    bool m_startupShown = false;
    bool m_headerCollapsed = false;
    double m_effectStartPosition = 0;
    std::optional<double> m_positionWhileBusy;
};
