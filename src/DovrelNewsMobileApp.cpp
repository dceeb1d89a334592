/*
 * Runs the application shell: a stack of screen records with one live screen on top, the action
 * bar's state, the side menu's state and the collapsing header. Each stack change goes through
 * push() or pop() into showTop(), which retires the old screen, builds the new one from its record
 * and then signals the view. Retired screens wait in m_leaving until their views report their end.
 * The constructor prepares state only; controlsCreated() makes the timer and the home request, so
 * it must come before CallService(), retryTimer() or a tap that asks for the home document.
 */
#include "DovrelNewsMobileApp.h"

#include "AppSettings.h"
#include "FileSerializer.h"
#include "ScreenCatalog.h"
#include "feed/FeedRequest.h"
#include "feed/HomeDocument.h"
#include "feed/RetryTimer.h"
#include "platform/Device.h"
#include "views/Screen.h"

#include <QPointer>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString MenuOpen = u"One"_s;
const QString MenuClosed = u"Two"_s;
const QString Left = u"left"_s;
constexpr int FirstTransitionMs = 300;
constexpr int BackTransitionMs = 500;
constexpr double HeaderStep = 25;
constexpr std::size_t MaxLeavingScreens = 2;

// The name must be in the catalog, as the result of find() is used unchecked; push() keeps unknown
// names off the stack.
QUrl pageSource(const QString &screen)
{
    return QUrl(u"qrc:/qt/qml/Dovrel/views/"_s + ScreenCatalog::find(screen)->qmlFile);
}

} // namespace

// Members are built in the order the class declares them, so m_constants exists when Menu's
// constructor connects to its signal.
DovrelNewsMobileApp::DovrelNewsMobileApp(AppServices services, const AppSettings &settings,
                                         QObject *parent)
    : ScreenContext(parent), m_services(services),
      m_pushNotifications(services.push, services.feeds, services.device, services.storage,
                          [this](const QString &newsId) {
                              push(u"DetailsView"_s, {{u"NewsId"_s, newsId}});
                          }),
      m_youtubeLocation(settings.youtubeLocation),
      m_constants(settings.feedsLocation, settings.siteLocation, settings.makerLocation,
                  services.device),
      m_sideMenuState(MenuClosed), m_menu(new Menu(*this, this))
{
    // The home record goes in before notifications are set up, so a DetailsView their callback
    // pushes has home beneath it. From here on the stack is not empty, which showTop() and
    // topScreenSource() rely on.
    m_stack.append({u"HomeSmallView"_s, {}});
    m_pushNotifications.setUp();

    const QSizeF size = m_services.device.applicationSize();
    // Either side is enough: 800 by 1100 is a tablet by its height, while exactly 900 by 1000 is
    // not one, as both tests are strict.
    m_isTablet = size.height() > TabletMinHeight || size.width() > TabletMinWidth;
    m_largeCoof = m_isTablet ? 1.8 : 1.2;
    m_normalCoof = m_isTablet ? 1.5 : 1.1;
    m_viewCoof = m_normalCoof;
    FileSerializer prefsFile(m_services.storage);
    prefsFile.tidyUp();
    const std::optional<UserPrefs> prefs = prefsFile.readObjectFromFile();
    if (prefs && prefs->Font == "Set On"_L1)
        m_viewCoof = m_largeCoof;
    m_constants.ResizeMe();
}

DovrelNewsMobileApp::~DovrelNewsMobileApp() = default;

void DovrelNewsMobileApp::controlsCreated()
{
    m_retryTimer = new RetryTimer(
        m_services.clock, [this] { timerHandler(); }, this);
    m_xFadeTrans.set(m_constants.ACTION_BAR_MODE_NONE, Left, FirstTransitionMs);
    m_homeRequest = new FeedRequest(
        m_services.feeds, {.path = u"getHomePageV2.aspx"_s, .keptAs = SavedAnswers::Kind::Home},
        [this](const FeedElement &root) { resultHTTP(root); }, [this] { ErrorCallingService(); },
        this);
    // The weather strip opens on the last home document read, before any answer.
    if (const std::optional<SavedAnswers::Saved> kept = m_homeRequest->kept())
        resultHTTP(kept->root);
    CallService();
    m_menu->created();
    // Duration 0: the first screen has nothing to slide over.
    showTop(0);
}

