// libFuzzer target, built once per screen (DOVREL_FUZZ_SCREEN names it): any
// bytes as the answer to every document request of one screen, or of the
// side menu, in the shell on faked services; then everything the screen
// offers its page read as the page reads it, its lists row by row.
//
// The same bytes answer each of a screen's requests: readers take paths from
// the root and never look at its name, so one input can fill both of them
// (a highlighted video and the categories, say).

#include "Components/CategoryEntry.h"
#include "Components/Menu.h"
#include "DovrelNewsMobileApp.h"
#include "FakeServices.h"
#include "FuzzSink.h"
#include "feed/FeedListModel.h"
#include "views/Screen.h"

#include <QAbstractItemModel>
#include <QGuiApplication>
#include <QMetaProperty>
#include <QSet>
#include <QUrl>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

using namespace Qt::Literals::StringLiterals;

namespace {

using FuzzSink::sink;
using FuzzSink::touch;

struct Reader
{
    const char *name;
    // The screen pushed with params; none for the side menu, which loads
    // with the shell's controls.
    const char *screen;
    QVariantMap params;
    // The paths answered with the input; every other one gets an empty
    // document.
    QStringList paths;
};

const Reader &reader()
{
    static const QList<Reader> readers{
        {"menu", nullptr, {}, {u"/getCategoriesV2.aspx"_s}},
        {"category",
         "CategoryView",
         {{u"CategoryId"_s, u"12"_s}, {u"CategoryName"_s, u"رياضة"_s}},
         {u"/getCategoryNews.aspx"_s}},
        {"video_categories",
         "VideosCategoriesView",
         {},
         {u"/getVideoHighlighted.aspx"_s, u"/getVideosCategoriesV2.aspx"_s}},
        {"video_listing",
         "CategoryVideosListingView",
         {{u"CategoryId"_s, u"3"_s}, {u"CategoryName"_s, u"منوعات"_s}},
         {u"/getVideoHighlighted.aspx"_s, u"/getCategoryVideosListingV2.aspx"_s}},
        {"video_details",
         "VideosDetailsView",
         {{u"VideoId"_s, u"2001"_s}},
         {u"/getVideoDetails.aspx"_s, u"/GetVideoDcontrols.aspx"_s}},
        {"weather", "WeatherView", {}, {u"/getweather.aspx"_s}},
    };
    for (const Reader &r : readers) {
        if (qstrcmp(r.name, DOVREL_FUZZ_SCREEN) == 0)
            return r;
    }
    std::abort(); // a target without its reader
}

std::size_t touchObject(const QObject *object, int depth, QSet<const QObject *> &seen);

// Texts, locations, lists of texts, and objects (models among them).
std::size_t touchValue(const QVariant &value, int depth, QSet<const QObject *> &seen)
{
    switch (value.metaType().id()) {
    case QMetaType::QString:
        return touch(value.toString());
    case QMetaType::QUrl:
        return touch(value.toUrl().toString());
    case QMetaType::QStringList: {
        std::size_t sum = 0;
        for (const QString &text : value.toStringList())
            sum += touch(text);
        return sum;
    }
    default:
        if (value.metaType().flags() & QMetaType::PointerToQObject)
            return touchObject(value.value<QObject *>(), depth, seen);
        return 0;
    }
}

std::size_t touchModel(const QAbstractItemModel &model, int depth, QSet<const QObject *> &seen)
{
    std::size_t sum = 0;
    const QHash<int, QByteArray> roles = model.roleNames();
    for (int row = 0; row < model.rowCount(); ++row) {
        const QModelIndex index = model.index(row, 0);
        for (auto role = roles.keyBegin(); role != roles.keyEnd(); ++role)
            sum += touchValue(model.data(index, *role), depth, seen);
    }
    return sum;
}

// Every property the page can bind to, a few objects deep; each object once.
std::size_t touchObject(const QObject *object, int depth, QSet<const QObject *> &seen)
{
    if (!object || depth > 3 || seen.contains(object))
        return 0;
    seen.insert(object);
    std::size_t sum = 0;
    if (const auto *model = qobject_cast<const QAbstractItemModel *>(object))
        sum += touchModel(*model, depth + 1, seen);
    const QMetaObject *meta = object->metaObject();
    for (int i = QObject::staticMetaObject.propertyCount(); i < meta->propertyCount(); ++i)
        sum += touchValue(meta->property(i).read(object), depth + 1, seen);
    return sum;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    // Texts are laid out for their sizes, so an application with a screen.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // Never destroyed: its font caches stay reachable rather than leak at exit.
    static const QGuiApplication *app = new QGuiApplication(*argc, *argv);
    Q_UNUSED(app);
    reader();
    return 0;
}

namespace {

std::size_t readAnswer(const Reader &r, const QByteArray &bytes)
{
    FakeServices fakes;
    fakes.transport.setResponder([&](const HttpRequest &request) {
        return FakeTransport::document(r.paths.contains(request.url.path()) ? bytes : "<r/>");
    });
    DovrelNewsMobileApp shell(fakes.services(), fakes.settings);
    if (r.screen)
        shell.push(QString::fromLatin1(r.screen), r.params);
    else
        shell.controlsCreated();
    // More rounds for the requests that an answer sends (the companion
    // lists of a video).
    for (int round = 0; round < 3; ++round)
        fakes.clock.advance(0);

    QSet<const QObject *> seen;
    if (r.screen)
        return touchObject(shell.currentScreen(), 0, seen);
    Menu *menu = shell.menu();
    std::size_t sum = touchObject(menu, 0, seen);
    for (int row = 0; row < menu->lstCategories()->count(); ++row)
        sum += touchObject(menu->entry(row), 0, seen);
    return sum;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    sink = readAnswer(reader(), QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    // No event loop runs here: what the shell left to be deleted goes now,
    // or it would pile up from one input to the next.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return 0;
}
