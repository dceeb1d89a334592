/*
 * Drives FeedRequest against fake services and checks both ends of it: the HTTP request that goes
 * out and the handler calls that come back. The fake transport lists its sends in order, and a
 * test answers one by its index, so answers can come in any order or after a cancel. Handlers run
 * within that answer call, which is why results are compared straight after it. Other tests look
 * at the store of saved answers, and at how long a request object lives.
 */
#include "FakeServices.h"
#include "feed/FeedRequest.h"

#include <QTest>

using namespace Qt::Literals::StringLiterals;

// Lets the enum be a column type for addColumn and QFETCH; it has to stand at global scope, ahead
// of its first use there.
Q_DECLARE_METATYPE(FeedRequest::Concurrency)

// Request objects: locations and bodies on the wire, and which answers reach
// the handlers.
class TestFeedRequest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void location_data();
    void location();
    void formBody_data();
    void formBody();
    void lastDeliversOnlyNewest_data();
    void lastDeliversOnlyNewest();
    void everyAnswerDeliveredInArrivalOrder();
    void cancelDropsEverySendOut_data();
    void cancelDropsEverySendOut();
    void keptObjectDeliversEachAnswerOnce();
    void failures_data();
    void failures();
    void keptUnderItsValues_data();
    void keptUnderItsValues();
    void sendOnceFreesItself();
    void ownerGoneDeliversNothing();

private:
    // Writes down what reaches the handlers. Both handlers capture this, so a recorder has to
    // outlive its request; the tests declare it first, which destroys it last.
    struct Recorder
    {
        QStringList results;
        int failures = 0;
        FeedRequest::ResultHandler onResult()
        {
            // Only the text of v is noted, so each answer's document needs a distinct v to be told
            // apart.
            return [this](const FeedElement &root) { results << root.text(u"v"); };
        }
        FeedRequest::FailureHandler onFailure()
        {
            return [this] { ++failures; };
        }
    };
    static HttpResult doc(const QString &value)
    {
        return FakeTransport::document("<r><v>" + value.toUtf8() + "</v></r>");
    }
};

void TestFeedRequest::location_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QStringList>("query"); // name, value, name, value, ...
    QTest::addColumn<QString>("expected");

    QTest::addRow("no parameters")
        << u"getHomePageV2.aspx"_s << QStringList{} << u"https://feeds.test/getHomePageV2.aspx"_s;
    QTest::addRow("news id") << u"getNewsDetails.aspx"_s << QStringList{u"NewsId"_s, u"815"_s}
                             << u"https://feeds.test/getNewsDetails.aspx?NewsId=815"_s;
    // A blank goes out as %20 and not as a plus sign.
    QTest::addRow("blank in a value")
        << u"DeviceSettings.aspx"_s
        << QStringList{u"UDID"_s, u"0A1B"_s, u"PushType"_s, u"Set ALL"_s}
        << u"https://feeds.test/DeviceSettings.aspx?UDID=0A1B&PushType=Set%20ALL"_s;
    // Every character that could end the value or begin another parameter, a fragment or a path
    // step is escaped, so the server sees one NewsId and not two.
    QTest::addRow("hostile id stays one value")
        << u"getNewsDetails.aspx"_s << QStringList{u"NewsId"_s, u"1&NewsId=2#x/../y?z=+"_s}
        << u"https://feeds.test/getNewsDetails.aspx?NewsId=1%26NewsId%3D2%23x%2F..%2Fy%3Fz%3D%2B"_s;
    // Letters outside ASCII go out as their UTF-8 bytes: the first one, U+062E, becomes %D8%AE.
    QTest::addRow("arabic value")
        << u"getNewsDetails.aspx"_s << QStringList{u"NewsId"_s, u"خبر"_s}
        << u"https://feeds.test/getNewsDetails.aspx?NewsId=%D8%AE%D8%A8%D8%B1"_s;
}

void TestFeedRequest::location()
{
    QFETCH(QString, path);
    QFETCH(QStringList, query);
    QFETCH(QString, expected);

    FakeServices fakes;
    FeedValues values;
    // Takes the list two at a time, name then value. An empty list adds nothing, and a name left
    // without a value at the end would be passed over.
    for (qsizetype i = 0; i + 1 < query.size(); i += 2)
        values.append({query[i], query[i + 1]});
    // No answer is given in this test, so both handlers can stay empty.
    FeedRequest request(fakes.feeds, {path}, {}, {}, nullptr);
    request.setValues(values);
    request.send();
    QCOMPARE(fakes.transport.sent().size(), 1);
    const HttpRequest &sent = fakes.transport.sent().first().request;
    // The default form of toString() would show some escapes decoded, such as %20 as a blank, and
    // hide what is sent.
    QCOMPARE(sent.url.toString(QUrl::FullyEncoded), expected);
    QCOMPARE(sent.method, HttpRequest::Method::Get);
    QVERIFY(sent.body.isEmpty());
}

