/*
 * Runs the saved answer store against real folders on disk and checks what can be read back, what
 * is removed and what is left alone. Qt Test calls each test with the rows of its _data function,
 * and each row starts with a temporary folder of its own. Time comes from a clock the test moves
 * by hand, and two tests hold the store's writing thread at a gate to look at answers not yet
 * written. Since keep() leaves the write to that thread, a test calls flush() or ends the store
 * before it relies on the folder's state. Opening a second store on the same folder plays the part
 * of a restart.
 */
#include "TestFiles.h"
#include "feed/SavedAnswerFile.h"
#include "feed/SavedAnswerStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <condition_variable>
#include <csignal>
#include <mutex>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;
using Kind = SavedAnswers::Kind;

// Lets addColumn<Kind>() and QFETCH carry the kind through Qt's meta-type system.
Q_DECLARE_METATYPE(SavedAnswers::Kind)

// The saved answers on disk: what was kept reads back, under its own request
// only; whatever else lies in the folder reads as absent and goes, and no
// bound is passed.
class TestSavedAnswerStore : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test pairs a test with its rows by name: the slot with the _data suffix fills the table
    // for the slot without it. Renaming one means renaming the other, or the test runs without its
    // columns and QFETCH fails.
    void readsBackWhatWasKept_data();
    void readsBackWhatWasKept();
    void sameBodyIsNotWrittenAgain_data();
    void sameBodyIsNotWrittenAgain();
    void answerWaitingToBeWritten_data();
    void answerWaitingToBeWritten();
    void badBodyIsNotKept_data();
    void badBodyIsNotKept();
    void badFileIsAbsent_data();
    void badFileIsAbsent();
    void cutSaveLeavesTheOldAnswer_data();
    void cutSaveLeavesTheOldAnswer();
    void kindsKeepTheirNumber_data();
    void kindsKeepTheirNumber();
    void wholeStoreKeepsItsBound_data();
    void wholeStoreKeepsItsBound();
    void privateToThisUser_data();
    void privateToThisUser();
    void folderThatCannotBeMade_data();
    void folderThatCannotBeMade();
};

namespace {

const QString HomePath = u"getHomePageV2.aspx"_s;
const QString ArticlePath = u"getNewsDetails.aspx"_s;
// The whole store's bound, 20 MiB.
constexpr qint64 StoreBound = 20 * 1024 * 1024;
// The server is part of what identifies an answer, together with kind, path and values. No test
// sends a request to it.
const QUrl Server(u"http://127.0.0.1:8080/feeds/"_s);

// Builds a small well-formed document whose size grows by exactly one byte for each byte of
// padding, so a test can hit a bound to the byte. The title goes in without escaping and so must
// hold no markup characters.
QByteArray document(const QString &title, qsizetype padding = 0)
{
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<NewsDetails><Title>" + title.toUtf8() +
           "</Title><Body>" + QByteArray(padding, 'x') + "</Body></NewsDetails>";
}

// Gives a comparable text for a missing answer too, so a failed QCOMPARE prints a mismatch instead
// of reading an empty optional.
QString titleOf(const std::optional<SavedAnswers::Saved> &saved)
{
    return saved ? saved->root.text(u"Title") : u"(nothing)"_s;
}

// A clock that moves only when a test moves it.
struct TestClock
{
    QDateTime now = QDateTime(QDate(2027, 1, 3), QTime(9, 30), Qt::UTC);
    // The returned function holds a pointer to this clock, not a copy of its time, so a store sees
    // every later change to now. The clock must therefore be declared before the store that uses
    // it and not be moved.
    std::function<QDateTime()> function()
    {
        return [this] { return now; };
    }
};

// Holds the store's writes, on its writing thread, while it is closed.
class WriteGate
{
public:
    void setOpen(bool open)
    {
        // The flag changes under the mutex, so a writer cannot check it, miss the notification and
        // then sleep for ever.
        const std::lock_guard lock(m_mutex);
        m_open = open;
        m_opened.notify_all();
    }
    // The store gets this function at construction and calls it from its writing thread. It points
    // back at the gate, so the gate has to outlive the store.
    std::function<void()> function()
    {
        return [this] {
            std::unique_lock lock(m_mutex);
            // The predicate lets an open gate through without waiting and sends a spurious wake-up
            // back to sleep.
            m_opened.wait(lock, [this] { return m_open; });
        };
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_opened;
    bool m_open = true;
};

QString fileOf(const QTemporaryDir &dir, Kind kind, const QString &path, const QByteArray &values)
{
    // Asks SavedAnswerFile for the name rather than spelling it out, so the tests look where the
    // store writes even if the naming changes.
    return dir.filePath(SavedAnswerFile(kind, Server, path, values).name());
}

bool present(const QString &path)
{
    // A negative mode stands for nothing at that path.
    return TestFiles::mode(path) >= 0;
}

qint64 folderBytes(const QString &path)
{
    qint64 bytes = 0;
    // Hidden files are counted as well, so a leftover with a leading dot would still weigh against
    // the bound.
    for (const QFileInfo &file : QDir(path).entryInfoList(QDir::Files | QDir::Hidden))
        bytes += file.size();
    return bytes;
}

} // namespace

void TestSavedAnswerStore::readsBackWhatWasKept_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QByteArray>("values");

