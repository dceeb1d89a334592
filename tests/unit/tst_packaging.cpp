/*
 * Checks the Android, iOS and CMake configuration files in the source tree by parsing them and
 * comparing what they say with fixed expectations. XML and plist files are flattened by readXml
 * into a multi-hash, which the table-driven test looks up row by row and the resource and icon
 * tests query directly; JSON files go through Qt's JSON classes. A file that can't be opened comes
 * back as empty bytes, so a missing file shows up as a failed check. The tests share no state and
 * can run in any order.
 */
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>
#include <QTest>
#include <QXmlStreamReader>

using namespace Qt::Literals::StringLiterals;

namespace {

// DOVREL_SOURCE_DIR must be defined as a string literal at compile time, since it is joined to the
// folder name by the preprocessor. The path therefore doesn't depend on the working directory.
QString packagingFile(const QString &name)
{
    return QStringLiteral(DOVREL_SOURCE_DIR "/packaging/") + name;
}

// A file that can't be opened looks the same as an empty one. Both parsers reject empty input, so
// callers need no check of their own.
QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Every attribute value of an element, keyed "element@attribute" and also
// "path/from/the/root/element@attribute"; an element's android:value or
// android:resource keyed by its path and android:name,
// "manifest/application/meta-data:NAME"; and every plist key with the text
// of the value after it, keyed "key:name". Empty when the document is not
// well-formed.
QMultiHash<QString, QString> readXml(const QByteArray &bytes)
{
    QMultiHash<QString, QString> found;
    QXmlStreamReader xml(bytes);
    QStringList path;
    QString pendingKey;
    // On malformed input readNext() returns Invalid and never EndDocument, so the error test is
    // what ends the loop then.
    while (xml.readNext() != QXmlStreamReader::EndDocument && !xml.hasError()) {
        if (xml.isEndElement())
            path.removeLast();
        if (!xml.isStartElement())
            continue;
        const QString element = xml.name().toString();
        // The path holds the open elements from the root down, so inside a service it joins to
        // "manifest/application/service". Each start element pushed here must be popped once,
        // either by its end element above or by hand where a read call swallows that end.
        path.append(element);
        const QString where = path.join(u'/');
        const QXmlStreamAttributes attributes = xml.attributes();
        for (const QXmlStreamAttribute &attribute : attributes) {
            // Inserting keeps earlier values: two uses-permission elements leave two values under
            // "uses-permission@android:name".
            found.insert(element + u'@' + attribute.qualifiedName(), attribute.value().toString());
            found.insert(where + u'@' + attribute.qualifiedName(), attribute.value().toString());
        }
        if (attributes.hasAttribute(u"android:name"_s)) {
            for (const QString &given : {u"android:value"_s, u"android:resource"_s}) {
                if (attributes.hasAttribute(given))
                    found.insert(where + u':' + attributes.value(u"android:name"_s),
                                 attributes.value(given).toString());
            }
        }
        if (element == u"key"_s) {
            // The text is held until the next element, which in a plist is the key's value.
            pendingKey = xml.readElementText();
            path.removeLast(); // read up to its end
            continue;
        }
        if (pendingKey.isEmpty())
            continue;
        // Taking the pending key clears it, so it can't stick to a later element. A key whose
        // value is a dict is dropped here, and the keys inside that dict are then found under
        // their own names, with no trace of the nesting.
        const QString key = u"key:"_s + std::exchange(pendingKey, {});
        // The element's name is the value here. Nothing is read ahead, so its end element comes
        // through the loop and pops the path as usual.
        if (element == u"true"_s || element == u"false"_s) {
            found.insert(key, element);
        } else if (element == u"string"_s) {
            found.insert(key, xml.readElementText());
            path.removeLast();
        } else if (element == u"array"_s) {
            // Each child's text becomes one more value of the same key. The loop stops at the
            // array's own end element, which the main loop then never sees, hence the pop after
            // it. A child with elements inside it makes readElementText() raise an error, and the
            // whole document then reads as empty.
            while (xml.readNextStartElement())
                found.insert(key, xml.readElementText());
            path.removeLast();
        }
    }
    // Values found before an error are thrown away, so a file broken halfway can't pass on its
    // first half.
    return xml.hasError() ? QMultiHash<QString, QString>() : found;
}

} // namespace

// The files that the Android and iOS builds read; no mobile build runs here,
// so a broken or inconsistent one would first show on a device.
class TestPackaging : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void xmlFilesSayWhatTheAppNeeds_data();
    void xmlFilesSayWhatTheAppNeeds();
    void manifestResourcesExist();
    void notificationIconIsOneColour();
    void pushConfigurationNamesTheAndroidPackage();
    void iosIconIsOpaqueAndFullSize();
    void presetsMatchTheBuildScripts();
};

