// Picture replies through the app's picture managers (PictureNetworkFactory:
// its location rules, size and time guards and the reply that can answer
// from the disk cache), beside a bare network manager with its own disk
// cache and the same request settings, in one run. Each round fetches COUNT
// distinct pictures one after another, first over loopback HTTP into an
// empty cache, then again from that cache; the rounds alternate the two
// managers, each with fresh cache folders.
//
//   picture_probe BASE [COUNT] [ROUNDS]     defaults 300 and 7
//
// Prints the median time per picture of each, and their ratio.

#include "platform/NetworkTransport.h"
#include "platform/PictureNetworkFactory.h"
#include "platform/QtClock.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkDiskCache>
#include <QNetworkReply>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace {

struct Pass
{
    double networkMs = 0; // per picture
    double cacheMs = 0;
    bool ok = true;
};

// One picture at a time; false when one did not arrive.
bool fetchAll(QNetworkAccessManager &manager, const std::vector<QUrl> &urls, bool bare,
              double *msPerPicture)
{
    QElapsedTimer elapsed;
    elapsed.start();
    bool ok = true;
    for (const QUrl &url : urls) {
        QNetworkRequest request(url);
        if (bare) {
            // What the picture managers set on every request.
            NetworkTransport::configure(request);
            request.setAttribute(QNetworkRequest::CacheLoadControlAttribute,
                                 QNetworkRequest::PreferCache);
            request.setAttribute(QNetworkRequest::HttpPipeliningAllowedAttribute, false);
            request.setTransferTimeout(20000);
        }
        QNetworkReply *reply = manager.get(request);
        QEventLoop loop;
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        loop.exec();
        ok = ok && reply->error() == QNetworkReply::NoError && reply->readAll().size() > 100;
        delete reply;
    }
    *msPerPicture = double(elapsed.nsecsElapsed()) / 1e6 / double(urls.size());
    return ok;
}

Pass measure(bool bare, const std::vector<QUrl> &urls, Clock &clock)
{
    QTemporaryDir cache;
    QObject owner;
    QNetworkAccessManager *manager = nullptr;
    PictureNetworkFactory factory(clock, cache.path(), {});
    if (bare) {
        manager = new QNetworkAccessManager(&owner);
        NetworkTransport::configure(*manager);
        auto *diskCache = new QNetworkDiskCache(manager);
        diskCache->setCacheDirectory(cache.path());
        diskCache->setMaximumCacheSize(PictureNetworkFactory::CacheBytes);
        manager->setCache(diskCache);
    } else {
        manager = factory.create(&owner);
    }
    Pass pass;
    pass.ok = fetchAll(*manager, urls, bare, &pass.networkMs) &&
              fetchAll(*manager, urls, bare, &pass.cacheMs);
    return pass;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: picture_probe BASE [COUNT] [ROUNDS]\n");
        return 2;
    }
    const QUrl base(QString::fromLocal8Bit(argv[1]));
    const int count = argc > 2 ? std::max(1, std::atoi(argv[2])) : 300;
    const int rounds = argc > 3 ? std::max(1, std::atoi(argv[3])) : 7;
    std::vector<QUrl> urls;
    for (int i = 0; i < count; ++i)
        urls.push_back(base.resolved(QUrl(u"site/newsimages/n%1.png"_s.arg(1001 + i))));

    QtClock clock;
    // The server makes each picture once; both sides are then served alike.
    if (!measure(true, urls, clock).ok) {
        std::fprintf(stderr, "picture_probe: pictures did not arrive from %s\n", argv[1]);
        return 1;
    }
    std::vector<double> appNetwork, appCache, bareNetwork, bareCache;
    for (int round = 0; round < rounds; ++round) {
        for (const bool bare : {false, true}) {
            const Pass pass = measure(bare, urls, clock);
            if (!pass.ok) {
                std::fprintf(stderr, "picture_probe: a picture did not arrive\n");
                return 1;
            }
            (bare ? bareNetwork : appNetwork).push_back(pass.networkMs);
            (bare ? bareCache : appCache).push_back(pass.cacheMs);
        }
    }
    const auto print = [](const char *what, double app, double bare) {
        std::printf("%-26s app %.3f ms/picture, bare %.3f ms/picture, ratio %.2f\n", what, app,
                    bare, app / bare);
    };
    std::printf("%d pictures, median of %d rounds\n", count, rounds);
    print("over loopback HTTP:", median(appNetwork), median(bareNetwork));
    print("from the disk cache:", median(appCache), median(bareCache));
    return 0;
}
