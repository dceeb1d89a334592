#pragma once

#include <QColor>
#include <QObject>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

class Device;

// The constants and small operations that every screen and list item uses.
// Only the four size values change, and only through ResizeMe.
class SharedConstants : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the shell")

    Q_PROPERTY(int ValDesignWidth READ ValDesignWidth CONSTANT FINAL)
    Q_PROPERTY(double AppWidth READ AppWidth NOTIFY sizeChanged FINAL)
    Q_PROPERTY(double AppHeight READ AppHeight NOTIFY sizeChanged FINAL)
    Q_PROPERTY(double Ratio READ Ratio NOTIFY sizeChanged FINAL)
    Q_PROPERTY(double MenuWidth READ MenuWidth NOTIFY sizeChanged FINAL)
    Q_PROPERTY(QString strPullText MEMBER strPullText CONSTANT FINAL)
    Q_PROPERTY(QString strReleaseText MEMBER strReleaseText CONSTANT FINAL)
    Q_PROPERTY(QString strLoadingText MEMBER strLoadingText CONSTANT FINAL)
    Q_PROPERTY(int intMainLoaderWidth MEMBER intMainLoaderWidth CONSTANT FINAL)
    Q_PROPERTY(int intMainLoaderHeight MEMBER intMainLoaderHeight CONSTANT FINAL)
    Q_PROPERTY(int intDefaultImageWidth MEMBER intDefaultImageWidth CONSTANT FINAL)
    Q_PROPERTY(QString errorMsgInternetConnection MEMBER errorMsgInternetConnection CONSTANT FINAL)
    Q_PROPERTY(QString errorMsgVideoCorrupted MEMBER errorMsgVideoCorrupted CONSTANT FINAL)
    Q_PROPERTY(QString strTopNewsValue MEMBER strTopNewsValue CONSTANT FINAL)
    Q_PROPERTY(QColor strCategoryColor_Inactive MEMBER strCategoryColor_Inactive CONSTANT FINAL)
    Q_PROPERTY(QColor strCategoryColor_Active MEMBER strCategoryColor_Active CONSTANT FINAL)
    Q_PROPERTY(QString strFeedsLocation READ strFeedsLocation CONSTANT FINAL)
    Q_PROPERTY(QString strSiteLocation READ strSiteLocation CONSTANT FINAL)
    Q_PROPERTY(QString strMakerLocation READ strMakerLocation CONSTANT FINAL)
    Q_PROPERTY(QString NewsImagesLocation READ NewsImagesLocation CONSTANT FINAL)
    Q_PROPERTY(QString VideosImagesLocation READ VideosImagesLocation CONSTANT FINAL)
    Q_PROPERTY(QString WeatherImagesLocation READ WeatherImagesLocation CONSTANT FINAL)
    Q_PROPERTY(QString GalleryImagesLocation READ GalleryImagesLocation CONSTANT FINAL)
    Q_PROPERTY(QString ACTION_BAR_MODE_NONE MEMBER ACTION_BAR_MODE_NONE CONSTANT FINAL)

public:
    static constexpr int DesignWidth = 750;
    static constexpr double DesignMenuWidth = 602;

    SharedConstants(const QUrl &feedsLocation, const QUrl &siteLocation, const QUrl &makerLocation,
                    Device &device, QObject *parent = nullptr);

    const QString strPullText;
    const QString strReleaseText;
    const QString strLoadingText;
    const int intMainLoaderWidth = 85;
    const int intMainLoaderHeight = 23;
    const int intDefaultImageWidth = 262;
    const QString errorMsgInternetConnection;
    const QString errorMsgVideoCorrupted;
    const QString strTopNewsValue;
    const QColor strCategoryColor_Inactive;
    const QColor strCategoryColor_Active;
    const QString ACTION_BAR_MODE_NONE;

    int ValDesignWidth() const { return DesignWidth; }
    double AppWidth() const { return m_appWidth; }
    double AppHeight() const { return m_appHeight; }
    double Ratio() const { return m_ratio; }
    double MenuWidth() const { return m_menuWidth; }

    QString strFeedsLocation() const { return m_feedsLocation; }
    QString strSiteLocation() const { return m_siteLocation; }
    // The maker's web site, opened in the browser.
    QString strMakerLocation() const { return m_makerLocation; }
    QString NewsImagesLocation() const;
    QString VideosImagesLocation() const;
    QString WeatherImagesLocation() const;
    QString GalleryImagesLocation() const;
    // A picture of a document: its image folder followed by the file name.
    // An empty or blank name is no picture: an empty location, so nothing is
    // requested (not the folder itself) and the placeholder stays.
    static QString pictureLocation(const QString &folder, const QString &fileName);

    // The site's pages of an article and of a video. The id and the title are
    // each escaped as one path segment, so neither can leave its place.
    Q_INVOKABLE QString getNewsUrl(const QString &newsId, const QString &title) const;
    Q_INVOKABLE QString getVideoUrl(const QString &videoId, const QString &title) const;

    // Takes the application's current size from the device.
    Q_INVOKABLE void ResizeMe();

Q_SIGNALS:
    void sizeChanged();

private:
    Device &m_device;
    const QString m_feedsLocation;
    const QString m_siteLocation;
    const QString m_makerLocation;
    double m_appWidth = DesignWidth;
    double m_appHeight = DesignWidth;
    double m_ratio = 1;
    double m_menuWidth = 1;
};