    QTest::addRow("home") << Kind::Home << HomePath << QByteArray();
    QTest::addRow("article") << Kind::Article << ArticlePath << "NewsId=4821"_ba;
    QTest::addRow("category news")
        << Kind::CategoryNews << u"getCategoryNews.aspx"_s << "CategoryId=7&PageNo=1"_ba;
    QTest::addRow("weather of a city") << Kind::Weather << u"getweather.aspx"_s << "CityId=3"_ba;
    // Values with a line's end and a blank cannot pass for a header's lines.
    QTest::addRow("values with a line's end")
        << Kind::Article << ArticlePath << "NewsId=1\nbody 9\n\nx"_ba;
    QTest::addRow("unlisted path") << Kind::Categories << u"some/other.aspx"_s << "a=b"_ba;
}

void TestSavedAnswerStore::readsBackWhatWasKept()
{
    QFETCH(Kind, kind);
    QFETCH(QString, path);
    QFETCH(QByteArray, values);
    QTemporaryDir dir;
    TestClock clock;
    // Remembered before the clock moves on, to tell the time of keeping from the time of reading.
    const QDateTime keptAt = clock.now;
    {
        // The inner block ends this store before the next one opens on the folder, so the later
        // read has only the disk to go by.
        SavedAnswerStore store(dir.path(), Server, clock.function());
        QVERIFY(!store.read(kind, path, values));
        store.keep(kind, path, values, document(u"عنوان أول"_s));
        // An hour passes before the restart. A store that stamped answers when read or loaded
        // would then report 10:30 instead of 09:30.
        clock.now = clock.now.addSecs(3600);
        QCOMPARE(titleOf(store.read(kind, path, values)), u"عنوان أول"_s);
    }

    // After a restart: the same answer, saved when it was kept.
    SavedAnswerStore store(dir.path(), Server, clock.function());
    const std::optional<SavedAnswers::Saved> saved = store.read(kind, path, values);
    QCOMPARE(titleOf(saved), u"عنوان أول"_s);
    QCOMPARE(saved->savedAt, keptAt);
    QCOMPARE(saved->savedAt.timeSpec(), Qt::UTC);
    // Another request, or another kind of the same request, has nothing.
    QVERIFY(!store.read(kind, path, values + "0"));
    QVERIFY(!store.read(kind, path + u"x"_s, values));
    // Home is checked against Article, and the other kinds against Home, so the kind asked for
    // differs from the one kept in each row.
    QVERIFY(!store.read(kind == Kind::Home ? Kind::Article : Kind::Home, path, values));
    // The app pointed at another feed server reads none of this one's.
    for (const QString &other : {u"http://127.0.0.1:8081/feeds/"_s, u"http://127.0.0.1:8080/"_s}) {
        SavedAnswerStore elsewhere(dir.path(), QUrl(other), clock.function());
        QVERIFY2(!elsewhere.read(kind, path, values), qPrintable(other));
    }

    // A newer answer takes its place.
    store.keep(kind, path, values, document(u"عنوان ثان"_s));
    QCOMPARE(titleOf(store.read(kind, path, values)), u"عنوان ثان"_s);
    QCOMPARE(store.read(kind, path, values)->savedAt, clock.now);
    // The folder is listed only after the pending write is done. One file must remain: the newer
    // answer replaces the older under the same name, and no temporary file stays beside it.
    store.flush();
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList{SavedAnswerFile(kind, Server, path, values).name()});
}

void TestSavedAnswerStore::sameBodyIsNotWrittenAgain_data()
{
    QTest::addColumn<bool>("relaunch"); // the store opened again and the answer read
    QTest::addColumn<QString>("secondTitle");
    QTest::addColumn<bool>("written");

    const QString first = u"الصفحة الرئيسية"_s;
    QTest::addRow("same bytes after a keep") << false << first << false;
    QTest::addRow("same bytes after the read at launch") << true << first << false;
    QTest::addRow("other bytes after a keep") << false << u"صفحة أحدث"_s << true;
    QTest::addRow("other bytes after the read at launch") << true << u"صفحة أحدث"_s << true;
}

void TestSavedAnswerStore::sameBodyIsNotWrittenAgain()
{
    QFETCH(bool, relaunch);
    QFETCH(QString, secondTitle);
    QFETCH(bool, written);
    QTemporaryDir dir;
    TestClock clock;
    // Worked out without the store, so the same file can be looked at before and after the second
    // keep.
    const QString path = fileOf(dir, Kind::Home, HomePath, QByteArray());
    auto store = std::make_unique<SavedAnswerStore>(dir.path(), Server, clock.function());
    store->keep(Kind::Home, HomePath, QByteArray(), document(u"الصفحة الرئيسية"_s));
    if (relaunch) {
        store.reset(); // one run ends before the next begins
        store = std::make_unique<SavedAnswerStore>(dir.path(), Server, clock.function());
        QVERIFY(store->read(Kind::Home, HomePath, QByteArray()));
    }
    // Without this the first write could still be pending, and the inode below would be read too
    // early.
    store->flush();
    // A file put in place of another has its own inode, so the number shows whether the answer was
    // written anew even when the bytes are the same.
    const ino_t before = TestFiles::inode(path);
    QVERIFY(before != 0);

    clock.now = clock.now.addSecs(60);
    store->keep(Kind::Home, HomePath, QByteArray(), document(secondTitle));
    store->flush();
    QCOMPARE(TestFiles::inode(path) != before, written);
    // Its use is recorded all the same, for the order of eviction.
    QCOMPARE(QFileInfo(path).lastModified().toMSecsSinceEpoch(), clock.now.toMSecsSinceEpoch());
    QCOMPARE(titleOf(store->read(Kind::Home, HomePath, QByteArray())), secondTitle);
}

