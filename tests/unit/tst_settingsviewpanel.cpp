/*
 * Runs SettingsViewPanel through taps named after its pictures and compares what comes out: the
 * marks, the bytes of dovrel.upf and the requests with their send times. A test fills its
 * Fixture's storage first, then opens the panel, since opening reads the file and may already send
 * a waiting report. Time moves when a test advances the fake clock, so resends a second apart can
 * be checked exactly. Without a responder a request stays unanswered, and the stored choice stays
 * marked as waiting. Rows that expect a fresh identifier hold a placeholder, which is filled in
 * from storage after the taps.
 */
#include "FakeScreenContext.h"
#include "FileSerializer.h"
#include "views/SettingsViewPanel.h"

#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <QUrlQuery>

#include <memory>

using namespace Qt::Literals::StringLiterals;

// QTest keeps table cells by their meta type, so the types used as columns are declared here,
// outside any namespace as the macro requires.
Q_DECLARE_METATYPE(UserPrefs)
Q_DECLARE_METATYPE(std::optional<UserPrefs>)
Q_DECLARE_METATYPE(std::optional<bool>)
Q_DECLARE_METATYPE(QList<HttpResult>)

namespace {

// Both identifiers differ in their first character, so a comparison tells at once whether a record
// or request carries the one stored at the start or the one stored later.
const QString Identifier = u"0F3A9C1E-77B2-4D10-9E8F-1234567890AB"_s;
const QString LaterIdentifier = u"8C2F7D10-3B4A-4E5F-A1B2-C3D4E5F60718"_s;

// Where a row expects the identifier the screen made, any of the form.
const QString Made = u"{made}"_s;
// Anchored at both ends and upper case only: braces around the identifier, lower-case hex digits
// or a blank do not match.
const QRegularExpression
    IdentifierForm(u"^[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$"_s);

// The bytes the preferences file holds for a record.
QByteArray fileOf(const UserPrefs &record)
{
    // A storage of its own keeps this write away from the one under test. Going through
    // FileSerializer gives the same bytes the screen's own serializer would read.
    MemoryStorage storage;
    FileSerializer(storage).writeObjectToFile(record);
    return storage.files.value(u"dovrel.upf"_s);
}

// The record with its notification choice not yet answered by the server.
UserPrefs waiting(UserPrefs record)
{
    // A record built from its four texts alone counts as reported, so rows that expect an
    // unanswered choice have to clear the flag.
    record.pushReported = false;
    return record;
}

HttpResult serverError()
{
    // A reply did arrive here, unlike FakeTransport::failure() or a time-out, yet the screen must
    // treat it as no answer and send again.
    return {HttpResult::Outcome::HttpError, 500, {}};
}

} // namespace

// The settings screen on a faked shell, its file in memory: what opening it
// hands to the shell and marks, what each tap stores and reports, and that a
// failed write or a broken file loses nothing stored.
class TestSettingsViewPanel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test pairs a slot with its _data slot by name and runs it once per row, so the two must
    // be renamed together.
    void taps_data();
    void taps();
    void identifierStoredMeanwhileSurvives_data();
    void identifierStoredMeanwhileSurvives();
    void opening_data();
    void opening();
    void shellFollowsTheStoredChoicesOnlyAtOpening_data();
    void shellFollowsTheStoredChoicesOnlyAtOpening();
    void failedWriteStoresAndSendsNothing_data();
    void failedWriteStoresAndSendsNothing();
    void recordThatDoesNotReadBackIsReportedOnceItDoes_data();
    void recordThatDoesNotReadBackIsReportedOnceItDoes();
    void choiceIsSentAgainUntilAnswered_data();
    void choiceIsSentAgainUntilAnswered();
    void reportOutlivesTheScreen_data();
    void reportOutlivesTheScreen();
    void makersCreditOpensTheMakersSite_data();
    void makersCreditOpensTheMakersSite();

