#include "DovrelNewsMobileApp.h"
#include "FakeServices.h"

#include <QColor>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

// What every screen reads from SharedConstants, by the names QML uses, as
// the shell makes it from the settings. The other tests may compare with
// these constants; this table holds them to their exact values.
class TestSharedConstants : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void values_data();
    void values();
};

void TestSharedConstants::values_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QVariant>("expected");

    const auto row = [](const char *name, const QVariant &expected) {
        QTest::newRow(name) << QByteArray(name) << expected;
    };
    row("strPullText", u"اسحب للتحديث..."_s);
    row("strReleaseText", u"حرر للتحديث"_s);
    row("strLoadingText", u"تحميل..."_s);
    // A carriage return and a line feed inside, one blank at the end.
    row("errorMsgInternetConnection",
        u"Unable to receive data. \r\nPlease check your internet connection "_s);
    row("errorMsgVideoCorrupted", u"Unable to play video."_s);
    row("strTopNewsValue", u"Top"_s);
    row("ACTION_BAR_MODE_NONE", u"none"_s);
    row("strCategoryColor_Inactive", QColor(0xD4, 0xD4, 0xD4));
    row("strCategoryColor_Active", QColor(0xFF, 0xFF, 0xFF));
    row("ValDesignWidth", 750);
    row("intMainLoaderWidth", 85);
    row("intMainLoaderHeight", 23);
    row("intDefaultImageWidth", 262);
    row("strFeedsLocation", u"https://feeds.test/"_s);
    row("strSiteLocation", u"https://site.test/"_s);
    row("strMakerLocation", u"https://maker.test/"_s);
    row("NewsImagesLocation", u"https://site.test/newsimages/"_s);
    row("VideosImagesLocation", u"https://site.test/VideosImages/"_s);
    row("WeatherImagesLocation", u"https://site.test/weatherstateimages/"_s);
    row("GalleryImagesLocation", u"https://site.test/GalleryImages/"_s);
}

void TestSharedConstants::values()
{
    QFETCH(QByteArray, name);
    QFETCH(QVariant, expected);

    FakeServices fakes;
    DovrelNewsMobileApp shell(fakes.services(), fakes.settings);
    const QVariant value = shell.sharedConstants()->property(name.constData());
    QVERIFY2(value.isValid(), "not a property that QML can read");
    QCOMPARE(value.metaType(), expected.metaType());
    QCOMPARE(value, expected);
}

QTEST_GUILESS_MAIN(TestSharedConstants)
#include "tst_sharedconstants.moc"
