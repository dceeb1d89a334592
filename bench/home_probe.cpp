// Home screen probe: the real app against the sample feed server, for three
// measurements that print figures and exit.
//
//   home_probe --memory BASE     resident memory and live rows while the latest
//                                news grow by load-more to 3,000 items
//   home_probe --frames BASE     intervals between swapped frames while the home
//                                list is flicked for 5 s (meant for xcb on Xvfb)
//   home_probe --pictures BASE   picture requests when the home screen is shown
//                                again after an article
//
// BASE is the server's base location (its first line of output); the app is
// pointed at it as the UI tests do. Load-more is driven as tst_homescreen
// drives it: the list is put at its end and the probe waits for the page.
// A page counts as arrived when LoadMore's index moves on; the index is then
// the count of latest news in the list, the home document's 30 included.

#include "AppRuntime.h"
#include "flick_frames.h"
#include "list_memory.h"
#include "probe_support.h"
#include "views/HomeSmallView.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutex>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QQmlExtensionPlugin>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QScreen>
#include <QSet>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <optional>
#include <vector>

Q_IMPORT_QML_PLUGIN(DovrelPlugin)

using namespace Qt::Literals::StringLiterals;
using namespace ProbeSupport;
using namespace ListMemory;

namespace {

constexpr int PageSize = 30;
constexpr int PageWaitMs = 20000;
constexpr int PictureWaitMs = 20000;
// The server log is taken as settled once it has not grown for this long.
constexpr int QuietMs = 1000;

// The server's request log through its control API.
class ServerLog
{
public:
    explicit ServerLog(QUrl base) : m_base(std::move(base)) {}

    QJsonArray since(qint64 seq)
    {
        QNetworkRequest request(m_base.resolved(QUrl(u"_control/log?since=%1"_s.arg(seq))));
        request.setTransferTimeout(10000);
        QNetworkReply *reply = m_network.get(request);
        QEventLoop loop;
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        loop.exec();
        const QByteArray body = reply->readAll();
        const bool ok = reply->error() == QNetworkReply::NoError;
        reply->deleteLater();
        if (!ok)
            fail(u"the server's log could not be read"_s);
        return QJsonDocument::fromJson(body).array();
    }

    qint64 lastSeq()
    {
        const QJsonArray entries = since(-1);
        return entries.isEmpty() ? -1 : entries.last().toObject().value(u"seq"_s).toInteger();
    }

    // Waits until no request has come in for QuietMs; returns the last seq.
    qint64 settle()
    {
        qint64 last = lastSeq();
        QElapsedTimer unchanged;
        unchanged.start();
        while (unchanged.elapsed() < QuietMs) {
            spin(100);
            const qint64 now = lastSeq();
            if (now != last) {
                last = now;
                unchanged.restart();
            }
        }
        return last;
    }

private:
    QUrl m_base;
    QNetworkAccessManager m_network;
};

// Every item of the visual tree. Delegates are in it but have no QObject
// parent, so QObject::findChildren from the window never reaches them.
QList<QQuickItem *> sceneItems(QQuickWindow *window)
{
    QList<QQuickItem *> result{window->contentItem()};
    for (qsizetype i = 0; i < result.size(); ++i)
        result.append(result.at(i)->childItems());
    return result;
}

bool isPicture(const QJsonObject &entry)
{
    return entry.value(u"path"_s).toString().startsWith(u"site/"_s);
}

class Probe
{
public:
    Probe(AppRuntime &runtime, QUrl base) : m_rt(runtime), m_log(std::move(base)) {}

    void startApp()
    {
        m_startSeq = m_log.lastSeq();
        if (!m_rt.start())
            fail(u"the QML did not load"_s);
        m_window = m_rt.window();
        require([this] { return m_window->isExposed(); }, 10000, "the window");
        require([this] { return list(); }, 10000, "the home list");
        m_rows.attach(list());
        waitForHome(nullptr);
    }

    // A home screen other than previous, its home document shown.
    void waitForHome(const HomeSmallView *previous)
    {
        require(
            [this, previous] {
                auto *home = qobject_cast<HomeSmallView *>(m_rt.shell().currentScreen());
                return home && home != previous && home->lstLatestNews()->count() == PageSize &&
                       home->loadMore().armed() && list();
            },
            PageWaitMs, "the home document");
        m_home = qobject_cast<HomeSmallView *>(m_rt.shell().currentScreen());
    }