private:
    // Holds the shell and the panel for one row. Filling the storage and opening are separate
    // steps, so a test can change the shell or the fakes before the panel sees them.
    struct Fixture
    {
        // A null file is none at all.
        explicit Fixture(const QByteArray &file = {})
        {
            // Null and empty differ: QByteArray() leaves the storage without the file, while
            // QByteArray("") puts a file of zero bytes there.
            if (!file.isNull())
                storage().files.insert(u"dovrel.upf"_s, file);
        }
        MemoryStorage &storage() { return shell.fakes.storage; }
        // Reads the file anew on each call, through the same storage the screen uses. It therefore
        // fails too while failReads is set, and callers that may find no record use value_or.
        std::optional<UserPrefs> stored() { return FileSerializer(storage()).readObjectFromFile(); }
        void store(const UserPrefs &record)
        {
            // The bytes go straight into the map, past the screen, which gets no notice of the
            // change. That is how a test plays another part of the program writing the file.
            storage().files.insert(u"dovrel.upf"_s, fileOf(record));
        }
        SettingsViewPanel &open()
        {
            // The new panel is built before the old one is destroyed, so on a second call both
            // exist for a moment. A reference from an earlier call dangles afterwards.
            panel = std::make_unique<SettingsViewPanel>(shell, QVariantMap{});
            return *panel;
        }
        // The options marked selected, by name, in the layout's order.
        QStringList marks() const
        {
            QStringList selected;
            // The properties are read by name, as QML does: "kabir" becomes "kabirSelected". A
            // name the panel lacks gives an invalid value, which reads as not selected, so a
            // renamed property shows up as a missing mark.
            for (const char *option : {"asasi", "kabir", "alltab", "mostimp", "notab"}) {
                if (panel->property(QByteArray(QByteArray(option) + "Selected").constData())
                        .toBool())
                    selected << QString::fromLatin1(option);
            }
            return selected;
        }
        // Every request sent, as its method and full location.
        QStringList sent() const
        {
            // The fully encoded form keeps the escapes visible, so a blank is compared as %20 and
            // an unescaped & or # in an identifier would show.
            QStringList requests;
            for (const FakeTransport::Sent &sent : shell.fakes.transport.sent())
                requests << (sent.request.method == HttpRequest::Method::Get ? u"GET "_s
                                                                             : u"POST "_s) +
                                sent.request.url.toString(QUrl::FullyEncoded);
            return requests;
        }

        // Each report sent, as its send time and the choice it carries.
        QStringList reports() const
        {
            // Requests are not filtered: one of another kind would appear here with an empty
            // choice and fail the comparison. The query value comes back decoded, so
            // PushType=Set%20NO at 1000 ms reads "1000 Set NO".
            QStringList sent;
            for (const FakeTransport::Sent &report : shell.fakes.transport.sent())
                sent << QString::number(report.atMs) + u' ' +
                            QUrlQuery(report.request.url).queryItemValue(u"PushType"_s);
            return sent;
        }
        // What a row expects, with the identifier the screen made in place
        // of Made: one of the form, the one stored.
        QStringList resolved(QStringList expected)
        {
            // Putting the stored identifier into the expected request checks that the one sent is
            // the one kept. It can go into an encoded address as it is, since hex digits and
            // hyphens need no escaping.
            return expected.replaceInStrings(Made, stored().value_or(UserPrefs{}).UUID);
        }
        std::optional<UserPrefs> resolved(std::optional<UserPrefs> expected)
        {
            // The expected identifier is copied from the stored one, so without the check of its
            // form any value would match itself. A wrong form gives no record instead, which
            // cannot equal a stored one.
            if (expected && expected->UUID == Made) {
                const QString made = stored().value_or(UserPrefs{}).UUID;
                if (!IdentifierForm.match(made).hasMatch())
                    return std::nullopt;
                expected->UUID = made;
            }
            return expected;
        }

        // Declared before the panel, and so destroyed after it: the panel is built on this shell
        // and must not outlive it.
        FakeScreenContext shell;
        std::unique_ptr<SettingsViewPanel> panel;
    };
};

