/*
 * Opens each tested screen in an app built on fake services and follows one document through three
 * runs. Online, the answer must be kept under the request that fetched it; offline with that
 * answer put in the store, the screen must show it with its time; offline with an empty store, it
 * must not. A table row names the screen, the request, the body and the property that proves the
 * content arrived. Every run has its own fixture, so nothing passes from one to the next except
 * what the test puts there itself.
 */
#include "DovrelNewsMobileApp.h"
#include "FakeServices.h"
#include "feed/SavedAtLine.h"
#include "views/Screen.h"

#include <QTest>

using namespace Qt::Literals::StringLiterals;

// Test table columns go through Qt's metatype system, which this makes the kind known to.
Q_DECLARE_METATYPE(SavedAnswers::Kind)

namespace {

// The id ends up in the title, so article("815") yields a title ending in 815, which the article
// row expects on the screen.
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
    // The id is also the last digit of the temperature: city 2 gets 22. Three cities come out, the
    // count the weather row expects.
    for (const QByteArray id : {"1", "2", "3"})
        xml += "<City><cityID>" + id + "</cityID><cityName>مدينة " + id +
               "</cityName><CurrentTemperature>2" + id + "</CurrentTemperature></City>";
    return xml + "</Weathers></Weather>";
}

// The second category holds no videos and still counts: the row that uses this expects 2.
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
    // Stops one name short, since the last one is read as a plain value. For "lstCities.count" it
    // runs once, moving from the screen to lstCities; a step that yields no object ends the walk.
    for (qsizetype i = 0; object && i + 1 < names.size(); ++i)
        object = object->property(names.at(i).toUtf8().constData()).value<QObject *>();
    // A broken path gives an invalid variant instead of a crash, so it simply compares unequal to
    // an expected value.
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
    void keptThenShownOffline_data();
    void keptThenShownOffline();

private:
    struct Fixture
    {
        // The current screen is taken after the fake clock has been advanced by 0, so a test looks
        // at the state that follows that step, not the one right after the push.
        Screen *open(const QString &screen, const QVariantMap &params)
        {
            shell.push(screen, params);
            fakes.clock.advance(0);
            return shell.currentScreen();
        }
        // Must stay above the shell: the shell is built from these services and is destroyed
        // before them.
        FakeServices fakes;
        DovrelNewsMobileApp shell{fakes.services(), fakes.settings};
    };
};

void TestKeptScreens::keptThenShownOffline_data()
{
    // The values streamed into each row below must follow this order and these types.
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QVariantMap>("params");
    QTest::addColumn<QString>("path");
    QTest::addColumn<SavedAnswers::Kind>("kind");
    QTest::addColumn<QByteArray>("values");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("probe"); // what the screen shows of it
    QTest::addColumn<QVariant>("shown");

    using K = SavedAnswers::Kind;
    // The one row with parameters: NewsId 815 given to the screen must come back as the kept
    // values "NewsId=815".
    QTest::addRow("article") << u"DetailsView"_s << QVariantMap{{u"NewsId"_s, u"815"_s}}
                             << u"getNewsDetails.aspx"_s << K::Article << QByteArray("NewsId=815")
                             << article("815") << u"lblTitle"_s << QVariant(u"عنوان الخبر 815"_s);
    QTest::addRow("weather") << u"WeatherView"_s << QVariantMap{} << u"getweather.aspx"_s
                             << K::Weather << QByteArray() << weather() << u"lstCities.count"_s
                             << QVariant(3);
    // This row and the next open the same screen, which makes both requests. The path column
    // decides which of the two answers the row is about.
    QTest::addRow("video categories")
        << u"VideosCategoriesView"_s << QVariantMap{} << u"getVideosCategoriesV2.aspx"_s
        << K::VideoCategories << QByteArray() << VideoCategories << u"lstVideosCategories.count"_s
        << QVariant(2);
    QTest::addRow("highlighted video")
        << u"VideosCategoriesView"_s << QVariantMap{} << u"getVideoHighlighted.aspx"_s
        << K::HighlightedVideo << QByteArray() << Highlighted << u"highlightedVideo.lblName"_s
        << QVariant(u"افتتاح المهرجان"_s);
}

// Online the answer is kept under its request; the next run, offline, the
// screen shows it as it was read.
void TestKeptScreens::keptThenShownOffline()
{
    QFETCH(QString, screen);
    QFETCH(QVariantMap, params);
    QFETCH(QString, path);
    QFETCH(SavedAnswers::Kind, kind);
    QFETCH(QByteArray, values);
    QFETCH(QByteArray, body);
    QFETCH(QString, probe);
    QFETCH(QVariant, shown);

    Fixture online;
    // Only the request under test gets the real body; whatever else the screen asks for gets an
    // empty document. The path in a URL starts with a slash, the one in the table does not.
    online.fakes.transport.setResponder([&](const HttpRequest &request) {
        return request.url.path() == u'/' + path ? FakeTransport::document(body)
                                                 : FakeTransport::document("<r/>");
    });
    online.open(screen, params);
    QList<MemorySavedAnswers::Kept> kept;
    // The screen may keep answers to its other requests too, so those are filtered out before
    // counting.
    for (const MemorySavedAnswers::Kept &answer : online.fakes.saved.kept()) {
        if (answer.path == path)
            kept << answer;
    }
    // A failed comparison leaves the function, so the at(0) calls below are reached only with
    // exactly one entry.
    QCOMPARE(kept.size(), 1);
    QCOMPARE(kept.at(0).kind, kind);
    QCOMPARE(kept.at(0).values, values);
    QCOMPARE(kept.at(0).body, body);

    Fixture offline;
    // A fixed time, so that the saved-at line can be compared exactly and not against the moment
    // of the run.
    const QDateTime keptAt(QDate(2027, 1, 2), QTime(21, 0), Qt::UTC);
    // Has to be in the store before the screen is opened, because the screen is examined right
    // after opening.
    offline.fakes.saved.put(kind, path, kept.at(0).values, kept.at(0).body, keptAt);
    offline.fakes.transport.setResponder(
        [](const HttpRequest &) { return FakeTransport::failure(); });
    Screen *view = offline.open(screen, params);
    QCOMPARE(read(view, probe), shown);
    // The cast gives null if the property is missing or holds something else, hence the pointer
    // check before shown() is asked.
    auto *line = read(view, u"savedAtLine"_s).value<SavedAtLine *>();
    QVERIFY(line && line->shown());
    QCOMPARE(line->savedAt(), keptAt);

    // Without it, the screen shows nothing of it, as it always has.
    Fixture empty;
    empty.fakes.transport.setResponder(
        [](const HttpRequest &) { return FakeTransport::failure(); });
    Screen *bare = empty.open(screen, params);
    // Compares for difference, not for a given empty value, because the probes are of different
    // types: a count in two rows, a text in the others.
    QVERIFY(read(bare, probe) != shown);
    QVERIFY(!read(bare, u"savedAtLine"_s).value<SavedAtLine *>()->shown());
}

// The test class is declared in this source file, so its generated moc code has to be included
// after it.
QTEST_MAIN(TestKeptScreens)
#include "tst_keptscreens.moc"
