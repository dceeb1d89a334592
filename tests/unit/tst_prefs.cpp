/*
 * Drives FileSerializer over two storages: MemoryStorage, where a test plants or inspects the
 * bytes of dovrel.upf directly, and AppDataStorage on a temporary folder, where links, pipes,
 * sizes and permission bits are real. Data goes in as raw bytes or as a UserPrefs, and
 * readObjectFromFile() hands back an optional that is empty when there is no usable record. Tests
 * with a _data() function run once per row, each time on new storage. The last test builds the
 * whole shell on fakes instead, to show that start-up does the tidying.
 */
#include "DovrelNewsMobileApp.h"
#include "FakeServices.h"
#include "FileSerializer.h"
#include "MemoryStorage.h"
#include "TestFiles.h"
#include "platform/AppDataStorage.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using namespace Qt::Literals::StringLiterals;

// Test tables carry their columns through the meta-type system, so a UserPrefs column needs its
// type known there.
Q_DECLARE_METATYPE(UserPrefs)

// The preferences file: what is written is read back exactly, and anything
// else reads as no record at all.
class TestPrefs : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void roundTrip_data();
    void roundTrip();
    void reportedMark_data();
    void reportedMark();
    void earlierVersionsReadTheFourFields();
    void unreadableIsAbsent_data();
    void unreadableIsAbsent();
    void newRecordDefaults();
    void realFilesReplacedWhole();
    void writeFailureIsReported();
    void onlyARegularFileIsRead_data();
    void onlyARegularFileIsRead();
    void sizeBound_data();
    void sizeBound();
    void privateToThisUser_data();
    void privateToThisUser();
    void unfinishedWritesAreRemoved();
    void shellRemovesUnfinishedWritesAtStartUp();
};

namespace {

// A valid record without the PushReported key. Font, Push and UUID differ from the defaults of
// UserPrefs{}, so a test can tell this record from a fresh one.
const QByteArray StoredRecord =
    R"({"kind":"UserPrefs","Font":"Set On","Push":"Set MI","UUID":"ID-7","showViews":"No"})";

} // namespace

void TestPrefs::roundTrip_data()
{
    QTest::addColumn<UserPrefs>("record");

    // The default UUID is one space, so a reader that trimmed its texts would fail here.
    QTest::addRow("defaults, single-space UUID") << UserPrefs{};
    QTest::addRow("large text") << UserPrefs{u"Set On"_s, u"Set ALL"_s, u" "_s, u"No"_s};
    QTest::addRow("identifier and choices") << UserPrefs{
        u"Set Off"_s, u"Set MI"_s, u"0F3A9C1E-77B2-4D10-9E8F-1234567890AB"_s, u"Yes"_s};
    QTest::addRow("arabic, quotes, newlines")
        << UserPrefs{u"خط كبير"_s, u"\"Set\nNO\""_s, u"  \t "_s, u"نعم\r\n"_s};
    // An empty text is a field that is present. Only a missing key or a value of another type
    // makes the record unreadable, as the rows of unreadableIsAbsent_data() show.
    QTest::addRow("empty fields") << UserPrefs{QString(), QString(), QString(), QString()};
    QTest::addRow("choice not yet reported")
        << UserPrefs{u"Set Off"_s, u"Set NO"_s, u" "_s, u"No"_s, false};
}

void TestPrefs::roundTrip()
{
    QFETCH(UserPrefs, record);
    MemoryStorage storage;
    FileSerializer serializer(storage);
    QVERIFY(serializer.writeObjectToFile(record));
    // Other tests plant their content under this literal name. If the serializer used another one,
    // the tests that expect no record would pass without their content ever being looked at.
    QVERIFY(storage.files.contains(u"dovrel.upf"_s));
    const std::optional<UserPrefs> read = serializer.readObjectFromFile();
    QVERIFY(read);
    QVERIFY(*read == record);
}

