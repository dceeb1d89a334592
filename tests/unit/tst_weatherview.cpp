/*
 * Plays a weather screen through the app shell: a Fixture answers its requests from scripted
 * documents, a fake clock delivers the answers and retry delays, and the tests then read the
 * screen's state. Most tests come with a table of rows, where a row holds the XML to serve and the
 * state expected afterwards. The usual path is to build a Fixture, fill its documents or failures,
 * open the screen, advance the clock and compare. Documents must be in place before the screen
 * opens, since opening sends the first request at once. RoleSeen watches the city strip's model
 * from outside, so it also checks that the model announces its changes.
 */
#include "Components/PopupPair.h"
#include "Components/messagePopup.h"
#include "DovrelNewsMobileApp.h"
#include "FakeServices.h"
#include "feed/MarkedListModel.h"
#include "feed/PullToRefresh.h"
#include "views/WeatherDetails.h"
#include "views/WeatherView.h"

#include <QAbstractItemModelTester>
#include <QPointer>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

// The weather screen's logic in the shell, against a scripted feed server on
// virtual time.
class TestWeatherView : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls the slot with the _data suffix first to build the table, then runs the test of
    // the same name once for each row. The two names must therefore stay in step.
    void weatherTexts_data();
    void weatherTexts();
    void opening_data();
    void opening();
    void cityTapShowsItWithoutARequest_data();
    void cityTapShowsItWithoutARequest();
    void refreshKeepsTheChosenCity_data();
    void refreshKeepsTheChosenCity();
    void documentWithoutCityTwo_data();
    void documentWithoutCityTwo();
    void failedRequestIsSentASecondAfterEachFailure_data();
    void failedRequestIsSentASecondAfterEachFailure();
    void separatorOnEveryCityButTheLast_data();
    void separatorOnEveryCityButTheLast();
    void onlyWebPicturesAreShown_data();
    void onlyWebPicturesAreShown();
    void leavingEndsTheRetry();

