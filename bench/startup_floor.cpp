// The start-up floor: the least a Qt Quick program does to show the app's
// first screen, with none of the app's code. The same window, the same texts
// in the same fonts, sizes and weights, the same pictures from the same
// sample server, the latest-news list with its rows out of view, the font
// database filled on a thread; it reads the home document and the breaking
// news as the app does and prints, as the start-up probe does for the app,
// the milliseconds from its launch to the first frame that shows the home
// document's content (bench/launch_frame.h has the clock).
//
//   startup_floor BASE    BASE: the sample feed server's base location

#include "launch_frame.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QHash>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQuickWindow>
#include <QXmlStreamReader>

#include <cstdio>
#include <future>
#include <utility>

using namespace Qt::Literals::StringLiterals;

namespace {

// The app's window on a phone, its ratio to the 750-unit design and its
// normal text size on a phone.
constexpr int WindowWidth = 375;
constexpr int WindowHeight = 667;
constexpr double Ratio = WindowWidth / 750.0;
constexpr double TextCoefficient = 1.1;

// The texts of the document's elements under the root that the first screen
// shows: the leaves of `element`, and each `item` of each list as a map of
// its leaves.
class DocumentTexts
{
public:
    explicit DocumentTexts(const QByteArray &xml)
    {
        QXmlStreamReader reader(xml);
        QStringList path;
        QVariantMap item;
        while (!reader.atEnd()) {
            switch (reader.readNext()) {
            case QXmlStreamReader::StartElement:
                path << reader.name().toString();
                break;
            case QXmlStreamReader::Characters:
                if (reader.isWhitespace())
                    break;
                if (path.size() == 3)
                    m_leaves[path.at(1) + u'/' + path.at(2)] = reader.text().toString();
                else if (path.size() == 4)
                    item[path.at(3)] = reader.text().toString();
                break;
            case QXmlStreamReader::EndElement:
                if (path.size() == 3 && !item.isEmpty())
                    m_lists[path.at(1)].append(std::exchange(item, {}));
                path.removeLast();
                break;
            default:
                break;
            }
        }
    }

    QString text(const QString &path) const { return m_leaves.value(path); }
    QVariantList items(const QString &list) const { return m_lists.value(list); }

private:
    QHash<QString, QString> m_leaves;
    QHash<QString, QVariantList> m_lists;
};

QNetworkReply *get(QNetworkAccessManager &network, const QUrl &base, const QString &path)
{
    return network.get(QNetworkRequest(base.resolved(QUrl(u"feeds/"_s + path))));
}

} // namespace

int main(int argc, char *argv[])
{
    const std::optional<qint64> launchUs = LaunchFrame::launchRealtimeUs();
    const QUrl base = argc == 2 ? QUrl(QString::fromLocal8Bit(argv[1])) : QUrl();
    if (!launchUs || !base.isValid()) {
        std::fputs("usage: PROBE_LAUNCH_REALTIME_US=<us> startup_floor BASE\n", stderr);
        return 2;
    }
    int qtArgc = 1;
    QGuiApplication app(qtArgc, argv);
    QGuiApplication::setLayoutDirection(Qt::RightToLeft);
    // As in the app: fontconfig reads every font while the window compiles.
    std::future<bool> fonts = std::async(
        std::launch::async, [] { return QFontDatabase::hasFamily(u"Noto Naskh Arabic"_s); });

    QQmlApplicationEngine engine;
    engine.setInitialProperties({{u"width"_s, WindowWidth},
                                 {u"height"_s, WindowHeight},
                                 {u"ratio"_s, Ratio},
                                 {u"coof"_s, TextCoefficient},
                                 {u"site"_s, base.resolved(QUrl(u"site/"_s)).toString()}});
    const QUrl main(u"qrc:/StartupFloor/StartupFloor.qml"_s);
    const QQmlComponent compiled(&engine, main);
    fonts.wait();
    engine.load(main);
    auto *window = engine.rootObjects().isEmpty()
                       ? nullptr
                       : qobject_cast<QQuickWindow *>(engine.rootObjects().constFirst());
    if (!window)
        return 1;
    LaunchFrame::Watch watch(window, *launchUs, "floor");

    QNetworkAccessManager network;
    QNetworkReply *home = get(network, base, u"getHomePageV2.aspx"_s);
    QNetworkReply *breaking = get(network, base, u"getBreakingNews.aspx"_s);
    QObject::connect(home, &QNetworkReply::finished, window, [home, window, &watch] {
        const DocumentTexts document(home->readAll());
        window->setProperty(
            "weather", QVariantMap{{u"picture"_s, document.text(u"weather/Picture"_s)},
                                   {u"city"_s, document.text(u"weather/city"_s)},
                                   {u"temperature"_s, document.text(u"weather/CurrentTemp"_s)}});
        window->setProperty("topNews", document.items(u"lstTopNews"_s));
        window->setProperty("topVideos", document.items(u"lstTopVideos"_s));
        window->setProperty("latestNews", document.items(u"lstLatestNews"_s));
        watch.arm();
    });
    QObject::connect(breaking, &QNetworkReply::finished, window, [breaking, window] {
        window->setProperty("breakingNews",
                            DocumentTexts(breaking->readAll()).items(u"lstTopBreakingNews"_s));
    });
    return QGuiApplication::exec();
}