void TestPrefs::reportedMark_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("reported");

    // Dropping the last byte takes off the closing brace, so a row can add one more key and close
    // the object again: ..."showViews":"No"} becomes ..."showViews":"No","PushReported":"Yes"}.
    const QByteArray fourFields = StoredRecord.chopped(1);
    // A missing mark counts as reported, whereas a mark that is there counts only if it is exactly
    // the text "Yes".
    QTest::addRow("file of an earlier version") << StoredRecord << true;
    QTest::addRow("reported") << fourFields + R"(,"PushReported":"Yes"})" << true;
    QTest::addRow("not yet reported") << fourFields + R"(,"PushReported":"No"})" << false;
    // A mark that cannot be read loses nothing stored; at worst the choice
    // is sent once more.
    QTest::addRow("mark not a text") << fourFields + R"(,"PushReported":true})" << false;
    // The comparison minds case: "yes" is not "Yes".
    QTest::addRow("mark of no known value") << fourFields + R"(,"PushReported":"yes"})" << false;
    QTest::addRow("mark null") << fourFields + R"(,"PushReported":null})" << false;
}

// The four texts are checked in each row because a bad mark must not make the whole record absent,
// unlike a bad value in one of those texts.
void TestPrefs::reportedMark()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, reported);

    MemoryStorage storage;
    storage.files.insert(u"dovrel.upf"_s, content);
    const std::optional<UserPrefs> read = FileSerializer(storage).readObjectFromFile();
    QVERIFY(read);
    QCOMPARE(read->pushReported, reported);
    QCOMPARE(read->Font, u"Set On"_s);
    QCOMPARE(read->Push, u"Set MI"_s);
    QCOMPARE(read->UUID, u"ID-7"_s);
    QCOMPARE(read->showViews, u"No"_s);
}

void TestPrefs::earlierVersionsReadTheFourFields()
{
    // An earlier version takes a file whose kind is "UserPrefs" and whose
    // four fields are texts, and passes over any other key.
    MemoryStorage storage;
    // pushReported is false, so the file has to hold more than the four texts, and the extra must
    // not disturb them.
    const UserPrefs record{u"Set On"_s, u"Set NO"_s, u"ID-3"_s, u"Yes"_s, false};
    QVERIFY(FileSerializer(storage).writeObjectToFile(record));
    // Parsed with Qt's JSON classes rather than read back by the serializer, which would hide a
    // key renamed in both its reading and its writing. Content that does not parse gives an empty
    // object, and the first comparison then fails.
    const QJsonObject object =
        QJsonDocument::fromJson(storage.files.value(u"dovrel.upf"_s)).object();
    QCOMPARE(object.value(u"kind"_s), QJsonValue(u"UserPrefs"_s));
    QCOMPARE(object.value(u"Font"_s), QJsonValue(record.Font));
    QCOMPARE(object.value(u"Push"_s), QJsonValue(record.Push));
    QCOMPARE(object.value(u"UUID"_s), QJsonValue(record.UUID));
    QCOMPARE(object.value(u"showViews"_s), QJsonValue(record.showViews));
}

void TestPrefs::unreadableIsAbsent_data()
{
    QTest::addColumn<QByteArray>("content");

    QTest::addRow("empty file") << QByteArray();
    QTest::addRow("truncated") << QByteArray(R"({"kind":"UserPrefs","Font":"Set On","Pu)");
    // The length is given because the content starts with a zero byte, where a plain C string
    // would end and leave another empty file. Four odd bytes and the seven letters of "garbage"
    // make 11.
    QTest::addRow("binary noise") << QByteArray("\x00\xff\xfe\x01garbage", 11);
    QTest::addRow("another kind") << QByteArray(
        R"({"kind":"Other","Font":"a","Push":"b","UUID":"c","showViews":"d"})");
    // showViews is missing. The record is refused whole; the gap is not filled with a default.
    QTest::addRow("field missing")
        << QByteArray(R"({"kind":"UserPrefs","Font":"Set On","Push":"Set ALL","UUID":" "})");
    QTest::addRow("field not text")
        << QByteArray(R"({"kind":"UserPrefs","Font":1,"Push":"b","UUID":"c","showViews":"d"})");
    QTest::addRow("array") << QByteArray("[1,2,3]");
}