void TestFeedRequest::formBody_data()
{
    QTest::addColumn<QStringList>("form");
    QTest::addColumn<QByteArray>("expected");

    QTest::addRow("paging") << QStringList{u"li"_s, u"30"_s, u"top"_s, u"30"_s}
                            << QByteArray("li=30&top=30");
    // The plus sign must become %2B, since form decoding reads a bare plus as a blank.
    QTest::addRow("reserved characters")
        << QStringList{u"CatID"_s, u"5&VID=6 7+8"_s} << QByteArray("CatID=5%26VID%3D6%207%2B8");
    QTest::addRow("arabic") << QStringList{u"VideoID"_s, u"ف"_s} << QByteArray("VideoID=%D9%81");
}

void TestFeedRequest::formBody()
{
    QFETCH(QStringList, form);
    QFETCH(QByteArray, expected);

    FakeServices fakes;
    FeedValues values;
    for (qsizetype i = 0; i + 1 < form.size(); i += 2)
        values.append({form[i], form[i + 1]});
    FeedRequest request(fakes.feeds, {u"getNews.aspx"_s, HttpRequest::Method::Post}, {}, {},
                        nullptr);
    request.setValues(values);
    request.send();
    const HttpRequest &sent = fakes.transport.sent().first().request;
    QCOMPARE(sent.method, HttpRequest::Method::Post);
    // The values of a POST travel in the body alone; the location carries no query.
    QCOMPARE(sent.url.toString(), u"https://feeds.test/getNews.aspx"_s);
    QCOMPARE(sent.contentType, QByteArray("application/x-www-form-urlencoded"));
    QCOMPARE(sent.body, expected);
}

void TestFeedRequest::lastDeliversOnlyNewest_data()
{
    QTest::addColumn<bool>("firstFails");
    QTest::addColumn<bool>("secondFails");
    QTest::addColumn<bool>("secondAnswersFirst");

    QTest::addRow("answers in order") << false << false << false;
    QTest::addRow("answers reversed") << false << false << true;
    // The older send's failure is dropped just as its result would be, so the failure count stays
    // 0.
    QTest::addRow("older fails") << true << false << false;
    // The older answer does not step in for the newer one that failed: no result, one failure.
    QTest::addRow("newer fails") << false << true << false;
}

void TestFeedRequest::lastDeliversOnlyNewest()
{
    QFETCH(bool, firstFails);
    QFETCH(bool, secondFails);
    QFETCH(bool, secondAnswersFirst);

    FakeServices fakes;
    Recorder recorder;
    FeedRequest request(
        fakes.feeds,
        {u"getCategoryNews.aspx"_s, HttpRequest::Method::Post, FeedRequest::Concurrency::Last},
        recorder.onResult(), recorder.onFailure(), nullptr);
    request.send();
    request.send();
    // The values 1 and 2 name the send an answer belongs to, whichever comes in first.
    const HttpResult first = firstFails ? FakeTransport::failure() : doc(u"1"_s);
    const HttpResult second = secondFails ? FakeTransport::failure() : doc(u"2"_s);
    if (secondAnswersFirst) {
        fakes.transport.answer(1, second);
        fakes.transport.answer(0, first);
    } else {
        fakes.transport.answer(0, first);
        fakes.transport.answer(1, second);
    }
    // The older send has no part in what is expected: its outcome must not show in either list or
    // count.
    QCOMPARE(recorder.results, secondFails ? QStringList{} : QStringList{u"2"_s});
    QCOMPARE(recorder.failures, secondFails ? 1 : 0);
    // The superseded send must not linger in the count either.
    QCOMPARE(request.outstanding(), 0);
}

void TestFeedRequest::everyAnswerDeliveredInArrivalOrder()
{
    FakeServices fakes;
    Recorder recorder;
    // An endpoint given by its path alone takes the default concurrency, under which a newer send
    // does not silence an older one.
    FeedRequest request(fakes.feeds, {u"getHomePageV2.aspx"_s}, recorder.onResult(),
                        recorder.onFailure(), nullptr);
    request.send();
    request.send();
    // The second send is answered first, so b comes before a: arrival decides the order, not
    // sending.
    fakes.transport.answer(1, doc(u"b"_s));
    fakes.transport.answer(0, doc(u"a"_s));
    QCOMPARE(recorder.results, (QStringList{u"b"_s, u"a"_s}));
}

// Cancelling has to act alike in both modes, even where an older send has already been superseded.
void TestFeedRequest::cancelDropsEverySendOut_data()
{
    QTest::addColumn<FeedRequest::Concurrency>("concurrency");

    QTest::addRow("every answer") << FeedRequest::Concurrency::EveryAnswer;
    QTest::addRow("last") << FeedRequest::Concurrency::Last;
}

