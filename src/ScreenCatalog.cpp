/*
 * Holds the fixed table of screens and looks them up by name. An entry joins a screen's QML file
 * and title with its effect on the action bar and a function that builds its logic object, so a
 * caller needs the name alone to get everything for putting a screen up. The table itself creates
 * no screen: that happens when an entry's create is called.
 */
#include "ScreenCatalog.h"

#include "views/CategoryVideosListingView.h"
#include "views/CategoryView.h"
#include "views/DetailsView.h"
#include "views/HomeSmallView.h"
#include "views/SettingsViewPanel.h"
#include "views/VideosCategoriesView.h"
#include "views/VideosDetailsView.h"
#include "views/WeatherView.h"

using namespace Qt::Literals::StringLiterals;

namespace {

using ScreenCatalog::Entry;
using ScreenCatalog::Show;

const QList<Entry> &entries()
{
    // Built on the first call and kept until the program ends; being const, the list never moves
    // its entries, so the pointers that find hands out stay valid. The values follow the order of
    // Entry's fields. Back comes before weather, and both are of type Show, so a swapped pair
    // would still compile: CategoryView's Shown, Hidden means back shown, weather hidden.
    static const QList<Entry> all{
        {u"HomeSmallView"_s, u"HomeSmallViewPage.qml"_s, u"الرئيسية"_s, Show::Hidden, Show::Shown,
         true,
         [](ScreenContext &shell, const QVariantMap &params) {
             return new HomeSmallView(shell, params);
         }},
        {u"WeatherView"_s, u"WeatherViewPage.qml"_s, u"الطقس"_s, Show::Hidden, Show::Unchanged,
         false,
         [](ScreenContext &shell, const QVariantMap &params) {
             return new WeatherView(shell, params);
         }},
        {u"CategoryView"_s, u"CategoryViewPage.qml"_s, u"أخبار القسم"_s, Show::Shown, Show::Hidden,
         true,
         [](ScreenContext &shell, const QVariantMap &params) {
             return new CategoryView(shell, params);
         }},
        {u"DetailsView"_s, u"DetailsViewPage.qml"_s, u"الخبر"_s, Show::Shown, Show::Hidden, true,
         [](ScreenContext &shell, const QVariantMap &params) {
             return new DetailsView(shell, params);
         }},
        {u"VideosCategoriesView"_s, u"VideosCategoriesViewPage.qml"_s, u"أقسام الفيديو"_s,
         Show::Shown, Show::Hidden, false,
         [](ScreenContext &shell, const QVariantMap &params) {
             return new VideosCategoriesView(shell, params);
         }},
        {u"CategoryVideosListingView"_s, u"CategoryVideosListingViewPage.qml"_s,
         u"فيديوهات القسم"_s, Show::Shown, Show::Hidden, false,
         [](ScreenContext &shell, const QVariantMap &params) {
             return new CategoryVideosListingView(shell, params);
         }},
        {u"VideosDetailsView"_s, u"VideosDetailsViewPage.qml"_s, u"الفيديو"_s, Show::Shown,
         Show::Hidden, false,
         [](ScreenContext &shell, const QVariantMap &params) {
             return new VideosDetailsView(shell, params);
         }},
        {u"SettingsViewPanel"_s, u"SettingsViewPanelPage.qml"_s, u"الإعدادات"_s, Show::Unchanged,
         Show::Unchanged, false,
         [](ScreenContext &shell, const QVariantMap &params) {
             return new SettingsViewPanel(shell, params);
         }},
    };
    return all;
}

} // namespace

const Entry *ScreenCatalog::find(const QString &name)
{
    for (const Entry &entry : entries()) {
        // Names must match exactly, case included: "detailsview" finds nothing. Were a name listed
        // twice, the first entry would win.
        if (entry.name == name)
            return &entry;
    }
    return nullptr;
}