private:
    // A feed server whose weather document is the next of `documents` (the
    // last one stays); every other document is empty.
    struct Fixture
    {
        explicit Fixture(int latencyMs = 0)
        {
            // The responder captures this, so a Fixture has to stay where it was built; a copy
            // would leave the transport answering from the original.
            fakes.transport.setResponder([this](const HttpRequest &r) { return answer(r); },
                                         latencyMs);
        }
        // Decides the reply in a fixed order: other paths get an empty root, then scripted
        // failures are used up, then documents are served. A failed request takes no document, so
        // the first success still gets the first one.
        HttpResult answer(const HttpRequest &request)
        {
            if (request.url.path() != "/getweather.aspx"_L1)
                return FakeTransport::document("<r/>");
            // Recorded before the outcome is chosen, so failed requests count in requests.size()
            // as well.
            requests << request;
            if (failures > 0) {
                --failures;
                return FakeTransport::failure();
            }
            // With two documents the first request takes the first one and later requests keep
            // getting the second. With none, value(0) gives an empty body instead of reading out
            // of range.
            return FakeTransport::document(documents.size() > 1 ? documents.takeFirst()
                                                                : documents.value(0));
        }
        WeatherView *open()
        {
            // The screen is made by its name through the shell, as in the app, so the shell's own
            // effects on opening a screen take part in the test.
            shell.push(u"WeatherView"_s);
            return view();
        }
        // Null when the current screen is of another type, for example after going back.
        WeatherView *view() const { return qobject_cast<WeatherView *>(shell.currentScreen()); }
        // A drag released at the given position.
        void pull(double releaseAt) const
        {
            // The position has to be fed in while the drag is still on; the release then decides
            // whether to refresh. A caller sees the result in the number of requests.
            view()->WeatherScrollerDragging(true, 0);
            view()->pull()->onEnterFrame(releaseAt);
            view()->WeatherScrollerDragging(false, releaseAt);
        }
        QString shown(const char *field) const
        {
            return view()->details()->property(field).toString();
        }
        // The ids in row order, read through the model's role as a delegate would read them, so
        // both the order and the role name are checked.
        QStringList stripIds() const
        {
            QStringList ids;
            const MarkedListModel *strip = view()->lstCities();
            for (int row = 0; row < strip->count(); ++row)
                ids << strip->index(row, 0).data(roleOf(strip, "cityID")).toString();
            return ids;
        }

        // The tests fill this after construction and before open(), as the first request goes out
        // while the screen opens.
        QList<QByteArray> documents;
        int failures = 0;
        QList<HttpRequest> requests;
        // Must be declared before the shell: members are built in this order and destroyed in
        // reverse, so the services the shell is given exist before it and outlive it.
        FakeServices fakes;
        DovrelNewsMobileApp shell{fakes.services(), fakes.settings};
    };

    // What a list view holds of one role of a model: read when rows come and
    // again only when the model says the role changed, as a view does.
    class RoleSeen : public QObject
    {
    public:
        // Connects first and then reads the rows already there, so it works both on an empty strip
        // before the answer and on a filled one.
        RoleSeen(QAbstractItemModel *model, const QByteArray &name)
            : m_model(model), m_role(roleOf(model, name))
        {
            connect(model, &QAbstractItemModel::rowsInserted, this,
                    [this](const QModelIndex &, int first, int last) {
                        // Going upwards keeps every insert position valid: for rows 2 to 3 of a
                        // list of two, row 2 is appended before row 3 needs it.
                        for (int row = first; row <= last; ++row)
                            values.insert(row, read(row));
                    });
            connect(model, &QAbstractItemModel::rowsRemoved, this,
                    [this](const QModelIndex &, int first, int last) {
                        values.remove(first, last - first + 1);
                    });
            connect(
                model, &QAbstractItemModel::dataChanged, this,
                [this](const QModelIndex &from, const QModelIndex &to, const QList<int> &roles) {
                    // An empty role list means by Qt's convention that all roles may have changed,
                    // so it must not be skipped.
                    if (!roles.isEmpty() && !roles.contains(m_role))
                        return;
                    // Both ends of the range count. A value changed without this signal stays old
                    // here, and the comparison in the test then fails.
                    for (int row = from.row(); row <= to.row(); ++row)
                        values[row] = read(row);
                });
            for (int row = 0; row < model->rowCount(); ++row)
                values.append(read(row));
        }
        // The rows where the role is true.
        QList<int> rowsSet() const
        {
            QList<int> rows;
            for (int row = 0; row < values.size(); ++row) {
                if (values.at(row))
                    rows << row;
            }
            return rows;
        }
        // One entry per row, kept in step by the three connections. It is public because the
        // separator test compares the whole list, not just the rows that are set.
        QList<bool> values;

    private:
        bool read(int row) const { return m_model->index(row, 0).data(m_role).toBool(); }
        QAbstractItemModel *m_model;
        int m_role;
    };

    // Looks the role up backwards, from name to number. An unknown name gives -1, which is not a
    // valid role, so the values read with it would not match what the tests expect.
    static int roleOf(const QAbstractItemModel *model, const QByteArray &name)
    {
        return model->roleNames().key(name, -1);
    }

    // Fixed names let a test tell from the label which city is shown. Other ids, such as "02", get
    // a name built from the id, so they cannot pass for city 2.
    static QByteArray cityName(const QByteArray &id)
    {
        static const QHash<QByteArray, QByteArray> names{
            {"1", "دبي"},   {"2", "الرياض"}, {"3", "القاهرة"}, {"4", "عمّان"},
            {"5", "بيروت"}, {"7", "الكويت"}, {"9", "مسقط"}};
        return names.value(id, "مدينة " + id);
    }
    // A city with every element, its temperature given.
    static QByteArray city(const QByteArray &id, const QByteArray &temperature = "24")
    {
        // Cities differ in id, name, temperature and picture addresses, while the other readings
        // are the same for all. A test that must tell two cities with the same id apart therefore
        // gives them different temperatures.
        QByteArray xml = "<City><cityID>" + id + "</cityID><cityName>" + cityName(id) +
                         "</cityName><LastUpdated>20 ديسمبر 2026 - 18:00</LastUpdated>"
                         "<CurrentTemperature>" +
                         temperature +
                         "</CurrentTemperature><CurrentState>غائم جزئيا</CurrentState>"
                         "<D1Picture>https://pics.test/" +
                         id +
                         "/today.png</D1Picture><D1High>29</D1High><D1Low>17</D1Low>"
                         "<windCondition>18</windCondition><Humidity>22%</Humidity>"
                         "<BGweather>https://pics.test/" +
                         id + "/bg.png</BGweather>";
        // The day number is worked into its values, so a mix-up between days shows: day 3 gets
        // number 13, high 33, low 13 and the picture d3.png.
        for (const QByteArray d : {"2", "3", "4"}) {
            xml += "<D" + d + "Name>يوم " + d + "</D" + d + "Name><D" + d + "Num>1" + d + "</D" +
                   d + "Num><D" + d + "Month>مارس</D" + d + "Month><D" + d +
                   "Picture>https://pics.test/" + id + "/d" + d + ".png</D" + d + "Picture><D" + d +
                   "High>3" + d + "</D" + d + "High><D" + d + "Low>1" + d + "</D" + d + "Low>";
        }
        return xml + "</City>";
    }
    // Takes ids alone, for tests where the readings don't matter; weatherOf() wraps ready-made
    // city elements instead.
    static QByteArray weather(const QList<QByteArray> &ids)
    {
        QByteArray xml = "<Weather><Weathers>";
        for (const QByteArray &id : ids)
            xml += city(id);
        return xml + "</Weathers></Weather>";
    }
    static QByteArray weatherOf(const QByteArray &cities)
    {
        return "<Weather><Weathers>" + cities + "</Weathers></Weather>";
    }
};

namespace {

// Every field of the detail area, in the screen's order.
const QList<const char *> DetailFields{
    "lblCityName",     "lblLastUpdateTime", "lblTemperature", "lblCurrentState", "lblHigh",
    "lblLow",          "lblWindC",          "lblHumidity",    "lblD2Name",       "lblD2Month",
    "lblD2High",       "lblD2Low",          "lblD3Name",      "lblD3Month",      "lblD3High",
    "lblD3Low",        "lblD4Name",         "lblD4Month",     "lblD4High",       "lblD4Low",
    "weatherPicture1", "imgPicture",        "imgD2",          "imgD3",           "imgD4"};

// Puts the field name before its value, so a failed comparison names the field. The expected lists
// have to follow the order of DetailFields, since they are compared entry by entry.
QStringList detailTexts(const WeatherDetails *details)
{
    QStringList texts;
    // Reads through the property system, as a QML binding would. A name that is no property gives
    // an invalid value and so an empty text, which the filled row of the table would catch.
    for (const char *field : DetailFields)
        texts << QString::fromLatin1(field) + u'=' + details->property(field).toString();
    return texts;
}

} // namespace