// Each row names a file below packaging/, a key in the form readXml builds, and a value that must
// be among those found under that key.
void TestPackaging::xmlFilesSayWhatTheAppNeeds_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");

    const QString manifest = u"android/AndroidManifest.xml"_s;
    QTest::addRow("package") << manifest << u"manifest@package"_s << u"net.dovrel.news"_s;
    QTest::addRow("internet") << manifest << u"uses-permission@android:name"_s
                              << u"android.permission.INTERNET"_s;
    QTest::addRow("notifications") << manifest << u"uses-permission@android:name"_s
                                   << u"android.permission.POST_NOTIFICATIONS"_s;
    QTest::addRow("right to left") << manifest << u"application@android:supportsRtl"_s << u"true"_s;
    QTest::addRow("no cleartext") << manifest << u"application@android:usesCleartextTraffic"_s
                                  << u"false"_s;
    // The expected value is the placeholder itself, because the manifest is read from the source
    // tree, before Qt's Android deployment tool fills it in.
    QTest::addRow("Qt's library") << manifest << u"meta-data@android:value"_s
                                  << u"-- %%INSERT_APP_LIB_NAME%% --"_s;
    // A meta-data element is found by its android:name, so this prefix and
    // "default_notification_icon" together give the key whose value is that element's
    // android:value or android:resource.
    const QString messaging = u"manifest/application/meta-data:com.google.firebase.messaging."_s;
    QTest::addRow("notification channel")
        << manifest << messaging + u"default_notification_channel_id"_s
        << u"Kestrane_sound_channel"_s;
    QTest::addRow("notification icon") << manifest << messaging + u"default_notification_icon"_s
                                       << u"@drawable/notification_icon"_s;
    QTest::addRow("push service") << manifest << u"manifest/application/service@android:name"_s
                                  << u"net.dovrel.news.PushMessagingService"_s;
    QTest::addRow("push service takes messages")
        << manifest << u"manifest/application/service/intent-filter/action@android:name"_s
        << u"com.google.firebase.MESSAGING_EVENT"_s;
    QTest::addRow("push service private")
        << manifest << u"manifest/application/service@android:exported"_s << u"false"_s;
    QTest::addRow("icon drawing") << u"android/res/drawable/app_icon.xml"_s
                                  << u"vector@android:viewportWidth"_s << u"64"_s;
    QTest::addRow("Arabic first") << u"ios/Info.plist"_s << u"key:CFBundleDevelopmentRegion"_s
                                  << u"ar"_s;
    QTest::addRow("push wakes the app")
        << u"ios/Info.plist"_s << u"key:UIBackgroundModes"_s << u"remote-notification"_s;
    QTest::addRow("WhatsApp scheme")
        << u"ios/Info.plist"_s << u"key:LSApplicationQueriesSchemes"_s << u"whatsapp"_s;
    QTest::addRow("ATS kept") << u"ios/Info.plist"_s << u"key:NSAllowsArbitraryLoads"_s
                              << u"false"_s;
    QTest::addRow("push entitlement")
        << u"ios/DovrelNews.entitlements"_s << u"key:aps-environment"_s << u"development"_s;
}

void TestPackaging::xmlFilesSayWhatTheAppNeeds()
{
    QFETCH(QString, file);
    QFETCH(QString, key);
    QFETCH(QString, value);

    const QMultiHash<QString, QString> found = readXml(contents(packagingFile(file)));
    QVERIFY2(!found.isEmpty(), qPrintable(file + u" is missing or not well-formed"_s));
    // Membership is tested rather than equality because a key may have several values, as with the
    // permissions. On failure the message lists the values that were found.
    QVERIFY2(found.values(key).contains(value), qPrintable(found.values(key).join(u", "_s)));
}

