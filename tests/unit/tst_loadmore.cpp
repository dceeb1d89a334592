/*
 * Plays short scripts of scroll readings, page results, failures and resets against LoadMore, set
 * up in turn for the home, category news and video lists. LoadMore asks for a page through a
 * callback when an armed trigger meets the end of the list; the script later supplies the result,
 * which says whether to replace or append and moves the index on. The callback here only records
 * the index, so requests and answers happen in exactly the scripted order. After the last step the
 * test compares what was sent, how results were applied, the final index and whether the trigger
 * is armed.
 */
#include "feed/LoadMore.h"

#include <QTest>

#include <limits>

using namespace Qt::Literals::StringLiterals;

// Load-more of the three paged lists, driven by scripted position changes and
// page results.
class TestLoadMore : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void script_data();
    void script();
};

void TestLoadMore::script_data()
{
    QTest::addColumn<QString>("list");
    // Readings of a view 500 high: "at P" the view's top at P below the content's top, the
    // content 2000 high (so 1500 is its end); "at P H" against content H high; "end P [H]" the
    // same with the view saying it rests at its end. "page N": a result of N items, for the page
    // last asked for (or, with none out, the screen's own request of the current index);
    // "fail"; "reset" and "reset I": the list starts afresh holding the items before I;
    // "busy"/"idle": the screen's busy flag.
    QTest::addColumn<QStringList>("steps");
    // Indexes asked for through the callback, in order. First pages that the screen requests
    // itself do not appear here.
    QTest::addColumn<QStringList>("requests");
    // One entry for each "page" step, in order.
    QTest::addColumn<QStringList>("applied");
    QTest::addColumn<QString>("index");
    // The state after the last step: a request just sent leaves it false.
    QTest::addColumn<bool>("armed");

    const auto home = u"home"_s;
    const auto news = u"news"_s;
    const auto videos = u"videos"_s;
    const auto R = u"replace"_s;
    const auto A = u"append"_s;
    using L = QStringList;

    // Distance is content less view less position: 2000 - 500 - 1500 = 0.
    QTest::addRow("fires at distance exactly 0")
        << news << L{u"at 1500"_s} << L{u"0"_s} << L{} << u"0"_s << false;
    QTest::addRow("fires past the end")
        << news << L{u"at 1512.5"_s} << L{u"0"_s} << L{} << u"0"_s << false;
    // 0.7 short still counts as the end, while the 1.5 short of the row at 1498.5 does not;
    // fractional layouts may not come to rest exactly on the end.
    QTest::addRow("fires resting a fraction of a pixel short of the end")
        << news << L{u"at 1499.3"_s} << L{u"0"_s} << L{} << u"0"_s << false;
    // 4 short by the numbers, but the view's own word that it rests at its end is enough.
    QTest::addRow("fires where the view says it rests at its end")
        << news << L{u"end 1496"_s} << L{u"0"_s} << L{} << u"0"_s << false;
    QTest::addRow("short of the end by more than a pixel")
        << news << L{u"at 1498.5"_s} << L{} << L{} << u"0"_s << true;
    // A NaN or infinite measure must not fire, even with the end flag set, and must leave the
    // trigger armed for a real reading.
    QTest::addRow("a view not yet measured is at no end")
        << news << L{u"at nan"_s, u"at 1500 nan"_s, u"end inf"_s} << L{} << L{} << u"0"_s << true;
    // The first reading disarms the trigger, so the second sends nothing while the page is out.
    QTest::addRow("one request per page")
        << news << L{u"at 1500"_s, u"at 1503"_s} << L{u"0"_s} << L{} << u"0"_s << false;
    // A reading at the end while busy must not use up the arrival: the same position, read again
    // once idle, sends the request.
    QTest::addRow("busy at the end, the end still counts once idle")
        << news << L{u"at 600"_s, u"busy"_s, u"at 1500"_s, u"idle"_s, u"at 1500"_s} << L{u"0"_s}
        << L{} << u"0"_s << false;

    // A list shorter than its view: every pixel of a pull reads past its end.
    QTest::addRow("a pull on a short list is no end")
        << news << L{u"at -1 300"_s, u"at -40 300"_s, u"end -90 300"_s, u"end 0 300"_s} << L{}
        << L{} << u"0"_s << true;
    // With no content every position is at or past the end, so the distance alone would fire at
    // once.
    QTest::addRow("a pull on an empty list is no end")
        << news << L{u"end 0 0"_s, u"at -1 0"_s, u"end -120 0"_s} << L{} << L{} << u"0"_s << true;
    // Content exceeds the view by 0.6, less than a pixel, and is treated as fitting. The index of
    // 10 comes from the first page, not from a request.
    QTest::addRow("a list as tall as its view has no end to reach")
        << videos << L{u"page 3"_s, u"end 0 500.6"_s, u"at -30 500.6"_s} << L{} << L{R} << u"10"_s
        << true;
    QTest::addRow("a pull on a long list is no end")
        << news << L{u"at -1"_s, u"at -90"_s} << L{} << L{} << u"0"_s << true;
    // While the content is 300 the end does not count. Once it has grown to 2000, resting at 1500
    // is a real arrival and asks for 10.
    QTest::addRow("a short list that grows past its view pages at its new end")
        << videos << L{u"page 3"_s, u"end 0 300"_s, u"at 0 2000"_s, u"end 1500"_s} << L{u"10"_s}
        << L{R} << u"10"_s << false;
    // After the second page is applied, the view may still report the old content length. Those
    // readings at about 1500 are the end already answered for, so they must not ask for 20.
    QTest::addRow("the grown list's late report at the old end fetches nothing")
        << videos
        << L{u"page 10"_s, u"at 1500"_s, u"page 10"_s, u"at 1500.2"_s, u"end 1500"_s, u"at 1500"_s}
        << L{u"10"_s} << L{R, A} << u"20"_s << true;
    // Here the view moves along with the growing content, 3000 + 500 = 3500, so it is at a new end
    // and 20 has to be asked for, once.
    QTest::addRow("a list that stays at its end as the page is measured in pages on")
        << videos << L{u"page 10"_s, u"at 1500"_s, u"page 10"_s, u"at 3000"_s, u"end 3000 3500"_s}
        << L{u"10"_s, u"20"_s} << L{R, A} << u"20"_s << false;
    // Leaving the end and coming back while page 10 is out does not make the old end new again;
    // the trigger stays armed until the added items are measured.
    QTest::addRow("reached meanwhile, the old end waits for the page to be measured in")
        << videos
        << L{u"page 10"_s, u"at 1500"_s, u"at 900"_s, u"at 1500"_s, u"page 10"_s, u"at 1500"_s}
        << L{u"10"_s} << L{R, A} << u"20"_s << true;

    // The home list arms on a reset, which stands for an arriving document, so index 0 is not
    // requested before that.
    QTest::addRow("home: disarmed before any home document")
        << home << L{u"at 1500"_s} << L{} << L{} << u"0"_s << false;
    // The reset sets the index to 30 and each page adds 30. The reading at 1500 of 4000 is the
    // former end, now 2000 away from the new one.
    QTest::addRow("home: after a document of 30, li 30 and li 60 are appended")
        << home << L{u"reset 30"_s,     u"at 1500"_s,      u"page 30"_s,
                     u"at 1500 4000"_s, u"at 3500 4000"_s, u"page 30"_s}
        << L{u"30"_s, u"60"_s} << L{A, A} << u"90"_s << true;
    // The index grows by the page size and not by the items held: 12 + 30 = 42.
    QTest::addRow("home: paging goes on after a short document")
        << home << L{u"reset 12"_s, u"at 1500"_s, u"page 30"_s} << L{u"12"_s} << L{A} << u"42"_s
        << true;
    // A result for index 0 replaces, even when it was asked for by scrolling. Being empty, it
    // still arms the trigger and moves the index to 30.
    QTest::addRow("home: after a document without latest news, li 0 fills the list")
        << home << L{u"reset 0"_s, u"at 1500"_s, u"page 0"_s} << L{u"0"_s} << L{R} << u"30"_s
        << true;
    // The empty answer to index 60 leaves the trigger disarmed, so the later end reading sends
    // nothing, though the index has moved to 90.
    QTest::addRow("home: an empty later page ends paging, the index still grows")
        << home << L{u"reset 30"_s,     u"at 1500"_s, u"page 30"_s,     u"at 1500 4000"_s,
                     u"at 3500 4000"_s, u"page 0"_s,  u"at 3510 4000"_s}
        << L{u"30"_s, u"60"_s} << L{A, A} << u"90"_s << false;
    // A reset undoes that stop: the index returns to 30 and paging runs again.
    QTest::addRow("home: the next home document resumes after its own items")
        << home << L{u"reset 30"_s, u"at 1500"_s,  u"page 30"_s, u"at 3500 4000"_s,
                     u"page 0"_s,   u"reset 30"_s, u"at 1500"_s, u"page 30"_s}
        << L{u"30"_s, u"60"_s, u"30"_s} << L{A, A, A} << u"60"_s << true;
    // A reset also forgets which end was already answered for: 1500 counts again right after it.
    QTest::addRow("home: a document applied at the end pages on from it")
        << home << L{u"reset 30"_s, u"at 1500"_s, u"page 30"_s, u"reset 30"_s, u"at 1500"_s}
        << L{u"30"_s, u"30"_s} << L{A} << u"30"_s << false;
    // Index 30 is kept, but reading the end again does not repeat the request.
    QTest::addRow("home: a failed page stays disarmed")
        << home << L{u"reset 30"_s, u"at 1500"_s, u"fail"_s, u"at 1500"_s} << L{u"30"_s} << L{}
        << u"30"_s << false;

    // The index moves when a result arrives, not when a page is requested: at the end, 80 has been
    // asked for and the index is still 80.
    QTest::addRow("news: second page 40, third 80")
        << news << L{u"page 40"_s, u"at 600"_s,      u"at 1500"_s,
                     u"page 40"_s, u"at 600 4000"_s, u"at 3500 4000"_s}
        << L{u"40"_s, u"80"_s} << L{R, A} << u"80"_s << false;
    QTest::addRow("news: busy holds the trigger armed")
        << news << L{u"busy"_s, u"at 1500"_s} << L{} << L{} << u"0"_s << true;
    // Unlike home, an empty page does not stop the news list. Resting at 1500 is no new arrival,
    // but going to 900 and back is, and asks for 80.
    QTest::addRow("news: an empty later page still re-arms; a new arrival asks again")
        << news
        << L{u"page 40"_s, u"at 1500"_s, u"page 0"_s, u"at 1500"_s, u"at 900"_s, u"at 1500"_s}
        << L{u"40"_s, u"80"_s} << L{R, A} << u"80"_s << false;
    QTest::addRow("news: resting at the end after an empty page asks for nothing more")
        << news << L{u"page 40"_s, u"at 1500"_s, u"page 0"_s, u"end 1500"_s, u"at 1500.4"_s}
        << L{u"40"_s} << L{R, A} << u"80"_s << true;
    // Without a number the reset goes to index 0 and, for news, leaves the trigger armed.
    QTest::addRow("news: a refresh sends 0 again")
        << news << L{u"page 40"_s, u"at 1500"_s, u"page 40"_s, u"reset"_s} << L{u"40"_s} << L{R, A}
        << u"0"_s << true;
    QTest::addRow("news: after the refreshed first page, 40 again")
        << news
        << L{u"page 40"_s, u"at 1500"_s, u"page 40"_s, u"reset"_s, u"page 40"_s, u"at 1500"_s}
        << L{u"40"_s, u"40"_s} << L{R, A, R} << u"40"_s << false;
    // The scroll itself asked for index 0 and disarmed the trigger. The result for 0 replaces
    // without arming, in contrast to later pages, so the next arrival sends nothing.
    QTest::addRow("news: the first page leaves a disarmed trigger disarmed")
        << news << L{u"at 1500"_s, u"page 40"_s, u"at 600"_s, u"at 1500"_s} << L{u"0"_s} << L{R}
        << u"40"_s << false;

    // For videos an empty later page disarms, yet the index still goes from 10 to 20.
    QTest::addRow("videos: after an empty page no growth, index advanced by 10")
        << videos << L{u"page 10"_s, u"at 1500"_s, u"page 0"_s, u"at 600"_s, u"at 1500"_s}
        << L{u"10"_s} << L{R, A} << u"20"_s << false;
    // After the failure scrolling sends nothing. The next "page" has no request out, so it answers
    // the current index, 10, as the screen's own retry; that arms the trigger and 20 follows.
    QTest::addRow("videos: the retried page re-arms")
        << videos << L{u"page 10"_s, u"at 1500"_s, u"fail"_s,        u"at 600"_s,
                       u"at 1500"_s, u"page 10"_s, u"at 3500 4000"_s}
        << L{u"10"_s, u"20"_s} << L{R, A} << u"20"_s << false;
    QTest::addRow("videos: nothing is asked before the first page")
        << videos << L{u"at 600"_s, u"at 1500"_s, u"at 1504"_s} << L{} << L{} << u"0"_s << false;
    // An empty first page arms, whereas an empty later one ends paging.
    QTest::addRow("videos: an empty first page under a tall header arms, the end asks for 10")
        << videos << L{u"page 0"_s, u"at 1500"_s} << L{u"10"_s} << L{R} << u"10"_s << false;
    // For videos a reset disarms, where news and home arm, so the end reached before the new first
    // page is ignored.
    QTest::addRow("videos: a reset disarms until its first page")
        << videos << L{u"page 10"_s, u"at 600"_s, u"reset"_s,  u"at 1500"_s,
                       u"page 10"_s, u"at 600"_s, u"at 1500"_s}
        << L{u"10"_s} << L{R, R} << u"10"_s << false;
    QTest::addRow("videos: a reset after the last page pages again")
        << videos << L{u"page 10"_s, u"at 1500"_s, u"page 0"_s, u"reset"_s,
                       u"page 10"_s, u"at 600"_s,  u"at 1500"_s}
        << L{u"10"_s, u"10"_s} << L{R, A, R} << u"10"_s << false;
}

