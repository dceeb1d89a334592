/*
 * Turns one city element into finished label texts and picture locations that bindings read back
 * through the getters. A fill writes the general and D1 values into plain fields, then D2 to D4
 * into the array of days, and emits one signal at the end. That signal notifies for each property,
 * so a single emission refreshes the whole area.
 */
#pragma once

#include <QObject>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <array>

class FeedElement;

// The weather screen's detail area: one city's current weather and its
// three-day outlook, as the labels show them. Empty, with the pictures out
// of the layout, until a city fills it; each fill replaces every field.
class WeatherDetails : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by the weather screen")
    Q_PROPERTY(bool picturesShown READ picturesShown NOTIFY filled FINAL)
    Q_PROPERTY(QString lblCityName READ lblCityName NOTIFY filled FINAL)
    Q_PROPERTY(QString lblLastUpdateTime READ lblLastUpdateTime NOTIFY filled FINAL)
    Q_PROPERTY(QString lblTemperature READ lblTemperature NOTIFY filled FINAL)
    Q_PROPERTY(QString lblCurrentState READ lblCurrentState NOTIFY filled FINAL)
    Q_PROPERTY(QString lblHigh READ lblHigh NOTIFY filled FINAL)
    Q_PROPERTY(QString lblLow READ lblLow NOTIFY filled FINAL)
    Q_PROPERTY(QString lblWindC READ lblWindC NOTIFY filled FINAL)
    Q_PROPERTY(QString lblHumidity READ lblHumidity NOTIFY filled FINAL)
    Q_PROPERTY(QUrl weatherPicture1 READ weatherPicture1 NOTIFY filled FINAL)
    Q_PROPERTY(QUrl imgPicture READ imgPicture NOTIFY filled FINAL)
    Q_PROPERTY(QString lblD2Name READ lblD2Name NOTIFY filled FINAL)
    Q_PROPERTY(QString lblD3Name READ lblD3Name NOTIFY filled FINAL)
    Q_PROPERTY(QString lblD4Name READ lblD4Name NOTIFY filled FINAL)
    Q_PROPERTY(QString lblD2Month READ lblD2Month NOTIFY filled FINAL)
    Q_PROPERTY(QString lblD3Month READ lblD3Month NOTIFY filled FINAL)
    Q_PROPERTY(QString lblD4Month READ lblD4Month NOTIFY filled FINAL)
    Q_PROPERTY(QString lblD2High READ lblD2High NOTIFY filled FINAL)
    Q_PROPERTY(QString lblD3High READ lblD3High NOTIFY filled FINAL)
    Q_PROPERTY(QString lblD4High READ lblD4High NOTIFY filled FINAL)
    Q_PROPERTY(QString lblD2Low READ lblD2Low NOTIFY filled FINAL)
    Q_PROPERTY(QString lblD3Low READ lblD3Low NOTIFY filled FINAL)
    Q_PROPERTY(QString lblD4Low READ lblD4Low NOTIFY filled FINAL)
    Q_PROPERTY(QUrl imgD2 READ imgD2 NOTIFY filled FINAL)
    Q_PROPERTY(QUrl imgD3 READ imgD3 NOTIFY filled FINAL)
    Q_PROPERTY(QUrl imgD4 READ imgD4 NOTIFY filled FINAL)

public:
    using QObject::QObject;

    // Shows a City element of the weather document. Its pictures are
    // complete locations; only web ones are kept, anything else shows none.
    void fill(const FeedElement &city);

    // False until the first fill, then true for good, since nothing sets it back. A city without a
    // usable picture still turns it on.
    bool picturesShown() const { return m_picturesShown; }
    const QString &lblCityName() const { return m_cityName; }
    const QString &lblLastUpdateTime() const { return m_lastUpdated; }
    const QString &lblTemperature() const { return m_temperature; }
    const QString &lblCurrentState() const { return m_currentState; }
    // Today's texts have their label built in but no unit: a D1High of 31 reads "H:31", while the
    // same value on a later day reads "H: 31 C°".
    const QString &lblHigh() const { return m_high; }
    const QString &lblLow() const { return m_low; }
    // The unit is appended without a check, so an empty windCondition reads " Km/h".
    const QString &lblWindC() const { return m_wind; }
    const QString &lblHumidity() const { return m_humidity; }
    const QUrl &weatherPicture1() const { return m_picture; }
    const QUrl &imgPicture() const { return m_background; }
    // The number in these names is the document's day number, two above the array index: D2 is
    // m_days[0] and D4 is m_days[2]. The indices are fixed and unchecked, so the array must keep
    // at least three entries.
    const QString &lblD2Name() const { return m_days[0].name; }
    const QString &lblD3Name() const { return m_days[1].name; }
    const QString &lblD4Name() const { return m_days[2].name; }
    // Day number and month joined by one blank, such as "14 May". With both empty the text is that
    // blank, not an empty string.
    const QString &lblD2Month() const { return m_days[0].month; }
    const QString &lblD3Month() const { return m_days[1].month; }
    const QString &lblD4Month() const { return m_days[2].month; }
    const QString &lblD2High() const { return m_days[0].high; }
    const QString &lblD3High() const { return m_days[1].high; }
    const QString &lblD4High() const { return m_days[2].high; }
    const QString &lblD2Low() const { return m_days[0].low; }
    const QString &lblD3Low() const { return m_days[1].low; }
    const QString &lblD4Low() const { return m_days[2].low; }
    const QUrl &imgD2() const { return m_days[0].picture; }
    const QUrl &imgD3() const { return m_days[1].picture; }
    const QUrl &imgD4() const { return m_days[2].picture; }

Q_SIGNALS:
    // Emitted once per fill, after the last field is written, so a handler reads the values of one
    // city only. It fires even when the new values equal the old ones.
    void filled();

private:
    struct Day
    {
        QString name;
        QString month;
        QString high;
        QString low;
        QUrl picture;
    };

    bool m_picturesShown = false;
    QString m_cityName;
    QString m_lastUpdated;
    QString m_temperature;
    QString m_currentState;
    QString m_high;
    QString m_low;
    QString m_wind;
    QString m_humidity;
    QUrl m_picture;
    QUrl m_background;
    // fill() takes its loop bound from this size: a fourth entry would make it read the D5 texts
    // too, but would need getters of its own to be shown.
    std::array<Day, 3> m_days;
};