void TestFeedRequest::cancelDropsEverySendOut()
{
    QFETCH(FeedRequest::Concurrency, concurrency);

    FakeServices fakes;
    Recorder recorder;
    FeedRequest request(fakes.feeds, {u"getNews.aspx"_s, HttpRequest::Method::Post, concurrency},
                        recorder.onResult(), recorder.onFailure(), nullptr);
    request.send();
    request.send();
    request.cancel();
    QCOMPARE(request.outstanding(), 0);
    // Both sends are cut at the transport, not merely ignored on arrival.
    QCOMPARE(fakes.transport.aborted(), 2);
    // One late success and one late failure, so that each handler is shown to stay silent.
    fakes.transport.answer(0, doc(u"a"_s));
    fakes.transport.answer(1, FakeTransport::failure());
    QCOMPARE(recorder.results, QStringList{});
    QCOMPARE(recorder.failures, 0);
    // The object serves on.
    request.send();
    // The transport's numbering runs on past the cancelled sends, so the third send has index 2.
    fakes.transport.answer(2, doc(u"c"_s));
    QCOMPARE(recorder.results, QStringList{u"c"_s});
}

void TestFeedRequest::keptObjectDeliversEachAnswerOnce()
{
    FakeServices fakes;
    Recorder recorder;
    int n = 0;
    // The responder counts its calls, so each send's answer has its own number and a repeated or
    // lost one would show in the list.
    fakes.transport.setResponder([&n](const HttpRequest &) { return doc(QString::number(n++)); });
    FeedRequest request(fakes.feeds, {u"getHomePageV2.aspx"_s}, recorder.onResult(),
                        recorder.onFailure(), nullptr);
    // One object is used ten times over. Were its handlers hooked up afresh on each send, later
    // answers would be recorded more than once.
    for (int i = 0; i < 10; ++i) {
        request.send();
        // No time passes, but whatever is due at this moment comes in before the next send.
        fakes.clock.advance(0);
    }
    QCOMPARE(recorder.results, (QStringList{u"0"_s, u"1"_s, u"2"_s, u"3"_s, u"4"_s, u"5"_s, u"6"_s,
                                            u"7"_s, u"8"_s, u"9"_s}));
    QCOMPARE(recorder.failures, 0);
}

void TestFeedRequest::failures_data()
{
    QTest::addColumn<int>("outcome");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("delivered");

    using O = HttpResult::Outcome;
    QTest::addRow("document") << int(O::Ok) << 200 << QByteArray("<r><v>x</v></r>") << true;
    // The transport reports success, yet v is never closed, so parsing fails and the failure
    // handler is called.
    QTest::addRow("not well-formed") << int(O::Ok) << 200 << QByteArray("<r><v>x</r>") << false;
    // Success without a body is a failure too, as there is no document to hand over.
    QTest::addRow("empty body") << int(O::Ok) << 204 << QByteArray() << false;
    QTest::addRow("http error") << int(O::HttpError) << 500 << QByteArray() << false;
    // The body would parse, but the outcome decides first: an error's document is not delivered.
    QTest::addRow("http error with a document")
        << int(O::HttpError) << 500 << QByteArray("<r><v>x</v></r>") << false;
    QTest::addRow("network error") << int(O::NetworkError) << 0 << QByteArray() << false;
    QTest::addRow("timed out") << int(O::TimedOut) << 0 << QByteArray() << false;
    QTest::addRow("too large") << int(O::TooLarge) << 200 << QByteArray() << false;
    QTest::addRow("refused") << int(O::Refused) << 0 << QByteArray() << false;
}

void TestFeedRequest::failures()
{
    QFETCH(int, outcome);
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(bool, delivered);

    FakeServices fakes;
    Recorder recorder;
    FeedRequest request(fakes.feeds,
                        {.path = u"getHomePageV2.aspx"_s, .keptAs = SavedAnswers::Kind::Home},
                        recorder.onResult(), recorder.onFailure(), nullptr);
    request.send();
    fakes.transport.answer(0, {HttpResult::Outcome(outcome), status, body});
    // Exactly one of the two handlers runs for an answer, and it runs once.
    QCOMPARE(recorder.results.size(), delivered ? 1 : 0);
    QCOMPARE(recorder.failures, delivered ? 0 : 1);
    // What is kept is what was delivered as an answer: never a failure's body.
    QCOMPARE(request.answered(), delivered);
    QCOMPARE(fakes.saved.kept().size(), delivered ? 1 : 0);
    if (delivered) {
        // The store holds the body's bytes as received, while the request's kept() gives them back
        // as a parsed document.
        QCOMPARE(fakes.saved.kept().at(0).body, body);
        QCOMPARE(request.kept()->root.text(u"v"), u"x"_s);
    } else {
        QVERIFY(!request.kept());
    }
}

