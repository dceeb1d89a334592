#include "feed/SavedAtLine.h"

#include <QSignalSpy>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

// The line under a screen's header while it shows a kept answer: when that
// answer was received, in the reader's own day and time.
class TestSavedAtLine : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void format_data();
    void format();
    void shownAndHidden();
    void wordedForTheDayOfEachShow();
};

void TestSavedAtLine::format_data()
{
    QTest::addColumn<QDateTime>("savedAt");
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<QString>("text");

    const QDateTime now(QDate(2027, 1, 3), QTime(10, 42));
    QTest::addRow("today") << QDateTime(QDate(2027, 1, 3), QTime(8, 5)) << now
                           << u"آخر تحديث: اليوم 08:05"_s;
    // The store writes UTC; the reader reads local time.
    QTest::addRow("today, kept in UTC")
        << QDateTime(QDate(2027, 1, 3), QTime(0, 1)).toUTC() << now << u"آخر تحديث: اليوم 00:01"_s;
    QTest::addRow("yesterday, just before midnight")
        << QDateTime(QDate(2027, 1, 2), QTime(23, 59)) << now << u"آخر تحديث: أمس 23:59"_s;
    QTest::addRow("yesterday, across the year")
        << QDateTime(QDate(2026, 12, 31), QTime(21, 30))
        << QDateTime(QDate(2027, 1, 1), QTime(7, 0)) << u"آخر تحديث: أمس 21:30"_s;
    QTest::addRow("two days ago") << QDateTime(QDate(2027, 1, 1), QTime(12, 0)) << now
                                  << u"آخر تحديث: 1 يناير 2027 12:00"_s;
    // A clock set back since: the date, never "today".
    QTest::addRow("later than now") << QDateTime(QDate(2027, 3, 14), QTime(18, 30)) << now
                                    << u"آخر تحديث: 14 مارس 2027 18:30"_s;
}

void TestSavedAtLine::format()
{
    QFETCH(QDateTime, savedAt);
    QFETCH(QDateTime, now);
    QFETCH(QString, text);
    QCOMPARE(SavedAtLine::format(savedAt, now), text);
}

void TestSavedAtLine::shownAndHidden()
{
    const QDateTime now(QDate(2027, 1, 3), QTime(10, 42));
    SavedAtLine line(nullptr, [now] { return now; });
    QSignalSpy changed(&line, &SavedAtLine::changed);
    QVERIFY(!line.shown());
    QVERIFY(line.text().isEmpty());

    line.show(now.addSecs(-60));
    QVERIFY(line.shown());
    QCOMPARE(line.text(), u"آخر تحديث: اليوم 10:41"_s);
    line.show(now.addSecs(-60)); // the same moment again changes nothing
    QCOMPARE(changed.size(), 1);

    line.hide();
    QVERIFY(!line.shown());
    QVERIFY(line.text().isEmpty());
    QCOMPARE(changed.size(), 2);
}

void TestSavedAtLine::wordedForTheDayOfEachShow()
{
    QDateTime now(QDate(2027, 1, 2), QTime(23, 50));
    SavedAtLine line(nullptr, [&now] { return now; });
    QSignalSpy changed(&line, &SavedAtLine::changed);
    const QDateTime savedAt(QDate(2027, 1, 2), QTime(22, 0));
    line.show(savedAt);
    QCOMPARE(line.text(), u"آخر تحديث: اليوم 22:00"_s);

    // Still offline after midnight, a retry fails and the same answer stays.
    now = QDateTime(QDate(2027, 1, 3), QTime(0, 20));
    line.show(savedAt);
    QCOMPARE(line.text(), u"آخر تحديث: أمس 22:00"_s);
    QCOMPARE(changed.size(), 2);
}

QTEST_GUILESS_MAIN(TestSavedAtLine)
#include "tst_savedatline.moc"