void TestPrefs::unreadableIsAbsent()
{
    QFETCH(QByteArray, content);
    MemoryStorage storage;
    storage.files.insert(u"dovrel.upf"_s, content);
    QVERIFY(!FileSerializer(storage).readObjectFromFile());
}

// With no file the serializer gives an empty optional, not a default record. Callers make their
// own with UserPrefs{}, and these are the values they then get.
void TestPrefs::newRecordDefaults()
{
    MemoryStorage storage;
    QVERIFY(!FileSerializer(storage).readObjectFromFile());
    const UserPrefs fresh;
    QCOMPARE(fresh.Font, u"Set Off"_s);
    QCOMPARE(fresh.Push, u"Set ALL"_s);
    QCOMPARE(fresh.UUID, u" "_s);
    QCOMPARE(fresh.showViews, u"No"_s);
}

void TestPrefs::realFilesReplacedWhole()
{
    QTemporaryDir dir;
    AppDataStorage storage(dir.filePath(u"app"_s)); // made on first write
    FileSerializer serializer(storage);
    QVERIFY(!serializer.readObjectFromFile());
    // The second write meets a file that already exists and must replace it. UUID and Push differ
    // between the two, so the checks below show which record survived.
    QVERIFY(serializer.writeObjectToFile(UserPrefs{u"Set On"_s, u"Set MI"_s, u"ID-1"_s, u"No"_s}));
    QVERIFY(serializer.writeObjectToFile(UserPrefs{u"Set Off"_s, u"Set NO"_s, u"ID-2"_s, u"No"_s}));
    const std::optional<UserPrefs> read = serializer.readObjectFromFile();
    QVERIFY(read);
    QCOMPARE(read->UUID, u"ID-2"_s);
    QCOMPARE(read->Push, u"Set NO"_s);
    // Nothing left beside the record, such as a temporary file.
    QCOMPARE(QDir(dir.filePath(u"app"_s)).entryList(QDir::Files), QStringList{u"dovrel.upf"_s});
}

void TestPrefs::writeFailureIsReported()
{
    QTemporaryDir dir;
    // A plain file stands where a parent folder would be needed, so making the folder fails
    // whatever rights the test runs with.
    const QString file = dir.filePath(u"not-a-folder"_s);
    QVERIFY(QFile(file).open(QIODevice::WriteOnly));
    AppDataStorage storage(file + u"/app"_s);
    QVERIFY(!FileSerializer(storage).writeObjectToFile(UserPrefs{}));
    QVERIFY(!FileSerializer(storage).readObjectFromFile());
}

void TestPrefs::onlyARegularFileIsRead_data()
{
    QTest::addColumn<QString>("kind");

    // /dev/zero never reaches an end, so a read up to the end of the file would not return.
    QTest::addRow("link to an endless device") << u"link to /dev/zero"_s;
    // The target is a valid record, so the refusal can only come from the link itself.
    QTest::addRow("link to a record elsewhere") << u"link to a record"_s;
    // Opening a pipe for reading normally blocks until some process opens it for writing.
    QTest::addRow("pipe with no writer") << u"pipe"_s;
    QTest::addRow("folder") << u"folder"_s;
}

void TestPrefs::onlyARegularFileIsRead()
{
    QFETCH(QString, kind);
    QTemporaryDir dir;
    const QString folder = dir.filePath(u"app"_s);
    QVERIFY(QDir().mkpath(folder));
    const QString path = folder + u"/dovrel.upf"_s;
    const QString elsewhere = dir.filePath(u"record"_s);
    TestFiles::write(elsewhere, StoredRecord);
    if (kind == "link to /dev/zero"_L1)
        QVERIFY(QFile::link(u"/dev/zero"_s, path));
    else if (kind == "link to a record"_L1)
        QVERIFY(QFile::link(elsewhere, path));
    else if (kind == "pipe"_L1)
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    else
        QVERIFY(QDir().mkpath(path + u"/inside"_s));

    AppDataStorage storage(folder);
    FileSerializer serializer(storage);
    // Read at once as no record, rather than read for ever or waited on.
    QVERIFY(!serializer.readObjectFromFile());

    // A new record takes the name; what the link led to stays as it was.
    const UserPrefs record{u"Set On"_s, u"Set NO"_s, u"ID-8"_s, u"Yes"_s};
    // Kept in a variable because the expected result depends on the kind, while the two checks
    // that follow hold for each kind.
    const bool written = serializer.writeObjectToFile(record);
    QCOMPARE(TestFiles::content(elsewhere), StoredRecord);
    QVERIFY(QFileInfo(u"/dev/zero"_s).exists());
    if (kind == "folder"_L1) {
        QVERIFY(!written); // never removed: it may hold anything
        QVERIFY(QFileInfo(path + u"/inside"_s).isDir());
        return;
    }
    QVERIFY(written);
    // The name now belongs to a file of its own, so the write replaced the link and did not go
    // through it.
    QVERIFY(!QFileInfo(path).isSymLink());
    const std::optional<UserPrefs> read = serializer.readObjectFromFile();
    QVERIFY(read);
    QVERIFY(*read == record);
}

