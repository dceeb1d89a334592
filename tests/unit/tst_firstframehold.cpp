#include "FakeTransport.h"
#include "platform/FirstFrameHold.h"
#include "platform/HoldingTransport.h"

#include <QPointer>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

#include <functional>
#include <memory>

using namespace Qt::Literals::StringLiterals;

// Answers that come in before a window's first frame wait for it, keep
// their order and their aborts, and a window that does not draw does not
// keep them for ever.
class TestFirstFrameHold : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void answersWaitForTheFirstFrame_data();
    void answersWaitForTheFirstFrame();
    void windowThatDoesNotDraw_data();
    void windowThatDoesNotDraw();
    void noHoldAnswersAtOnce_data();
    void noHoldAnswersAtOnce();
};

namespace {

// Sends through the holding transport and writes down what reaches the
// holders: each answer's body, "failed" for a failure.
struct Sends
{
    VirtualClock clock;
    FakeTransport fake{clock};
    FirstFrameHold hold;
    HoldingTransport transport{fake, hold};
    QList<QPointer<HttpReply>> replies;
    QStringList delivered;
    // The frames swapped so far, as each answer came through.
    std::function<int()> frames = [] { return 0; };
    QList<int> framesAtDelivery;

    void send(int count)
    {
        for (int i = 0; i < count; ++i) {
            HttpRequest request;
            request.url = QUrl(u"http://127.0.0.1/feeds/%1"_s.arg(i));
            HttpReply *reply = transport.send(request);
            QObject::connect(reply, &HttpReply::finished, reply, [this](const HttpResult &result) {
                delivered << (result.ok() ? QString::fromUtf8(result.body) : u"failed"_s);
                framesAtDelivery << frames();
            });
            replies << reply;
        }
    }
    void answer(int index)
    {
        fake.answer(index, FakeTransport::document("a" + QByteArray::number(index)));
    }
};

} // namespace

void TestFirstFrameHold::answersWaitForTheFirstFrame_data()
{
    QTest::addColumn<int>("sends");
    QTest::addColumn<QList<int>>("answered"); // in the order they finish
    QTest::addColumn<int>("failing");         // the send that fails, or -1
    QTest::addColumn<int>("aborted");         // aborted while held, or -1
    QTest::addColumn<int>("sendsCut");        // of those the transport still had
    QTest::addColumn<QStringList>("expected");

    QTest::addRow("one answer") << 1 << QList<int>{0} << -1 << -1 << 0 << QStringList{u"a0"_s};
    QTest::addRow("in the order they came, not the order sent")
        << 3 << QList<int>{2, 0, 1} << -1 << -1 << 0 << QStringList{u"a2"_s, u"a0"_s, u"a1"_s};
    QTest::addRow("a failure keeps its place")
        << 3 << QList<int>{1, 0, 2} << 0 << -1 << 0 << QStringList{u"a1"_s, u"failed"_s, u"a2"_s};
    QTest::addRow("aborted while its answer is held, never delivered")
        << 3 << QList<int>{0, 1, 2} << -1 << 1 << 0 << QStringList{u"a0"_s, u"a2"_s};
    QTest::addRow("aborted before its answer, cut at the transport")
        << 3 << QList<int>{2, 0} << -1 << 1 << 1 << QStringList{u"a2"_s, u"a0"_s};
}

void TestFirstFrameHold::answersWaitForTheFirstFrame()
{
    QFETCH(int, sends);
    QFETCH(QList<int>, answered);
    QFETCH(int, failing);
    QFETCH(int, aborted);
    QFETCH(int, sendsCut);
    QFETCH(QStringList, expected);

    QQuickWindow window;
    window.resize(120, 120);
    QSignalSpy swapped(&window, &QQuickWindow::frameSwapped);
    Sends s;
    s.frames = [&swapped] { return int(swapped.count()); };
    s.hold.holdUntilDrawn(window);
    s.send(sends);
    for (int index : std::as_const(answered)) {
        if (index == failing)
            s.fake.answer(index, FakeTransport::failure());
        else
            s.answer(index);
    }
    if (aborted >= 0)
        s.replies.at(aborted)->abort();
    QVERIFY(s.delivered.isEmpty());
    QVERIFY(s.hold.holding());

    window.show();
    QTRY_COMPARE(s.delivered, expected);
    for (int frames : std::as_const(s.framesAtDelivery))
        QVERIFY(frames >= 1);
    QVERIFY(!s.hold.holding());
    QCOMPARE(s.fake.aborted(), sendsCut);

    // Once the frame is drawn, an answer is read as it comes.
    s.send(1);
    s.answer(sends);
    QCOMPARE(s.delivered.constLast(), u"a%1"_s.arg(sends));
}

void TestFirstFrameHold::windowThatDoesNotDraw_data()
{
    QTest::addColumn<QString>("window");

    QTest::addRow("never shown") << u"hidden"_s;
    QTest::addRow("minimised") << u"minimised"_s;
    QTest::addRow("gone") << u"gone"_s;
}

void TestFirstFrameHold::windowThatDoesNotDraw()
{
    QFETCH(QString, window);

    auto quickWindow = std::make_unique<QQuickWindow>();
    Sends s;
    QSignalSpy released(&s.hold, &FirstFrameHold::released);
    s.hold.holdUntilDrawn(*quickWindow);
    s.send(2);
    s.answer(1);
    s.answer(0);
    QVERIFY(s.delivered.isEmpty());

    if (window == u"minimised")
        quickWindow->showMinimized();
    else if (window == u"gone")
        quickWindow.reset();
    // The event loop turns to wait: the hold ends there at the latest.
    while (released.isEmpty())
        QVERIFY(released.wait());
    QCOMPARE(s.delivered, (QStringList{u"a1"_s, u"a0"_s}));
    QCOMPARE(released.count(), 1);
}

void TestFirstFrameHold::noHoldAnswersAtOnce_data()
{
    QTest::addColumn<bool>("heldThenReleased");

    QTest::addRow("never held") << false;
    QTest::addRow("hold ended before the answers") << true;
}

void TestFirstFrameHold::noHoldAnswersAtOnce()
{
    QFETCH(bool, heldThenReleased);

    QQuickWindow window;
    Sends s;
    if (heldThenReleased)
        s.hold.holdUntilDrawn(window);
    s.send(2);
    if (heldThenReleased)
        s.hold.release();
    s.answer(1);
    QCOMPARE(s.delivered, QStringList{u"a1"_s});
    s.answer(0);
    QCOMPARE(s.delivered, (QStringList{u"a1"_s, u"a0"_s}));
}

QTEST_MAIN(TestFirstFrameHold)
#include "tst_firstframehold.moc"