void TestSavedAnswerStore::answerWaitingToBeWritten_data()
{
    QTest::addColumn<QString>("onDisk");   // kept and written before; empty: none
    QTest::addColumn<QStringList>("kept"); // the titles kept while the writes wait

    const QString old = u"الخبر المحفوظ"_s;
    const QString newer = u"الخبر المحدث"_s;
    QTest::addRow("a new request") << QString() << QStringList{newer};
    QTest::addRow("a new request kept twice") << QString() << QStringList{old, newer};
    // The second keep brings nothing new, but the first is still unwritten, so the answer must not
    // be taken for one already on disk.
    QTest::addRow("the same bytes kept twice") << QString() << QStringList{newer, newer};
    QTest::addRow("over the answer on disk") << old << QStringList{newer};
    // The last answer equals what is on disk, but a different one is waiting in between. Skipping
    // the last keep as unchanged would let the waiting one win.
    QTest::addRow("back to the answer on disk") << old << QStringList{newer, old};
}

void TestSavedAnswerStore::answerWaitingToBeWritten()
{
    QFETCH(QString, onDisk);
    QFETCH(QStringList, kept);
    QTemporaryDir dir;
    TestClock clock;
    // Declared before the store, so it is destroyed after it: the writing thread may use the gate
    // until the store has ended.
    WriteGate gate;
    const QByteArray values = "NewsId=31"_ba;
    const QString path = fileOf(dir, Kind::Article, ArticlePath, values);
    auto store =
        std::make_unique<SavedAnswerStore>(dir.path(), Server, clock.function(), gate.function());
    // A failing check must not leave the store's end waiting on the gate.
    const auto openAtEnd = qScopeGuard([&gate] { gate.setOpen(true); });
    // Must come before the gate is closed, since flush() waits for the write to be made.
    if (!onDisk.isEmpty()) {
        store->keep(Kind::Article, ArticlePath, values, document(onDisk));
        store->flush();
    }
    // An absent file gives an empty array, so the same comparison serves the rows that start with
    // nothing on disk.
    const auto onDiskNow = [&path] {
        return present(path) ? TestFiles::content(path) : QByteArray();
    };
    const QByteArray before = onDiskNow();

    gate.setOpen(false);
    for (const QString &title : kept) {
        clock.now = clock.now.addSecs(60);
        store->keep(Kind::Article, ArticlePath, values, document(title));
    }
    // A second request waits along with the first, so the store has to hold more than one
    // unwritten answer and find each under its own request.
    store->keep(Kind::Home, HomePath, QByteArray(), document(u"الرئيسية"_s));
    // Read at once, while nothing of it is written yet.
    QCOMPARE(titleOf(store->read(Kind::Article, ArticlePath, values)), kept.last());
    QCOMPARE(titleOf(store->read(Kind::Home, HomePath, QByteArray())), u"الرئيسية"_s);
    // Shows that the reads above were answered from what is waiting: the file is still as it was
    // before the gate closed.
    QCOMPARE(onDiskNow(), before);

    // The store ends with its writes waiting: they are made before it is gone.
    gate.setOpen(true);
    // No flush() comes first, so it is the store's end alone that has to finish the writes. The
    // gate must already be open, or this would not return.
    store.reset();
    store = std::make_unique<SavedAnswerStore>(dir.path(), Server, clock.function());
    QCOMPARE(titleOf(store->read(Kind::Article, ArticlePath, values)), kept.last());
    QCOMPARE(titleOf(store->read(Kind::Home, HomePath, QByteArray())), u"الرئيسية"_s);
}

void TestSavedAnswerStore::badBodyIsNotKept_data()
{
    QTest::addColumn<QByteArray>("body");

    const qint64 bound = 512 * 1024; // the article's body bound
    // The size of a document without padding, its title counted in UTF-8 bytes. Adding bound -
    // frame + 1 bytes of padding gives 524288 + 1 = 524289 bytes.
    const qsizetype frame = document(u"خبر"_s).size();
    QTest::addRow("one byte over the bound") << document(u"خبر"_s, bound - frame + 1);
    QTest::addRow("not a document") << "<NewsDetails><Title>خبر</Title>"_ba;
    QTest::addRow("empty") << QByteArray();
    // This one is well-formed, so parsing alone would accept it. It has to be refused for
    // declaring an entity.
    QTest::addRow("a declared entity") << "<!DOCTYPE a [<!ENTITY e \"x\">]><a>&e;</a>"_ba;
}