void TestPrefs::sizeBound_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<bool>("read");

    QTest::addRow("65,536 bytes") << 65536 << true;
    QTest::addRow("65,537 bytes") << 65537 << false;
    QTest::addRow("a megabyte") << 1024 * 1024 << false;
}

void TestPrefs::sizeBound()
{
    // The size is that of the whole file: the blanks fill what the record leaves. The 65,537-byte
    // file is thus the accepted one plus a single blank, and its JSON is just as valid, so only
    // the bound can refuse it.
    QFETCH(int, size);
    QFETCH(bool, read);
    QTemporaryDir dir;
    // A record padded with blanks, which JSON allows.
    TestFiles::write(dir.filePath(u"dovrel.upf"_s),
                     StoredRecord + QByteArray(size - StoredRecord.size(), ' '));

    AppDataStorage storage(dir.path());
    FileSerializer serializer(storage);
    const std::optional<UserPrefs> record = serializer.readObjectFromFile();
    // An optional converts to bool only explicitly, and the comparison needs that plain value.
    QCOMPARE(bool(record), read);
    if (read)
        QCOMPARE(record->UUID, u"ID-7"_s);
    // What is over the bound is not written either, and the file stays.
    QVERIFY(!storage.write(u"dovrel.upf"_s, QByteArray(65537, ' ')));
    // An unchanged size shows that the refused write did not truncate the file first.
    QCOMPARE(QFileInfo(dir.filePath(u"dovrel.upf"_s)).size(), size);
}

void TestPrefs::privateToThisUser_data()
{
    // Modes are octal. -1 marks "none yet" because 0 is itself a possible mode.
    QTest::addColumn<int>("umask");
    QTest::addColumn<int>("folderBefore"); // -1: none yet
    QTest::addColumn<int>("fileBefore");   // -1: none yet

    // Neither mask gives private modes by itself. Under 022 a folder asked for as 0777 becomes
    // 0755 and a file asked for as 0666 becomes 0644; under 0 both stay fully open.
    for (const int mask : {022, 0}) {
        QTest::addRow("umask %03o: made on the first write", mask) << mask << -1 << -1;
        QTest::addRow("umask %03o: folder of an earlier version", mask) << mask << 0755 << 0644;
        QTest::addRow("umask %03o: open to everyone", mask) << mask << 0777 << 0666;
        // Only what others may do is taken away.
        QTest::addRow("umask %03o: already closed", mask) << mask << 0700 << 0600;
        QTest::addRow("umask %03o: only the group", mask) << mask << 0750 << 0640;
    }
}