void TestWeatherView::weatherTexts_data()
{
    QTest::addColumn<QByteArray>("cityXml"); // shown as the city "2"
    QTest::addColumn<QStringList>("expected");

    QTest::addRow("every element")
        << QByteArray("<City><cityID>2</cityID><cityName>الرياض</cityName>"
                      "<LastUpdated>20 ديسمبر 2026 - 18:00</LastUpdated>"
                      "<CurrentTemperature>24</CurrentTemperature>"
                      "<CurrentState>غائم جزئيا</CurrentState>"
                      "<D1Picture>https://pics.test/w/partly.png</D1Picture>"
                      "<D1High>29</D1High><D1Low>17</D1Low><windCondition>18</windCondition>"
                      "<Humidity>22%</Humidity><BGweather>https://pics.test/w/bg.png</BGweather>"
                      "<D2Name>السبت</D2Name><D2Num>15</D2Num><D2Month>مارس</D2Month>"
                      "<D2Picture>https://pics.test/w/sunny.png</D2Picture>"
                      "<D2High>30</D2High><D2Low>18</D2Low>"
                      "<D3Name>الأحد</D3Name><D3Num>16</D3Num><D3Month>مارس</D3Month>"
                      "<D3Picture>https://pics.test/w/cloudy.png</D3Picture>"
                      "<D3High>28</D3High><D3Low>16</D3Low>"
                      "<D4Name>الإثنين</D4Name><D4Num>1</D4Num><D4Month>أبريل</D4Month>"
                      "<D4Picture>https://pics.test/w/rain.png</D4Picture>"
                      "<D4High>-2</D4High><D4Low>-9</D4Low></City>")
        << QStringList{u"lblCityName=الرياض"_s,
                       u"lblLastUpdateTime=20 ديسمبر 2026 - 18:00"_s,
                       u"lblTemperature=24"_s,
                       u"lblCurrentState=غائم جزئيا"_s,
                       u"lblHigh=H:29"_s,
                       u"lblLow=L :17"_s,
                       u"lblWindC=18 Km/h"_s,
                       u"lblHumidity=22%"_s,
                       u"lblD2Name=السبت"_s,
                       u"lblD2Month=15 مارس"_s,
                       u"lblD2High=H: 30 C°"_s,
                       u"lblD2Low=L: 18 C°"_s,
                       u"lblD3Name=الأحد"_s,
                       u"lblD3Month=16 مارس"_s,
                       u"lblD3High=H: 28 C°"_s,
                       u"lblD3Low=L: 16 C°"_s,
                       u"lblD4Name=الإثنين"_s,
                       u"lblD4Month=1 أبريل"_s,
                       u"lblD4High=H: -2 C°"_s,
                       u"lblD4Low=L: -9 C°"_s,
                       u"weatherPicture1=https://pics.test/w/partly.png"_s,
                       u"imgPicture=https://pics.test/w/bg.png"_s,
                       u"imgD2=https://pics.test/w/sunny.png"_s,
                       u"imgD3=https://pics.test/w/cloudy.png"_s,
                       u"imgD4=https://pics.test/w/rain.png"_s};

    // A filled area keeps its fixed parts even when the values are missing. "H: " and " C°" around
    // nothing give "H:  C°" with two spaces, and the month line keeps the blank between day number
    // and month.
    const QStringList empty{u"lblCityName="_s,
                            u"lblLastUpdateTime="_s,
                            u"lblTemperature="_s,
                            u"lblCurrentState="_s,
                            u"lblHigh=H:"_s,
                            u"lblLow=L :"_s,
                            u"lblWindC= Km/h"_s,
                            u"lblHumidity="_s,
                            u"lblD2Name="_s,
                            u"lblD2Month= "_s,
                            u"lblD2High=H:  C°"_s,
                            u"lblD2Low=L:  C°"_s,
                            u"lblD3Name="_s,
                            u"lblD3Month= "_s,
                            u"lblD3High=H:  C°"_s,
                            u"lblD3Low=L:  C°"_s,
                            u"lblD4Name="_s,
                            u"lblD4Month= "_s,
                            u"lblD4High=H:  C°"_s,
                            u"lblD4Low=L:  C°"_s,
                            u"weatherPicture1="_s,
                            u"imgPicture="_s,
                            u"imgD2="_s,
                            u"imgD3="_s,
                            u"imgD4="_s};
    QByteArray allEmpty = "<City><cityID>2</cityID><cityName/><LastUpdated/>"
                          "<CurrentTemperature/><CurrentState/><D1Picture/><D1High/><D1Low/>"
                          "<windCondition/><Humidity/><BGweather/>";
    // Adds the elements as open and close pairs, where the ones above close themselves; both forms
    // have to read as empty text.
    for (const QByteArray d : {"2", "3", "4"}) {
        for (const QByteArray field : {"Name", "Num", "Month", "Picture", "High", "Low"})
            allEmpty += "<D" + d + field + "></D" + d + field + ">";
    }
    QTest::addRow("every element empty") << allEmpty + "</City>" << empty;
    // Missing elements must give the same texts as empty ones, hence the same expected list.
    QTest::addRow("nothing but its id") << QByteArray("<City><cityID>2</cityID></City>") << empty;

    // Starts from the empty texts and replaces single entries by their position in DetailFields: 0
    // is the city name, 8 to 11 are the four labels of day 2. Inserting a field there shifts these
    // indexes.
    QStringList twoDays = empty;
    twoDays[0] = u"lblCityName=مسقط"_s;
    twoDays[2] = u"lblTemperature=27"_s;
    twoDays[4] = u"lblHigh=H:30"_s;
    twoDays[8] = u"lblD2Name=السبت"_s;
    twoDays[9] = u"lblD2Month=15 مارس"_s;
    twoDays[10] = u"lblD2High=H: 31 C°"_s;
    twoDays[11] = u"lblD2Low=L: 23 C°"_s;
    QTest::addRow("today and the next day only")
        << QByteArray("<City><cityID>2</cityID><cityName>مسقط</cityName>"
                      "<CurrentTemperature>27</CurrentTemperature><D1High>30</D1High>"
                      "<D2Name>السبت</D2Name><D2Num>15</D2Num><D2Month>مارس</D2Month>"
                      "<D2High>31</D2High><D2Low>23</D2Low></City>")
        << twoDays;

    // Nothing is parsed as a number or cleaned up: Arabic digits stay as they are, wind text may
    // hold words, and the escaped tag comes out of the XML as the plain characters <b>29</b>.
    QStringList asSent = empty;
    asSent[2] = u"lblTemperature=٢٤"_s;
    asSent[4] = u"lblHigh=H:<b>29</b>"_s;
    asSent[6] = u"lblWindC=شمالية 18 Km/h"_s;
    asSent[10] = u"lblD2High=H: ٣٠ C°"_s;
    QTest::addRow("values stay the texts sent")
        << QByteArray("<City><cityID>2</cityID><CurrentTemperature>٢٤</CurrentTemperature>"
                      "<D1High>&lt;b&gt;29&lt;/b&gt;</D1High>"
                      "<windCondition>شمالية 18</windCondition><D2High>٣٠</D2High></City>")
        << asSent;
}

