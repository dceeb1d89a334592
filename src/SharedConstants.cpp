/*
 * Supplies the fixed texts, colours and web locations, and scales the layout to the device. The
 * three locations are turned into encoded text once, in the constructor, and the folder and page
 * addresses are put together from the site's text on each call. The sizes keep their defaults
 * until ResizeMe() runs.
 */
#include "SharedConstants.h"

#include "platform/Device.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// A slash is escaped too, so "a/b" becomes "a%2Fb" and stays one segment. The result is pure
// ASCII, so Latin-1 loses nothing.
QString pathSegment(const QString &text)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(text));
}

} // namespace

SharedConstants::SharedConstants(const QUrl &feedsLocation, const QUrl &siteLocation,
                                 const QUrl &makerLocation, Device &device, QObject *parent)
    : QObject(parent), strPullText(u"اسحب للتحديث..."_s), strReleaseText(u"حرر للتحديث"_s),
      strLoadingText(u"تحميل..."_s),
      errorMsgInternetConnection(
          u"Unable to receive data. \r\nPlease check your internet connection "_s),
      errorMsgVideoCorrupted(u"Unable to play video."_s), strTopNewsValue(u"Top"_s),
      strCategoryColor_Inactive(u"#D4D4D4"_s), strCategoryColor_Active(u"#FFFFFF"_s),
      ACTION_BAR_MODE_NONE(u"none"_s), m_device(device),
      m_feedsLocation(feedsLocation.toString(QUrl::FullyEncoded)),
      m_siteLocation(siteLocation.toString(QUrl::FullyEncoded)),
      m_makerLocation(makerLocation.toString(QUrl::FullyEncoded))
{}

// Plain concatenation, here and in the functions below: the site location must end with a slash,
// or the folder's name would run into its last part.
QString SharedConstants::NewsImagesLocation() const
{
    return m_siteLocation + u"newsimages/"_s;
}

QString SharedConstants::VideosImagesLocation() const
{
    return m_siteLocation + u"VideosImages/"_s;
}

QString SharedConstants::WeatherImagesLocation() const
{
    return m_siteLocation + u"weatherstateimages/"_s;
}

QString SharedConstants::GalleryImagesLocation() const
{
    return m_siteLocation + u"GalleryImages/"_s;
}

QString SharedConstants::pictureLocation(const QString &folder, const QString &fileName)
{
    // Trimming serves the test only; a name with blanks around it is appended unchanged.
    if (fileName.trimmed().isEmpty())
        return {};
    return folder + fileName;
}

QString SharedConstants::getNewsUrl(const QString &newsId, const QString &title) const
{
    return m_siteLocation + u"news/"_s + pathSegment(newsId) + u'/' + pathSegment(title);
}

QString SharedConstants::getVideoUrl(const QString &videoId, const QString &title) const
{
    return m_siteLocation + u"videos/"_s + pathSegment(videoId) + u'/' + pathSegment(title) +
           u"/ar"_s;
}

// The width alone sets the scale: 375 wide gives a ratio of 375 / 750 = 0.5 and a menu width of
// 602 * 0.5 = 301.
void SharedConstants::ResizeMe()
{
    const QSizeF size = m_device.applicationSize();
    m_appWidth = size.width();
    m_appHeight = size.height();
    m_ratio = m_appWidth / DesignWidth;
    m_menuWidth = DesignMenuWidth * m_ratio;
    // One signal serves all four sizes, so it comes after the last of them is set; otherwise a
    // binding could mix old and new values.
    Q_EMIT sizeChanged();
}
