/*
 * Runs a LocalPushService on a socket in a temporary folder and talks to it as another program
 * would: connect, write a header line with a kind and a length, then the payload, and read "ok" or
 * "refused" until the service hangs up. Service and client share one thread, so the service acts
 * while a test runs the event loop, in a spy's wait or a QTRY macro. What gets through is counted
 * by spies on the two notification signals. Further tests cover the deadline, the limit on
 * connections, what may already lie at the socket's path, and the token given on registration.
 */
#include "platform/LocalPushService.h"

#include <QFileInfo>
#include <QLocalSocket>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

using namespace Qt::Literals::StringLiterals;

// The desktop push service: what comes over its socket, from whom, and the
// token it reports.
class TestLocalPushService : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void message_data();
    void message();
    void eachConnectionDeliversItsOwn();
    void stalledSenderHoldsNoOneUp();
    void connectionsAreBounded();
    void socketPlace_data();
    void socketPlace();
    void registrationReportsAToken();

private:
    // A listening service with a folder of its own. The order of the members matters: dir comes
    // first because the service's path is built from it, and on the way out the service goes
    // before the folder is removed. The spies are attached before the constructor's body calls
    // initialise, so they see whatever the service emits from then on.
    struct Listening
    {
        explicit Listening(int deadlineMs = LocalPushService::MessageDeadlineMs)
            : service(dir.filePath(u"push.sock"_s), deadlineMs)
        {
            service.initialise();
        }
        QTemporaryDir dir;
        LocalPushService service;
        QSignalSpy selected{&service, &PushService::notificationSelected};
        QSignalSpy received{&service, &PushService::notificationReceived};
    };

    // The service's answer to one connection that sends message.
    static QByteArray send(const QString &path, const QByteArray &message)
    {
        // The socket blocks only to connect, which the system completes before the service has
        // taken the connection. From there on the event loop has to run, or the service in this
        // same thread could not read the message or answer it.
        QLocalSocket socket;
        socket.connectToServer(path);
        if (!socket.waitForConnected(30000))
            return "no connection";
        socket.write(message);
        QByteArray answer;
        QSignalSpy closed(&socket, &QLocalSocket::disconnected);
        // The answer is complete when the service closes the connection, so the loop goes by the
        // disconnect and not by a byte count. The state is tested too, for a connection already
        // gone before the spy was attached. A wait that runs out starts another round while the
        // connection stands.
        while (closed.isEmpty() && socket.state() == QLocalSocket::ConnectedState) {
            closed.wait(30000);
            answer += socket.readAll();
        }
        // Picks up bytes that came in together with the close, after the last read in the loop.
        return answer + socket.readAll();
    }
};

void TestLocalPushService::message_data()
{
    QTest::addColumn<QByteArray>("message");
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<QString>("kind"); // "tapped", "received" or empty: none
    QTest::addColumn<QByteArray>("payload");

    // 26 bytes long, the length stated in the headers below. A change to this text has to change
    // those numbers as well.
    const QByteArray json = R"({"PushDetails":"news-815"})";
    QTest::addRow("tapped") << "tapped 26\n" + json << QByteArray("ok\n") << u"tapped"_s << json;
    QTest::addRow("received") << "received 26\n" + json << QByteArray("ok\n") << u"received"_s
                              << json;
    // Not the socket's to judge: the app reads the payload.
    QTest::addRow("payload that is not JSON")
        << QByteArray("tapped 3\nabc") << QByteArray("ok\n") << u"tapped"_s << QByteArray("abc");
    // The limit lies between this row and the next: a payload of 8192 bytes is delivered whole,
    // one of 8193 is refused although its stated length is right.
    QTest::addRow("largest") << "tapped 8192\n" + QByteArray(8192, 'x') << QByteArray("ok\n")
                             << u"tapped"_s << QByteArray(8192, 'x');
    QTest::addRow("oversize") << "tapped 8193\n" + QByteArray(8193, 'x') << QByteArray("refused\n")
                              << QString() << QByteArray();
    QTest::addRow("unknown kind") << "opened 26\n" + json << QByteArray("refused\n") << QString()
                                  << QByteArray();
    QTest::addRow("no length") << "tapped\n" + json << QByteArray("refused\n") << QString()
                               << QByteArray();
    QTest::addRow("negative length")
        << "tapped -26\n" + json << QByteArray("refused\n") << QString() << QByteArray();
    QTest::addRow("two blanks") << "tapped  26\n" + json << QByteArray("refused\n") << QString()
                                << QByteArray();
    // States two bytes and sends four. The message is refused as a whole, not cut to the first
    // "{}".
    QTest::addRow("more than its length")
        << QByteArray("tapped 2\n{}{}") << QByteArray("refused\n") << QString() << QByteArray();
    // 64 bytes without a newline: there is no header to read a length from, and the sender still
    // gets an answer.
    QTest::addRow("header without end")
        << QByteArray(64, 't') << QByteArray("refused\n") << QString() << QByteArray();
    // The size 5 is given because the first byte is zero; without it QByteArray would take the
    // text as ending there and the row would send nothing.
    QTest::addRow("binary") << QByteArray("\x00\xff\xfe\n\x01", 5) << QByteArray("refused\n")
                            << QString() << QByteArray();
}