// An empty record column means the taps must leave the file's bytes untouched. The requests are
// never answered here, so a record with a new notification choice is expected as waiting.
void TestSettingsViewPanel::taps_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QStringList>("taps");
    QTest::addColumn<std::optional<UserPrefs>>("record");
    QTest::addColumn<QStringList>("marks");
    QTest::addColumn<QStringList>("requests");

    const QByteArray none;
    // A choice made before the device has an identifier makes one for it.
    const QString setMI =
        u"GET https://feeds.test/DeviceSettings.aspx?UDID={made}&PushType=Set%20MI"_s;
    // A font choice needs no identifier, so the field keeps the single blank of a fresh record,
    // and nothing waits to be reported.
    const UserPrefs large{u"Set On"_s, u"Set ALL"_s, u" "_s, u"No"_s};

    QTest::addRow("fresh install: large")
        << none << QStringList{u"kabirUnchk"_s} << std::optional(large)
        << QStringList{u"kabir"_s, u"alltab"_s} << QStringList{};
    QTest::addRow("fresh install: most important")
        << none << QStringList{u"mostimpUnchk"_s}
        << std::optional(waiting({u"Set Off"_s, u"Set MI"_s, Made, u"No"_s}))
        << QStringList{u"asasi"_s, u"mostimp"_s} << QStringList{setMI};
    // The second tap lands on the picture of the option just selected. It must neither store again
    // nor send a second request.
    QTest::addRow("most important, then its selected picture")
        << none << QStringList{u"mostimpUnchk"_s, u"mostimpChk"_s}
        << std::optional(waiting({u"Set Off"_s, u"Set MI"_s, Made, u"No"_s}))
        << QStringList{u"asasi"_s, u"mostimp"_s} << QStringList{setMI};
    QTest::addRow("most important with the stored identifier")
        << fileOf({u"Set On"_s, u"Set NO"_s, Identifier, u"No"_s}) << QStringList{u"mostimpUnchk"_s}
        << std::optional(waiting({u"Set On"_s, u"Set MI"_s, Identifier, u"No"_s}))
        << QStringList{u"kabir"_s, u"mostimp"_s}
        << QStringList{
               u"GET https://feeds.test/DeviceSettings.aspx?UDID=0F3A9C1E-77B2-4D10-9E8F-1234567890AB&PushType=Set%20MI"_s};
    // Both choices go out, in the order tapped, though the second replaces the first in the file.
    // The font and the "Yes" of the last field come through both writes unchanged.
    QTest::addRow("none, then all")
        << fileOf({u"Set Off"_s, u"Set MI"_s, Identifier, u"Yes"_s})
        << QStringList{u"notabUnchk"_s, u"alltabUnchk"_s}
        << std::optional(waiting({u"Set Off"_s, u"Set ALL"_s, Identifier, u"Yes"_s}))
        << QStringList{u"asasi"_s, u"alltab"_s}
        << QStringList{
               u"GET https://feeds.test/DeviceSettings.aspx?UDID=0F3A9C1E-77B2-4D10-9E8F-1234567890AB&PushType=Set%20NO"_s,
               u"GET https://feeds.test/DeviceSettings.aspx?UDID=0F3A9C1E-77B2-4D10-9E8F-1234567890AB&PushType=Set%20ALL"_s};
    // The record ends equal to the one it began with, still counted as reported: font choices are
    // stored but not sent.
    QTest::addRow("large, then normal: no request")
        << fileOf({u"Set Off"_s, u"Set MI"_s, Identifier, u"No"_s})
        << QStringList{u"kabirUnchk"_s, u"asasiUnchk"_s}
        << std::optional(UserPrefs{u"Set Off"_s, u"Set MI"_s, Identifier, u"No"_s})
        << QStringList{u"asasi"_s, u"mostimp"_s} << QStringList{};
    // An identifier sent as it is stored, every character escaped that a
    // query would otherwise read otherwise.
    QTest::addRow("identifier with query characters")
        << fileOf({u"Set Off"_s, u"Set ALL"_s, u"a&b=c+d#é"_s, u"No"_s})
        << QStringList{u"notabUnchk"_s}
        << std::optional(waiting({u"Set Off"_s, u"Set NO"_s, u"a&b=c+d#é"_s, u"No"_s}))
        << QStringList{u"asasi"_s, u"notab"_s}
        << QStringList{
               u"GET https://feeds.test/DeviceSettings.aspx?UDID=a%26b%3Dc%2Bd%23%C3%A9&PushType=Set%20NO"_s};
    // Tapping what is already selected by default writes nothing, so even on a fresh install no
    // file appears.
    QTest::addRow("selected pictures of a fresh record")
        << none << QStringList{u"asasiChk"_s, u"alltabChk"_s} << std::optional<UserPrefs>()
        << QStringList{u"asasi"_s, u"alltab"_s} << QStringList{};
    // The unselected picture of a selected option is hidden: a tap on it
    // can only come late, and it chooses nothing new.
    QTest::addRow("unselected picture of the selected options")
        << none << QStringList{u"asasiUnchk"_s, u"alltabUnchk"_s} << std::optional<UserPrefs>()
        << QStringList{u"asasi"_s, u"alltab"_s} << QStringList{};
    // A name has to match exactly: the option without its suffix, the suffix alone, other letter
    // case, another word, a trailing blank and a null string are all ignored.
    QTest::addRow("names of no picture")
        << none << QStringList{u"kabir"_s,      u"Unchk"_s,       u"kabirunchk"_s, u"KabirUnchk"_s,
                               u"largeUnchk"_s, u"kabirUnchk "_s, QString()}
        << std::optional<UserPrefs>() << QStringList{u"asasi"_s, u"alltab"_s} << QStringList{};
    // "Set Big" matches no font option, yet the tap replaces it because it is the tapped field.
    // "Set SOME" and "Maybe" are unknown too and must stay as they are rather than be reset to
    // defaults.
    QTest::addRow("unknown stored values: a tap stores its own field only")
        << fileOf({u"Set Big"_s, u"Set SOME"_s, Identifier, u"Maybe"_s})
        << QStringList{u"kabirUnchk"_s}
        << std::optional(UserPrefs{u"Set On"_s, u"Set SOME"_s, Identifier, u"Maybe"_s})
        << QStringList{u"kabir"_s, u"alltab"_s} << QStringList{};
    // The JSON stops after a field name, so no record reads back. The tap starts from a fresh
    // record and overwrites the broken bytes.
    QTest::addRow("broken file: replaced by a fresh record with the choice")
        << QByteArray("{\"kind\":\"UserPrefs\",\"Font\":") << QStringList{u"kabirUnchk"_s}
        << std::optional(large) << QStringList{u"kabir"_s, u"alltab"_s} << QStringList{};
}

void TestSettingsViewPanel::taps()
{
    QFETCH(QByteArray, file);
    QFETCH(QStringList, taps);
    QFETCH(std::optional<UserPrefs>, record);
    QFETCH(QStringList, marks);
    QFETCH(QStringList, requests);

    Fixture f(file);
    SettingsViewPanel &panel = f.open();
    for (const QString &picture : taps)
        panel.toggleCheck(picture);
    // A minute is far longer than the one-second wait between resends, so a repeated or delayed
    // request would have shown by now.
    f.shell.fakes.clock.advance(60000);

    // Has to come after the taps, because the identifier that replaces the placeholder is made by
    // them.
    record = f.resolved(record);
    if (record)
        QCOMPARE(f.stored(), record);
    else
        QCOMPARE(f.storage().files.value(u"dovrel.upf"_s), file);
    QCOMPARE(f.marks(), marks);
    QCOMPARE(f.sent(), f.resolved(requests));
    if (record)
        QCOMPARE(panel.up(), *record); // marks, record and file agree
}