    QQuickItem *list() const { return m_window->findChild<QQuickItem *>(u"homeScroller"_s); }
    HomeSmallView *home() const { return m_home; }
    QQuickWindow *window() const { return m_window; }
    ServerLog &log() { return m_log; }
    const RowCounter &rows() const { return m_rows; }
    // The server log's last entry before the app started.
    qint64 startSeq() const { return m_startSeq; }
    // How often loadPages put the list at its end.
    int endsReached() const { return m_endsReached; }
    int pagesLoaded() const { return m_home->loadMore().index().toInt() / PageSize; }

    void toEnd()
    {
        QQuickItem *l = list();
        QMetaObject::invokeMethod(l, "positionViewAtEnd");
        l->setProperty("contentY", l->property("originY").toDouble() +
                                       l->property("contentHeight").toDouble() - l->height());
    }

    void loadPages(int pages)
    {
        while (pagesLoaded() < pages) {
            const int next = pagesLoaded() + 1;
            require([this] { return m_home->loadMore().armed(); }, PageWaitMs, "load-more");
            toEnd();
            ++m_endsReached;
            if (!waitUntil([this, next] { return pagesLoaded() >= next; }, PageWaitMs))
                fail(u"page %1 did not arrive"_s.arg(next));
        }
    }

    // Network pictures in the scene; a picture counts as shown when it is
    // visible and overlaps the window.
    QList<QQuickItem *> pictures(bool shownOnly) const
    {
        QList<QQuickItem *> result;
        const QRectF scene(QPointF(0, 0), m_window->size());
        for (QQuickItem *item : sceneItems(m_window)) {
            if (!item->inherits("QQuickImage"))
                continue;
            const QUrl source = item->property("source").toUrl();
            if (!source.scheme().startsWith(u"http"_s))
                continue;
            if (shownOnly && !(item->isVisible() &&
                               item->mapRectToScene(item->boundingRect()).intersects(scene)))
                continue;
            result.append(item);
        }
        return result;
    }

    // File names of the pictures in view, in scene order.
    QStringList shownPictureNames() const
    {
        QStringList names;
        for (QQuickItem *picture : pictures(true))
            names.append(picture->property("source").toUrl().fileName());
        return names;
    }

    // The pictures in view have loaded and the view has kept the same ones
    // for QuietMs: late blocks above the list move rows in and out.
    void waitForSteadyPictures()
    {
        QStringList last;
        QElapsedTimer unchanged;
        unchanged.start();
        QElapsedTimer clock;
        clock.start();
        while (unchanged.elapsed() < QuietMs) {
            if (clock.elapsed() > PictureWaitMs)
                fail(u"the pictures in view did not settle"_s);
            waitForShownPictures();
            spin(50);
            const QStringList now = shownPictureNames();
            if (now != last) {
                last = now;
                unchanged.restart();
            }
        }
    }