void TestSavedAnswerStore::badBodyIsNotKept()
{
    QFETCH(QByteArray, body);
    QTemporaryDir dir;
    TestClock clock;
    SavedAnswerStore store(dir.path(), Server, clock.function());
    store.keep(Kind::Article, ArticlePath, "NewsId=5"_ba, document(u"الخبر المحفوظ"_s));

    // The same bad body is kept over a good answer and under a fresh request: the first must leave
    // the old answer readable, the second must leave nothing.
    store.keep(Kind::Article, ArticlePath, "NewsId=5"_ba, body);
    store.keep(Kind::Article, ArticlePath, "NewsId=6"_ba, body);
    QCOMPARE(titleOf(store.read(Kind::Article, ArticlePath, "NewsId=5"_ba)), u"الخبر المحفوظ"_s);
    QVERIFY(!store.read(Kind::Article, ArticlePath, "NewsId=6"_ba));
    QVERIFY(!present(fileOf(dir, Kind::Article, ArticlePath, "NewsId=6"_ba)));

    // Right at the bound it is kept.
    const qint64 bound = 512 * 1024; // the article's body bound
    const QByteArray largest = document(u"أطول خبر"_s, bound - document(u"أطول خبر"_s).size());
    // Checks the test's own arithmetic: were the document a byte short, the bound itself would go
    // untested.
    QCOMPARE(largest.size(), bound);
    store.keep(Kind::Article, ArticlePath, "NewsId=7"_ba, largest);
    QCOMPARE(titleOf(store.read(Kind::Article, ArticlePath, "NewsId=7"_ba)), u"أطول خبر"_s);
}

void TestSavedAnswerStore::badFileIsAbsent_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<bool>("whileOpen"); // put in place after the store was opened

    // Each fault gives two rows, as the store may meet the file when it opens or only later, at a
    // read. A name added here needs its own branch in the test, because the last branch there
    // takes whatever is not matched.
    for (const char *fault :
         {"corrupt header", "another layout version", "truncated body",
          "longer than its header says", "oversized", "huge", "link to an answer elsewhere",
          "link to /dev/zero", "dangling link", "pipe", "folder", "another kind",
          "another request's header", "not a document", "saved at an absurd time"}) {
        QTest::addRow("%s, from an earlier run", fault) << QString::fromLatin1(fault) << false;
        QTest::addRow("%s, while open", fault) << QString::fromLatin1(fault) << true;
    }
}