// The expected records combine the tapped field with the identifier stored after opening. A panel
// that wrote back the record it read at opening would lose that identifier.
void TestSettingsViewPanel::identifierStoredMeanwhileSurvives_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("tap");
    QTest::addColumn<UserPrefs>("record");
    QTest::addColumn<QStringList>("requests");

    const QByteArray large = fileOf({u"Set On"_s, u"Set NO"_s, u" "_s, u"No"_s});
    // Built on the later identifier: a report must name the device as it is stored at the tap, not
    // as it was at opening.
    const QString report =
        u"GET https://feeds.test/DeviceSettings.aspx?UDID=8C2F7D10-3B4A-4E5F-A1B2-C3D4E5F60718&PushType="_s;
    QTest::addRow("fresh install: large")
        << QByteArray() << u"kabirUnchk"_s
        << UserPrefs{u"Set On"_s, u"Set ALL"_s, LaterIdentifier, u"No"_s} << QStringList{};
    QTest::addRow("fresh install: most important")
        << QByteArray() << u"mostimpUnchk"_s
        << waiting({u"Set Off"_s, u"Set MI"_s, LaterIdentifier, u"No"_s})
        << QStringList{report + u"Set%20MI"_s};
    QTest::addRow("fresh install: none")
        << QByteArray() << u"notabUnchk"_s
        << waiting({u"Set Off"_s, u"Set NO"_s, LaterIdentifier, u"No"_s})
        << QStringList{report + u"Set%20NO"_s};
    // The font tap also has to keep "Set NO" from the file, and it sends nothing even though the
    // device now has an identifier.
    QTest::addRow("stored: normal")
        << large << u"asasiUnchk"_s
        << UserPrefs{u"Set Off"_s, u"Set NO"_s, LaterIdentifier, u"No"_s} << QStringList{};
    QTest::addRow("stored: all") << large << u"alltabUnchk"_s
                                 << waiting({u"Set On"_s, u"Set ALL"_s, LaterIdentifier, u"No"_s})
                                 << QStringList{report + u"Set%20ALL"_s};
}

void TestSettingsViewPanel::identifierStoredMeanwhileSurvives()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, tap);
    QFETCH(UserPrefs, record);
    QFETCH(QStringList, requests);

    Fixture f(file);
    SettingsViewPanel &panel = f.open();
    // The push registration gives the device its identifier while the
    // screen is open, keeping the other fields it found.
    UserPrefs registered = f.stored().value_or(UserPrefs{});
    registered.UUID = LaterIdentifier;
    // The panel opened before this write and still holds the old identifier, so the tap below has
    // to take the stored record into account.
    f.store(registered);

    panel.toggleCheck(tap);
    QCOMPARE(f.stored(), std::optional(record));
    // The clock has not moved since the tap, so the report must go out at once and not wait for a
    // first retry.
    QCOMPARE(f.sent(), requests);
}