void TestFeedRequest::keptUnderItsValues_data()
{
    QTest::addColumn<bool>("post");
    QTest::addColumn<bool>("endpointKeeps");
    QTest::addColumn<bool>("sendKept");
    QTest::addColumn<QByteArray>("values"); // as kept; empty when nothing is

    // GET and POST share one expected text: the values are kept in the same encoded form whether
    // they went out as a query or as a form. The letter U+0633 becomes %D8%B3.
    QTest::addRow("query of a GET") << false << true << true << QByteArray("a=1&b=%D8%B3");
    QTest::addRow("form of a POST") << true << true << true << QByteArray("a=1&b=%D8%B3");
    // Keeping takes both the endpoint's kind and the request's own setting; this row and the next
    // each take one away.
    QTest::addRow("endpoint keeps nothing") << false << false << true << QByteArray();
    QTest::addRow("a later page") << true << true << false << QByteArray();
}

void TestFeedRequest::keptUnderItsValues()
{
    QFETCH(bool, post);
    QFETCH(bool, endpointKeeps);
    QFETCH(bool, sendKept);
    QFETCH(QByteArray, values);

    FakeServices fakes;
    Recorder recorder;
    FeedRequest::Endpoint endpoint{u"getCategoryNews.aspx"_s,
                                   post ? HttpRequest::Method::Post : HttpRequest::Method::Get};
    if (endpointKeeps)
        endpoint.keptAs = SavedAnswers::Kind::CategoryNews;
    FeedRequest request(fakes.feeds, endpoint, recorder.onResult(), recorder.onFailure(), nullptr);
    request.setValues({{u"a"_s, u"1"_s}, {u"b"_s, u"س"_s}});
    request.setKept(sendKept);
    request.send();
    fakes.transport.answer(0, doc(u"x"_s));
    // Delivery does not hang on keeping: the result arrives in every row.
    QCOMPARE(recorder.results, QStringList{u"x"_s});
    if (values.isEmpty()) {
        QVERIFY(fakes.saved.kept().isEmpty());
        QVERIFY(!request.kept());
        return;
    }
    QCOMPARE(fakes.saved.kept().size(), 1);
    QCOMPARE(fakes.saved.kept().at(0).kind, SavedAnswers::Kind::CategoryNews);
    QCOMPARE(fakes.saved.kept().at(0).path, u"getCategoryNews.aspx"_s);
    QCOMPARE(fakes.saved.kept().at(0).values, values);
    QVERIFY(request.kept());
    // Other values have nothing kept.
    request.setValues({{u"a"_s, u"2"_s}, {u"b"_s, u"س"_s}});
    QVERIFY(!request.kept());
}

void TestFeedRequest::sendOnceFreesItself()
{
    FakeServices fakes;
    QObject owner;
    QStringList results;
    // The caller gets no object to hold. The request becomes a child of the owner, which is how
    // the checks here find it.
    FeedRequest::sendOnce(
        fakes.feeds, {u"getNews.aspx"_s, HttpRequest::Method::Post},
        {{u"li"_s, u"0"_s}, {u"top"_s, u"30"_s}},
        [&results](const FeedElement &root) { results << root.text(u"v"); }, [] {}, &owner);
    QCOMPARE(owner.findChildren<FeedRequest *>().size(), 1);
    fakes.transport.answer(0, doc(u"page"_s));
    // No event loop runs in this test, so a deferred delete would stay pending and the child would
    // still be found below. This carries it out at once.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(results, QStringList{u"page"_s});
    QCOMPARE(owner.findChildren<FeedRequest *>().size(), 0);
    QCOMPARE(fakes.transport.sent().first().request.body, QByteArray("li=0&top=30"));
}

void TestFeedRequest::ownerGoneDeliversNothing()
{
    FakeServices fakes;
    Recorder recorder;
    // Made on the heap so that it can be destroyed while its send is still out.
    auto *request = new FeedRequest(fakes.feeds, {u"getHomePageV2.aspx"_s}, recorder.onResult(),
                                    recorder.onFailure(), nullptr);
    request->send();
    delete request;
    fakes.transport.answer(0, doc(u"late"_s));
    // The recorder is still alive here, so a late call to either handler would show up in this
    // sum.
    QCOMPARE(recorder.results.size() + recorder.failures, 0);
    // Destroying the request aborts its send at the transport.
    QCOMPARE(fakes.transport.aborted(), 1);
}

QTEST_GUILESS_MAIN(TestFeedRequest)
#include "tst_feedrequest.moc"