// A reference to a missing resource first fails the Android build's linking
// of resources, which never runs here.
void TestPackaging::manifestResourcesExist()
{
    // Kept as text, so that the search below covers references in whichever attribute they stand.
    const QString manifest =
        QString::fromUtf8(contents(packagingFile(u"android/AndroidManifest.xml"_s)));
    QVERIFY(!manifest.isEmpty());
    const QMultiHash<QString, QString> strings =
        readXml(contents(packagingFile(u"android/res/values/strings.xml"_s)));
    const QMultiHash<QString, QString> colours =
        readXml(contents(packagingFile(u"android/res/values/colors.xml"_s)));
    int references = 0;
    // The quotes are part of the match: "@drawable/notification_icon" gives "drawable" and
    // "notification_icon". A framework reference such as "@android:style/Name" doesn't match,
    // because \w excludes the colon.
    static const QRegularExpression reference(u"\"@(\\w+)/(\\w+)\""_s);
    for (const QRegularExpressionMatch &match : reference.globalMatch(manifest)) {
        ++references;
        const QString kind = match.captured(1);
        const QString name = match.captured(2);
        // Stays false for a kind without a branch below, so a manifest that starts to use, say,
        // @mipmap fails until that kind is handled here.
        bool present = false;
        if (kind == u"drawable"_s) {
            // Only XML drawings count as present; a bitmap of the same name would not be found.
            const QString drawing = u"android/res/drawable/"_s + name + u".xml"_s;
            present = !readXml(contents(packagingFile(drawing))).isEmpty();
        } else if (kind == u"string"_s) {
            present = strings.values(u"resources/string@name"_s).contains(name);
        } else if (kind == u"color"_s) {
            present = colours.values(u"resources/color@name"_s).contains(name);
        }
        QVERIFY2(present, qPrintable(match.captured(0) + u" is not in packaging/android/res"_s));
    }
    // Without this the test would pass on a manifest in which the pattern matched nothing.
    QVERIFY(references > 0);
}

// The status bar draws only a notification icon's shape: a coloured ground
// would show as a filled square.
void TestPackaging::notificationIconIsOneColour()
{
    const QMultiHash<QString, QString> icon =
        readXml(contents(packagingFile(u"android/res/drawable/notification_icon.xml"_s)));
    const QStringList fills = icon.values(u"vector/path@android:fillColor"_s);
    QVERIFY(!fills.isEmpty());
    // The set folds repeated fills into one, so the number of paths doesn't matter. The comparison
    // is by text: "#FFFFFF" would fail although it is the same colour.
    QCOMPARE(QSet<QString>(fills.cbegin(), fills.cend()), QSet<QString>{u"#ffffff"_s});
}

// Holds the push configuration to the same package name that the manifest row "package" expects,
// so a rename has to change both files and both tests.
void TestPackaging::pushConfigurationNamesTheAndroidPackage()
{
    QJsonParseError error;
    const QJsonDocument services =
        QJsonDocument::fromJson(contents(packagingFile(u"android/google-services.json"_s)), &error);
    QCOMPARE(error.error, QJsonParseError::NoError);
    // A missing array or entry yields an empty object instead of an error, and the name then
    // compares as an empty string and fails.
    const QJsonObject client = services[u"client"_s].toArray().at(0).toObject();
    QCOMPARE(client[u"client_info"_s][u"android_client_info"_s][u"package_name"_s].toString(),
             u"net.dovrel.news"_s);
}

void TestPackaging::iosIconIsOpaqueAndFullSize()
{
    const QString set = u"ios/Assets.xcassets/AppIcon.appiconset/"_s;
    const QJsonDocument contentsJson =
        QJsonDocument::fromJson(contents(packagingFile(set + u"Contents.json"_s)));
    const QJsonObject entry = contentsJson[u"images"_s].toArray().at(0).toObject();
    QCOMPARE(entry[u"size"_s].toString(), u"1024x1024"_s);

    // The file is found through the catalogue's own entry, so a wrong filename fails too: an image
    // that can't be loaded is null and has size 0 by 0.
    const QImage icon(packagingFile(set + entry[u"filename"_s].toString()));
    QCOMPARE(icon.size(), QSize(1024, 1024));
    QVERIFY(!icon.hasAlphaChannel()); // the store refuses icons with transparency
}

void TestPackaging::presetsMatchTheBuildScripts()
{
    QJsonParseError error;
    const QJsonDocument presets = QJsonDocument::fromJson(
        contents(QStringLiteral(DOVREL_SOURCE_DIR "/CMakePresets.json")), &error);
    QCOMPARE(error.error, QJsonParseError::NoError);
    // A preset that isn't in the file gives an empty object from value(), so its folder compares
    // as empty text and fails.
    QHash<QString, QJsonObject> byName;
    for (const QJsonValue &preset : presets[u"configurePresets"_s].toArray())
        byName.insert(preset[u"name"_s].toString(), preset.toObject());
    // scripts/build.sh and the benchmark scripts build into these folders.
    QCOMPARE(byName.value(u"desktop"_s)[u"binaryDir"_s].toString(), u"${sourceDir}/build"_s);
    // "${sourceDir}" is compared as written; nothing expands it here.
    QCOMPARE(byName.value(u"bench"_s)[u"binaryDir"_s].toString(), u"${sourceDir}/build-bench"_s);
}

QTEST_GUILESS_MAIN(TestPackaging)
#include "tst_packaging.moc"