void TestSettingsViewPanel::opening_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QStringList>("marks");
    QTest::addColumn<double>("viewCoof");
    QTest::addColumn<std::optional<bool>>("hideViews"); // none: as it was
    QTest::addColumn<UserPrefs>("up");

    // Before opening the shell's coefficient is 1.5, neither of the two the
    // screen sets.
    const std::optional<bool> unchanged;
    // The record serves both as the file and as the expected up(), so opening must hand on unknown
    // values as they are, without correcting them. The "%s" keeps a row name from being read as a
    // format.
    auto row = [](const char *name, const UserPrefs &record, const QStringList &marks,
                  double viewCoof, std::optional<bool> hideViews) {
        QTest::addRow("%s", name) << fileOf(record) << marks << viewCoof << hideViews << record;
    };
    // "Set On" gives the coefficient 1.2 and "Set Off" 1.1, while "No" and "Yes" in the last field
    // show or hide the views.
    row("large, most important, views shown", {u"Set On"_s, u"Set MI"_s, Identifier, u"No"_s},
        {u"kabir"_s, u"mostimp"_s}, 1.2, false);
    row("normal, none, views hidden", {u"Set Off"_s, u"Set NO"_s, u" "_s, u"Yes"_s},
        {u"asasi"_s, u"notab"_s}, 1.1, true);
    row("large, all", {u"Set On"_s, u"Set ALL"_s, Identifier, u"No"_s}, {u"kabir"_s, u"alltab"_s},
        1.2, false);
    // A value of neither option leaves the layout's mark and the shell's
    // member as they were.
    row("lower-case font, most important", {u"set on"_s, u"Set MI"_s, Identifier, u"No"_s},
        {u"asasi"_s, u"mostimp"_s}, 1.5, false);
    // The fields are judged one by one: "Set mi" matches no option and leaves the layout's mark,
    // while the font and the hidden views beside it still take effect.
    row("large, unknown push", {u"Set On"_s, u"Set mi"_s, Identifier, u"Yes"_s},
        {u"kabir"_s, u"alltab"_s}, 1.2, true);
    row("empty fields", {QString(), QString(), QString(), QString()}, {u"asasi"_s, u"alltab"_s},
        1.5, unchanged);
    row("arabic values, lower-case yes", {u"كبير"_s, u"الكل"_s, Identifier, u"yes"_s},
        {u"asasi"_s, u"alltab"_s}, 1.5, unchanged);
    // Blanks are not trimmed before comparing, so "Set On " is no font choice and "No " leaves the
    // shell's flag alone.
    row("padded values", {u"Set On "_s, u" Set NO"_s, Identifier, u"No "_s},
        {u"asasi"_s, u"alltab"_s}, 1.5, unchanged);

    // No record, or none that reads back: views shown, a fresh record, the
    // layout's marks, the coefficient left alone.
    auto absent = [](const char *name, const QByteArray &file) {
        QTest::addRow("%s", name) << file << QStringList{u"asasi"_s, u"alltab"_s} << 1.5
                                  << std::optional(false) << UserPrefs{};
    };
    absent("no file", QByteArray());
    // Unlike the row above, the file exists here with zero bytes. It must open like a missing one.
    absent("empty file", QByteArray(""));
    absent("not JSON", QByteArray("Set On"));
    // Its fields would be valid, but the kind is wrong. Had they been used, the marks would be
    // kabir and mostimp and the coefficient 1.2.
    absent("another kind",
           R"({"kind":"Other","Font":"Set On","Push":"Set MI","UUID":"x","showViews":"Yes"})");
    // One missing field rejects the whole record: the good "Set On" is not used either, so the
    // coefficient stays 1.5.
    absent("a field missing", R"({"kind":"UserPrefs","Font":"Set On","Push":"Set MI","UUID":"x"})");
    absent("a field not a text",
           R"({"kind":"UserPrefs","Font":1,"Push":"Set MI","UUID":"x","showViews":"Yes"})");
}

void TestSettingsViewPanel::opening()
{
    QFETCH(QByteArray, file);
    QFETCH(QStringList, marks);
    QFETCH(double, viewCoof);
    QFETCH(std::optional<bool>, hideViews);
    QFETCH(UserPrefs, up);

    // Running with both earlier values tells a flag left alone from one set to false: with true
    // before, an unchanged flag stays true, while a missing file must turn it to false.
    for (const bool hiddenBefore : {false, true}) {
        Fixture f(file);
        f.shell.viewCoof = 1.5;
        f.shell.viewsHidden = hiddenBefore;
        SettingsViewPanel &panel = f.open();

        QCOMPARE(f.marks(), marks);
        QCOMPARE(f.shell.ViewCoof(), viewCoof);
        QCOMPARE(f.shell.hideViews(), hideViews.value_or(hiddenBefore));
        QCOMPARE(panel.up(), up);
        // No loading phase: nothing requested, nothing written, the action
        // bar left as it was.
        QCOMPARE(f.sent(), QStringList{});
        QCOMPARE(f.storage().files.value(u"dovrel.upf"_s), file);
        QCOMPARE(f.shell.calls, QStringList{});
    }
}

// The before column is the coefficient from the first opening, and reopened the one the tapped
// font gives at the next.
void TestSettingsViewPanel::shellFollowsTheStoredChoicesOnlyAtOpening_data()
{
    QTest::addColumn<UserPrefs>("record");
    QTest::addColumn<QString>("tap");
    QTest::addColumn<double>("before");
    QTest::addColumn<double>("reopened");

    // A fresh record has the normal font, so the shell starts at 1.1. The tap stores "Set On",
    // which reaches the shell as 1.2 when the panel is opened again.
    QTest::addRow("large") << UserPrefs{} << u"kabirUnchk"_s << 1.1 << 1.2;
    QTest::addRow("normal") << UserPrefs{u"Set On"_s, u"Set ALL"_s, Identifier, u"No"_s}
                            << u"asasiUnchk"_s << 1.2 << 1.1;
}

void TestSettingsViewPanel::shellFollowsTheStoredChoicesOnlyAtOpening()
{
    QFETCH(UserPrefs, record);
    QFETCH(QString, tap);
    QFETCH(double, before);
    QFETCH(double, reopened);

    Fixture f(fileOf(record));
    SettingsViewPanel &panel = f.open();
    QCOMPARE(f.shell.ViewCoof(), before);
    QVERIFY(!f.shell.hideViews());
    // The spies start after the first opening, so what opening itself sets is not counted.
    QSignalSpy coofChanges(&f.shell, &ScreenContext::ViewCoofChanged);
    QSignalSpy hideChanges(&f.shell, &ScreenContext::hideViewsChanged);

    panel.toggleCheck(tap);
    // The flag is stored while the screen is open: it too waits.
    UserPrefs hidden = *f.stored();
    hidden.showViews = u"Yes"_s;
    f.store(hidden);
    // This tap writes the file once more after the flag was stored. It must not pass the flag to
    // the shell, and it must keep "Yes", or the reopened panel would not hide the views.
    panel.toggleCheck(u"notabUnchk"_s);
    QCOMPARE(f.shell.ViewCoof(), before);
    QVERIFY(!f.shell.hideViews());
    QCOMPARE(coofChanges.size(), 0);
    QCOMPARE(hideChanges.size(), 0);

    // The second panel reads the file afresh and hands over both the font and the flag.
    f.open();
    QCOMPARE(f.shell.ViewCoof(), reopened);
    QVERIFY(f.shell.hideViews());
}