    void waitForShownPictures()
    {
        require(
            [this] {
                const QList<QQuickItem *> shown = pictures(true);
                return std::all_of(shown.cbegin(), shown.cend(), [](QQuickItem *picture) {
                    return picture->property("status").toInt() == 1; // Image.Ready
                });
            },
            PictureWaitMs, "the pictures in view");
    }

private:
    AppRuntime &m_rt;
    ServerLog m_log;
    QQuickWindow *m_window = nullptr;
    HomeSmallView *m_home = nullptr;
    RowCounter m_rows{u"BCLatestNews"_s};
    qint64 m_startSeq = -1;
    int m_endsReached = 0;
};

// --memory ---------------------------------------------------------------

struct Delegates
{
    int alive = 0;    // made and not destroyed
    int made = 0;     // made since the list appeared
    int parented = 0; // in the list now; the rest wait in the reuse pool
    int visible = 0;  // shown
    int inView = 0;   // overlapping the window
};

Delegates delegates(QQuickWindow *window, const RowCounter &counter)
{
    Delegates result;
    result.alive = counter.alive();
    result.made = counter.made();
    const QRectF scene(QPointF(0, 0), window->size());
    for (QQuickItem *row : sceneItems(window)) {
        if (row->objectName() != u"BCLatestNews"_s)
            continue;
        ++result.parented;
        result.visible += row->isVisible();
        result.inView +=
            row->isVisible() && row->mapRectToScene(row->boundingRect()).intersects(scene);
    }
    return result;
}

// The texts the model holds, read back through its roles: an upper bound, as
// picture roles come back with their folder in front.
qint64 modelBytes(const FeedListModel &model)
{
    qint64 bytes = 0;
    const QList<int> roles = model.roleNames().keys();
    for (int row = 0; row < model.count(); ++row) {
        const QModelIndex index = model.index(row);
        for (int role : roles)
            bytes += qint64(sizeof(QString)) + model.data(index, role).toString().size() * 2;
    }
    return bytes;
}

struct Reading
{
    const char *label;
    int items;
    Resident rss;
    qint64 modelBytes;
    Delegates rows;
};

int measureMemory(Probe &probe)
{
    std::vector<Reading> readings;
    const auto take = [&probe, &readings](const char *label) {
        probe.waitForShownPictures();
        spin(300);
        flushDeletes();
        const FeedListModel &model = *probe.home()->lstLatestNews();
        readings.push_back({label, model.count(), resident(), modelBytes(model),
                            delegates(probe.window(), probe.rows())});
        const Reading &r = readings.back();
        std::printf("%-13s items %4d  VmRSS %5.1f  RssAnon %5.1f  heap %5.1f  rows' data %4.1f MB"
                    "  | rows: %2d alive, %2d in the list, %2d visible, %2d in view, %3d made\n",
                    r.label, r.items, megabytes(r.rss.totalKb), megabytes(r.rss.anonKb),
                    megabytes(r.rss.heapKb), double(r.modelBytes) / 1048576.0, r.rows.alive,
                    r.rows.parented, r.rows.visible, r.rows.inView, r.rows.made);
        std::fflush(stdout);
    };

    QQuickItem *list = probe.list();
    std::printf("window %dx%d, list cacheBuffer %d, reuseItems %s; heap: glibc's mallinfo2 "
                "in use\n",
                probe.window()->width(), probe.window()->height(),
                list->property("cacheBuffer").toInt(),
                list->property("reuseItems").toBool() ? "true" : "false");
    take("home document");
    QElapsedTimer clock;
    clock.start();
    for (const auto &[pages, label] :
         {std::pair{10, "10 pages"}, std::pair{50, "50 pages"}, std::pair{100, "100 pages"}}) {
        probe.loadPages(pages);
        take(label);
    }
    const double loadSeconds = double(clock.elapsed()) / 1000.0;

    // MB per 1,000 items between two readings.
    const auto perThousand = [&readings](std::size_t from, std::size_t to, auto value) {
        const Reading &a = readings.at(from);
        const Reading &b = readings.at(to);
        return (value(b) - value(a)) / (double(b.items - a.items) / 1000.0);
    };
    const auto row = [&perThousand](const char *what, auto value) {
        std::printf("  %-10s %6.2f MB (home -> 100 pages)   %6.2f MB (10 -> 100 pages)\n", what,
                    perThousand(0, 3, value), perThousand(1, 3, value));
    };
    std::printf("per 1,000 extra items:\n");
    row("VmRSS", [](const Reading &r) { return megabytes(r.rss.totalKb); });
    row("RssAnon", [](const Reading &r) { return megabytes(r.rss.anonKb); });
    row("heap", [](const Reading &r) { return megabytes(r.rss.heapKb); });
    row("rows' data", [](const Reading &r) { return double(r.modelBytes) / 1048576.0; });
    const auto [least, most] = std::minmax_element(
        readings.cbegin(), readings.cend(),
        [](const Reading &a, const Reading &b) { return a.rows.alive < b.rows.alive; });
    std::printf("row items alive: %d to %d while the items grew from %d to %d; %d made in all\n",
                least->rows.alive, most->rows.alive, readings.front().items, readings.back().items,
                readings.back().rows.made);
    std::printf("%d pages loaded in %.1f s; the list was put at its end %d times\n",
                probe.pagesLoaded(), loadSeconds, probe.endsReached());
    return 0;
}

// --frames ---------------------------------------------------------------

int measureFrames(Probe &probe)
{
    constexpr int Pages = 5;
    probe.waitForShownPictures();
    probe.loadPages(Pages);
    QQuickItem *list = probe.list();
    QMetaObject::invokeMethod(list, "positionViewAtBeginning");
    spin(300);
    probe.waitForSteadyPictures();

    FlickFrames::measure(probe.window(), list);
    return 0;
}

// --pictures -------------------------------------------------------------

int measurePictures(Probe &probe, DovrelNewsMobileApp &shell)
{
    const auto describe = [&probe](const char *when) {
        QQuickItem *list = probe.list();
        std::printf("%s: list at %.0f of %.0f; pictures in view: %s\n", when,
                    list->property("contentY").toDouble() - list->property("originY").toDouble(),
                    list->property("contentHeight").toDouble(),
                    qPrintable(probe.shownPictureNames().join(u' ')));
    };

    probe.waitForSteadyPictures();
    const qint64 mark = probe.log().settle();
    describe("first show");
    QSet<QString> fetchedBefore;
    int firstShow = 0;
    for (const QJsonValue &value : probe.log().since(probe.startSeq())) {
        const QJsonObject entry = value.toObject();
        if (isPicture(entry) && entry.value(u"seq"_s).toInteger() <= mark) {
            fetchedBefore.insert(entry.value(u"path"_s).toString());
            ++firstShow;
        }
    }
    std::printf("first show: %d picture requests for %lld pictures\n", firstShow,
                static_cast<long long>(fetchedBefore.size()));

    HomeSmallView *before = probe.home();
    before->openLatestNews(0);
    require([&shell, before] { return shell.currentScreen() != before; }, 10000, "the article");
    // The covered home view is dropped once the slide has finished.
    require([&probe] { return !probe.window()->findChild<QQuickItem *>(u"HomeSmallView"_s); },
            10000, "the home view to go");
    const qint64 articleShown = probe.log().settle();
    shell.GoBack();
    probe.waitForHome(before);
    require([&probe] { return probe.window()->findChild<QQuickItem *>(u"HomeSmallView"_s); }, 10000,
            "the home view");
    probe.waitForSteadyPictures();
    probe.log().settle();
    describe("second show");

    int sinceMark = 0;
    int afterBack = 0;
    int repeated = 0;
    int revalidated = 0;
    for (const QJsonValue &value : probe.log().since(mark)) {
        const QJsonObject entry = value.toObject();
        if (!isPicture(entry))
            continue;
        const QString path = entry.value(u"path"_s).toString();
        const bool back = entry.value(u"seq"_s).toInteger() > articleShown;
        ++sinceMark;
        afterBack += back;
        repeated += fetchedBefore.contains(path);
        revalidated += entry.value(u"status"_s).toInt() == 304;
        std::printf("  %s %s %s%s\n", back ? "after going back:" : "on the article:  ",
                    qPrintable(entry.value(u"status"_s).toVariant().toString()), qPrintable(path),
                    fetchedBefore.contains(path) ? "  (fetched on the first show)" : "");
    }
    std::printf("picture requests since the first show: %d (after going back: %d; of them %d "
                "for pictures fetched on the first show, %d answered 304)  (goal: 0)\n",
                sinceMark, afterBack, repeated, revalidated);
    std::fflush(stdout);
    return 0;
}

// A measurement of the app started on the probe's settings, its window shown.
template <typename Measure> std::function<int(ProbeCommand &)> onStartedProbe(Measure measure)
{
    return [measure](ProbeCommand &command) {
        Probe probe(command.runtime(), command.base);
        probe.startApp();
        return measure(probe, command.runtime().shell());
    };
}

} // namespace

int main(int argc, char *argv[])
{
    return runProbe(argc, argv, "home_probe",
                    {{"--memory", {}, onStartedProbe([](Probe &probe, auto &) {
                          return measureMemory(probe);
                      })},
                     {"--frames", {}, onStartedProbe([](Probe &probe, auto &) {
                          return measureFrames(probe);
                      })},
                     {"--pictures", {}, onStartedProbe(measurePictures)}});
}