void TestSavedAnswerStore::badFileIsAbsent()
{
    QFETCH(QString, fault);
    QFETCH(bool, whileOpen);
    QTemporaryDir dir;
    TestClock clock;
    const QString folder = dir.filePath(u"saved"_s);
    QVERIFY(QDir().mkpath(folder));
    const SavedAnswerFile home(Kind::Home, Server, HomePath, QByteArray());
    const QString path = folder + u'/' + home.name();
    // Blank lines after the root: a cut in them leaves a document.
    const QByteArray good =
        home.content(clock.now, document(u"الصفحة الرئيسية"_s) + QByteArray(16, '\n'));
    // A valid answer outside the store's folder. A store that followed the link would read it
    // without complaint, and one that wrote or removed through the link would change it.
    const QString elsewhere = dir.filePath(u"elsewhere"_s);
    TestFiles::write(elsewhere, good);
    const qint64 bound = 256 * 1024; // the home document's body bound

    std::optional<SavedAnswerStore> store;
    if (whileOpen) {
        store.emplace(folder, Server, clock.function());
        store->keep(Kind::Home, HomePath, QByteArray(), document(u"الصفحة الرئيسية"_s));
        store->flush();
        // The store has written this answer and then loses the file behind its back. The path must
        // also be free, because making a link or a pipe fails where something already exists.
        QVERIFY(QFile::remove(path));
    }
    if (fault == "corrupt header"_L1) {
        QByteArray content = good;
        // Turns the first "kind" into "kXnd" and keeps the length, so that only the header's
        // wording is wrong.
        content[content.indexOf("kind") + 1] = 'X';
        TestFiles::write(path, content);
    } else if (fault == "another layout version"_L1) {
        // Depends on the header holding this very line. If the layout version moves on, the text
        // here has to follow, or nothing is replaced and the file stays a good answer.
        TestFiles::write(path, QByteArray(good).replace("answer 2\n", "answer 1\n"));
    } else if (fault == "truncated body"_L1) {
        TestFiles::write(path, good.chopped(9));
    } else if (fault == "longer than its header says"_L1) {
        TestFiles::write(path, good + "\n");
    } else if (fault == "oversized"_L1) {
        const qsizetype frame = document(u"كبير"_s).size();
        // The header is made for this body and agrees with it, so the only thing wrong is the
        // size: 262145 bytes against a bound of 262144.
        TestFiles::write(path, home.content(clock.now, document(u"كبير"_s, bound - frame + 1)));
    } else if (fault == "huge"_L1) {
        TestFiles::write(path, good + QByteArray(StoreBound, ' '));
    } else if (fault == "link to an answer elsewhere"_L1) {
        QVERIFY(QFile::link(elsewhere, path));
    } else if (fault == "link to /dev/zero"_L1) {
        QVERIFY(QFile::link(u"/dev/zero"_s, path));
    } else if (fault == "dangling link"_L1) {
        QVERIFY(QFile::link(dir.filePath(u"nowhere"_s), path));
    } else if (fault == "pipe"_L1) {
        // Opening a pipe for reading normally blocks until a writer comes, and none does here.
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    } else if (fault == "folder"_L1) {
        // The folder is made with something inside, so a plain removal of an empty directory could
        // not clear it either.
        QVERIFY(QDir().mkpath(path + u"/inside"_s));
    } else if (fault == "another kind"_L1) {
        // A sound file of another kind placed under the home answer's name: what is inside must be
        // checked against the request, not just the name.
        TestFiles::write(path, SavedAnswerFile(Kind::Article, Server, HomePath, QByteArray())
                                   .content(clock.now, document(u"خبر"_s)));
    } else if (fault == "another request's header"_L1) {
        TestFiles::write(path, SavedAnswerFile(Kind::Home, Server, HomePath, "x=1"_ba)
                                   .content(clock.now, document(u"خبر"_s)));
    } else if (fault == "not a document"_L1) {
        // The header is right for these bytes, so the fault shows only when the body is parsed.
        TestFiles::write(path, home.content(clock.now, "<HomePage><Title>"_ba));
    } else {
        // The replacement has 19 nines, more than the largest signed 64-bit number,
        // 9223372036854775807, so it cannot be held as milliseconds in a qint64.
        const QByteArray time = QByteArray::number(clock.now.toMSecsSinceEpoch());
        TestFiles::write(path, QByteArray(good).replace(time, "9999999999999999999"));
    }
    // In the rows from an earlier run the store opens only now, with the bad file already in its
    // folder.
    if (!store)
        store.emplace(folder, Server, clock.function());

    // Read at once as nothing, rather than read for ever or waited on.
    QVERIFY(!store->read(Kind::Home, HomePath, QByteArray()));
    store->flush();
    QCOMPARE(present(path), fault == "folder"_L1); // a link itself, not what it leads to
    QCOMPARE(TestFiles::content(elsewhere), good);
    QVERIFY(QFileInfo(u"/dev/zero"_s).exists());
    // A bad file must not block its name: the next answer for the same request is written and read
    // as usual.
    store->keep(Kind::Home, HomePath, QByteArray(), document(u"الصفحة الجديدة"_s));
    store->flush();
    if (fault == "folder"_L1) {
        // Never removed nor written through: it may hold anything.
        QCOMPARE(QDir(path).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                 QStringList{u"inside"_s});
        QVERIFY(QFileInfo(path + u"/inside"_s).isDir());
        QVERIFY(!store->read(Kind::Home, HomePath, QByteArray()));
        // The rest of the store still works.
        store->keep(Kind::Article, ArticlePath, "NewsId=1"_ba, document(u"خبر"_s));
        QCOMPARE(titleOf(store->read(Kind::Article, ArticlePath, "NewsId=1"_ba)), u"خبر"_s);
        return;
    }
    QVERIFY(!QFileInfo(path).isSymLink());
    QCOMPARE(titleOf(store->read(Kind::Home, HomePath, QByteArray())), u"الصفحة الجديدة"_s);
    // Checked again after the new answer is saved, since a save through the link would have
    // overwritten this file.
    QCOMPARE(TestFiles::content(elsewhere), good);
}

void TestSavedAnswerStore::cutSaveLeavesTheOldAnswer_data()
{
    QTest::addColumn<QString>("cut");

    // The process ends in the middle of the write: the file size limit kills
    // it at the limit, as a kill would, without a hook in the store.
    QTest::addRow("killed while writing") << u"killed"_s;
    // The write fails part way, as on a full disk.
    QTest::addRow("no room to finish") << u"failed"_s;
    // What a save file leaves where the file system has no unnamed files.
    QTest::addRow("leftover of a cut save") << u"leftover"_s;
}