void TestPrefs::privateToThisUser()
{
    QFETCH(int, umask);
    QFETCH(int, folderBefore);
    QFETCH(int, fileBefore);

    // The mask belongs to the whole process, so it would carry over into later rows. The guard
    // puts it back even when a failed check returns early. The local variable hides the function
    // of the same name, hence the leading colons.
    const mode_t previousMask = ::umask(mode_t(umask));
    const auto restoreMask = qScopeGuard([previousMask] { ::umask(previousMask); });
    QTemporaryDir dir;
    const QString folder = dir.filePath(u"share/dovrel"_s);
    const QString file = folder + u"/dovrel.upf"_s;
    if (folderBefore >= 0) {
        QVERIFY(QDir().mkpath(folder));
        // chmod sets the exact mode, whereas the mode mkpath gives depends on the mask.
        QCOMPARE(::chmod(QFile::encodeName(folder).constData(), mode_t(folderBefore)), 0);
        TestFiles::write(file, StoredRecord);
        QCOMPARE(::chmod(QFile::encodeName(file).constData(), mode_t(fileBefore)), 0);
    }

    AppDataStorage storage(folder);
    FileSerializer serializer(storage);
    // At start-up, before anything is written: closed, and nothing lost.
    serializer.tidyUp();
    if (folderBefore >= 0) {
        QCOMPARE(TestFiles::mode(folder), 0700);
        QCOMPARE(TestFiles::mode(file), 0600);
        QCOMPARE(TestFiles::content(file), StoredRecord);
    } else {
        QVERIFY(!QFileInfo::exists(folder)); // nothing made before it is needed
    }

    QVERIFY(serializer.writeObjectToFile(UserPrefs{u"Set On"_s, u"Set MI"_s, u"ID-9"_s, u"No"_s}));
    QCOMPARE(TestFiles::mode(folder), 0700);
    QCOMPARE(TestFiles::mode(file), 0600);
    // An absent record gives the default UUID, a single space, so the comparison fails instead of
    // an empty optional being dereferenced.
    QCOMPARE(serializer.readObjectFromFile().value_or(UserPrefs{}).UUID, u"ID-9"_s);

    // Opened again by hand, a write closes them again.
    QCOMPARE(::chmod(QFile::encodeName(folder).constData(), 0755), 0);
    QCOMPARE(::chmod(QFile::encodeName(file).constData(), 0644), 0);
    QVERIFY(serializer.writeObjectToFile(UserPrefs{}));
    QCOMPARE(TestFiles::mode(folder), 0700);
    QCOMPARE(TestFiles::mode(file), 0600);
}

void TestPrefs::unfinishedWritesAreRemoved()
{
    QTemporaryDir dir;
    // An unfinished write is named dovrel.upf, a dot and exactly six characters: .Ab12Cd and
    // .x-9_Z0 go. Seven characters, three characters, another base name and another letter case
    // all stay.
    const QStringList files{u"dovrel.upf"_s,         u"dovrel.upf.Ab12Cd"_s, u"dovrel.upf.x-9_Z0"_s,
                            u"dovrel.upf.Ab12Cd7"_s, u"dovrel.upf.bak"_s,    u"notes.Ab12Cd"_s,
                            u"DOVREL.UPF.Ab12Cd"_s};
    for (const QString &file : files)
        TestFiles::write(dir.filePath(file), StoredRecord);

    AppDataStorage storage(dir.path());
    FileSerializer serializer(storage);
    serializer.tidyUp();

    // Sorting by name puts capitals before small letters, so DOVREL.UPF.Ab12Cd comes first.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files, QDir::Name),
             (QStringList{u"DOVREL.UPF.Ab12Cd"_s, u"dovrel.upf"_s, u"dovrel.upf.Ab12Cd7"_s,
                          u"dovrel.upf.bak"_s, u"notes.Ab12Cd"_s}));
    const std::optional<UserPrefs> record = serializer.readObjectFromFile();
    QVERIFY(record);
    QCOMPARE(record->UUID, u"ID-7"_s);
}

void TestPrefs::shellRemovesUnfinishedWritesAtStartUp()
{
    FakeServices fakes;
    // Constructing the shell is enough; controlsCreated() is not called. The list has one entry,
    // so tidying happens once and for this file alone.
    DovrelNewsMobileApp shell(fakes.services(), fakes.settings);
    QCOMPARE(fakes.storage.tidiedUp, QStringList{u"dovrel.upf"_s});
}

// Runs on a QCoreApplication, so no display is needed. The moc include below is there because the
// Q_OBJECT class is declared in a source file.
QTEST_GUILESS_MAIN(TestPrefs)
#include "tst_prefs.moc"
