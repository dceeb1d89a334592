/*
 * Runs DeviceIdentifier::obtain against a MemoryStorage and checks both what it returns and what
 * the storage holds afterwards. The table test seeds the preference file, calls obtain once with a
 * counting generator and reads the record back through the same FileSerializer. Two further tests
 * look at the form of generated identifiers and at a storage that refuses writes. Most seeds are
 * themselves written by FileSerializer, so those rows do not depend on the layout of the file.
 */
#include "DeviceIdentifier.h"
#include "FileSerializer.h"
#include "MemoryStorage.h"

#include <QRegularExpression>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

// The identifier rule: when the stored identifier is kept, when a new one is
// made and what of the record survives it.
class TestDeviceIdentifier : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void rule_data();
    void rule();
    void newIdentifierForm();
    void failedWriteKeepsTheFile();
};

namespace {

UserPrefs record(const QString &font, const QString &push, const QString &uuid,
                 const QString &showViews)
{
    UserPrefs prefs;
    prefs.Font = font;
    prefs.Push = push;
    prefs.UUID = uuid;
    prefs.showViews = showViews;
    return prefs;
}

// Writes into a throwaway storage and takes the bytes out again. The name must be the one
// FileSerializer writes to: with another name, value() would quietly give an empty array and the
// rows would test an empty file.
QByteArray fileOf(const UserPrefs &prefs)
{
    MemoryStorage storage;
    FileSerializer(storage).writeObjectToFile(prefs);
    return storage.files.value(u"dovrel.upf"_s);
}

} // namespace

void TestDeviceIdentifier::rule_data()
{
    QTest::addColumn<std::optional<QByteArray>>("file"); // nothing: no file
    QTest::addColumn<QString>("generated");
    QTest::addColumn<QString>("identifier");
    QTest::addColumn<bool>("written");
    QTest::addColumn<UserPrefs>("stored"); // the record afterwards

    const QString made = u"0F8E1D2C-3B4A-4958-8776-655443322110"_s;
    const UserPrefs fresh = record(u"Set Off"_s, u"Set ALL"_s, made, u"No"_s);
    QTest::addRow("no file") << std::optional<QByteArray>() << made << made << true << fresh;
    QTest::addRow("lower case from the generator")
        << std::optional<QByteArray>() << u"0f8e1d2c-3b4a-4958-8776-655443322110"_s << made << true
        << fresh;
    // A single blank is too short to keep, so only UUID is replaced. Font, Push and showViews all
    // differ from the fresh record here, which shows that they come from the stored file.
    QTest::addRow("default blank, other fields kept")
        << std::optional(fileOf(record(u"Set On"_s, u"Set MI"_s, u" "_s, u"Yes"_s))) << made << made
        << true << record(u"Set On"_s, u"Set MI"_s, made, u"Yes"_s);
    QTest::addRow("empty") << std::optional(
                                  fileOf(record(u"Set Off"_s, u"Set NO"_s, QString(), u"No"_s)))
                           << made << made << true
                           << record(u"Set Off"_s, u"Set NO"_s, made, u"No"_s);
    QTest::addRow("7 characters") << std::optional(fileOf(
                                         record(u"Set On"_s, u"Set ALL"_s, u"ABCDEF1"_s, u"No"_s)))
                                  << made << made << true
                                  << record(u"Set On"_s, u"Set ALL"_s, made, u"No"_s);
    // Together with the row above this pins the limit: 7 characters are replaced, 8 are kept. The
    // kept one has no dashes, so the full UUID form is not required.
    const UserPrefs eight = record(u"Set On"_s, u"Set NO"_s, u"ABCDEF12"_s, u"Yes"_s);
    QTest::addRow("8 characters") << std::optional(fileOf(eight)) << made << u"ABCDEF12"_s << false
                                  << eight;
    // Stored ones are used as they are: only a new one is put in upper case.
    const UserPrefs lower = record(u"Set Off"_s, u"Set ALL"_s, u"abcdef12-0000"_s, u"No"_s);
    QTest::addRow("stored lower case")
        << std::optional(fileOf(lower)) << made << u"abcdef12-0000"_s << false << lower;
    QTest::addRow("broken file") << std::optional<QByteArray>("{\"kind\":\"UserPrefs\",") << made
                                 << made << true << fresh;
    // This UUID has 10 characters and would pass the length limit, so the row shows that a record
    // of another kind is refused whatever it holds.
    QTest::addRow("another kind of record")
        << std::optional<QByteArray>(R"({"kind":"Other","UUID":"ABCDEFGHIJ"})") << made << made
        << true << fresh;
}

void TestDeviceIdentifier::rule()
{
    QFETCH(std::optional<QByteArray>, file);
    QFETCH(QString, generated);
    QFETCH(QString, identifier);
    QFETCH(bool, written);
    QFETCH(UserPrefs, stored);

    MemoryStorage storage;
    if (file)
        storage.files.insert(u"dovrel.upf"_s, *file);
    FileSerializer prefsFile(storage);
    int generatorCalls = 0;
    const std::optional<QString> result = DeviceIdentifier::obtain(prefsFile, [&] {
        ++generatorCalls;
        return generated;
    });

    QCOMPARE(result, std::optional(identifier));
    // A kept identifier must not cost a generator call, and a new one takes exactly one.
    QCOMPARE(generatorCalls, written ? 1 : 0);
    if (!written)
        QCOMPARE(storage.files.value(u"dovrel.upf"_s), *file);
    // Where no file was seeded, this also proves that the new identifier was stored and not just
    // returned.
    QVERIFY(prefsFile.readObjectFromFile() == stored);
}

void TestDeviceIdentifier::newIdentifierForm()
{
    const QRegularExpression form(
        u"^[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$"_s);
    const QString first = DeviceIdentifier::randomUuid();
    const QString second = DeviceIdentifier::randomUuid();
    QVERIFY2(form.match(first).hasMatch(), qPrintable(first));
    QVERIFY2(form.match(second).hasMatch(), qPrintable(second));
    QVERIFY(first != second);

    // The default generator is the one the rule uses.
    MemoryStorage storage;
    FileSerializer prefsFile(storage);
    const std::optional<QString> made = DeviceIdentifier::obtain(prefsFile);
    QVERIFY(made && form.match(*made).hasMatch());
}

void TestDeviceIdentifier::failedWriteKeepsTheFile()
{
    MemoryStorage storage;
    // The stored blank forces a new identifier, so obtain has to attempt the write that fails
    // here.
    const QByteArray before = fileOf(record(u"Set On"_s, u"Set MI"_s, u" "_s, u"Yes"_s));
    storage.files.insert(u"dovrel.upf"_s, before);
    storage.failWrites = true;
    FileSerializer prefsFile(storage);
    // After a failed write the result is empty, although the generator delivered 8 characters: an
    // identifier that was not stored is not handed out.
    QCOMPARE(DeviceIdentifier::obtain(prefsFile, [] { return u"0F8E1D2C"_s; }),
             std::optional<QString>());
    QCOMPARE(storage.files.value(u"dovrel.upf"_s), before);
}

QTEST_GUILESS_MAIN(TestDeviceIdentifier)
#include "tst_deviceidentifier.moc"