void TestWeatherView::weatherTexts()
{
    QFETCH(QByteArray, cityXml);
    QFETCH(QStringList, expected);

    Fixture f;
    // City 2 stands between two others, so taking the first or the last city of the document would
    // fail in every row.
    f.documents = {weatherOf(city("5") + cityXml + city("9"))};
    WeatherView *view = f.open();
    QVERIFY(!view->details()->picturesShown());
    // Even with no latency the answer waits for the clock, which is why the check above still
    // finds the area unfilled.
    f.fakes.clock.advance(0);

    QCOMPARE(detailTexts(view->details()), expected);
    // The pictures take their room once a city has filled the area.
    QVERIFY(view->details()->picturesShown());
}

void TestWeatherView::opening_data()
{
    QTest::addColumn<QByteArray>("document");
    QTest::addColumn<QStringList>("stripIds");
    QTest::addColumn<bool>("weatherStripShown"); // before the screen is opened
    QTest::addColumn<QString>("temperature");    // shown
    QTest::addColumn<QList<int>>("marked");

    QTest::addRow("city 2 second of three, strip shown")
        << weatherOf(city("1", "10") + city("2", "20") + city("3", "30"))
        << QStringList{u"1"_s, u"2"_s, u"3"_s} << true << u"20"_s << QList<int>{1};
    QTest::addRow("city 2 first, strip hidden")
        << weatherOf(city("2", "20") + city("5", "50") + city("9", "90"))
        << QStringList{u"2"_s, u"5"_s, u"9"_s} << false << u"20"_s << QList<int>{0};
    QTest::addRow("city 2 last") << weatherOf(city("7", "70") + city("9", "90") + city("2", "20"))
                                 << QStringList{u"7"_s, u"9"_s, u"2"_s} << true << u"20"_s
                                 << QList<int>{2};
    QTest::addRow("city 2 alone") << weatherOf(city("2", "20")) << QStringList{u"2"_s} << true
                                  << u"20"_s << QList<int>{0};
    // The first city 2 is shown, and only its label is marked.
    QTest::addRow("city 2 twice") << weatherOf(city("4", "40") + city("2", "20") + city("2", "99"))
                                  << QStringList{u"4"_s, u"2"_s, u"2"_s} << true << u"20"_s
                                  << QList<int>{1};
}

