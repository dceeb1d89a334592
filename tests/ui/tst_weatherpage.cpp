#include "AppUnderTest.h"
#include "Components/PopupPair.h"
#include "feed/PullToRefresh.h"
#include "views/WeatherView.h"

#include <QAccessible>
#include <QColor>
#include <QImage>
#include <QJsonObject>
#include <QQmlContext>
#include <QQmlExtensionPlugin>
#include <QQmlProperty>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QTest>

Q_IMPORT_QML_PLUGIN(DovrelPlugin)

using namespace Qt::Literals::StringLiterals;

// The weather screen by taps in the real app under an X server, against the
// sample server, at the phone's size unless DOVREL_TEST_WINDOW_SIZE names
// another: the action bar's weather strip opens it on the city "2", a tap on
// another city shows it without asking the server, a city whose fields are
// empty shows the fixed texts alone, a pull asks again and keeps the chosen
// city, and the strip follows the window's width. Each state is saved once
// it has been drawn.
class TestWeatherPage : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init() { QTest::failOnWarning(QRegularExpression(u".*"_s)); }
    void weatherStripOpensTheWeatherScreen();
    void stripStartsAtTheRightAndMarksTheChosenCity();
    void cityTapShowsItWithoutARequest();
    void cityWithoutReadingsShowsTheFixedTextsAlone_data();
    void cityWithoutReadingsShowsTheFixedTextsAlone();
    void pullAsksAgainAndKeepsTheCity();
    void stripTakesTheWidthOfTheWindow();

private:
    QQuickItem *item(const QString &objectName) const { return m_app.item(objectName); }
    DovrelNewsMobileApp &shell() { return m_app.runtime().shell(); }
    WeatherView *screen() { return qobject_cast<WeatherView *>(shell().currentScreen()); }
    QString shown(const QString &objectName) const
    {
        const QQuickItem *label = item(objectName);
        return label ? label->property("text").toString() : u"(none)"_s;
    }
    QPointF centreOf(const QQuickItem *it) const
    {
        return it->mapToScene({it->width() / 2, it->height() / 2});
    }
    void tap(const QQuickItem *target)
    {
        QVERIFY(target && target->isVisible());
        QTest::mouseClick(m_app.runtime().window(), Qt::LeftButton, {}, centreOf(target).toPoint());
    }
    // The strip's item of that index, made and shown.
    QQuickItem *cityItem(int index) const
    {
        for (QQuickItem *candidate : m_app.items(u"WeatherLstRender"_s)) {
            if (candidate->isVisible() && candidate->property("index").toInt() == index)
                return candidate;
        }
        return nullptr;
    }
    QQuickItem *inCity(int index, const QString &objectName) const
    {
        QQuickItem *city = cityItem(index);
        return city ? city->findChild<QQuickItem *>(objectName) : nullptr;
    }
    // Taps a city of the strip once the page rests and the city lies
    // whole in the strip's view.
    void tapCity(int index)
    {
        QQuickItem *strip = item(u"lstCities"_s);
        QMetaObject::invokeMethod(strip, "positionViewAtIndex", Q_ARG(int, index),
                                  Q_ARG(int, 4 /* ListView.Contain */));
        QTRY_VERIFY_WITH_TIMEOUT(
            m_app.pageAtRest() && !strip->property("moving").toBool() &&
                inCity(index, u"menuItem"_s) &&
                strip->mapRectToScene(strip->boundingRect())
                    .contains(inCity(index, u"menuItem"_s)
                                  ->mapRectToScene(inCity(index, u"menuItem"_s)->boundingRect())),
            15000);
        tap(inCity(index, u"menuItem"_s));
    }
    // The cities whose label is drawn as the chosen one, and those whose
    // marker shows, by index.
    QList<int> citiesDrawnChosen() const
    {
        QList<int> chosen;
        for (int index = 0; index < 8; ++index) {
            const QQuickItem *label = inCity(index, u"menuItemText"_s);
            if (label && label->property("color").value<QColor>() == QColor(u"#051F40"_s))
                chosen << index;
        }
        return chosen;
    }
    QList<int> citiesWithMarker() const
    {
        QList<int> marked;
        for (int index = 0; index < 8; ++index) {
            const QQuickItem *arrow = inCity(index, u"imgArrow"_s);
            if (arrow && arrow->isVisible())
                marked << index;
        }
        return marked;
    }
    // The page at rest and drawn so: the strip's background at both ends of
    // its top line. A frame may still show the slide when the pages' places
    // already say it has ended.
    bool drawnAtRest()
    {
        if (!m_app.pageAtRest())
            return false;
        const QQuickItem *strip = item(u"MenuScroller1"_s);
        const QImage frame = m_app.runtime().window()->grabWindow();
        const QColor background(u"#f2f2f2"_s);
        return frame.pixelColor(strip->mapToScene({2, 2}).toPoint()) == background &&
               frame.pixelColor(strip->mapToScene({strip->width() - 2, 2}).toPoint()) == background;
    }
    void screenshot(const QString &name)
    {
        QTRY_VERIFY_WITH_TIMEOUT(drawnAtRest(), 15000);
        QVERIFY(m_app.screenshot(name + u'-' + m_size));
    }

    AppUnderTest m_app;
    QString m_size;
};