// The chosen and report columns describe the second tap, made once writes succeed. The first must
// leave everything as it was.
void TestSettingsViewPanel::failedWriteStoresAndSendsNothing_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("tap");
    QTest::addColumn<QStringList>("chosen");
    QTest::addColumn<QStringList>("report");

    const QByteArray stored = fileOf({u"Set Off"_s, u"Set ALL"_s, Identifier, u"No"_s});
    const QString report =
        u"GET https://feeds.test/DeviceSettings.aspx?UDID=0F3A9C1E-77B2-4D10-9E8F-1234567890AB&PushType="_s;
    QTest::addRow("large") << stored << u"kabirUnchk"_s << QStringList{u"kabir"_s, u"alltab"_s}
                           << QStringList{};
    QTest::addRow("most important")
        << stored << u"mostimpUnchk"_s << QStringList{u"asasi"_s, u"mostimp"_s}
        << QStringList{report + u"Set%20MI"_s};
    QTest::addRow("none") << stored << u"notabUnchk"_s << QStringList{u"asasi"_s, u"notab"_s}
                          << QStringList{report + u"Set%20NO"_s};
    // No identifier exists yet, so the successful tap has to make one, store it and send that same
    // one.
    QTest::addRow("fresh install: none")
        << QByteArray() << u"notabUnchk"_s << QStringList{u"asasi"_s, u"notab"_s}
        << QStringList{
               u"GET https://feeds.test/DeviceSettings.aspx?UDID={made}&PushType=Set%20NO"_s};
}

void TestSettingsViewPanel::failedWriteStoresAndSendsNothing()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, tap);
    QFETCH(QStringList, chosen);
    QFETCH(QStringList, report);

    Fixture f(file);
    SettingsViewPanel &panel = f.open();
    // A copy, so the later comparison is with the values at opening and not with the panel's own
    // changing record.
    const UserPrefs opened = panel.up();
    QSignalSpy markChanges(&panel, &SettingsViewPanel::marksChanged);
    f.storage().failWrites = true;

    panel.toggleCheck(tap);
    f.shell.fakes.clock.advance(60000);
    // The marks show what is stored.
    QCOMPARE(f.storage().files.contains(u"dovrel.upf"_s), !file.isNull());
    // A missing name gives an empty value, which equals an empty file. The check above it, whether
    // the name exists at all, tells the two apart.
    QCOMPARE(f.storage().files.value(u"dovrel.upf"_s), file);
    QCOMPARE(f.sent(), QStringList{});
    QCOMPARE(f.marks(), (QStringList{u"asasi"_s, u"alltab"_s}));
    // Comparing the marks alone would miss a mark that moved and went back. No signal at all means
    // they wait for the write to succeed.
    QCOMPARE(markChanges.size(), 0);
    QCOMPARE(panel.up(), opened);

    // Once storage takes writes again, the same tap chooses.
    f.storage().failWrites = false;
    // Works because the mark did not move the first time: had the option been marked selected,
    // this tap would count as choosing nothing new.
    panel.toggleCheck(tap);
    QCOMPARE(f.marks(), chosen);
    QCOMPARE(f.sent(), f.resolved(report));
}

// The expected records are not waiting, as the report is answered in the end. The identifier in
// the first row must survive a tap made while the file could not be read.
void TestSettingsViewPanel::recordThatDoesNotReadBackIsReportedOnceItDoes_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<UserPrefs>("record");

    QTest::addRow("stored identifier") << fileOf({u"Set Off"_s, u"Set ALL"_s, Identifier, u"No"_s})
                                       << UserPrefs{u"Set Off"_s, u"Set MI"_s, Identifier, u"No"_s};
    QTest::addRow("fresh install")
        << QByteArray() << UserPrefs{u"Set Off"_s, u"Set MI"_s, Made, u"No"_s};
}

