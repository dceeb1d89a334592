#include "FileSerializer.h"
#include "MemoryStorage.h"
#include "platform/AppDataStorage.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

Q_DECLARE_METATYPE(UserPrefs)

// The preferences file: what is written is read back exactly, and anything
// else reads as no record at all.
class TestPrefs : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void roundTrip_data();
    void roundTrip();
    void unreadableIsAbsent_data();
    void unreadableIsAbsent();
    void newRecordDefaults();
    void realFilesReplacedWhole();
    void writeFailureIsReported();
};

void TestPrefs::roundTrip_data()
{
    QTest::addColumn<UserPrefs>("record");

    QTest::addRow("defaults, single-space UUID") << UserPrefs{};
    QTest::addRow("large text") << UserPrefs{u"Set On"_s, u"Set ALL"_s, u" "_s, u"No"_s};
    QTest::addRow("identifier and choices") << UserPrefs{
        u"Set Off"_s, u"Set MI"_s, u"0F3A9C1E-77B2-4D10-9E8F-1234567890AB"_s, u"Yes"_s};
    QTest::addRow("arabic, quotes, newlines")
        << UserPrefs{u"خط كبير"_s, u"\"Set\nNO\""_s, u"  \t "_s, u"نعم\r\n"_s};
    QTest::addRow("empty fields") << UserPrefs{QString(), QString(), QString(), QString()};
}

void TestPrefs::roundTrip()
{
    QFETCH(UserPrefs, record);
    MemoryStorage storage;
    FileSerializer serializer(storage);
    QVERIFY(serializer.writeObjectToFile(record));
    QVERIFY(storage.files.contains(u"dovrel.upf"_s));
    const std::optional<UserPrefs> read = serializer.readObjectFromFile();
    QVERIFY(read);
    QVERIFY(*read == record);
}

void TestPrefs::unreadableIsAbsent_data()
{
    QTest::addColumn<QByteArray>("content");

    QTest::addRow("empty file") << QByteArray();
    QTest::addRow("truncated") << QByteArray(R"({"kind":"UserPrefs","Font":"Set On","Pu)");
    QTest::addRow("binary noise") << QByteArray("\x00\xff\xfe\x01garbage", 11);
    QTest::addRow("another kind") << QByteArray(
        R"({"kind":"Other","Font":"a","Push":"b","UUID":"c","showViews":"d"})");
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
    const QString file = dir.filePath(u"not-a-folder"_s);
    QVERIFY(QFile(file).open(QIODevice::WriteOnly));
    AppDataStorage storage(file + u"/app"_s);
    QVERIFY(!FileSerializer(storage).writeObjectToFile(UserPrefs{}));
    QVERIFY(!FileSerializer(storage).readObjectFromFile());
}

QTEST_GUILESS_MAIN(TestPrefs)
#include "tst_prefs.moc"