void TestWeatherPage::initTestCase()
{
    m_size = AppUnderTest::windowSize();
    QString error;
    QVERIFY2(m_app.startInWindow(&error), qPrintable(error));
    QTRY_VERIFY(item(u"homeScroller"_s));
    QTRY_COMPARE_WITH_TIMEOUT(item(u"homeScroller"_s)->property("count").toInt(), 30, 20000);
    QTRY_VERIFY(!shown(u"lblCity"_s).isEmpty());
}

void TestWeatherPage::weatherStripOpensTheWeatherScreen()
{
    m_app.server().reset();
    QTRY_VERIFY(m_app.pageAtRest());
    tap(item(u"VGlblWeatherTouchTarget"_s));
    QTRY_VERIFY(screen());
    QTRY_VERIFY(item(u"WeatherView"_s) && !item(u"HomeSmallView"_s));
    QTRY_COMPARE_WITH_TIMEOUT(item(u"lstCities"_s)->property("count").toInt(), 8, 20000);
    QTRY_VERIFY(!item(u"loaderPopup"_s) || !item(u"loaderPopup"_s)->isVisible());

    // The city "2" of the sample site, with the fixed texts around its values.
    QCOMPARE(shown(u"lblCityName"_s), u"الرياض"_s);
    QCOMPARE(shown(u"lblTemperature"_s), u"24"_s);
    QCOMPARE(shown(u"lblHigh"_s), u"H:29"_s);
    QCOMPARE(shown(u"lblLow"_s), u"L :17"_s);
    QCOMPARE(shown(u"lblWindC"_s), u"18 Km/h"_s);
    QCOMPARE(shown(u"lblHumidity"_s), u"22%"_s);
    QCOMPARE(shown(u"lblD2Name"_s), u"السبت"_s);
    QCOMPARE(shown(u"lblD2Month"_s), u"15 مارس"_s);
    QCOMPARE(shown(u"lblD2High"_s), u"H: 30 C°"_s);
    QCOMPARE(shown(u"lblD4Low"_s), u"L: 15 C°"_s);
    // Its pictures come from the locations the document gives.
    for (const char *picture : {"weatherPicture1", "imgPicture", "imgD2", "imgD3", "imgD4"}) {
        QQuickItem *image = item(QString::fromLatin1(picture));
        QVERIFY(image->isVisible());
        QTRY_COMPARE_WITH_TIMEOUT(image->property("status").toInt(), 1 /* Image.Ready */, 15000);
        QVERIFY(
            image->property("source").toUrl().path().startsWith(u"/site/weatherstateimages/"_s));
    }

    // A desktop has no back key, so the back control shows; the action
    // bar's weather strip stays.
    QVERIFY(item(u"imageBack"_s)->isVisible());
    QVERIFY(item(u"VGlblWeather"_s)->isVisible());
    QCOMPARE(m_app.server().requestsTo(u"feeds/getweather.aspx"_s), 1);
    screenshot(u"weather"_s);
}

