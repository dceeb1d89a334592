#include "DovrelNewsMobileApp.h"
#include "FakeServices.h"
#include "feed/SavedAtLine.h"
#include "views/Screen.h"

#include <QTest>

using namespace Qt::Literals::StringLiterals;

Q_DECLARE_METATYPE(SavedAnswers::Kind)

namespace {

QByteArray article(const QByteArray &id)
{
    return "<Article><lstNewsDetails><news><Title>عنوان الخبر " + id +
           "</Title><CategoryName>اقتصاد</CategoryName><CategoryID>12</CategoryID>"
           "<LongDescription><![CDATA[<p>نص الخبر</p>]]></LongDescription>"
           "<Picture>single.jpg</Picture></news></lstNewsDetails></Article>";
}

QByteArray weather()
{
    QByteArray xml = "<Weather><Weathers>";
    for (const QByteArray id : {"1", "2", "3"})
        xml += "<City><cityID>" + id + "</cityID><cityName>مدينة " + id +
               "</cityName><CurrentTemperature>2" + id + "</CurrentTemperature></City>";
    return xml + "</Weathers></Weather>";
}

const QByteArray VideoCategories =
    "<VideosCategories><lstVideosCategory>"
    "<Category><Id>31</Id><Name>رياضة</Name><Videos><Video><id>3101</id>"
    "<Name>هدف الموسم</Name></Video></Videos></Category>"
    "<Category><Id>32</Id><Name>اقتصاد</Name><Videos/></Category>"
    "</lstVideosCategory></VideosCategories>";

const QByteArray Highlighted = "<VideoHighlighted><HighlightedVideo><id>2001</id>"
                               "<Name>افتتاح المهرجان</Name><VideoType>1</VideoType>"
                               "<YoutubeVideoID>yt2001</YoutubeVideoID>"
                               "</HighlightedVideo></VideoHighlighted>";

// A property of the screen, or of an object it holds: "lstCities.count".
QVariant read(QObject *object, const QString &path)
{
    const QStringList names = path.split(u'.');
    for (qsizetype i = 0; object && i + 1 < names.size(); ++i)
        object = object->property(names.at(i).toUtf8().constData()).value<QObject *>();
    return object ? object->property(names.last().toUtf8().constData()) : QVariant();
}

} // namespace

// Each screen that reads a document a reader may want again keeps its good
// answer under its own request, and shows it when its request fails, with the
// saved-at line.
class TestKeptScreens : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void screens_data();
    void keptWhenAnswered_data() { screens_data(); }
    void keptWhenAnswered();
    void keptShownWhenOffline_data() { screens_data(); }
    void keptShownWhenOffline();

private:
    struct Fixture
    {
        Screen *open(const QString &screen, const QVariantMap &params)
        {
            shell.push(screen, params);
            fakes.clock.advance(0);
            return shell.currentScreen();
        }
        FakeServices fakes;
        DovrelNewsMobileApp shell{fakes.services(), fakes.settings};
    };
};

void TestKeptScreens::screens_data()
{
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QVariantMap>("params");
    QTest::addColumn<QString>("path");
    QTest::addColumn<SavedAnswers::Kind>("kind");
    QTest::addColumn<QByteArray>("values");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("probe"); // what the screen shows of it
    QTest::addColumn<QVariant>("shown");

    using K = SavedAnswers::Kind;
    QTest::addRow("article") << u"DetailsView"_s << QVariantMap{{u"NewsId"_s, u"815"_s}}
                             << u"getNewsDetails.aspx"_s << K::Article << QByteArray("NewsId=815")
                             << article("815") << u"lblTitle"_s << QVariant(u"عنوان الخبر 815"_s);
    QTest::addRow("weather") << u"WeatherView"_s << QVariantMap{} << u"getweather.aspx"_s
                             << K::Weather << QByteArray() << weather() << u"lstCities.count"_s
                             << QVariant(3);
    QTest::addRow("video categories")
        << u"VideosCategoriesView"_s << QVariantMap{} << u"getVideosCategoriesV2.aspx"_s
        << K::VideoCategories << QByteArray() << VideoCategories << u"lstVideosCategories.count"_s
        << QVariant(2);
    QTest::addRow("highlighted video")
        << u"VideosCategoriesView"_s << QVariantMap{} << u"getVideoHighlighted.aspx"_s
        << K::HighlightedVideo << QByteArray() << Highlighted << u"highlightedVideo.lblName"_s
        << QVariant(u"افتتاح المهرجان"_s);
}

void TestKeptScreens::keptWhenAnswered()
{
    QFETCH(QString, screen);
    QFETCH(QVariantMap, params);
    QFETCH(QString, path);
    QFETCH(SavedAnswers::Kind, kind);
    QFETCH(QByteArray, values);
    QFETCH(QByteArray, body);

    Fixture f;
    f.fakes.transport.setResponder([&](const HttpRequest &request) {
        return request.url.path() == u'/' + path ? FakeTransport::document(body)
                                                 : FakeTransport::document("<r/>");
    });
    f.open(screen, params);
    bool kept = false;
    for (const MemorySavedAnswers::Kept &answer : f.fakes.saved.kept()) {
        if (answer.path == path) {
            QCOMPARE(answer.kind, kind);
            QCOMPARE(answer.values, values);
            QCOMPARE(answer.body, body);
            kept = true;
        }
    }
    QVERIFY(kept);
}

void TestKeptScreens::keptShownWhenOffline()
{
    QFETCH(QString, screen);
    QFETCH(QVariantMap, params);
    QFETCH(QString, path);
    QFETCH(SavedAnswers::Kind, kind);
    QFETCH(QByteArray, values);
    QFETCH(QByteArray, body);
    QFETCH(QString, probe);
    QFETCH(QVariant, shown);

    Fixture f;
    const QDateTime keptAt(QDate(2027, 1, 2), QTime(21, 0), Qt::UTC);
    f.fakes.saved.put(kind, path, values, body, keptAt);
    f.fakes.transport.setResponder([](const HttpRequest &) { return FakeTransport::failure(); });
    Screen *view = f.open(screen, params);
    QCOMPARE(read(view, probe), shown);
    auto *line = read(view, u"savedAtLine"_s).value<SavedAtLine *>();
    QVERIFY(line && line->shown());
    QCOMPARE(line->savedAt(), keptAt);

    // Without it, the screen shows nothing of it, as it always has.
    Fixture empty;
    empty.fakes.transport.setResponder(
        [](const HttpRequest &) { return FakeTransport::failure(); });
    Screen *bare = empty.open(screen, params);
    QVERIFY(read(bare, probe) != shown);
    QVERIFY(!read(bare, u"savedAtLine"_s).value<SavedAtLine *>()->shown());
}

QTEST_MAIN(TestKeptScreens)
#include "tst_keptscreens.moc"
