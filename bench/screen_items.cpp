/*
 * Lists the screens to visit and judges from the window's visual tree whether one is ready. The
 * checks look items up by object name through named, starting at the window's content item, and
 * read their state through properties. They only take a reading at the moment of the call, so a
 * caller has to repeat them while the event loop runs.
 */
#include "screen_items.h"

#include <QQuickItem>
#include <QQuickWindow>

using namespace Qt::Literals::StringLiterals;

const QList<ScreenItems::ProbedScreen> &ScreenItems::screens()
{
    static const QList<ProbedScreen> all{
        {"home (logo)", u"HomeSmallView"_s, {}, u"homeScroller"_s},
        {"article", u"DetailsView"_s, {{u"NewsId"_s, u"3"_s}}, u"grpButtons"_s},
        {"category",
         u"CategoryView"_s,
         {{u"CategoryId"_s, u"21"_s}, {u"CategoryName"_s, u"الشرق الأوسط"_s}},
         u"lstCategoryNews"_s},
        {"video categories", u"VideosCategoriesView"_s, {}, u"lstVideosCategories"_s},
        {"video listing",
         u"CategoryVideosListingView"_s,
         {{u"CategoryId"_s, u"103"_s}, {u"CategoryName"_s, u"رياضة"_s}},
         u"lstVideosCategoriesListing"_s},
        {"video", u"VideosDetailsView"_s, {{u"VideoId"_s, u"2201"_s}}, u"HGrelVideos"_s},
        {"weather", u"WeatherView"_s, {}, u"lstCities"_s},
        {"settings", u"SettingsViewPanel"_s, {}, u"GoToKestrane"_s},
    };
    return all;
}

QList<QQuickItem *> ScreenItems::named(QQuickItem *root, const QString &objectName)
{
    QList<QQuickItem *> found;
    if (!root)
        return found;
    if (root->objectName() == objectName)
        found << root;
    // The search goes on below a match, so nested items of the same name are found too, parents
    // first.
    for (QQuickItem *child : root->childItems())
        found << named(child, objectName);
    return found;
}

bool ScreenItems::shownWithContent(QQuickWindow *window, const QString &objectName)
{
    for (QQuickItem *it : named(window->contentItem(), objectName)) {
        bool shown = it->width() > 0 && it->height() > 0;
        // An item's own opacity does not reflect a faded parent, hence the walk up to the root.
        for (const QQuickItem *up = it; shown && up; up = up->parentItem())
            shown = up->isVisible() && up->opacity() > 0;
        // An item without a count property is no list and needs no rows.
        const QVariant count = it->property("count");
        if (shown && (!count.isValid() || count.toInt() > 0))
            return true;
    }
    return false;
}

bool ScreenItems::pageAtRest(QQuickWindow *window)
{
    const QList<QQuickItem *> stack = named(window->contentItem(), u"stack"_s);
    if (stack.isEmpty() || stack.first()->property("sliding").toBool())
        return false;
    int pages = 0;
    for (const QString &slot : {u"screenSlotA"_s, u"screenSlotB"_s}) {
        const QList<QQuickItem *> loaders = named(window->contentItem(), slot);
        if (loaders.isEmpty())
            return false;
        // Both slots filled make two pages, as during a change of screens, and both empty make
        // none; either way the page is not at rest.
        if (!loaders.first()->childItems().isEmpty() && (++pages > 1 || loaders.first()->x() != 0))
            return false;
    }
    return pages == 1;
}