void TestWeatherPage::stripStartsAtTheRightAndMarksTheChosenCity()
{
    QQuickItem *scroller = item(u"MenuScroller1"_s);
    QCOMPARE(scroller->width(), double(m_app.runtime().window()->width()));
    // Right to left: the first city at the strip's right-hand end, the
    // second to its left.
    QQuickItem *strip = item(u"lstCities"_s);
    QMetaObject::invokeMethod(strip, "positionViewAtBeginning");
    QTRY_VERIFY(cityItem(0) && cityItem(1));
    const QQuickItem *first = cityItem(0);
    QCOMPARE(first->mapToScene({first->width(), 0}).x(),
             strip->mapToScene({strip->width(), 0}).x());
    QVERIFY(cityItem(1)->mapToScene({0, 0}).x() < first->mapToScene({0, 0}).x());

    QCOMPARE(citiesDrawnChosen(), QList<int>{1});
    QCOMPARE(citiesWithMarker(), QList<int>{1});
    const QQuickItem *other = inCity(0, u"menuItemText"_s);
    QCOMPARE(other->property("color").value<QColor>(), QColor(u"#969696"_s));
    // A separator after every city but the last, which takes no room for it.
    QVERIFY(inCity(0, u"image1"_s)->isVisible());
    QMetaObject::invokeMethod(strip, "positionViewAtEnd");
    QTRY_VERIFY(cityItem(7));
    QVERIFY(!inCity(7, u"image1"_s)->isVisible());
    QCOMPARE(cityItem(7)->width(), inCity(7, u"menuItem"_s)->width());
    QVERIFY(inCity(6, u"image1"_s)->isVisible());
    // Each city is a button a finger can take, named in Arabic for a screen
    // reader, which also hears which city is chosen.
    for (const auto &[index, name] :
         {std::pair{6, u"الطقس في الكويت"_s}, std::pair{7, u"الطقس في مسقط"_s}}) {
        QQuickItem *city = inCity(index, u"menuItem"_s);
        QVERIFY(city->width() >= 44 && city->height() >= 44);
        const auto accessible = [city](const QString &property) {
            return QQmlProperty(city, u"Accessible."_s + property, qmlContext(city)).read();
        };
        QCOMPARE(accessible(u"name"_s).toString(), name);
        QCOMPARE(accessible(u"role"_s).toInt(), int(QAccessible::Button));
        QCOMPARE(accessible(u"checked"_s).toBool(), false);
    }
    QMetaObject::invokeMethod(strip, "positionViewAtBeginning");
}

void TestWeatherPage::cityTapShowsItWithoutARequest()
{
    m_app.server().reset();
    tapCity(0);
    QTRY_COMPARE(shown(u"lblCityName"_s), u"دبي"_s);
    QCOMPARE(shown(u"lblTemperature"_s), u"31"_s);
    QCOMPARE(shown(u"lblHigh"_s), u"H:34"_s);
    QCOMPARE(shown(u"lblD2High"_s), u"H: 35 C°"_s);
    QCOMPARE(screen()->lblMycityId(), u"1"_s);
    QTRY_COMPARE(citiesDrawnChosen(), QList<int>{0});
    QCOMPARE(citiesWithMarker(), QList<int>{0});
    // Its background came through the server after the tap: the server has
    // seen all that the tap sent, and that was no weather request.
    QTRY_COMPARE_WITH_TIMEOUT(item(u"imgPicture"_s)->property("status").toInt(), 1, 15000);
    const QJsonArray log = m_app.server().log();
    bool backgroundAsked = false;
    for (const QJsonValue &entry : log) {
        const QString path = entry.toObject().value(u"path"_s).toString();
        QVERIFY2(path != "feeds/getweather.aspx"_L1, "a tap asked for the document again");
        backgroundAsked |= path == "site/weatherstateimages/bg-sunny.png"_L1;
    }
    QVERIFY(backgroundAsked);
    screenshot(u"weather-city-tapped"_s);
}