void TestLocalPushService::message()
{
    QFETCH(QByteArray, message);
    QFETCH(QByteArray, answer);
    QFETCH(QString, kind);
    QFETCH(QByteArray, payload);

    Listening s;
    // Checked first, so that a socket that could not be opened shows its own reason instead of a
    // wrong answer further on.
    QVERIFY2(s.service.isListening(), qPrintable(s.service.listenError()));
    QCOMPARE(send(s.dir.filePath(u"push.sock"_s), message), answer);
    // Both spies are read for each row: a tapped message must not count as received as well, and a
    // refused one must show up in neither. They are read as soon as send returns, so the signal
    // has to be out by the time the connection has ended.
    QCOMPARE(s.selected.size(), kind == "tapped"_L1 ? 1 : 0);
    QCOMPARE(s.received.size(), kind == "received"_L1 ? 1 : 0);
    if (!kind.isEmpty()) {
        const QSignalSpy &spy = kind == "tapped"_L1 ? s.selected : s.received;
        QCOMPARE(spy.first().first().toByteArray(), payload);
    }
}

// Four senders in turn at one service. The refused one in the middle must neither stop the server
// nor leave bytes behind: the second tapped payload is exactly "c".
void TestLocalPushService::eachConnectionDeliversItsOwn()
{
    Listening s;
    const QString path = s.dir.filePath(u"push.sock"_s);
    QCOMPARE(send(path, "tapped 1\na"), QByteArray("ok\n"));
    QCOMPARE(send(path, "garbage\n"), QByteArray("refused\n"));
    QCOMPARE(send(path, "received 1\nb"), QByteArray("ok\n"));
    QCOMPARE(send(path, "tapped 1\nc"), QByteArray("ok\n"));
    QCOMPARE(s.selected.size(), 2);
    QCOMPARE(s.selected.at(1).first().toByteArray(), QByteArray("c"));
    QCOMPARE(s.received.size(), 1);
}

void TestLocalPushService::stalledSenderHoldsNoOneUp()
{
    // 200 ms instead of the default deadline, so that the stalled connection runs out within the
    // test.
    Listening s(200);
    const QString path = s.dir.filePath(u"push.sock"_s);
    QLocalSocket stalled;
    stalled.connectToServer(path);
    QVERIFY(stalled.waitForConnected(30000));
    stalled.write("tapped 10\nabc"); // seven bytes short
    QVERIFY(stalled.waitForBytesWritten(30000));

    // The first connection is still waiting for its seven bytes here. The service has to serve
    // this one beside it, not after it.
    QCOMPARE(send(path, "tapped 1\na"), QByteArray("ok\n"));
    QCOMPARE(s.selected.size(), 1);
    // Past its deadline the stalled one is dropped, having delivered nothing.
    QTRY_COMPARE_WITH_TIMEOUT(stalled.state(), QLocalSocket::UnconnectedState, 60000);
    // Still the one from the second sender: the "abc" that did arrive is not handed on as a
    // shorter payload.
    QCOMPARE(s.selected.size(), 1);
}