void TestSettingsViewPanel::recordThatDoesNotReadBackIsReportedOnceItDoes()
{
    QFETCH(QByteArray, file);
    QFETCH(UserPrefs, record);

    // The write goes through, but the record cannot be read back for its
    // identifier: nothing is sent rather than a guess, and the choice waits.
    Fixture f(file);
    SettingsViewPanel &panel = f.open();
    // Any request gets a good answer, so the first report to go out also ends the resending.
    f.shell.fakes.transport.setResponder(
        [](const HttpRequest &) { return FakeTransport::document("<Result>OK</Result>"); });
    // Set after opening, so the panel has read its record normally and only what follows the tap
    // meets the failure.
    f.storage().failReads = true;
    panel.toggleCheck(u"mostimpUnchk"_s);
    // Stops between two retries: those at 1000 and 2000 ms find the file unreadable and send
    // nothing, and the next falls at 3000 ms.
    f.shell.fakes.clock.advance(2500);
    QCOMPARE(f.sent(), QStringList{});
    QCOMPARE(f.marks(), (QStringList{u"asasi"_s, u"mostimp"_s}));

    // Readable again: the screen's next retry reports it, and stops.
    f.storage().failReads = false;
    // A fresh record does not have "Set MI", so a match proves that a record was read, which the
    // next line relies on when it dereferences.
    QCOMPARE(f.stored().value_or(UserPrefs{}).Push, u"Set MI"_s);
    QVERIFY(!f.stored()->pushReported);
    f.shell.fakes.clock.advance(60000);
    QCOMPARE(f.reports(), QStringList{u"3000 Set MI"_s});
    QCOMPARE(f.stored(), f.resolved(std::optional(record)));
    // With nothing sent, value(0) gives an empty entry and the comparison fails instead of reading
    // past the end.
    QCOMPARE(
        QUrlQuery(f.shell.fakes.transport.sent().value(0).request.url).queryItemValue(u"UDID"_s),
        f.stored()->UUID);
}

// Answers are used up in the order the requests go out, and the times in the reports column count
// from the start of the row in milliseconds.
void TestSettingsViewPanel::choiceIsSentAgainUntilAnswered_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QStringList>("taps");
    QTest::addColumn<QList<HttpResult>>("answers"); // then every report is answered
    QTest::addColumn<QStringList>("reports");       // when, and which choice
    QTest::addColumn<QString>("push");              // the stored choice, reported

    const QByteArray stored = fileOf({u"Set Off"_s, u"Set ALL"_s, Identifier, u"No"_s});
    const QStringList none{u"notabUnchk"_s};
    const HttpResult failed = FakeTransport::failure();
    QTest::addRow("answered at once")
        << stored << none << QList<HttpResult>{} << QStringList{u"0 Set NO"_s} << u"Set NO"_s;
    // A second after each failure, for as long as it takes.
    QTest::addRow("offline for four sends")
        << stored << none << QList<HttpResult>{failed, failed, failed, failed}
        << QStringList{u"0 Set NO"_s, u"1000 Set NO"_s, u"2000 Set NO"_s, u"3000 Set NO"_s,
                       u"4000 Set NO"_s}
        << u"Set NO"_s;
    // A 200 reply is not enough: the plain text "OK" is no document, so the choice is sent a third
    // time at 2000 ms.
    QTest::addRow("server error, then not a document")
        << stored << none
        << QList<HttpResult>{serverError(), HttpResult{HttpResult::Outcome::Ok, 200, "OK"}}
        << QStringList{u"0 Set NO"_s, u"1000 Set NO"_s, u"2000 Set NO"_s} << u"Set NO"_s;
    QTest::addRow("timed out") << stored << none
                               << QList<HttpResult>{HttpResult{
                                      HttpResult::Outcome::TimedOut, 0, {}}}
                               << QStringList{u"0 Set NO"_s, u"1000 Set NO"_s} << u"Set NO"_s;
    // The answer to the older choice does not count for the newer one.
    QTest::addRow("a newer choice while the older is out")
        << stored << QStringList{u"mostimpUnchk"_s, u"notabUnchk"_s}
        << QList<HttpResult>{FakeTransport::document("<Result>OK</Result>"), failed}
        << QStringList{u"0 Set MI"_s, u"0 Set NO"_s, u"1000 Set NO"_s} << u"Set NO"_s;
    // A choice an earlier visit left waiting goes out when the screen opens.
    QTest::addRow("opened with a choice waiting")
        << fileOf(waiting({u"Set Off"_s, u"Set NO"_s, Identifier, u"No"_s})) << QStringList{}
        << QList<HttpResult>{failed} << QStringList{u"0 Set NO"_s, u"1000 Set NO"_s} << u"Set NO"_s;
    // The same choice as in the row above, but without the waiting flag. That flag alone decides
    // whether opening sends anything.
    QTest::addRow("opened with a choice reported")
        << fileOf({u"Set Off"_s, u"Set NO"_s, Identifier, u"No"_s}) << QStringList{}
        << QList<HttpResult>{} << QStringList{} << u"Set NO"_s;
}