void TestWeatherPage::cityWithoutReadingsShowsTheFixedTextsAlone_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("city");
    QTest::addColumn<QStringList>(
        "texts");                       // lblHigh, lblLow, lblWindC, lblD2High, lblD3High, lblD4Low
    QTest::addColumn<bool>("pictures"); // whether today's picture loads

    QTest::addRow("every field empty")
        << 6 << u"الكويت"_s
        << QStringList{u"H:"_s, u"L :"_s, u" Km/h"_s, u"H:  C°"_s, u"H:  C°"_s, u"L:  C°"_s}
        << false;
    QTest::addRow("the last two days missing")
        << 7 << u"مسقط"_s
        << QStringList{u"H:30"_s, u"L :22"_s, u"12 Km/h"_s, u"H: 31 C°"_s, u"H:  C°"_s, u"L:  C°"_s}
        << true;
}

void TestWeatherPage::cityWithoutReadingsShowsTheFixedTextsAlone()
{
    QFETCH(int, index);
    QFETCH(QString, city);
    QFETCH(QStringList, texts);
    QFETCH(bool, pictures);

    tapCity(index);
    QTRY_COMPARE(shown(u"lblCityName"_s), city);
    const QStringList seen{shown(u"lblHigh"_s),   shown(u"lblLow"_s),    shown(u"lblWindC"_s),
                           shown(u"lblD2High"_s), shown(u"lblD3High"_s), shown(u"lblD4Low"_s)};
    QCOMPARE(seen, texts);
    QCOMPARE(citiesDrawnChosen(), QList<int>{index});
    QQuickItem *today = item(u"weatherPicture1"_s);
    QVERIFY(today->isVisible());
    if (pictures)
        QTRY_COMPARE_WITH_TIMEOUT(today->property("status").toInt(), 1, 15000);
    else
        QCOMPARE(today->property("source").toUrl(), QUrl());
    QVERIFY(item(u"imgD3"_s)->property("source").toUrl().isEmpty());
    screenshot(u"weather-city-"_s + QString::number(index + 1));
}

void TestWeatherPage::pullAsksAgainAndKeepsTheCity()
{
    tapCity(0);
    QTRY_COMPARE(shown(u"lblCityName"_s), u"دبي"_s);
    m_app.server().reset();
    QQuickWindow *window = m_app.runtime().window();
    QQuickItem *scroller = item(u"WeatherScroller"_s);
    QTRY_VERIFY(!scroller->property("moving").toBool());

    // Pulled well past the trigger, in small steps, and released.
    const QPoint start = scroller->mapToScene({scroller->width() / 2, 40}).toPoint();
    QTest::mousePress(window, Qt::LeftButton, {}, start);
    for (int step = 1; step <= 12; ++step)
        QTest::mouseMove(window, start + QPoint(0, 25 * step), 16);
    QTRY_COMPARE(screen()->pull()->state(), u"pulled"_s);
    QTest::mouseRelease(window, Qt::LeftButton, {}, start + QPoint(0, 300), 16);

    // Refreshed without the loading popup; the chosen city stays.
    QTRY_COMPARE(m_app.server().requestsTo(u"feeds/getweather.aspx"_s), 1);
    QVERIFY(!screen()->popups()->loader()->opened());
    QTRY_COMPARE_WITH_TIMEOUT(screen()->hfIsLoading(), u"0"_s, 15000);
    QTRY_COMPARE(screen()->pull()->state(), u"normal"_s);
    QCOMPARE(shown(u"lblCityName"_s), u"دبي"_s);
    QCOMPARE(citiesDrawnChosen(), QList<int>{0});
    QTRY_VERIFY(!scroller->property("moving").toBool());
    QCOMPARE(scroller->property("contentY").toDouble(), 0.0);
}

void TestWeatherPage::stripTakesTheWidthOfTheWindow()
{
    QQuickWindow *window = m_app.runtime().window();
    const QSize size = window->size();
    QQuickItem *strip = item(u"MenuScroller1"_s);
    for (const int width : {size.width() + 120, size.width()}) {
        window->resize(width, size.height());
        QTRY_COMPARE(window->width(), width);
        QTRY_COMPARE(strip->width(), double(width));
        // The chosen city is still marked at its place.
        QTRY_COMPARE(citiesDrawnChosen(), QList<int>{0});
    }
}

QTEST_MAIN(TestWeatherPage)
#include "tst_weatherpage.moc"