void TestLocalPushService::connectionsAreBounded()
{
    Listening s(600000); // none of them runs out meanwhile
    const QString path = s.dir.filePath(u"push.sock"_s);
    // Held by pointer because a QLocalSocket can be neither copied nor moved, which a vector of
    // plain sockets would need.
    std::vector<std::unique_ptr<QLocalSocket>> held;
    for (int i = 0; i < LocalPushService::MaxConnections; ++i) {
        held.push_back(std::make_unique<QLocalSocket>());
        held.back()->connectToServer(path);
        QVERIFY(held.back()->waitForConnected(30000));
        // Promises five bytes and sends none, so the service has to keep the connection open and
        // its place stays taken.
        held.back()->write("tapped 5\n");
        QVERIFY(held.back()->waitForBytesWritten(30000));
    }
    // Judged as it is taken, after those: turned away.
    QLocalSocket extra;
    // The blocking waits up to here do not run the event loop, so the service has taken none of
    // the connections yet. They queue in the order they were made, this one last, and the QTRY
    // below lets the service work through them.
    extra.connectToServer(path);
    QVERIFY(extra.waitForConnected(30000));
    QTRY_COMPARE_WITH_TIMEOUT(extra.state(), QLocalSocket::UnconnectedState, 30000);
    for (const auto &socket : held)
        QCOMPARE(socket->state(), QLocalSocket::ConnectedState);
    // Once one ends, a new sender gets through.
    held.front()->write("abcde");
    // The five bytes promised in the header are now complete, so the message is delivered and its
    // connection can end.
    QTRY_COMPARE_WITH_TIMEOUT(s.selected.size(), 1, 30000);
    // Tried again until it succeeds, since the place may come free a little after the signal. Each
    // try is a new connection and may deliver once more, so the number of notifications is not
    // fixed after this.
    QTRY_COMPARE_WITH_TIMEOUT(send(path, "tapped 1\nz"), QByteArray("ok\n"), 30000);
}

void TestLocalPushService::socketPlace_data()
{
    // The words are acted on in socketPlace. "private" has no branch there: QTemporaryDir already
    // makes its folder for the owner alone.
    QTest::addColumn<QString>("setUp"); // what is at the place before
    QTest::addColumn<bool>("listening");

    QTest::addRow("private folder") << u"private"_s << true;
    QTest::addRow("folder others can read") << u"open"_s << false;
    QTest::addRow("stale socket") << u"stale"_s << true;
    // Another app on the same path keeps its socket and its notifications.
    QTest::addRow("socket of a running app") << u"running"_s << false;
    QTest::addRow("socket another program listens on") << u"listening"_s << false;
    QTest::addRow("a file in its place") << u"file"_s << false;
    QTest::addRow("no folder") << u"missing"_s << false;
}