void DovrelNewsMobileApp::CallService()
{
    m_homeRequest->send();
}

void DovrelNewsMobileApp::resultHTTP(const FeedElement &root)
{
    // The answer leaves the retry timer alone: its count only grows.
    const WeatherTexts weather = HomeDocument::readWeather(root);
    m_imageWeatherSource = QUrl(
        SharedConstants::pictureLocation(m_constants.WeatherImagesLocation(), weather.picture));
    m_imageWeatherVisible = true;
    m_cityText = weather.city;
    // A reading of "21" is shown as "21C°".
    m_tempText = weather.currentTemp + u"C°"_s;
    Q_EMIT weatherChanged();
}

void DovrelNewsMobileApp::ErrorCallingService()
{
    m_retryTimer->start();
}

void DovrelNewsMobileApp::timerHandler()
{
    CallService();
}

void DovrelNewsMobileApp::setViewCoof(double coof)
{
    // The comparison has a relative tolerance, so a difference of mere rounding emits nothing.
    if (qFuzzyCompare(m_viewCoof, coof))
        return;
    m_viewCoof = coof;
    Q_EMIT ViewCoofChanged();
}

void DovrelNewsMobileApp::setHideViews(bool hide)
{
    if (m_hideViews == hide)
        return;
    m_hideViews = hide;
    Q_EMIT hideViewsChanged();
}

void DovrelNewsMobileApp::setBreakingNewsOpened(bool opened)
{
    if (m_breakingNewsOpened == opened)
        return;
    m_breakingNewsOpened = opened;
    Q_EMIT BreakingNewsOpenedChanged();
}

void DovrelNewsMobileApp::setImageBackVisible(bool visible)
{
    // The request is kept apart from the visible state, because the back-key rule can overrule it
    // and applyImageBack() needs it again whenever the stack depth changes.
    m_imageBackAsked = visible;
    applyImageBack();
}

void DovrelNewsMobileApp::applyImageBack()
{
    const bool pushed = m_stack.size() > 1;
    const bool visible = m_imageBackAsked || (pushed && !m_services.device.hasBackKey());
    if (m_imageBackVisible == visible)
        return;
    m_imageBackVisible = visible;
    Q_EMIT controlsChanged();
}

void DovrelNewsMobileApp::setWeatherStripVisible(bool visible)
{
    if (m_weatherStripVisible == visible)
        return;
    m_weatherStripVisible = visible;
    Q_EMIT controlsChanged();
}

void DovrelNewsMobileApp::push(const QString &screen, const QVariantMap &params,
                               const SlideTransition &transition)
{
    // This check is what lets showTop(), pageSource() and windowTitle() use a record's catalog
    // entry without testing it.
    if (!ScreenCatalog::find(screen))
        return;
    // The place has to be taken before the append, while last() is still the covered screen's
    // record, and before showTop() moves that screen away.
    if (m_current)
        m_stack.last().place = m_current->place();
    m_stack.append({screen, params});
    m_lastActionBarMode = transition.actionBarMode();
    showTop(transition.duration());
}

void DovrelNewsMobileApp::push(const QString &screen, const QVariantMap &params)
{
    push(screen, params, m_xFadeTrans);
}

void DovrelNewsMobileApp::pop(const SlideTransition &transition)
{
    // The first record is never popped, so the stack keeps a top.
    if (m_stack.size() <= 1)
        return;
    m_stack.removeLast();
    m_lastActionBarMode = transition.actionBarMode();
    showTop(transition.duration());
}

