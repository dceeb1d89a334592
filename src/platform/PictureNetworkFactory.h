#pragma once

#include <QQmlNetworkAccessManagerFactory>
#include <QString>

// The network managers QML loads pictures with: the same location rules as
// the feed transport, and one disk cache shared by all of them, so a screen
// made again after a pop shows its pictures without downloading them again.
class PictureNetworkFactory final : public QQmlNetworkAccessManagerFactory
{
public:
    static constexpr qint64 CacheBytes = 100 * 1024 * 1024;

    // The platform's cache folder.
    PictureNetworkFactory();
    explicit PictureNetworkFactory(QString cacheDirectory);

    QNetworkAccessManager *create(QObject *parent) override;

private:
    QString m_cacheDirectory;
};