void TestLocalPushService::socketPlace()
{
    QFETCH(QString, setUp);
    QFETCH(bool, listening);

    QTemporaryDir dir;
    QString path = dir.filePath(u"push.sock"_s);
    // 0755 lets group and others read and enter the folder, which is enough for the service to
    // decline to listen there.
    if (setUp == "open"_L1)
        QCOMPARE(::chmod(QFile::encodeName(dir.path()).constData(), 0755), 0);
    if (setUp == "file"_L1) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("mine");
    }
    // Changed before the name is encoded below, so that the address and the service speak of the
    // same place. The folder "none" is not made.
    if (setUp == "missing"_L1)
        path = dir.filePath(u"none/push.sock"_s);
    // Zeroed, so that the name copied in without its terminator still ends in a zero byte. The
    // path has to be shorter than sun_path.
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray name = QFile::encodeName(path);
    std::memcpy(address.sun_path, name.constData(), name.size());
    int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0);
    // Holds fd by reference because the stale case closes it early and sets it to -1 in the same
    // step. A guard with a copy would close that number a second time, when it may already belong
    // to another socket.
    const auto closeSocket = qScopeGuard([&fd] {
        if (fd >= 0)
            ::close(fd);
    });
    if (setUp == "stale"_L1 || setUp == "listening"_L1) {
        // Bound, and closed as a run that ended without closing its server
        // leaves it, or listening.
        QCOMPARE(::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address), 0);
        if (setUp == "listening"_L1)
            QCOMPARE(::listen(fd, 1), 0);
        else
            ::close(std::exchange(fd, -1));
        // Closing a bound socket leaves its file in the folder, and that leftover is what the
        // stale case is about.
        QVERIFY(QFileInfo::exists(path));
    }
    // Taken before the service starts, to compare the inode afterwards. The result is not checked,
    // since in some rows there is nothing at the path yet; the structure then stays zeroed and is
    // not used.
    struct stat before
    {};
    ::lstat(name.constData(), &before);
    std::optional<LocalPushService> running;
    std::optional<QSignalSpy> runningSelected;
    if (setUp == "running"_L1) {
        running.emplace(path);
        running->initialise();
        QVERIFY(running->isListening());
        runningSelected.emplace(&*running, &PushService::notificationSelected);
    }

    LocalPushService service(path);
    service.initialise();
    QCOMPARE(service.isListening(), listening);
    // The error text is empty exactly when the service listens, so each refusal in the table has
    // to give a reason.
    QCOMPARE(service.listenError().isEmpty(), listening);
    if (setUp == "running"_L1 || setUp == "listening"_L1) {
        QCOMPARE(service.listenError(), u"\"%1\" is in use: another program listens there."_s.arg(
                                            QFileInfo(path).absoluteFilePath()));
    }
    // A new connection to the path must still reach the first service, which shows that the second
    // did not take the name over.
    if (running) {
        QCOMPARE(send(path, "tapped 1\na"), QByteArray("ok\n"));
        QCOMPARE(runningSelected->size(), 1);
    }
    if (setUp == "listening"_L1) {
        // Still its socket, not one made anew in its place.
        struct stat after
        {};
        QCOMPARE(::lstat(name.constData(), &after), 0);
        QCOMPARE(after.st_ino, before.st_ino);
    }
    if (setUp == "file"_L1) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("mine"));
    }
    if (listening) {
        QSignalSpy selected(&service, &PushService::notificationSelected);
        QCOMPARE(send(path, "tapped 1\na"), QByteArray("ok\n"));
        QCOMPARE(selected.size(), 1);
    }
}

void TestLocalPushService::registrationReportsAToken()
{
    // Without a path the service does not listen, and that is no error: it still counts as
    // supported and authorised, and registers as usual.
    LocalPushService service{QString()};
    service.initialise();
    QVERIFY(!service.isListening());
    QVERIFY(service.listenError().isEmpty());
    QVERIFY(service.isSupported());
    QCOMPARE(service.implementationName(), u"Desktop"_s);
    QCOMPARE(service.authorisationStatus(), PushService::Authorisation::Authorised);

    QSignalSpy succeeded(&service, &PushService::registrationSucceeded);
    service.registerDevice();
    QCOMPARE(succeeded.size(), 0); // later, on its own turn
    // Runs the event loop, in which the signal comes. A caller may thus connect to it after
    // calling registerDevice.
    QVERIFY(succeeded.wait(30000));
    const QString token = succeeded.first().first().toString();
    QVERIFY2(QRegularExpression(u"^[0-9a-f]{64}$"_s).match(token).hasMatch(), qPrintable(token));
    // Registering again reports again, with the same token, so whoever keeps it need not expect it
    // to change during the service's life.
    service.registerDevice();
    QTRY_COMPARE_WITH_TIMEOUT(succeeded.size(), 2, 30000);
    QCOMPARE(succeeded.at(1).first().toString(), token);
}

QTEST_GUILESS_MAIN(TestLocalPushService)
#include "tst_localpushservice.moc"