void TestSettingsViewPanel::choiceIsSentAgainUntilAnswered()
{
    QFETCH(QByteArray, file);
    QFETCH(QStringList, taps);
    QFETCH(QList<HttpResult>, answers);
    QFETCH(QStringList, reports);
    QFETCH(QString, push);

    Fixture f(file);
    // The responder takes answers from the list by reference. The list is declared before the
    // fixture, so it is still there whenever the shell asks.
    f.shell.fakes.transport.setResponder([&answers](const HttpRequest &) {
        return answers.isEmpty() ? FakeTransport::document("<Result>OK</Result>")
                                 : answers.takeFirst();
    });
    // Opened after the responder is set, because a waiting choice is sent by the opening itself.
    SettingsViewPanel &panel = f.open();
    for (const QString &tap : taps)
        panel.toggleCheck(tap);
    // Answered: nothing more goes out, however long the screen stays.
    f.shell.fakes.clock.advance(60000);
    QCOMPARE(f.reports(), reports);
    // Built from four texts, this record counts as reported, so the comparison also checks that
    // the good answer was written to the file.
    QCOMPARE(f.stored(), std::optional(UserPrefs{u"Set Off"_s, push, Identifier, u"No"_s}));
    // The panel's own record has to learn of the answer too, or it would still say waiting while
    // the file says reported.
    QCOMPARE(panel.up(), *f.stored());
    for (const FakeTransport::Sent &sent : f.shell.fakes.transport.sent())
        QCOMPARE(QUrlQuery(sent.request.url).queryItemValue(u"UDID"_s), Identifier);
    QCOMPARE(f.shell.calls, QStringList{}); // nothing shown
}

// Both cases share the same answers, so the rows differ only in whether a panel is left to send
// again.
void TestSettingsViewPanel::reportOutlivesTheScreen_data()
{
    QTest::addColumn<bool>("screenLeft");
    QTest::addColumn<HttpResult>("answer");
    QTest::addColumn<QStringList>("reports");
    QTest::addColumn<bool>("reported");

    for (const bool left : {false, true}) {
        const char *when = left ? "screen gone" : "screen open";
        QTest::addRow("%s: answered", when)
            << left << FakeTransport::document("<Result>OK</Result>") << QStringList{u"0 Set MI"_s}
            << true;
        // Not taken: sent again while the screen is open; once it has
        // gone, the choice waits for the next visit or registration.
        const QStringList retried =
            left ? QStringList{u"0 Set MI"_s} : QStringList{u"0 Set MI"_s, u"1000 Set MI"_s};
        QTest::addRow("%s: not a document", when)
            << left << HttpResult{HttpResult::Outcome::Ok, 200, "OK"} << retried << false;
        QTest::addRow("%s: server error", when) << left << serverError() << retried << false;
        QTest::addRow("%s: failed", when) << left << FakeTransport::failure() << retried << false;
    }
}

// No responder is set, so the report stays out until the test answers it by hand, after the panel
// may have gone.
void TestSettingsViewPanel::reportOutlivesTheScreen()
{
    QFETCH(bool, screenLeft);
    QFETCH(HttpResult, answer);
    QFETCH(QStringList, reports);
    QFETCH(bool, reported);

    Fixture f(fileOf({u"Set Off"_s, u"Set ALL"_s, Identifier, u"No"_s}));
    f.open().toggleCheck(u"mostimpUnchk"_s);
    QCOMPARE(f.sent().size(), 1);
    // The panel is destroyed with its request still unanswered. Recording the answer in the file
    // must therefore not depend on the panel.
    if (screenLeft)
        f.panel.reset();
    // Leaving the screen does not drop the report on its way.
    QCOMPARE(f.shell.fakes.transport.aborted(), 0);

    f.shell.fakes.transport.answer(0, answer);
    // With the panel open the retry goes out at 1000 ms and is itself left unanswered, so the
    // minute adds one report and not sixty.
    f.shell.fakes.clock.advance(60000);
    QCOMPARE(f.reports(), reports);
    QCOMPARE(f.shell.calls, QStringList{});
    UserPrefs chosen{u"Set Off"_s, u"Set MI"_s, Identifier, u"No"_s};
    // A report not taken must stay marked as waiting in the file, since that is what a later
    // opening goes by.
    chosen.pushReported = reported;
    QCOMPARE(f.stored(), std::optional(chosen));
}

// The outcome changes nothing the test expects: the address is tried once, and the screen stays
// usable either way.
void TestSettingsViewPanel::makersCreditOpensTheMakersSite_data()
{
    QTest::addColumn<bool>("opens");

    QTest::addRow("opened") << true;
    QTest::addRow("nothing opens it") << false;
}

void TestSettingsViewPanel::makersCreditOpensTheMakersSite()
{
    QFETCH(bool, opens);

    Fixture f;
    // Failing links still record the address they were asked to open, so both rows can compare the
    // same list.
    f.shell.fakes.links.fails = !opens;
    SettingsViewPanel &panel = f.open();
    panel.GoToKestrane();
    QCOMPARE(f.shell.fakes.links.opened, QList<QUrl>{QUrl(u"https://maker.test/"_s)});
    // The screen goes on as it was.
    QCOMPARE(f.shell.pushes.size(), 0);
    QCOMPARE(f.shell.calls, QStringList{});
    // A tap that still moves the mark shows that the panel keeps working after a link that did not
    // open.
    panel.toggleCheck(u"kabirUnchk"_s);
    QCOMPARE(f.marks(), (QStringList{u"kabir"_s, u"alltab"_s}));
}

// A core application is enough, since the panel is driven through its methods and properties
// without a window. The .moc include follows because the class with Q_OBJECT stands in a source
// file.
QTEST_GUILESS_MAIN(TestSettingsViewPanel)
#include "tst_settingsviewpanel.moc"