void TestLoadMore::script()
{
    QFETCH(QString, list);
    QFETCH(QStringList, steps);
    QFETCH(QStringList, requests);
    QFETCH(QStringList, applied);
    QFETCH(QString, index);
    QFETCH(bool, armed);

    QStringList sent;
    QString out; // the index of the page asked for and not yet answered
    QString hfIsLoading = u"0"_s;
    // Answers nothing itself, so a page stays out until a later step supplies or fails it.
    const LoadMore::PageRequest request = [&](const QString &i) {
        sent << i;
        out = i;
    };
    // News alone is given the busy flag, through a function that reads it afresh, so a "busy" step
    // takes effect at the next reading.
    LoadMore more = list == u"home"_s ? LoadMore::forHomeView(request)
                    : list == u"news"_s
                        ? LoadMore::forCategoryNews(request, [&] { return hfIsLoading; })
                        : LoadMore::forCategoryVideoListing(request);

    // Together with the default content of 2000 this puts the end at 1500, the position most
    // scripts use.
    constexpr double ViewHeight = 500;
    const auto number = [](const QString &text) {
        if (text == u"nan"_s)
            return std::numeric_limits<double>::quiet_NaN();
        if (text == u"inf"_s)
            return std::numeric_limits<double>::infinity();
        return text.toDouble();
    };
    QStringList applies;
    for (const QString &step : steps) {
        // A "page" step answers the index that is out and clears it in the same move, so a second
        // "page" is taken as the screen's own request of the current index. Only "reset" may leave
        // out its number, which then reads as 0.
        const QStringList parts = step.split(u' ');
        const QString &op = parts[0];
        if (op == u"at"_s || op == u"end"_s)
            more.propertyChangeHandler(
                {number(parts[1]), number(parts.value(2, u"2000"_s)), ViewHeight, op == u"end"_s});
        else if (op == u"page"_s)
            applies << (more.pageResult(out.isEmpty() ? more.index() : std::exchange(out, {}),
                                        parts[1].toInt()) == LoadMore::Apply::Replace
                            ? u"replace"_s
                            : u"append"_s);
        else if (op == u"fail"_s) {
            // Cleared here too, so that a page after a failure counts as a retry by the screen.
            out.clear();
            more.pageFailed();
        } else if (op == u"reset"_s)
            more.reset(parts.value(1).toLongLong());
        else if (op == u"busy"_s)
            hfIsLoading = u"1"_s;
        else if (op == u"idle"_s)
            hfIsLoading = u"0"_s;
        else
            QFAIL("unknown step");
    }

    // State is compared once, after the last step, so what happened midway shows only through the
    // two lists.
    QCOMPARE(sent, requests);
    QCOMPARE(applies, applied);
    QCOMPARE(more.index(), index);
    QCOMPARE(more.armed(), armed);
}

// Needs no window or GUI platform; positions and heights are plain numbers.
QTEST_GUILESS_MAIN(TestLoadMore)
#include "tst_loadmore.moc"
