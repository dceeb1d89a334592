#include "PictureNetworkFactory.h"

#include "NetworkTransport.h"

#include <QDir>
#include <QNetworkAccessManager>
#include <QNetworkDiskCache>
#include <QStandardPaths>

using namespace Qt::Literals::StringLiterals;

namespace {

class PictureNetworkManager final : public QNetworkAccessManager
{
public:
    using QNetworkAccessManager::QNetworkAccessManager;

protected:
    QNetworkReply *createRequest(Operation op, const QNetworkRequest &request,
                                 QIODevice *data) override
    {
        // An empty location fails at once, like any unreachable picture.
        if (!NetworkTransport::isAllowedLocation(request.url()))
            return QNetworkAccessManager::createRequest(op, QNetworkRequest(QUrl()), data);
        QNetworkRequest cached(request);
        cached.setAttribute(QNetworkRequest::CacheLoadControlAttribute,
                            QNetworkRequest::PreferCache);
        return QNetworkAccessManager::createRequest(op, cached, data);
    }
};

} // namespace

PictureNetworkFactory::PictureNetworkFactory()
    : PictureNetworkFactory(QStandardPaths::writableLocation(QStandardPaths::CacheLocation) +
                            u"/pictures"_s)
{}

PictureNetworkFactory::PictureNetworkFactory(QString cacheDirectory)
    : m_cacheDirectory(std::move(cacheDirectory))
{}

QNetworkAccessManager *PictureNetworkFactory::create(QObject *parent)
{
    auto *manager = new PictureNetworkManager(parent);
    NetworkTransport::configure(*manager);
    auto *cache = new QNetworkDiskCache(manager);
    cache->setCacheDirectory(m_cacheDirectory);
    cache->setMaximumCacheSize(CacheBytes);
    manager->setCache(cache);
    return manager;
}