void TestSavedAnswerStore::cutSaveLeavesTheOldAnswer()
{
    QFETCH(QString, cut);
    QTemporaryDir dir;
    TestClock clock;
    const QByteArray values = "NewsId=77"_ba;
    // Over 200 KiB, so the write is bound to pass the 16 KiB limit, yet well under the article's
    // own bound of 512 KiB, so it is not refused for its size.
    const QByteArray newer = document(u"النسخة الجديدة"_s, 200 * 1024);
    constexpr rlim_t WriteLimit = 16 * 1024;
    {
        SavedAnswerStore store(dir.path(), Server, clock.function());
        store.keep(Kind::Article, ArticlePath, values, document(u"النسخة القديمة"_s));
        store.keep(Kind::Home, HomePath, QByteArray(), document(u"الرئيسية"_s));
        // Both old answers are on disk before anything is cut, and no write is pending in the
        // parent when it forks.
        store.flush();

        if (cut == "killed"_L1) {
            const pid_t child = ::fork();
            QVERIFY(child >= 0);
            if (child == 0) {
                // Being killed by SIGXFSZ would normally dump core, and a limit of zero prevents
                // that. The signal's default action is restored in case the child inherited
                // another.
                const rlimit noCore{0, 0};
                const rlimit limit{WriteLimit, WriteLimit};
                ::setrlimit(RLIMIT_CORE, &noCore);
                ::signal(SIGXFSZ, SIG_DFL);
                ::setrlimit(RLIMIT_FSIZE, &limit);
                // The parent's writing thread is not in the child: a store
                // of its own writes there.
                SavedAnswerStore inChild(dir.path(), Server, clock.function());
                inChild.keep(Kind::Article, ArticlePath, values, newer);
                // Waits for the write, during which the signal ends the process. If it did not,
                // _exit(0) would end the child without running destructors, so the parent's
                // temporary folder stays, and the check for a signal would fail.
                inChild.flush();
                ::_exit(0);
            }
            int status = 0;
            QCOMPARE(::waitpid(child, &status, 0), child);
            QVERIFY(WIFSIGNALED(status));
            // The signal must be the file size one: a child that crashed for another reason would
            // prove nothing about a cut write.
            QCOMPARE(WTERMSIG(status), SIGXFSZ);
        } else if (cut == "failed"_L1) {
            rlimit previous;
            QCOMPARE(::getrlimit(RLIMIT_FSIZE, &previous), 0);
            // Only the soft limit is lowered. A process without privileges cannot raise its hard
            // limit again, and the rest of the tests still need to write larger files.
            const rlimit limit{WriteLimit, previous.rlim_max};
            // With the signal ignored, a write beyond the limit returns an error instead of ending
            // the process.
            const auto previousHandler = ::signal(SIGXFSZ, SIG_IGN);
            QCOMPARE(::setrlimit(RLIMIT_FSIZE, &limit), 0);
            store.keep(Kind::Article, ArticlePath, values, newer);
            store.flush(); // returns although the write failed
            ::setrlimit(RLIMIT_FSIZE, &previous);
            ::signal(SIGXFSZ, previousHandler);
            // Still the old one, in this run too.
            QCOMPARE(titleOf(store.read(Kind::Article, ArticlePath, values)), u"النسخة القديمة"_s);
        } else {
            const QString name = SavedAnswerFile(Kind::Article, Server, ArticlePath, values).name();
            const QByteArray partial = SavedAnswerFile(Kind::Article, Server, ArticlePath, values)
                                           .content(clock.now, newer);
            // The answer's own name with six characters after it, holding the first 16 KiB of the
            // newer content.
            TestFiles::write(dir.filePath(name + u".Xy12Zq"_s), partial.first(WriteLimit));
        }
    }
    // Not what a cut save leaves: it stays.
    TestFiles::write(dir.filePath(u"notes.Xy12Zq"_s), "x");

    // Opening the store is what clears the leftover away, and it must tell that file from the
    // notes file, which has the same ending but no answer's name in front.
    SavedAnswerStore store(dir.path(), Server, clock.function());
    QCOMPARE(titleOf(store.read(Kind::Article, ArticlePath, values)), u"النسخة القديمة"_s);
    QCOMPARE(titleOf(store.read(Kind::Home, HomePath, QByteArray())), u"الرئيسية"_s);
    QStringList expected{SavedAnswerFile(Kind::Article, Server, ArticlePath, values).name(),
                         SavedAnswerFile(Kind::Home, Server, HomePath, QByteArray()).name(),
                         u"notes.Xy12Zq"_s};
    expected.sort();
    QCOMPARE(QDir(dir.path())
                 .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name),
             expected);
    // After the cut, the same newer answer can be kept in full.
    store.keep(Kind::Article, ArticlePath, values, newer);
    QCOMPARE(titleOf(store.read(Kind::Article, ArticlePath, values)), u"النسخة الجديدة"_s);
}

void TestSavedAnswerStore::kindsKeepTheirNumber_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("number");
    QTest::addColumn<bool>("readOldest"); // before the one too many is kept
    QTest::addColumn<bool>("restart");    // between that read and that keep
    QTest::addColumn<bool>("clockStands");
    QTest::addColumn<bool>("held"); // no write made until every answer is kept

    // One row for each kind, with the number of answers it may hold. The limits are written out
    // again here, so a change in the store has to be made in this table too.
    const struct
    {
        const char *name;
        Kind kind;
        const char16_t *path;
        int number;
    } kinds[] = {
        {"home", Kind::Home, u"getHomePageV2.aspx", 1},
        {"categories", Kind::Categories, u"getCategoriesV2.aspx", 1},
        {"category news", Kind::CategoryNews, u"getCategoryNews.aspx", 20},
        {"article", Kind::Article, u"getNewsDetails.aspx", 50},
        {"video categories", Kind::VideoCategories, u"getVideosCategoriesV2.aspx", 1},
        {"highlighted video", Kind::HighlightedVideo, u"getVideoHighlighted.aspx", 1},
        {"weather", Kind::Weather, u"getweather.aspx", 10},
    };
    for (const auto &kind : kinds) {
        const QString path = QString::fromUtf16(kind.path);
        QTest::addRow("%s: the oldest goes", kind.name)
            << kind.kind << path << kind.number << false << false << false << false;
        // Where only one answer fits, reading it cannot save it: the next keep has to replace it.
        if (kind.number > 1) {
            QTest::addRow("%s: a read keeps the oldest", kind.name)
                << kind.kind << path << kind.number << true << false << false << false;
        }
    }
    QTest::addRow("article: a read keeps the oldest across a restart")
        << Kind::Article << ArticlePath << 50 << true << true << false << false;
    QTest::addRow("weather: a read keeps the oldest while the clock stands")
        << Kind::Weather << u"getweather.aspx"_s << 10 << true << false << true << false;
    // With the clock standing, the answers share one time, so their order of use has to come
    // through the restart by some other means.
    QTest::addRow("weather: the oldest goes across a restart while the clock stands")
        << Kind::Weather << u"getweather.aspx"_s << 10 << false << true << true << false;
    QTest::addRow("article: the oldest goes while the writes wait")
        << Kind::Article << ArticlePath << 50 << false << false << false << true;
    // No row sets both restart and held. Ending the store with the gate closed would wait for
    // writes that cannot be made.
    QTest::addRow("article: a read keeps the oldest while the writes wait")
        << Kind::Article << ArticlePath << 50 << true << false << false << true;
}

