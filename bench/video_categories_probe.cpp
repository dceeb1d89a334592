// Video categories probe: the real app against the sample feed server.
//
//   video_categories_probe --frames BASE   frame times while the video categories with
//       their strips are flicked for 5 s with the video items' texts cached
//       as bitmaps, then for 5 s with the cache switched off on every item,
//       twice in turn, each beside a bare window's list flicked the same way
//       (meant for xcb on Xvfb).
//
// Prints figures; exits non-zero only when the app did not get there.

#include "AppRuntime.h"
#include "Components/HighlightedVideoBlock.h"
#include "feed/FeedListModel.h"
#include "flick_frames.h"
#include "probe_support.h"
#include "views/HomeSmallView.h"
#include "views/VideosCategoriesView.h"

#include <QGuiApplication>
#include <QQmlExtensionPlugin>
#include <QQuickItem>
#include <QQuickWindow>

#include <cstdio>

Q_IMPORT_QML_PLUGIN(DovrelPlugin)

using namespace Qt::Literals::StringLiterals;
using namespace ProbeSupport;

namespace {

constexpr int WaitMs = 20000;

// The video items under item in the visual tree: a list makes its delegates
// without an object parent, so the object tree does not reach them.
void setCached(QQuickItem *item, bool cached)
{
    if (item->objectName() == u"lstCategoryVideosItemRenderer"_s) {
        item->setProperty("cachedAsBitmap", cached);
        return;
    }
    for (QQuickItem *child : item->childItems())
        setCached(child, cached);
}

// Every video item drawn with or without the bitmap cache, checked again
// before each frame while the connection lasts, as strips make new ones; the
// walk costs the same either way.
QMetaObject::Connection cacheItems(QQuickItem *list, bool cached)
{
    setCached(list, cached);
    return QObject::connect(list->window(), &QQuickWindow::afterAnimating, list,
                            [list, cached] { setCached(list, cached); });
}

int measureFrames(AppRuntime &runtime)
{
    DovrelNewsMobileApp &shell = runtime.shell();
    require(
        [&] {
            auto *home = qobject_cast<HomeSmallView *>(shell.currentScreen());
            return home && home->lstLatestNews()->count() > 0;
        },
        WaitMs, "the home screen");
    shell.push(u"VideosCategoriesView"_s, {});
    auto *videos = qobject_cast<VideosCategoriesView *>(shell.currentScreen());
    if (!videos)
        fail(u"the push showed no video categories screen"_s);
    QQuickItem *list = nullptr;
    require(
        [&] {
            list = runtime.window()->findChild<QQuickItem *>(u"lstVideosCategories"_s);
            return list && videos->categoriesFilled() && videos->highlightedVideo()->filled() &&
                   list->property("count").toInt() > 0;
        },
        WaitMs, "the categories and the highlighted video");
    std::printf("%d categories, %.0f units of content in a %.0f-unit view\n",
                list->property("count").toInt(), list->property("contentHeight").toDouble(),
                list->height());
    spin(1000);

    // Twice in turn, so neither gains from coming second.
    for (const bool cached : {true, false, true, false}) {
        const QMetaObject::Connection items = cacheItems(list, cached);
        spin(500);
        std::printf("\n-- video items' texts %s\n",
                    cached ? "cached as bitmaps" : "drawn every frame");
        FlickFrames::measure(runtime.window(), list);
        QMetaObject::invokeMethod(list, "cancelFlick");
        QMetaObject::invokeMethod(list, "positionViewAtBeginning");
        spin(500);
        QObject::disconnect(items);
    }
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    return runProbe(argc, argv, "video_categories_probe",
                    {{"--frames", {}, [](ProbeCommand &command) {
                          return measureFrames(command.startedApp());
                      }}});
}