void TestWeatherView::opening()
{
    QFETCH(QByteArray, document);
    QFETCH(QStringList, stripIds);
    QFETCH(bool, weatherStripShown);
    QFETCH(QString, temperature);
    QFETCH(QList<int>, marked);

    Fixture f(200);
    f.documents = {document};
    // The device flag and the back control start in the state opposite to the one expected, so the
    // checks below prove that the screen changed them.
    f.fakes.device.autoOrients = true;
    f.shell.setImageBackVisible(true);
    f.shell.setWeatherStripVisible(weatherStripShown);
    WeatherView *view = f.open();
    // Checks the model's signals and indexes against Qt's rules on every change while it lives,
    // and fails the test on a breach.
    QAbstractItemModelTester tester(view->lstCities());
    // Attached while the answer is still on its way, so the marks have to arrive through the
    // model's signals.
    RoleSeen seen(view->lstCities(), MarkedListModel::MarkedRole);

    // The back control goes, the weather strip stays as it was.
    QVERIFY(!f.shell.imageBackVisible());
    QCOMPARE(f.shell.weatherStripVisible(), weatherStripShown);
    // City 2 is the choice before any document has come; the answer is then searched for this id.
    QCOMPARE(view->lblMycityId(), u"2"_s);
    QCOMPARE(view->hfIsLoading(), u"1"_s);
    QVERIFY(view->popups()->loader()->opened());
    // Before a city fills the area, its pictures are out of the layout and
    // today's shows nothing.
    QVERIFY(!view->details()->picturesShown());
    QVERIFY(view->details()->weatherPicture1().isEmpty());
    // Sent during open(), before the clock has moved at all.
    QCOMPARE(f.requests.size(), 1);
    const HttpRequest &request = f.requests.first();
    QCOMPARE(request.method, HttpRequest::Method::Get);
    QCOMPARE(request.url, QUrl(u"https://feeds.test/getweather.aspx"_s));
    QVERIFY(request.body.isEmpty());

    // Called by hand here, with no stage to do it. The orientation must be reset exactly once.
    view->view_addedToStageHandler();
    QVERIFY(!f.fakes.device.autoOrients);
    QCOMPARE(f.fakes.device.defaultOrientationCount, 1);

    // Exactly the latency given to the Fixture, so the answer arrives at the end of this step.
    f.fakes.clock.advance(200);
    QCOMPARE(view->hfIsLoading(), u"0"_s);
    QVERIFY(!view->popups()->loader()->opened());
    QCOMPARE(view->pull()->state(), u"normal"_s);
    QCOMPARE(f.stripIds(), stripIds);
    QCOMPARE(view->xmlListCity().size(), stripIds.size());
    QCOMPARE(view->details()->lblCityName(), u"الرياض"_s);
    QCOMPARE(view->details()->lblTemperature(), temperature);
    QCOMPARE(seen.rowsSet(), marked);
    QVERIFY(!view->popups()->message());
    // Ten more seconds without a request show that a successful answer leaves no timer behind that
    // asks again.
    f.fakes.clock.advance(10000);
    QCOMPARE(f.requests.size(), 1);
}

void TestWeatherView::cityTapShowsItWithoutARequest_data()
{
    QTest::addColumn<QList<int>>("taps");
    QTest::addColumn<QString>("chosenId");
    QTest::addColumn<QString>("cityShown");
    QTest::addColumn<QString>("temperature");
    QTest::addColumn<QList<int>>("marked");

    QTest::addRow("the first city")
        << QList<int>{0} << u"1"_s << u"دبي"_s << u"10"_s << QList<int>{0};
    QTest::addRow("the last city")
        << QList<int>{2} << u"3"_s << u"القاهرة"_s << u"30"_s << QList<int>{2};
    QTest::addRow("the chosen city again")
        << QList<int>{1} << u"2"_s << u"الرياض"_s << u"20"_s << QList<int>{1};
    QTest::addRow("the first, then the last")
        << QList<int>{0, 2} << u"3"_s << u"القاهرة"_s << u"30"_s << QList<int>{2};
    // The strip has rows 0 to 2, so row 3 is the first one past the end. City 2, chosen on
    // opening, has to stay.
    QTest::addRow("past the end: nothing changes")
        << QList<int>{3} << u"2"_s << u"الرياض"_s << u"20"_s << QList<int>{1};
    // The valid tap comes first, so the bad one must keep city 1 and not fall back to city 2.
    QTest::addRow("before the start: nothing changes")
        << QList<int>{0, -1} << u"1"_s << u"دبي"_s << u"10"_s << QList<int>{0};
}

void TestWeatherView::cityTapShowsItWithoutARequest()
{
    QFETCH(QList<int>, taps);
    QFETCH(QString, chosenId);
    QFETCH(QString, cityShown);
    QFETCH(QString, temperature);
    QFETCH(QList<int>, marked);

    Fixture f;
    f.documents = {weatherOf(city("1", "10") + city("2", "20") + city("3", "30"))};
    WeatherView *view = f.open();
    f.fakes.clock.advance(0);
    // Created after the answer, so it starts from the rows present; the taps must then move the
    // mark through dataChanged.
    RoleSeen seen(view->lstCities(), MarkedListModel::MarkedRole);
    QCOMPARE(seen.rowsSet(), QList<int>{1});

    // The const view keeps the loop from detaching the fetched list, which would copy it.
    for (const int row : std::as_const(taps))
        view->GOtoWeather_clickHandler(row);
    // Leaves time for a delayed request, so the count of one below means that none was sent late
    // either.
    f.fakes.clock.advance(5000);

    QCOMPARE(view->lblMycityId(), chosenId);
    QCOMPARE(view->details()->lblCityName(), cityShown);
    QCOMPARE(view->details()->lblTemperature(), temperature);
    // The address holds the city's id, so this proves that the pictures changed along with the
    // texts.
    QCOMPARE(view->details()->imgPicture(),
             QUrl(u"https://pics.test/"_s + chosenId + u"/bg.png"_s));
    QCOMPARE(seen.rowsSet(), marked);
    QCOMPARE(f.requests.size(), 1);
    QVERIFY(!view->popups()->loader()->opened());
}