void DovrelNewsMobileApp::showTop(int transitionMs)
{
    // This reference points into m_stack, so nothing called from here may push or pop before the
    // place has been restored.
    const Record &top = m_stack.last();
    const ScreenCatalog::Entry *entry = ScreenCatalog::find(top.screen);
    // Pushing B, C and D over A before any view has gone puts A, B and C in m_leaving, and A is
    // then freed at once. Moving the pointer out also leaves m_current null while the next screen
    // is being made, so currentScreen() gives null to code running in its maker.
    if (m_current) {
        m_current->leaveStage();
        m_leaving.push_back(std::move(m_current));
    }
    // The view shows at most the new screen and the one sliding out, so a
    // screen that left before those has no view any more.
    while (m_leaving.size() > MaxLeavingScreens)
        m_leaving.pop_front();
    m_current.reset(m_screenMaker ? m_screenMaker(*this, top.screen, top.params)
                                  : entry->create(*this, top.params));
    if (top.place)
        m_current->restorePlace(*top.place);
    // Applied after the screen is made, so a catalog entry that says Shown or Hidden overrides
    // what the screen's maker asked for. applyImageBack() runs even for Unchanged, because the
    // depth may have crossed from one to two or back.
    if (entry->back != ScreenCatalog::Show::Unchanged)
        m_imageBackAsked = entry->back == ScreenCatalog::Show::Shown;
    applyImageBack();
    if (entry->weather != ScreenCatalog::Show::Unchanged)
        setWeatherStripVisible(entry->weather == ScreenCatalog::Show::Shown);
    m_lastTransitionMs = transitionMs;
    // Sent last, so bindings that read the screen, the depth and the transition see them all from
    // the same change.
    Q_EMIT screenChanged();
}

void DovrelNewsMobileApp::screenViewLoaded(Screen *screen, QObject *view)
{
    if (!screen || !view)
        return;
    // Tracked, so that a screen freed meanwhile is never mistaken for a new
    // one made at the same address.
    connect(view, &QObject::destroyed, this, [this, screen = QPointer<Screen>(screen)] {
        if (screen)
            screenViewDestroyed(screen);
    });
}

void DovrelNewsMobileApp::screenViewDestroyed(Screen *screen)
{
    // A screen that is not in m_leaving is either still the current one or already freed, and is
    // left alone.
    const auto it = std::find_if(m_leaving.begin(), m_leaving.end(),
                                 [screen](const auto &leaving) { return leaving.get() == screen; });
    if (it == m_leaving.end())
        return;
    // release() comes first, so that erase() drops an empty pointer and the screen itself lives
    // until the event loop deletes it.
    it->release()->deleteLater();
    m_leaving.erase(it);
}

QUrl DovrelNewsMobileApp::currentScreenSource() const
{
    return m_current ? pageSource(m_current->screenName()) : QUrl();
}

QUrl DovrelNewsMobileApp::topScreenSource() const
{
    return pageSource(m_stack.last().screen);
}

QString DovrelNewsMobileApp::windowTitle() const
{
    const QString appName = u"دوفرل"_s;
    if (m_stack.isEmpty())
        return appName;
    const Record &top = m_stack.last();
    // A name from a document: one line, however it came.
    const QString category = top.params.value(u"CategoryName"_s).toString().simplified();
    // simplified() has reduced a name of blanks alone to an empty one, so such a name falls back
    // to the catalog's title.
    return appName + u" — "_s +
           (category.isEmpty() ? ScreenCatalog::find(top.screen)->title : category);
}

void DovrelNewsMobileApp::GoBack()
{
    // The shared transition keeps these settings, so later pushes without a transition of their
    // own, and deviceBack(), use them too.
    m_xFadeTrans.set(m_constants.ACTION_BAR_MODE_NONE, Left, BackTransitionMs);
    pop(m_xFadeTrans);
}

void DovrelNewsMobileApp::iconSettingsClick()
{
    if (m_sideMenuState == MenuOpen) {
        setSideMenuState(MenuClosed);
        Q_EMIT playMove2();
        // Closing by the icon also asks for the home document again, which closeSideMenu() does
        // not.
        CallService();
    } else {
        setSideMenuState(MenuOpen);
        Q_EMIT playMove1();
    }
}

void DovrelNewsMobileApp::openSideMenu()
{
    setSideMenuState(MenuOpen);
    Q_EMIT playMove1();
}

