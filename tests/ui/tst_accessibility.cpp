/*
 * Opens the app's screens one after another and checks what a screen reader would get from them,
 * by walking the visual tree of the page and of the action bar. Each table-driven test takes its
 * rows from screens(), brings the screen up with show(), collects the items that matter and lists
 * all offenders in one failure message. One app and one server serve the whole run, so a test must
 * put back what it changes in the shell.
 */
#include "AppUnderTest.h"

#include <QFont>
#include <QPointer>
#include <QQmlContext>
#include <QQmlExtensionPlugin>
#include <QQmlProperty>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QTest>
#include <QtGui/qaccessible.h>

// A plugin linked in statically is left out unless something refers to it, and the app's QML types
// would then be missing.
Q_IMPORT_QML_PLUGIN(DovrelPlugin)

using namespace Qt::Literals::StringLiterals;

namespace {

// What a screen reader may call a control that a finger taps.
const QList<int> ControlRoles{QAccessible::Button,  QAccessible::RadioButton, QAccessible::CheckBox,
                              QAccessible::Link,    QAccessible::ListItem,    QAccessible::PageTab,
                              QAccessible::MenuItem};

// Reads an attached property by name, in the item's own QML context, where the name Accessible is
// resolved. What cannot be read comes back as an invalid value, which the callers see as an empty
// name, role 0 or false.
QVariant attached(QQuickItem *item, const char *property)
{
    return QQmlProperty(item, u"Accessible."_s + QLatin1StringView(property), qmlContext(item))
        .read();
}

// One Arabic letter in the name is enough, but the role must also be among ControlRoles.
bool namedItself(QQuickItem *item)
{
    return attached(item, "name").toString().contains(QRegularExpression(u"\\p{Arabic}"_s)) &&
           ControlRoles.contains(attached(item, "role").toInt());
}

// The reader finds a control by the target a finger taps, by the control
// that a touch target draws in its middle, or by the control that a target
// laid inside it reaches past.
bool named(QQuickItem *item)
{
    if (namedItself(item))
        return true;
    if (auto *drawn = item->property("control").value<QQuickItem *>())
        return namedItself(drawn);
    return item->parentItem() && namedItself(item->parentItem());
}

QString describe(const QQuickItem *item)
{
    return u"%1 in %2 (%3)"_s.arg(item->objectName(),
                                  item->parentItem() ? item->parentItem()->objectName() : QString(),
                                  QString::fromLatin1(item->metaObject()->className()));
}

// A mouse area is an item itself, while a tap handler is a plain object owned by its item. Only
// direct children are searched, so that a handler deeper down counts for its own item and not for
// the ones around it. Classes are compared by name.
bool takesTaps(const QQuickItem *item)
{
    if (item->inherits("QQuickMouseArea"))
        return item->isEnabled();
    const QList<QObject *> handlers = item->findChildren<QObject *>(Qt::FindDirectChildrenOnly);
    return std::any_of(handlers.cbegin(), handlers.cend(), [](const QObject *handler) {
        return handler->inherits("QQuickTapHandler") && handler->property("enabled").toBool();
    });
}

// Shown to the reader: visible, not faded out, with room.
bool shown(const QQuickItem *item)
{
    // opacity() is the item's own value, so a faded parent is found only by walking up. Position
    // is not looked at: an item scrolled out of view still counts as shown.
    for (const QQuickItem *up = item; up; up = up->parentItem()) {
        if (!up->isVisible() || up->opacity() == 0)
            return false;
    }
    return item->width() > 0 && item->height() > 0;
}

void collect(QQuickItem *root, QList<QQuickItem *> &found,
             const std::function<bool(QQuickItem *)> &wanted)
{
    // A root that was not found adds nothing, so callers can pass the result of item() directly.
    if (!root)
        return;
    if (wanted(root))
        found << root;
    for (QQuickItem *child : root->childItems())
        collect(child, found, wanted);
}

// The words of a text, without the marks drawn beside them.
QString words(const QString &text)
{
    // Keeps letters, digits, combining marks, spaces and a few signs used in times and numbers: "★
    // 12:30  News" becomes "12:30 News". read() compares two strings that both went through here,
    // so marks and spacing cannot make them differ.
    static const QRegularExpression marks(u"[^\\p{L}\\p{N}\\p{M}\\s.,:%،-]"_s);
    return QString(text).remove(marks).simplified();
}

// What a screen reader reads of an item: nothing unless it is in the tree.
QString spoken(QQuickItem *item)
{
    QAccessibleInterface *face = QAccessible::queryAccessibleInterface(item);
    return face && face->isValid() ? words(face->text(QAccessible::Name)) : QString();
}

// A shown text is read by itself, by a control around it that says its
// words, or, for rich text, by items laid over it.
bool read(QQuickItem *text)
{
    const QString shown = words(text->property("text").toString());
    // Rich text passes once some item below it, at any depth, has a spoken name; the words
    // themselves are not compared.
    if (text->property("textFormat").toInt() == Qt::RichText) {
        const std::function<bool(QQuickItem *)> readOver = [&](QQuickItem *it) {
            const QList<QQuickItem *> children = it->childItems();
            return std::any_of(children.cbegin(), children.cend(), [&](QQuickItem *child) {
                return !spoken(child).isEmpty() || readOver(child);
            });
        };
        return readOver(text);
    }
    // The text needs a letter or a digit, as its caller makes sure: an empty string is contained
    // in any name and would pass at once.
    for (QQuickItem *up = text; up; up = up->parentItem()) {
        if (spoken(up).contains(shown))
            return true;
    }
    return false;
}

} // namespace