void TestSavedAnswerStore::kindsKeepTheirNumber()
{
    QFETCH(Kind, kind);
    QFETCH(QString, path);
    QFETCH(int, number);
    QFETCH(bool, readOldest);
    QFETCH(bool, restart);
    QFETCH(bool, clockStands);
    QFETCH(bool, held);
    QTemporaryDir dir;
    TestClock clock;
    WriteGate gate;
    // Closed from the start in the held rows, so not even the first answer reaches the disk before
    // the last is kept.
    gate.setOpen(!held);
    const auto valuesOf = [](int i) -> QByteArray { return "Id=" + QByteArray::number(i); };
    auto store =
        std::make_unique<SavedAnswerStore>(dir.path(), Server, clock.function(), gate.function());
    // A failing check must not leave the store's end waiting on the gate.
    const auto openAtEnd = qScopeGuard([&gate] { gate.setOpen(true); });
    // Another kind's answer, older than all, is not what makes room.
    const Kind other = kind == Kind::Home ? Kind::Categories : Kind::Home;
    store->keep(other, path, QByteArray(), document(u"غيره"_s));
    // Fills the kind exactly to its number, with answer 0 the oldest. The keep after the loop is
    // the one too many.
    for (int i = 0; i < number; ++i) {
        if (!clockStands)
            clock.now = clock.now.addSecs(60);
        store->keep(kind, path, valuesOf(i), document(u"خبر %1"_s.arg(i)));
    }
    if (readOldest)
        QCOMPARE(titleOf(store->read(kind, path, valuesOf(0))), u"خبر 0"_s);
    if (restart) {
        store.reset();
        store = std::make_unique<SavedAnswerStore>(dir.path(), Server, clock.function());
    }
    if (!clockStands)
        clock.now = clock.now.addSecs(60);
    store->keep(kind, path, valuesOf(number), document(u"خبر %1"_s.arg(number)));

    // Reading answer 0 makes it the latest used, so answer 1 is then the oldest. For 50 articles,
    // 51 are kept in all, and either answer 0 or answer 1 is missing.
    const int gone = readOldest && number > 1 ? 1 : 0;
    // These reads count as uses too, but nothing is kept afterwards, so they cannot change which
    // answer has gone.
    for (int i = 0; i <= number; ++i) {
        const bool kept = store->read(kind, path, valuesOf(i)).has_value();
        QVERIFY2(kept == (i != gone), qPrintable(u"answer %1"_s.arg(i)));
    }
    QCOMPARE(titleOf(store->read(other, path, QByteArray())), u"غيره"_s);
    // flush() would wait for ever on a closed gate.
    gate.setOpen(true);
    store->flush();
    // The kind's full number and the one answer of the other kind: 51 files for articles, 11 for
    // weather.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), number + 1);
}

void TestSavedAnswerStore::wholeStoreKeepsItsBound_data()
{
    QTest::addColumn<bool>("readHome");

    QTest::addRow("the oldest go, of any kind") << false;
    QTest::addRow("a read keeps the home") << true;
}

void TestSavedAnswerStore::wholeStoreKeepsItsBound()
{
    QFETCH(bool, readHome);
    QTemporaryDir dir;
    TestClock clock;
    SavedAnswerStore store(dir.path(), Server, clock.function());
    // Each step gets its own minute, so the order of use is plain from the times alone.
    const auto tick = [&clock] { clock.now = clock.now.addSecs(60); };
    store.keep(Kind::Home, HomePath, QByteArray(), document(u"الرئيسية"_s));
    tick();
    store.keep(Kind::Weather, u"getweather.aspx"_s, "CityId=1"_ba, document(u"الطقس"_s));

    // Fewer articles than their number, but more bytes than the bound.
    constexpr qsizetype ArticleBytes = 500 * 1024;
    // 20971520 / 512000 gives 40 whole articles, and one more makes 41. Forty leave 491520 bytes
    // for titles, headers and the two small answers, while 41 pass the bound by 20480 bytes of
    // padding alone.
    const int articles = int(StoreBound / ArticleBytes) + 1;
    // Keeps the article kind's own limit of 50 out of play, so that what goes can only go for the
    // whole store's bound.
    QVERIFY(articles < 50);
    const auto article = [](int i) { return document(u"خبر %1"_s.arg(i), ArticleBytes); };
    for (int i = 0; i < articles - 1; ++i) {
        tick();
        store.keep(Kind::Article, ArticlePath, "NewsId=" + QByteArray::number(i), article(i));
    }
    // Still within the bound; a read would count as a use.
    store.flush();
    QVERIFY(present(fileOf(dir, Kind::Home, HomePath, QByteArray())));
    if (readHome) {
        tick();
        // Now the weather answer is the oldest, and the home answer is newer than the articles
        // kept so far.
        QVERIFY(store.read(Kind::Home, HomePath, QByteArray()));
    }
    tick();
    store.keep(Kind::Article, ArticlePath, "NewsId=" + QByteArray::number(articles - 1),
               article(articles - 1));

    store.flush();
    QVERIFY(folderBytes(dir.path()) <= StoreBound);
    QCOMPARE(store.read(Kind::Home, HomePath, QByteArray()).has_value(), readHome);
    QVERIFY(!store.read(Kind::Weather, u"getweather.aspx"_s, "CityId=1"_ba));
    // The small answers free far less than the 20480 bytes needed, so the oldest article goes as
    // well. That one is enough, and the other 40 must remain.
    QVERIFY(!store.read(Kind::Article, ArticlePath, "NewsId=0"_ba));
    for (int i = 1; i < articles; ++i)
        QVERIFY(store.read(Kind::Article, ArticlePath, "NewsId=" + QByteArray::number(i)));
}