void DovrelNewsMobileApp::closeSideMenu()
{
    setSideMenuState(MenuClosed);
    Q_EMIT playMove2();
}

void DovrelNewsMobileApp::leaveSideMenu()
{
    Q_EMIT playMove2();
    setSideMenuState(MenuClosed);
}

void DovrelNewsMobileApp::setSideMenuState(const QString &state)
{
    if (m_sideMenuState == state)
        return;
    m_sideMenuState = state;
    Q_EMIT sideMenuStateChanged();
}

void DovrelNewsMobileApp::logo_clickHandler()
{
    // Home is pushed as a further record, not popped to, so back returns to the screen the logo
    // was tapped on.
    push(u"HomeSmallView"_s, {}, m_xFadeTrans);
}

void DovrelNewsMobileApp::weather_clickHandler()
{
    push(u"WeatherView"_s);
}

void DovrelNewsMobileApp::deviceBack()
{
    // An open side menu lies over the screen: back takes it away first.
    if (m_sideMenuState == MenuOpen) {
        closeSideMenu();
        return;
    }
    if (m_stack.size() <= 1) {
        quitApplication();
        return;
    }
    pop(m_xFadeTrans);
}

void DovrelNewsMobileApp::quitApplication()
{
    m_services.device.quit();
}

void DovrelNewsMobileApp::ImScrolling(double newValue, double oldValue)
{
    if (m_imBusy) {
        // Each later step overwrites this one; only the newest position is looked at when the
        // effect ends.
        m_positionWhileBusy = newValue;
        return;
    }
    // From 100 to 130 is a step of 30 and collapses the header; from 100 to 125 is exactly 25 and
    // does nothing.
    const bool down = newValue - oldValue > HeaderStep;
    const bool up = oldValue - newValue > HeaderStep;
    if (!down && !up)
        return;
    if (down && newValue <= 0)
        return; // a pull beyond the top never collapses the header
    // Set before the signals go out, so a scroll step they set off is recorded and starts no
    // second effect.
    m_imBusy = true;
    m_effectStartPosition = newValue;
    m_headerCollapsed = down;
    Q_EMIT ImBusyChanged();
    if (down)
        Q_EMIT playSlideDown();
    else
        Q_EMIT playSlideUp();
}

void DovrelNewsMobileApp::SlideUp()
{
    m_headerCollapsed = false;
    Q_EMIT playSlideUp();
}

void DovrelNewsMobileApp::SlideDown()
{
    m_headerCollapsed = true;
    Q_EMIT playSlideDown();
}

void DovrelNewsMobileApp::headerEffectFinished()
{
    // SlideUp() and SlideDown() play their effect without setting the busy flag, so the end of one
    // normally stops here.
    if (!m_imBusy)
        return;
    m_imBusy = false;
    Q_EMIT ImBusyChanged();
    // Steps that came meanwhile were not acted on; the latest position counts
    // once, from where the effect started, and only where it undoes the
    // effect, so a reader who scrolled back to the top gets the header back.
    const std::optional<double> latest = std::exchange(m_positionWhileBusy, std::nullopt);
    if (!latest)
        return;
    // If a collapse started at 130 and the latest position is 90, the step is -40, which undoes
    // it, and the header is restored. At 300 the step is 170 in the same direction, and the header
    // stays collapsed. The busy flag is already down, or ImScrolling() would merely record the
    // position again.
    const double step = *latest - m_effectStartPosition;
    const bool undoes = m_headerCollapsed ? -step > HeaderStep : step > HeaderStep;
    if (undoes)
        ImScrolling(*latest, m_effectStartPosition);
}

void DovrelNewsMobileApp::setStartupShown()
{
    // exchange() returns the earlier value, so the signal goes out on the first call alone.
    if (std::exchange(m_startupShown, true))
        return;
    Q_EMIT startupShownChanged();
}

void DovrelNewsMobileApp::applicationReturnedToForeground()
{
    if (m_current)
        m_current->returnedToForeground();
}