void TestWeatherView::refreshKeepsTheChosenCity_data()
{
    QTest::addColumn<QByteArray>("refreshed"); // the cities of the document after the pull
    QTest::addColumn<QStringList>("stripIds");
    QTest::addColumn<QString>("temperature"); // shown after the refresh
    QTest::addColumn<QList<int>>("marked");

    QTest::addRow("new readings of the same cities")
        << QByteArray(city("1", "11") + city("2", "21") + city("3", "31"))
        << QStringList{u"1"_s, u"2"_s, u"3"_s} << u"31"_s << QList<int>{2};
    QTest::addRow("the city moved to the front")
        << QByteArray(city("3", "32") + city("1", "12")) << QStringList{u"3"_s, u"1"_s} << u"32"_s
        << QList<int>{0};
    // The reading 30 is the one from before the refresh: with city 3 gone there is nothing to fill
    // the area from, so the old texts stay while the strip already shows the new cities.
    QTest::addRow("the city left the document: the area stays, none is marked")
        << QByteArray(city("1", "13") + city("2", "23")) << QStringList{u"1"_s, u"2"_s} << u"30"_s
        << QList<int>{};
    // Temperatures 34 and 99 tell the two entries apart; row 1 is the first with id 3.
    QTest::addRow("the city twice: the first is shown and marked")
        << QByteArray(city("1", "14") + city("3", "34") + city("3", "99"))
        << QStringList{u"1"_s, u"3"_s, u"3"_s} << u"34"_s << QList<int>{1};
    QTest::addRow("no city at all") << QByteArray() << QStringList{} << u"30"_s << QList<int>{};
}

void TestWeatherView::refreshKeepsTheChosenCity()
{
    QFETCH(QByteArray, refreshed);
    QFETCH(QStringList, stripIds);
    QFETCH(QString, temperature);
    QFETCH(QList<int>, marked);

    Fixture f(100);
    // The first document serves the opening and the second the pull. Their temperatures differ, so
    // an area that was not filled again is noticed.
    f.documents = {weatherOf(city("1", "10") + city("2", "20") + city("3", "30")),
                   weatherOf(refreshed)};
    WeatherView *view = f.open();
    f.fakes.clock.advance(100);
    // Row 2 is city 3. Choosing something other than the default shows whether the refresh falls
    // back to city 2.
    view->GOtoWeather_clickHandler(2);
    QCOMPARE(view->details()->lblTemperature(), u"30"_s);
    QAbstractItemModelTester tester(view->lstCities());
    RoleSeen seen(view->lstCities(), MarkedListModel::MarkedRole);

    // Only a release past the trigger refreshes.
    f.pull(-80);
    // A release at -80 is still short of the trigger, while -81 is past it, so the limit itself
    // does not refresh.
    QCOMPARE(f.requests.size(), 1);
    f.pull(-81);
    QCOMPARE(f.requests.size(), 2);
    QCOMPARE(view->pull()->state(), u"loading"_s);
    QCOMPARE(view->hfIsLoading(), u"1"_s);
    QVERIFY(!view->popups()->loader()->opened()); // the indicator shows instead
    f.fakes.clock.advance(100);

    QCOMPARE(view->hfIsLoading(), u"0"_s);
    QCOMPARE(view->pull()->state(), u"normal"_s);
    // The chosen id stays 3 in every row of the table, also where the new document no longer has
    // that city.
    QCOMPARE(view->lblMycityId(), u"3"_s);
    QCOMPARE(f.stripIds(), stripIds);
    QCOMPARE(view->details()->lblCityName(), u"القاهرة"_s);
    QCOMPARE(view->details()->lblTemperature(), temperature);
    QCOMPARE(seen.rowsSet(), marked);
    QVERIFY(!view->popups()->loader()->opened());
}

void TestWeatherView::documentWithoutCityTwo_data()
{
    QTest::addColumn<QByteArray>("document");
    QTest::addColumn<int>("cities");

    QTest::addRow("other cities") << weather({"1", "3"}) << 2;
    // Ids are compared as exact text: a leading blank, a leading zero, an Arabic digit or a
    // decimal part each make another id. All four cities still appear in the strip.
    QTest::addRow("ids that only look like 2")
        << weatherOf(city(" 2") + city("02") + city("٢") + city("2.0")) << 4;
    QTest::addRow("no city") << QByteArray("<Weather><Weathers/></Weather>") << 0;
    QTest::addRow("no Weathers") << QByteArray("<Weather/>") << 0;
    // Cities count just as children of Weathers; the same element directly under the root or under
    // another parent is passed over.
    QTest::addRow("cities outside Weathers")
        << QByteArray("<Weather>" + city("2") + "<Other>" + city("2") + "</Other></Weather>") << 0;
}

void TestWeatherView::documentWithoutCityTwo()
{
    QFETCH(QByteArray, document);
    QFETCH(int, cities);

    Fixture f;
    f.documents = {document};
    WeatherView *view = f.open();
    f.fakes.clock.advance(0);

    QCOMPARE(view->lstCities()->count(), cities);
    // Unlike a city with empty elements, an area that was never filled lacks even the fixed parts:
    // lblHigh is empty here, not "H:".
    const QStringList untouched{u"lblCityName="_s,
                                u"lblLastUpdateTime="_s,
                                u"lblTemperature="_s,
                                u"lblCurrentState="_s,
                                u"lblHigh="_s,
                                u"lblLow="_s,
                                u"lblWindC="_s,
                                u"lblHumidity="_s,
                                u"lblD2Name="_s,
                                u"lblD2Month="_s,
                                u"lblD2High="_s,
                                u"lblD2Low="_s,
                                u"lblD3Name="_s,
                                u"lblD3Month="_s,
                                u"lblD3High="_s,
                                u"lblD3Low="_s,
                                u"lblD4Name="_s,
                                u"lblD4Month="_s,
                                u"lblD4High="_s,
                                u"lblD4Low="_s,
                                u"weatherPicture1="_s,
                                u"imgPicture="_s,
                                u"imgD2="_s,
                                u"imgD3="_s,
                                u"imgD4="_s};
    QCOMPARE(detailTexts(view->details()), untouched);
    QVERIFY(!view->details()->picturesShown());
    // Built after the answer, it reads the marks straight from the rows; no city is marked in
    // place of the missing one.
    QCOMPARE(RoleSeen(view->lstCities(), MarkedListModel::MarkedRole).rowsSet(), QList<int>{});
    // The document came: the screen is done loading, without an error.
    QCOMPARE(view->hfIsLoading(), u"0"_s);
    QVERIFY(!view->popups()->loader()->opened());
    QVERIFY(!view->popups()->message());
}