// Every screen of the real app, filled from the sample server: each control
// that a finger can tap tells a screen reader what it is and, in Arabic,
// what it does; the content's texts grow with the large text size.
class TestAccessibility : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    // Qt Test drops this setting after each test function or row, so it is set in init() and not
    // once in initTestCase().
    void init() { QTest::failOnWarning(QRegularExpression(u".*"_s)); }
    void everyControlIsNamed_data() { screens(); }
    void everyControlIsNamed();
    void sideMenuControlsAreNamed();
    void everyShownTextIsRead_data() { screens(); }
    void everyShownTextIsRead();
    void contentTextFollowsTheTextSize_data() { screens(); }
    void contentTextFollowsTheTextSize();

private:
    void screens();
    // Pushes that screen over the home screen and waits for its content.
    void show(const QString &screen, const QVariantMap &params, const QString &readyItem);
    QList<QQuickItem *> unnamedControls(QQuickItem *root);
    DovrelNewsMobileApp &shell() { return m_app.runtime().shell(); }
    QQuickItem *item(const QString &objectName) const { return m_app.item(objectName); }

    // Shared by all the tests: the stack of screens and the text size carry over from one row to
    // the next.
    AppUnderTest m_app;
};

void TestAccessibility::initTestCase()
{
    QString error;
    QVERIFY2(m_app.start(&error), qPrintable(error));
}

void TestAccessibility::screens()
{
    // The screen's name serves three times: as what push() takes, as the screenName() waited for,
    // and as the objectName of the page's root item.
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QVariantMap>("params");
    QTest::addColumn<QString>("readyItem"); // shown, and with rows if it is a list

    QTest::addRow("home") << u"HomeSmallView"_s << QVariantMap() << u"homeScroller"_s;
    QTest::addRow("article") << u"DetailsView"_s << QVariantMap{{u"NewsId"_s, u"3"_s}}
                             << u"grpButtons"_s;
    QTest::addRow("category") << u"CategoryView"_s
                              << QVariantMap{{u"CategoryId"_s, u"21"_s},
                                             {u"CategoryName"_s, u"الشرق الأوسط"_s}}
                              << u"lstCategoryNews"_s;
    QTest::addRow("video categories")
        << u"VideosCategoriesView"_s << QVariantMap() << u"lstVideosCategories"_s;
    QTest::addRow("video listing")
        << u"CategoryVideosListingView"_s
        << QVariantMap{{u"CategoryId"_s, u"103"_s}, {u"CategoryName"_s, u"رياضة"_s}}
        << u"lstVideosCategoriesListing"_s;
    QTest::addRow("video") << u"VideosDetailsView"_s << QVariantMap{{u"VideoId"_s, u"2201"_s}}
                           << u"HGrelVideos"_s;
    QTest::addRow("weather") << u"WeatherView"_s << QVariantMap() << u"lstCities"_s;
    QTest::addRow("settings") << u"SettingsViewPanel"_s << QVariantMap() << u"GoToKestrane"_s;
}

void TestAccessibility::show(const QString &screen, const QVariantMap &params,
                             const QString &readyItem)
{
    // Each GoBack() has to lower the depth, or this loop does not end. The home screen is the
    // bottom of the stack, so it is reached by going back and is not pushed.
    while (shell().stackDepth() > 1)
        shell().GoBack();
    if (screen != "HomeSmallView"_L1)
        shell().push(screen, params);
    // Being at rest does not tell which page is there, so the name is checked as well.
    QTRY_VERIFY_WITH_TIMEOUT(m_app.pageAtRest() && shell().currentScreen()->screenName() == screen,
                             30000);
    // The lambda is called again on each try, so the item is looked up anew until the page has
    // made it.
    QTRY_VERIFY_WITH_TIMEOUT(
        [&] {
            QQuickItem *ready = item(readyItem);
            if (!ready || !shown(ready))
                return false;
            // An item without a count property gives an invalid value and is ready once shown; a
            // list must have a row too, or its delegates would go unchecked.
            const QVariant count = ready->property("count");
            return !count.isValid() || count.toInt() > 0;
        }(),
        30000);
}