void TestSavedAnswerStore::privateToThisUser_data()
{
    QTest::addColumn<int>("umask");
    QTest::addColumn<int>("folderBefore"); // -1: none yet

    // A mask of 022 still lets others read new files, and a mask of 0 holds nothing back, so the
    // modes below must come from the store and not from the mask.
    for (const int mask : {022, 0}) {
        QTest::addRow("umask %03o: made on the first keep", mask) << mask << -1;
        QTest::addRow("umask %03o: open to everyone", mask) << mask << 0777;
        QTest::addRow("umask %03o: already closed", mask) << mask << 0700;
    }
}

void TestSavedAnswerStore::privateToThisUser()
{
    QFETCH(int, umask);
    QFETCH(int, folderBefore);
    // The mask belongs to the whole process, so the guard puts it back even when a check returns
    // early. The leading colons are needed because the local variable hides the function.
    const mode_t previousMask = ::umask(mode_t(umask));
    const auto restoreMask = qScopeGuard([previousMask] { ::umask(previousMask); });
    QTemporaryDir dir;
    TestClock clock;
    // Several levels deep, so that in the rows without a folder the store has to make the parents
    // as well.
    const QString folder = dir.filePath(u"data/dovrel/saved"_s);
    if (folderBefore >= 0) {
        QVERIFY(QDir().mkpath(folder));
        // Set with chmod because the mode given by mkpath depends on the mask, while chmod applies
        // the number as it is.
        QCOMPARE(::chmod(QFile::encodeName(folder).constData(), mode_t(folderBefore)), 0);
    }

    SavedAnswerStore store(folder, Server, clock.function());
    QVERIFY(!store.read(Kind::Home, HomePath, QByteArray()));
    // A folder that was already there must be closed by opening the store, before any answer is
    // kept.
    if (folderBefore >= 0)
        QCOMPARE(TestFiles::mode(folder), 0700);
    else
        QVERIFY(!present(folder)); // nothing made before it is needed
    store.keep(Kind::Home, HomePath, QByteArray(), document(u"الرئيسية"_s));
    store.keep(Kind::Article, ArticlePath, "NewsId=1"_ba, document(u"خبر"_s));
    store.flush();
    QCOMPARE(TestFiles::mode(folder), 0700);
    for (const QString &name : QDir(folder).entryList(QDir::Files | QDir::Hidden))
        QCOMPARE(TestFiles::mode(folder + u'/' + name), 0600);
    // Makes sure the loop above had both answers to look at, as an empty listing would pass it
    // unnoticed.
    QCOMPARE(QDir(folder).entryList(QDir::Files).size(), 2);
}

void TestSavedAnswerStore::folderThatCannotBeMade_data()
{
    QTest::addColumn<QString>("folder"); // below the temporary folder
    QTest::addColumn<QString>("file");   // a regular file made there first

    // The first row blocks the folder itself, the second the making of its parent. A regular file
    // stands in the way in both.
    QTest::addRow("a file in its place") << u"saved"_s << u"saved"_s;
    QTest::addRow("a file in its parent's place") << u"data/saved"_s << u"data"_s;
}

void TestSavedAnswerStore::folderThatCannotBeMade()
{
    QFETCH(QString, folder);
    QFETCH(QString, file);
    QTemporaryDir dir;
    TestClock clock;
    // The content is compared at the end, to show that the store neither replaced nor emptied the
    // file in its way.
    TestFiles::write(dir.filePath(file), "kept");

    SavedAnswerStore store(dir.filePath(folder), Server, clock.function());
    store.keep(Kind::Home, HomePath, QByteArray(), document(u"الرئيسية"_s));
    // Must return even though the write cannot succeed. The read after it finds nothing, so a
    // failed answer is not served from memory either.
    store.flush();
    QVERIFY(!store.read(Kind::Home, HomePath, QByteArray()));
    QCOMPARE(TestFiles::content(dir.filePath(file)), "kept"_ba);
}

// Runs the tests under QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TestSavedAnswerStore)
#include "tst_savedanswerstore.moc"