void TestWeatherView::failedRequestIsSentASecondAfterEachFailure_data()
{
    QTest::addColumn<int>("latencyMs");
    QTest::addColumn<int>("failures");
    QTest::addColumn<QList<qint64>>("sendTimes"); // within the first 4500 ms

    // A thousand failures are more than can be sent in 4500 ms, so the server stays down for the
    // whole test.
    QTest::addRow("down, failures at once")
        << 0 << 1000 << QList<qint64>{0, 1000, 2000, 3000, 4000};
    // A timer that kept its ticks would send at 1300 and 2300.
    QTest::addRow("down, failures after 300 ms")
        << 300 << 1000 << QList<qint64>{0, 1300, 2600, 3900};
    // The wait starts when the failure arrives, not when the request was sent: 0 + 300 + 1000
    // gives 1300, and 1300 + 300 + 1000 gives 2600. That third request is answered at 2900.
    QTest::addRow("back at the third send") << 300 << 2 << QList<qint64>{0, 1300, 2600};
    QTest::addRow("back at the second send") << 300 << 1 << QList<qint64>{0, 1300};
}

void TestWeatherView::failedRequestIsSentASecondAfterEachFailure()
{
    QFETCH(int, latencyMs);
    QFETCH(int, failures);
    QFETCH(QList<qint64>, sendTimes);

    Fixture f(latencyMs);
    f.failures = failures;
    f.documents = {weather({"1", "2"})};
    WeatherView *view = f.open();
    // Brings the first failure and stops there; the one-second wait starts at this moment.
    f.fakes.clock.advance(latencyMs);

    // The error popup with the shared message; the loading popup stays.
    messagePopup *message = view->popups()->message();
    QVERIFY(message && message->shown());
    QVERIFY(message->message().startsWith(u"Unable to receive data"_s));
    QVERIFY(view->popups()->loader()->opened());
    QCOMPARE(view->hfIsLoading(), u"1"_s);
    // The resend a second later hides the popup as it goes out.
    f.fakes.clock.advance(999);
    // One millisecond short of the second: nothing has been sent again and the popup is still up.
    QCOMPARE(f.requests.size(), 1);
    QVERIFY(message->shown());
    f.fakes.clock.advance(1);
    QCOMPARE(f.requests.size(), 2);
    // Without latency the second failure arrives within the same step and shows the popup again.
    // With 300 ms the answer is still under way, so the popup stays hidden.
    QCOMPARE(message->shown(), latencyMs == 0 && failures > 1);

    // The clock stands at latency + 1000 here, so this runs it to exactly 4500: with 300 ms
    // latency that is 3200 more.
    f.fakes.clock.advance(4500 - 1000 - latencyMs);
    QCOMPARE(f.fakes.transport.sendTimes(u"/getweather.aspx"_s), sendTimes);
    // The server has recovered if fewer requests failed than were sent: 2 failures in 3 sends is a
    // recovery, 1000 in 4 is not.
    const bool recovered = failures < sendTimes.size();
    QCOMPARE(message->shown(), !recovered);
    QCOMPARE(view->popups()->loader()->opened(), !recovered);
    QCOMPARE(view->hfIsLoading(), recovered ? u"0"_s : u"1"_s);
    QCOMPARE(view->details()->lblCityName(), recovered ? u"الرياض"_s : QString());
    if (recovered) {
        // Once answered, nothing more goes out.
        f.fakes.clock.advance(10000);
        QCOMPARE(f.requests.size(), sendTimes.size());
    }
}

void TestWeatherView::separatorOnEveryCityButTheLast_data()
{
    QTest::addColumn<QList<QByteArray>>("first");
    QTest::addColumn<QList<QByteArray>>("refreshed");
    QTest::addColumn<QList<bool>>("lastRow"); // after the refresh

    QTest::addRow("one city") << QList<QByteArray>{"2"} << QList<QByteArray>{"2"}
                              << QList<bool>{true};
    QTest::addRow("three cities") << QList<QByteArray>{"1", "2", "3"}
                                  << QList<QByteArray>{"1", "2", "3"}
                                  << QList<bool>{false, false, true};
    // Row 1 is the last at first and then gets a neighbour, so its separator must appear although
    // the row itself stays.
    QTest::addRow("the strip grows")
        << QList<QByteArray>{"1", "2"} << QList<QByteArray>{"1", "2", "3", "4"}
        << QList<bool>{false, false, false, true};
    // The other way round: row 1 becomes the last when the rows after it go, and must lose its
    // separator.
    QTest::addRow("the strip shrinks") << QList<QByteArray>{"1", "2", "3", "4"}
                                       << QList<QByteArray>{"1", "2"} << QList<bool>{false, true};
    QTest::addRow("from none to two")
        << QList<QByteArray>{} << QList<QByteArray>{"5", "2"} << QList<bool>{false, true};
}