QList<QQuickItem *> TestAccessibility::unnamedControls(QQuickItem *root)
{
    QList<QQuickItem *> controls;
    collect(root, controls, [](QQuickItem *it) {
        // A surface that only closes or shields something says so.
        return takesTaps(it) && shown(it) && !attached(it, "ignored").toBool();
    });
    QList<QQuickItem *> unnamed;
    for (QQuickItem *control : controls) {
        if (!named(control))
            unnamed << control;
    }
    return unnamed;
}

void TestAccessibility::everyControlIsNamed()
{
    QFETCH(QString, screen);
    QFETCH(QVariantMap, params);
    QFETCH(QString, readyItem);

    show(screen, params, readyItem);
    QStringList unnamed;
    // The action bar is searched from its own root, besides the page. Names from both are gathered
    // before the check, so one failure shows them all.
    for (const QString &root : {screen, u"actionBar"_s}) {
        QQuickItem *rootItem = item(root);
        QVERIFY2(rootItem, qPrintable(root));
        for (QQuickItem *control : unnamedControls(rootItem))
            unnamed << describe(control);
    }
    QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(u"; "_s)));
}

void TestAccessibility::sideMenuControlsAreNamed()
{
    show(u"HomeSmallView"_s, {}, u"homeScroller"_s);
    shell().openSideMenu();
    QQuickItem *panel = item(u"sideMenuPanel"_s);
    QVERIFY(panel);
    // The panel has slid in once its right edge is inside the window: in a window 375 wide, a
    // panel 300 wide passes at x 75 but not at x 200. The row shows that the list has been filled.
    QTRY_VERIFY_WITH_TIMEOUT(panel->x() + panel->width() <= m_app.runtime().window()->width() &&
                                 item(u"lstCategoriesRow"_s),
                             30000);
    QStringList unnamed;
    for (QQuickItem *control : unnamedControls(panel))
        unnamed << describe(control);
    // Closed before the check, because a failing QVERIFY2 returns at once and would leave the menu
    // open for the next test.
    shell().closeSideMenu();
    QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(u"; "_s)));
}

void TestAccessibility::everyShownTextIsRead()
{
    QFETCH(QString, screen);
    QFETCH(QVariantMap, params);
    QFETCH(QString, readyItem);

    show(screen, params, readyItem);
    QList<QQuickItem *> texts;
    for (const QString &root : {screen, u"actionBar"_s}) {
        collect(item(root), texts, [](QQuickItem *it) {
            // A lone mark between two texts says nothing.
            const QString words = it->property("text").toString();
            return it->inherits("QQuickText") && shown(it) &&
                   words.contains(QRegularExpression(u"[\\p{L}\\p{N}]"_s));
        });
    }
    // Without any text the loop below would find nothing unread and the test would pass for no
    // reason.
    QVERIFY(!texts.isEmpty());
    QStringList unread;
    for (QQuickItem *text : std::as_const(texts)) {
        if (!read(text))
            unread << u"%1 \"%2\""_s.arg(describe(text),
                                         text->property("text").toString().left(30));
    }
    QVERIFY2(unread.isEmpty(), qPrintable(unread.join(u"; "_s)));
}

void TestAccessibility::contentTextFollowsTheTextSize()
{
    QFETCH(QString, screen);
    QFETCH(QVariantMap, params);
    QFETCH(QString, readyItem);

    // Set before the page is shown, so the sizes noted below are the normal ones whatever an
    // earlier row left.
    shell().setViewCoof(shell().ContentNormalSizeCoof());
    show(screen, params, readyItem);
    QList<QQuickItem *> texts;
    collect(item(screen), texts, [](QQuickItem *it) {
        return it->inherits("QQuickText") && shown(it) &&
               !it->property("text").toString().trimmed().isEmpty();
    });
    QVERIFY(!texts.isEmpty());
    // Guarded pointers, since a change of size may make a view drop some of its items; those read
    // as null and are passed over.
    QList<QPair<QPointer<QQuickItem>, int>> before;
    // pixelSize() is -1 for a font set in points, so such a text is skipped below along with the
    // small ones.
    for (QQuickItem *text : texts)
        before.append({text, text->property("font").value<QFont>().pixelSize()});

    shell().setViewCoof(shell().ContentLargeSizeCoof());
    QStringList fixed;
    for (const auto &[text, pixels] : before) {
        // Pixel sizes are whole: below 12 a tenth more may round to the same.
        if (!text || pixels < 12)
            continue;
        // Read straight after the change, with no event loop between, so a size must follow the
        // shell at once to pass.
        if (text->property("font").value<QFont>().pixelSize() <= pixels)
            fixed << u"%1 \"%2\" %3 px"_s.arg(text->objectName(),
                                              text->property("text").toString().left(20),
                                              QString::number(pixels));
    }
    // Put back before the check, since a failure returns here and the app lives on for the next
    // row.
    shell().setViewCoof(shell().ContentNormalSizeCoof());
    QVERIFY2(fixed.isEmpty(), qPrintable(fixed.join(u"; "_s)));
}

QTEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
