/*
 * Keeps the City elements of the last weather document and shows one of them, so changing city
 * needs no new request. requestWeather sends, and resultHTTP stores the answer, refills the city
 * model and calls FillData, which puts the matching city into m_details. The choice lives in the
 * strip's mark alone, read through lblMycityId and changed through setSelectedId.
 */
#include "WeatherView.h"

#include "AppServices.h"
#include "Components/PopupPair.h"
#include "ScreenContext.h"
#include "WeatherDetails.h"
#include "feed/FeedCycle.h"
#include "feed/FeedListModel.h"
#include "feed/MarkedListModel.h"
#include "feed/PullToRefresh.h"
#include "platform/Device.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// Shared by the model's role, the search in FillData and the read on a tap, so the ids compared
// come from the same element.
const QString CityIdPath = u"cityID"_s;
// Every new weather screen starts at this city; the choice is not stored.
const QString FirstCityId = u"2"_s;

} // namespace

WeatherView::WeatherView(ScreenContext &shell, const QVariantMap &params)
    : Screen(shell, u"WeatherView"_s, params, false), m_popups(new PopupPair(shell, this)),
      m_cycle(new FeedCycle(shell.services().clock, shell.services().feeds,
                            *shell.sharedConstants(), *m_popups,
                            {.retry = FeedCycle::Retry::ResetBeforeEachSend}, this)),
      m_cities(new FeedListModel({{"cityID", CityIdPath}, {"cityName", u"cityName"_s}}, this)),
      m_strip(new MarkedListModel(m_cities, "cityID", this)), m_details(new WeatherDetails(this))
{
    m_request =
        m_cycle->addRequest({.path = u"getweather.aspx"_s, .keptAs = SavedAnswers::Kind::Weather},
                            {}, [this](const FeedElement &root) { resultHTTP(root); });
    m_pull = new PullToRefresh(
        *shell.sharedConstants(), [this] { CallService(); }, {}, this);

    // The mark is set before the request goes out, so FillData has an id to look for when the
    // first answer comes.
    setSelectedId(FirstCityId);
    requestWeather(true);
}

WeatherView::~WeatherView() = default;

SavedAtLine *WeatherView::savedAtLine() const
{
    return m_cycle->savedAtLine();
}

const QString &WeatherView::lblMycityId() const
{
    return m_strip->mark();
}

const QString &WeatherView::hfIsLoading() const
{
    return m_pull->hfIsLoading();
}

void WeatherView::CallService()
{
    requestWeather(false);
}

void WeatherView::requestWeather(bool showMainLoader)
{
    // Set ahead of the branch so that it covers both kinds of send; resultHTTP reports the end
    // through refreshApplied.
    m_pull->setHfIsLoading(u"1"_s);
    if (showMainLoader)
        m_cycle->load(m_request);
    else
        m_cycle->send(m_request);
}

void WeatherView::resultHTTP(const FeedElement &root)
{
    m_xmlListCity = root.items(u"Weathers", u"City");
    m_cities->replace(m_xmlListCity);
    m_pull->refreshApplied();
    FillData();
}

void WeatherView::FillData()
{
    for (const FeedElement &city : std::as_const(m_xmlListCity)) {
        // Ids are compared as text, so "02" does not match "2".
        if (city.text(CityIdPath) == lblMycityId()) {
            m_details->fill(city);
            return;
        }
    }
}

void WeatherView::view_addedToStageHandler()
{
    // Laid out for the device's default orientation only.
    Device &device = shell().services().device;
    device.setAutoOrients(false);
    device.setDefaultOrientation();
}

void WeatherView::GOtoWeather_clickHandler(int row)
{
    // With 5 cities, rows 0 to 4 pass, while -1 and 5 are ignored.
    if (row < 0 || row >= m_cities->count())
        return;
    setSelectedId(m_cities->text(row, CityIdPath));
    FillData();
}

void WeatherView::WeatherScrollerDragging(bool dragging, double position)
{
    if (dragging)
        m_pull->onChangeStart();
    else
        m_pull->onMouseStop(position);
}

void WeatherView::setSelectedId(const QString &id)
{
    if (id == m_strip->mark())
        return;
    // The mark changes before the signal, because whoever reacts to it reads the id back from the
    // strip.
    m_strip->setMark(id);
    Q_EMIT lblMycityIdChanged();
}

void WeatherView::leftStage()
{
    // An answer after the screen left has nothing to show in.
    m_cycle->stop();
}