void TestWeatherView::separatorOnEveryCityButTheLast()
{
    QFETCH(QList<QByteArray>, first);
    QFETCH(QList<QByteArray>, refreshed);
    QFETCH(QList<bool>, lastRow);

    Fixture f;
    f.documents = {weather(first), weather(refreshed)};
    WeatherView *view = f.open();
    QAbstractItemModelTester tester(view->lstCities());
    // Attached before the first answer, so the flags follow both documents purely by signals. A
    // last-row flag that changes without dataChanged would show as an old value.
    RoleSeen seen(view->lstCities(), MarkedListModel::LastRowRole);
    f.fakes.clock.advance(0);
    QList<bool> before(first.size(), false);
    // The row that starts with no city gives an empty list, on which last() must not be called.
    if (!before.isEmpty())
        before.last() = true;
    QCOMPARE(seen.values, before);

    // Well past the trigger, so the release sends the second request; the step after it delivers
    // the answer.
    f.pull(-100);
    f.fakes.clock.advance(0);
    QCOMPARE(seen.values, lastRow);
}

void TestWeatherView::onlyWebPicturesAreShown_data()
{
    QTest::addColumn<QString>("location"); // of every picture of the city
    QTest::addColumn<QUrl>("shown");

    // An empty QUrl, which is what a picture field must hold when its location is turned down.
    const QUrl none;
    QTest::addRow("https") << u"https://pics.test/w/sunny.png"_s
                           << QUrl(u"https://pics.test/w/sunny.png"_s);
    QTest::addRow("http on this machine")
        << u"http://127.0.0.1:8080/w/sunny.png"_s << QUrl(u"http://127.0.0.1:8080/w/sunny.png"_s);
    // Line breaks and blanks around an address come from the way the XML is laid out, so they are
    // trimmed before the address is judged.
    QTest::addRow("blanks around it")
        << u"\n  https://pics.test/w/sunny.png  \n"_s << QUrl(u"https://pics.test/w/sunny.png"_s);
    QTest::addRow("a bare file name: no folder is put before it") << u"sunny.png"_s << none;
    QTest::addRow("a path on the site") << u"/weatherstateimages/sunny.png"_s << none;
    QTest::addRow("scheme-relative") << u"//pics.test/w/sunny.png"_s << none;
    QTest::addRow("a file") << u"file:///etc/passwd"_s << none;
    QTest::addRow("the app's own resources") << u"qrc:/qt/qml/Dovrel/assets/logo.svg"_s << none;
    QTest::addRow("a resource by its short form") << u":/qt/qml/Dovrel/assets/logo.svg"_s << none;
    QTest::addRow("script") << u"javascript:alert(1)"_s << none;
    QTest::addRow("inline data") << u"data:image/svg+xml,<svg/>"_s << none;
    // The scheme alone is not enough: this address parses as https but names no host, so it is
    // turned down.
    QTest::addRow("https without a host") << u"https:///etc/passwd"_s << none;
    QTest::addRow("empty") << QString() << none;
}

void TestWeatherView::onlyWebPicturesAreShown()
{
    QFETCH(QString, location);
    QFETCH(QUrl, shown);

    QByteArray xml = "<City><cityID>2</cityID><cityName>الرياض</cityName>";
    // Escaped so that a location with markup characters, such as the inline svg, reaches the
    // parser as text and not as a child element.
    const QByteArray escaped = location.toHtmlEscaped().toUtf8();
    // The same location goes into all five picture elements, so every picture field has to apply
    // the same rule.
    for (const QByteArray element :
         {"D1Picture", "BGweather", "D2Picture", "D3Picture", "D4Picture"})
        xml += '<' + element + '>' + escaped + "</" + element + '>';
    Fixture f;
    // A plain reading is added, so the test can see that a refused picture does not stop the texts
    // of the city from being filled.
    f.documents = {weatherOf(xml + "<D2High>30</D2High></City>")};
    WeatherView *view = f.open();
    f.fakes.clock.advance(0);

    const WeatherDetails *details = view->details();
    QCOMPARE(details->weatherPicture1(), shown);
    QCOMPARE(details->imgPicture(), shown);
    QCOMPARE(details->imgD2(), shown);
    QCOMPARE(details->imgD3(), shown);
    QCOMPARE(details->imgD4(), shown);
    // The rest of the city is shown all the same.
    QCOMPARE(details->lblCityName(), u"الرياض"_s);
    QCOMPARE(details->lblD2High(), u"H: 30 C°"_s);
}

void TestWeatherView::leavingEndsTheRetry()
{
    Fixture f(300);
    f.failures = 1000;
    // Gives GoBack a screen to return to. Its own requests don't disturb the count, as the Fixture
    // records weather requests alone.
    f.shell.push(u"HomeSmallView"_s);
    // Becomes null if the view is deleted. The view is still read after GoBack, so it has to be
    // alive at that point.
    QPointer<WeatherView> view = f.open();
    f.fakes.clock.advance(300);
    // The popup proves that the first request has failed, so the retry due at 1300 ms is pending
    // when the screen is left.
    QVERIFY(view->popups()->message()->shown());
    f.shell.GoBack();
    QVERIFY(!view->onStage());

    // Runs far past the time of the retry; the count stays at one only if leaving cancelled it.
    f.fakes.clock.advance(10000);
    QCOMPARE(f.requests.size(), 1);
}

// A core application without a GUI is enough here, as the tests talk to the screen's objects
// directly and draw nothing.
QTEST_GUILESS_MAIN(TestWeatherView)
#include "tst_weatherview.moc"
