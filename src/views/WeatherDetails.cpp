#include "WeatherDetails.h"

#include "feed/FeedElement.h"
#include "platform/WebAddress.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// The document gives whole locations. A local one (file:, qrc:) or one
// without a scheme would make the picture reader open something on the
// device, so only web locations are shown. Blanks around the text are the
// document's layout.
QUrl webPicture(const QString &location)
{
    const QUrl url(location.trimmed());
    return WebAddress::isWeb(url) ? url : QUrl();
}

} // namespace

void WeatherDetails::fill(const FeedElement &city)
{
    m_cityName = city.text(u"cityName");
    m_lastUpdated = city.text(u"LastUpdated");
    m_temperature = city.text(u"CurrentTemperature");
    m_currentState = city.text(u"CurrentState");
    // Today's values carry no unit; the colons differ on purpose.
    m_high = u"H:"_s + city.text(u"D1High");
    m_low = u"L :"_s + city.text(u"D1Low");
    m_wind = city.text(u"windCondition") + u" Km/h"_s;
    m_humidity = city.text(u"Humidity");
    m_picture = webPicture(city.text(u"D1Picture"));
    m_background = webPicture(city.text(u"BGweather"));
    for (qsizetype d = 0; d < qsizetype(m_days.size()); ++d) {
        const QString prefix = u'D' + QString::number(d + 2);
        Day &day = m_days[d];
        day.name = city.text(QString(prefix + u"Name"_s));
        day.month =
            city.text(QString(prefix + u"Num"_s)) + u' ' + city.text(QString(prefix + u"Month"_s));
        day.high = u"H: "_s + city.text(QString(prefix + u"High"_s)) + u" C°"_s;
        day.low = u"L: "_s + city.text(QString(prefix + u"Low"_s)) + u" C°"_s;
        day.picture = webPicture(city.text(QString(prefix + u"Picture"_s)));
    }
    m_picturesShown = true;
    Q_EMIT filled();
}
