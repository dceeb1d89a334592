#include "AppUnderTest.h"
#include "ProcessMemory.h"

#include <QQmlExtensionPlugin>
#include <QQuickItem>
#include <QTest>

Q_IMPORT_QML_PLUGIN(DovrelPlugin)

using namespace Qt::Literals::StringLiterals;

namespace {

// QQuickImageBase::Status
constexpr int Ready = 1;
constexpr int Error = 3;

void collectPictures(QQuickItem *item, QList<QQuickItem *> &found)
{
    if (item->inherits("QQuickImage") && item->isVisible() &&
        item->property("source").toUrl().path().contains(u"/newsimages/"_s))
        found << item;
    for (QQuickItem *child : item->childItems())
        collectPictures(child, found);
}

} // namespace

// The home screen's news pictures answered by something that is not a
// picture a viewer can show: a web page sent as a PNG, and a PNG of a few
// dozen bytes that declares 20,000 x 20,000 pixels. Neither is drawn, memory
// stays far below what the large one would take decoded, the list stays
// usable, and once the server is sane again a new home screen shows the real
// pictures.
class TestHostilePictures : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void picturesThatCannotBeShown_data();
    void picturesThatCannotBeShown();

private:
    QList<QQuickItem *> newsPictures(AppUnderTest &app)
    {
        QList<QQuickItem *> found;
        if (QQuickItem *list = app.item(u"homeScroller"_s))
            collectPictures(list, found);
        return found;
    }
    int countWithStatus(AppUnderTest &app, int status)
    {
        int count = 0;
        for (const QQuickItem *picture : newsPictures(app))
            count += picture->property("status").toInt() == status ? 1 : 0;
        return count;
    }
};

void TestHostilePictures::picturesThatCannotBeShown_data()
{
    QTest::addColumn<QString>("mode");

    QTest::addRow("a web page as a PNG") << u"notapicture"_s;
    QTest::addRow("20,000 x 20,000 declared") << u"hugepicture"_s;
}

void TestHostilePictures::picturesThatCannotBeShown()
{
    QFETCH(QString, mode);

    AppUnderTest app;
    QString error;
    QVERIFY2(app.startServer(&error), qPrintable(error));
    app.server().failNext(u"site/*"_s, mode, 100000);
    ProcessMemory::resetPeak();
    QVERIFY2(app.startApp(&error), qPrintable(error));
    QTRY_COMPARE_WITH_TIMEOUT(app.item(u"homeScroller"_s)->property("count").toInt(), 30, 20000);

    // The rows in view asked for their pictures and got nothing to draw.
    QTRY_VERIFY_WITH_TIMEOUT(countWithStatus(app, Error) >= 3, 20000);
    QCOMPARE(countWithStatus(app, Ready), 0);
    // Decoded, the large one alone would take 1.6 GB.
    QVERIFY2(ProcessMemory::peakKiB() < 700 * 1024,
             qPrintable(u"peak %1 MiB"_s.arg(ProcessMemory::peakKiB() / 1024)));

    // The list still scrolls and pages.
    QQuickItem *list = app.item(u"homeScroller"_s);
    QMetaObject::invokeMethod(list, "positionViewAtEnd");
    QTRY_VERIFY_WITH_TIMEOUT(list->property("count").toInt() > 30, 20000);
    QMetaObject::invokeMethod(list, "positionViewAtBeginning");

    // The server is sane again: a new home screen shows the pictures.
    app.server().reset();
    app.runtime().shell().logo_clickHandler();
    QTRY_VERIFY_WITH_TIMEOUT(app.pageAtRest() && app.runtime().shell().stackDepth() == 2, 20000);
    QTRY_VERIFY_WITH_TIMEOUT(countWithStatus(app, Ready) >= 3, 20000);
}

QTEST_MAIN(TestHostilePictures)
#include "tst_hostilepictures.moc"
