/*
 * Drives the side menu through the real shell, with fake services, bare screens and a clock the
 * tests move by hand. A Fixture answers the categories request with XML built by the helpers
 * below; the menu turns it into a model and one CategoryEntry per category, and the tests tap
 * those entries directly. Results are read from the shell's stack of screens, its side menu state,
 * and the effects an EntryView records in place of the QML view. Answers arrive when the clock is
 * advanced, so a test sets its document first and advances afterwards.
 */
#include "Components/CategoryEntry.h"
#include "Components/Menu.h"
#include "DovrelNewsMobileApp.h"
#include "FakeServices.h"
#include "feed/FeedListModel.h"
#include "feed/RetryTimer.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString CategoriesPath = u"/getCategoriesV2.aspx"_s;
const QString HomePath = u"/getHomePageV2.aspx"_s;

QByteArray categories(const QByteArray &entries)
{
    return "<Categories><lstCategory>" + entries + "</lstCategory></Categories>";
}

// A category element; subs are "id:Name" pairs, each an element named
// subIdName ("id", or "Id" for the faulty form).
QByteArray category(const QByteArray &id, const QByteArray &name,
                    const std::optional<QByteArray> &childrensCnt,
                    const QList<QByteArray> &subs = {}, const QByteArray &subIdName = "id")
{
    // The stated count and the sub-categories are independent here, so a row can make them
    // disagree. Without a value the ChildrensCnt element is left out, while an empty value gives
    // an empty element. Texts go in unescaped, blanks included.
    QByteArray xml = "<category><Id>" + id + "</Id><Name>" + name + "</Name>";
    if (childrensCnt)
        xml += "<ChildrensCnt>" + *childrensCnt + "</ChildrensCnt>";
    xml += "<SubCategories>";
    for (const QByteArray &sub : subs) {
        // Splits at the colon, so each pair needs one, and the id keeps any blanks: " 40\n:Name"
        // gives the id " 40\n".
        const QList<QByteArray> parts = sub.split(':');
        xml += "<SubCategory><" + subIdName + ">" + parts.at(0) + "</" + subIdName + "><Name>" +
               parts.at(1) + "</Name></SubCategory>";
    }
    return xml + "</SubCategories></category>";
}

// The view's part of an entry: the effects it is told to play, and the
// sub-list laid out 40 high per sub-entry.
struct EntryView
{
    // Stands in for the QML side. The lambdas hold this, while the connections last as long as the
    // entry, so a view must stay where it is and be alive whenever its entry plays an effect.
    // Effects are kept as letters in the order they came: D for down, U for up, C for collapse.
    explicit EntryView(CategoryEntry *entry) : entry(entry)
    {
        QObject::connect(entry, &CategoryEntry::playSlideDown, entry, [this] { effects += u'D'; });
        QObject::connect(entry, &CategoryEntry::playSlideUp, entry, [this] { effects += u'U'; });
        QObject::connect(entry, &CategoryEntry::collapse, entry, [this] { effects += u'C'; });
        // The entry learns the height of its list from the view: three sub-entries make 120. It is
        // told once, here, and not again after a refill.
        entry->subListLaidOut(40.0 * entry->listSubCatCount());
    }
    void tapRow() { entry->ToggleSubMenu(); }
    double height() const { return entry->subListHeight(); }

    CategoryEntry *entry;
    QString effects;
};

} // namespace

// The side menu without a window, in the real shell with bare screens: what
// each entry opens, the sub-lists' toggles, the links, a refill and the
// silent retry of the categories request, on virtual time.
class TestMenu : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void entryTaps_data();
    void entryTaps();
    void effectsAndStateInOrder_data();
    void effectsAndStateInOrder();
    void linksWithAnyList_data();
    void linksWithAnyList();
    void refillClosesEverySubList_data();
    void refillClosesEverySubList();
    void silentRetry_data();
    void silentRetry();
    void retryNeverSpins();
    void pushesWithItsOwnTransition();
    void followsTheApplicationSize();

private:
    // The shell on fake services, in the state most tests start from. A test gives its document to
    // start, taps, and then compares pushed and the shell's state.
    struct Fixture
    {
        // With false no responder is set here, and the test brings its own, with failures or
        // delays.
        explicit Fixture(bool answerCategories = true)
        {
            shell.emplace(fakes.services(), fakes.settings);
            // Makes a plain Screen for whatever name is asked for, so a test checks the name and
            // parameters of a screen and not its content.
            shell->setScreenMaker(
                [](ScreenContext &app, const QString &name, const QVariantMap &params) {
                    return new Screen(app, name, params, false);
                });
            // Reads document when a request comes in, not when the responder is set, which lets
            // refill change the answer later. Requests for other paths get an empty element.
            if (answerCategories)
                fakes.transport.setResponder([this](const HttpRequest &request) {
                    if (request.url.path() == CategoriesPath)
                        return FakeTransport::document(document);
                    return FakeTransport::document("<r/>");
                });
        }
        // Starts the shell with the menu open, its categories answered.
        void start(const QByteArray &xml)
        {
            // The order counts: the document has to be there before the shell sends its requests,
            // advance(0) delivers the answers due at once without moving the time, and the click
            // then opens the menu, which puts the state at "One".
            document = xml;
            shell->controlsCreated();
            fakes.clock.advance(0);
            shell->iconSettingsClick();
        }
        // The menu asks again and gets this document.
        void refill(const QByteArray &xml)
        {
            document = xml;
            menu()->getCategories();
            fakes.clock.advance(0);
        }
        Menu *menu() { return shell->menu(); }
        // "CategoryView CategoryId=12 CategoryName=رياضة" for the top screen
        // when it is not the first one.
        QString pushed() const
        {
            // One screen on the stack is the one the shell began with, so nothing has been pushed.
            // Otherwise the parameters follow the screen's name in the order of their map,
            // CategoryId before CategoryName.
            if (shell->stackDepth() == 1)
                return {};
            const DovrelNewsMobileApp::Record &top = shell->stack().last();
            QString text = top.screen;
            for (auto it = top.params.cbegin(); it != top.params.cend(); ++it)
                text += u' ' + it.key() + u'=' + it.value().toString();
            return text;
        }

        // Declared before the shell, which is built on these services and therefore has to be
        // destroyed before them.
        FakeServices fakes;
        QByteArray document;
        std::optional<DovrelNewsMobileApp> shell;
    };
};

void TestMenu::entryTaps_data()
{
    // The arrows column holds one rotation per tap, read right after it: -90 with the sub-list
    // open, 0 with it closed. In the state column "One" is the open menu and "Two" the closed one.
    QTest::addColumn<QByteArray>("entry");
    QTest::addColumn<QStringList>("taps"); // row, link, sub N
    QTest::addColumn<QString>("pushed");   // empty: no screen
    QTest::addColumn<QString>("state");
    QTest::addColumn<QString>("effects"); // D: SlideDown, U: SlideUp
    QTest::addColumn<QList<double>>("arrows");
    QTest::addColumn<bool>("arrowVisible");

    const QList<QByteArray> threeSubs{"21:الشرق الأوسط", "22:أوروبا", "23:آسيا"};
    const QString sport = u"CategoryView CategoryId=12 CategoryName=رياضة"_s;
    QTest::addRow("ChildrensCnt 0 opens the category")
        << category("12", "رياضة", "0") << QStringList{u"row"_s} << sport << u"Two"_s << QString()
        << QList<double>{0} << false;
    QTest::addRow("ChildrensCnt 3: the row opens and closes the sub-list")
        << category("2", "عربي ودولي", "3", threeSubs) << QStringList{u"row"_s, u"row"_s}
        << QString() << u"One"_s << u"DU"_s << QList<double>{-90, 0} << true;
    // Leaving through the link does not close the sub-list: the arrow stays at -90 and no U
    // follows the D.
    QTest::addRow("ChildrensCnt 3: the go-link opens the category itself")
        << category("2", "عربي ودولي", "3", threeSubs) << QStringList{u"row"_s, u"link"_s}
        << u"CategoryView CategoryId=2 CategoryName=عربي ودولي"_s << u"Two"_s << u"D"_s
        << QList<double>{-90, -90} << true;
    // The toggle goes by the count the document states, the arrow by the
    // sub-categories it holds.
    QTest::addRow("ChildrensCnt missing: no toggle, yet an arrow")
        << category("12", "رياضة", std::nullopt, {"41:كرة القدم"}) << QStringList{u"row"_s} << sport
        << u"Two"_s << QString() << QList<double>{0} << true;
    // A count that is empty or no number is taken like 0: the row opens the category and there is
    // no toggle.
    QTest::addRow("ChildrensCnt empty")
        << category("12", "رياضة", "") << QStringList{u"row"_s} << sport << u"Two"_s << QString()
        << QList<double>{0} << false;
    QTest::addRow("ChildrensCnt x") << category("12", "رياضة", "x") << QStringList{u"row"_s}
                                    << sport << u"Two"_s << QString() << QList<double>{0} << false;
    // The reverse of the missing count: the stated 2 makes the row toggle and turns the arrow to
    // -90, but with no sub-categories held the arrow is not visible.
    QTest::addRow("ChildrensCnt 2 without sub-categories toggles, with no arrow")
        << category("12", "رياضة", "2") << QStringList{u"row"_s} << QString() << u"One"_s << u"D"_s
        << QList<double>{-90} << false;
    QTest::addRow("Id -2 opens the video section")
        << category("-2", "فيديو", "0") << QStringList{u"row"_s} << u"VideosCategoriesView"_s
        << u"Two"_s << QString() << QList<double>{0} << false;
    for (const char *id :
         {"0", "-7", "", "x", " ", "1 2", "- 2", "+12", "1.5", "99999999999999999999"}) {
        // For the row's tap an Id has to be a positive whole number to open a category. Zero,
        // other negatives than -2, a plus sign, blanks inside, a fraction and a number too large
        // for 64 bits all lead to the home screen, and none of them is handed on as a CategoryId.
        QTest::addRow("Id \"%s\" opens a new home screen", id)
            << category(id, "الرئيسية", "0") << QStringList{u"row"_s} << u"HomeSmallView"_s
            << u"Two"_s << QString() << QList<double>{0} << false;
    }
    // Blanks around a value are no part of it.
    for (const char *id : {" 12", "12 ", "\n\t12\n"}) {
        QTest::addRow("Id \"%s\" is category 12", id)
            << category(id, "رياضة", "0") << QStringList{u"row"_s} << sport << u"Two"_s << QString()
            << QList<double>{0} << false;
    }
    // The blanks are dropped before the comparison with -2, and from the count " 0" as well.
    QTest::addRow("Id \" -2 \" opens the video section")
        << category(" -2 ", "فيديو", " 0") << QStringList{u"row"_s} << u"VideosCategoriesView"_s
        << u"Two"_s << QString() << QList<double>{0} << false;
    QTest::addRow("ChildrensCnt \" 3\" toggles")
        << category(" 12", "عربي ودولي", " 3", threeSubs) << QStringList{u"row"_s, u"row"_s}
        << QString() << u"One"_s << u"DU"_s << QList<double>{-90, 0} << true;
    QTest::addRow("the go-link drops the blanks around its Id")
        << category("\n 2 ", "عربي ودولي", "3", threeSubs) << QStringList{u"link"_s}
        << u"CategoryView CategoryId=2 CategoryName=عربي ودولي"_s << u"Two"_s << QString()
        << QList<double>{0} << true;
    // The Id passes through a number on the row's way, so the leading zero is gone from the
    // parameter.
    QTest::addRow("Id 012 is category 12")
        << category("012", "رياضة", "0") << QStringList{u"row"_s} << sport << u"Two"_s << QString()
        << QList<double>{0} << false;
    // Id 0 on the row would open the home screen, as in the rows above. The link hands the same Id
    // straight to CategoryView.
    QTest::addRow("the go-link makes no checks")
        << category("0", "الرئيسية", "0") << QStringList{u"link"_s}
        << u"CategoryView CategoryId=0 CategoryName=الرئيسية"_s << u"Two"_s << QString()
        << QList<double>{0} << false;
    // Sub-entries are counted from 0, so "sub 1" is the second one, with id 40.
    QTest::addRow("a sub-category with id 40")
        << category("4", "رياضة", "2", {"41:كرة القدم", "40:رياضات أخرى"})
        << QStringList{u"row"_s, u"sub 1"_s}
        << u"CategoryView CategoryId=40 CategoryName=رياضات أخرى"_s << u"Two"_s << u"D"_s
        << QList<double>{-90, -90} << true;
    // The blanks and the newline around a sub-category's id are dropped too: " 40\n" arrives as
    // 40.
    QTest::addRow("a sub-category id with blanks around it")
        << category("4", "رياضة", "1", {" 40\n:رياضات أخرى"}) << QStringList{u"row"_s, u"sub 0"_s}
        << u"CategoryView CategoryId=40 CategoryName=رياضات أخرى"_s << u"Two"_s << u"D"_s
        << QList<double>{-90, -90} << true;
    // Never a dead control: like the go-link, the sub-entry makes no checks.
    QTest::addRow("a sub-category with Id only opens an empty CategoryId")
        << category("4", "رياضة", "1", {"40:رياضات أخرى"}, "Id")
        << QStringList{u"row"_s, u"sub 0"_s}
        << u"CategoryView CategoryId= CategoryName=رياضات أخرى"_s << u"Two"_s << u"D"_s
        << QList<double>{-90, -90} << true;
    // Unlike the row, which takes a negative Id to the home or video screen, a sub-entry opens
    // CategoryView with -40 as it stands.
    QTest::addRow("a sub-category id that is not a plain number is handed on")
        << category("4", "رياضة", "1", {"-40:رياضات أخرى"}) << QStringList{u"row"_s, u"sub 0"_s}
        << u"CategoryView CategoryId=-40 CategoryName=رياضات أخرى"_s << u"Two"_s << u"D"_s
        << QList<double>{-90, -90} << true;
    // There is one sub-entry, at 0. An index past the end leaves the screen, the menu and the open
    // sub-list as they were.
    QTest::addRow("a sub-entry that is not there opens nothing")
        << category("4", "رياضة", "1", {"40:رياضات أخرى"}) << QStringList{u"row"_s, u"sub 1"_s}
        << QString() << u"One"_s << u"D"_s << QList<double>{-90, -90} << true;
}

void TestMenu::entryTaps()
{
    QFETCH(QByteArray, entry);
    QFETCH(QStringList, taps);
    QFETCH(QString, pushed);
    QFETCH(QString, state);
    QFETCH(QString, effects);
    QFETCH(QList<double>, arrows);
    QFETCH(bool, arrowVisible);

    Fixture f;
    f.start(categories(entry));
    QCOMPARE(f.menu()->lstCategories()->count(), 1);
    CategoryEntry *e = f.menu()->entry(0);
    QVERIFY(e);
    // Attached before the first tap, since effects are signals and earlier ones would be missed.
    EntryView view(e);
    // Read before the taps: whether there is an arrow depends on the sub-categories held, not on
    // open or closed.
    QCOMPARE(e->arrowVisible(), arrowVisible);
    QList<double> shownArrows;
    // A tap that is neither "row" nor "link" is "sub N": the first four characters are cut off and
    // the rest is the index, so "sub 1" gives 1.
    for (const QString &tap : taps) {
        if (tap == "row"_L1)
            view.tapRow();
        else if (tap == "link"_L1)
            e->GoToCatLink();
        else
            e->subEntryToggleSubMenu(tap.sliced(4).toInt());
        shownArrows.append(e->arrowRotation());
    }
    QCOMPARE(f.pushed(), pushed);
    QCOMPARE(f.shell->sideMenuState(), state);
    QCOMPARE(view.effects, effects);
    QCOMPARE(shownArrows, arrows);
}

void TestMenu::effectsAndStateInOrder_data()
{
    // The events are the complete record of one tap. An unexpected extra signal fails a row just
    // as a missing or misplaced one does.
    QTest::addColumn<bool>("open"); // the menu is open before the tap
    QTest::addColumn<QString>("tap");
    QTest::addColumn<QStringList>("events"); // then "home" per home document request

    // For these taps the state is "Two" before the new screen arrives, so whoever reacts to the
    // screen change already finds the menu closed.
    QTest::addRow("an entry: move2, then the state, then the screen")
        << true << u"entry"_s << QStringList{u"move2"_s, u"Two"_s, u"CategoryView"_s};
    QTest::addRow("a sub-entry") << true << u"sub"_s
                                 << QStringList{u"move2"_s, u"Two"_s, u"CategoryView"_s};
    QTest::addRow("the go-link") << true << u"link"_s
                                 << QStringList{u"move2"_s, u"Two"_s, u"CategoryView"_s};
    QTest::addRow("settings") << true << u"settings"_s
                              << QStringList{u"move2"_s, u"Two"_s, u"SettingsViewPanel"_s};
    QTest::addRow("close: the state, then move2")
        << true << u"close"_s << QStringList{u"Two"_s, u"move2"_s};
    // The icon that the open menu shows over itself is the menu icon: only
    // it asks for the home document again, for the weather strip.
    QTest::addRow("the icon over the menu: as the menu icon")
        << true << u"icon"_s << QStringList{u"Two"_s, u"move2"_s, u"home"_s};
    QTest::addRow("the icon over a closed menu opens it")
        << false << u"icon"_s << QStringList{u"One"_s, u"move1"_s};
    // Already closed, the state stays, and the effect plays all the same.
    QTest::addRow("close when closed") << false << u"close"_s << QStringList{u"move2"_s};
    // With the menu closed already there is no change of state to report, but the effect and the
    // screen come as usual.
    QTest::addRow("settings when closed")
        << false << u"settings"_s << QStringList{u"move2"_s, u"SettingsViewPanel"_s};
    QTest::addRow("the site link moves nothing") << true << u"site"_s << QStringList{};
    QTest::addRow("a toggle moves nothing") << true << u"toggle"_s << QStringList{};
}

void TestMenu::effectsAndStateInOrder()
{
    QFETCH(bool, open);
    QFETCH(QString, tap);
    QFETCH(QStringList, events);

    Fixture f;
    // The first entry states 0 children yet holds one, so its row opens the category and it still
    // has a sub-entry to tap. The second states 1, so its row toggles and its link opens the
    // category.
    f.start(categories(category("12", "رياضة", "0", {"40:كرة القدم"}) +
                       category("2", "عربي ودولي", "1", {"21:الشرق الأوسط"})));
    // start leaves the menu open, and a second click on the icon closes it again.
    if (!open)
        f.shell->iconSettingsClick();
    QStringList seen;
    DovrelNewsMobileApp *shell = &*f.shell;
    // Connected after the set-up, so its own moves are not recorded. The handlers run directly
    // inside the signals, which makes the list show the order in which the shell emitted them.
    connect(shell, &DovrelNewsMobileApp::playMove2, this, [&seen] { seen << u"move2"_s; });
    connect(shell, &DovrelNewsMobileApp::playMove1, this, [&seen] { seen << u"move1"_s; });
    // Takes the value the shell has while it signals, so a signal sent before the state was
    // changed would show the old one.
    connect(shell, &DovrelNewsMobileApp::sideMenuStateChanged, this,
            [&seen, shell] { seen << shell->sideMenuState(); });
    connect(shell, &DovrelNewsMobileApp::screenChanged, this,
            [&seen, shell] { seen << shell->currentScreen()->screenName(); });
    Menu *menu = f.menu();
    // Requests made during the set-up are counted first and subtracted below, leaving those the
    // tap caused.
    const qsizetype homeSends = f.fakes.transport.sendTimes(HomePath).size();
    if (tap == "entry"_L1)
        menu->entry(0)->ToggleSubMenu();
    else if (tap == "sub"_L1)
        menu->entry(0)->subEntryToggleSubMenu(0);
    else if (tap == "link"_L1)
        menu->entry(1)->GoToCatLink();
    else if (tap == "toggle"_L1)
        menu->entry(1)->ToggleSubMenu();
    else if (tap == "settings"_L1)
        menu->GoToSettings();
    else if (tap == "site"_L1)
        menu->GoToDovrelWebsite();
    else if (tap == "icon"_L1)
        menu->iconSettingsClick();
    else
        menu->CloseMenu();
    // Added after the signals, so the place of "home" in the list does not tell when the request
    // went out.
    for (qsizetype n = f.fakes.transport.sendTimes(HomePath).size() - homeSends; n > 0; --n)
        seen << u"home"_s;
    QCOMPARE(seen, events);
}

void TestMenu::linksWithAnyList_data()
{
    // The links and the settings entry must work whatever the categories request brought, even a
    // document without a list.
    QTest::addColumn<QByteArray>("document");
    QTest::addColumn<bool>("linksFail");

    QTest::addRow("an empty list") << categories({}) << false;
    QTest::addRow("no list at all") << QByteArray("<Categories/>") << false;
    QTest::addRow("a full list") << categories(category("12", "رياضة", "0")) << false;
    QTest::addRow("links that cannot be opened") << categories({}) << true;
}

void TestMenu::linksWithAnyList()
{
    QFETCH(QByteArray, document);
    QFETCH(bool, linksFail);

    Fixture f;
    f.fakes.links.fails = linksFail;
    f.start(document);
    QSignalSpy moves(&*f.shell, &DovrelNewsMobileApp::playMove2);
    f.menu()->GoToDovrelWebsite();
    f.menu()->GoToKestrane();
    // The fake notes each address it is asked to open, also in the row where opening fails, so the
    // same two are expected in order in each row.
    QCOMPARE(f.fakes.links.opened, (QList<QUrl>{QUrl(u"https://site.test/default.aspx?fdt=1"_s),
                                                QUrl(u"https://maker.test/"_s)}));
    // Opened or not, the links leave the menu and the screens as they are.
    QCOMPARE(f.shell->sideMenuState(), u"One"_s);
    QCOMPARE(moves.size(), 0);
    QCOMPARE(f.shell->stackDepth(), 1);
    // After the links the menu still works: settings pushes its screen and closes the menu.
    f.menu()->GoToSettings();
    QCOMPARE(f.pushed(), u"SettingsViewPanel"_s);
    QCOMPARE(f.shell->sideMenuState(), u"Two"_s);
}

void TestMenu::refillClosesEverySubList_data()
{
    // The test starts from two open sub-lists with three and two sub-entries. subCounts gives the
    // number expected in each row of the list after the refill, so its length is also the number
    // of entries.
    QTest::addColumn<QByteArray>("refill");
    QTest::addColumn<QList<int>>("subCounts");

    const QByteArray first = category("2", "عربي ودولي", "3", {"21:أ", "22:ب", "23:ج"});
    const QByteArray second = category("3", "اقتصاد", "2", {"31:د", "32:هـ"});
    // Even an unchanged document closes the sub-lists, so closing does not depend on finding a
    // difference.
    QTest::addRow("the same document") << categories(first + second) << QList<int>{3, 2};
    QTest::addRow("other sub-categories")
        << categories(category("2", "عربي ودولي", "1", {"24:و"}) + second) << QList<int>{1, 2};
    QTest::addRow("one entry fewer") << categories(first) << QList<int>{3};
    QTest::addRow("one entry more")
        << categories(first + second + category("5", "تكنولوجيا", "0")) << QList<int>{3, 2, 0};
}

void TestMenu::refillClosesEverySubList()
{
    QFETCH(QByteArray, refill);
    QFETCH(QList<int>, subCounts);

    Fixture f;
    f.start(categories(category("2", "عربي ودولي", "3", {"21:أ", "22:ب", "23:ج"}) +
                       category("3", "اقتصاد", "2", {"31:د", "32:هـ"})));
    FeedListModel *model = f.menu()->lstCategories();
    // Checks the model's signals against its contents throughout the test, so rows inserted,
    // removed or changed without proper notice fail here.
    QAbstractItemModelTester tester(model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    // QPointers turn null when their object is deleted. The comparisons after the refill then fail
    // for a list or entry that was made anew, even at the same address.
    QPointer<FeedListModel> firstSubs = model->list(0, Menu::SubCategoriesPath);
    QPointer<CategoryEntry> firstEntry = f.menu()->entry(0);
    EntryView first(f.menu()->entry(0));
    EntryView second(f.menu()->entry(1));
    // Opening one leaves the other open.
    first.tapRow();
    second.tapRow();
    QCOMPARE(first.effects + second.effects, u"DD"_s);
    // 3 sub-entries of 40 each, and 2 of them for the next one.
    QCOMPARE(first.height(), 120.0);
    QCOMPARE(second.height(), 80.0);

    QSignalSpy resets(model, &QAbstractItemModel::modelAboutToBeReset);
    f.refill(refill);
    // A reset would make a view throw away its delegates and lose its place. The refill has to
    // work by changes to rows.
    QCOMPARE(resets.size(), 0);
    QCOMPARE(model->count(), subCounts.size());
    // The first row stays in place, with its own list and entry.
    QCOMPARE(model->list(0, Menu::SubCategoriesPath), firstSubs.get());
    QCOMPARE(f.menu()->entry(0), firstEntry.get());
    // Checks each row that is left or new. With one entry fewer the second entry's row is gone, so
    // from here on its view is not used.
    for (int row = 0; row < subCounts.size(); ++row) {
        CategoryEntry *entry = f.menu()->entry(row);
        QVERIFY(entry);
        QCOMPARE(entry->listSubCatCount(), subCounts.at(row));
        QCOMPARE(model->list(row, Menu::SubCategoriesPath)->count(), subCounts.at(row));
        QCOMPARE(entry->arrowRotation(), 0.0);
    }
    // A refill collapses the sub-list with C and not with the sliding U of a tap, and the height
    // is 0 at once.
    QCOMPARE(first.effects, u"DC"_s);
    QCOMPARE(first.height(), 0.0);
    // The index just past the last row gives no entry, also when an entry was there before the
    // refill.
    QVERIFY(!f.menu()->entry(int(subCounts.size())));
    // Closed, so the next tap opens again.
    first.tapRow();
    QCOMPARE(first.effects, u"DCD"_s);
}

void TestMenu::silentRetry_data()
{
    // One outcome for each categories request in turn, true for an answer. A request past the end
    // of the list fails, so an empty list means a server that stays down.
    QTest::addColumn<QList<bool>>("outcomes"); // of the categories request; then failures
    QTest::addColumn<QList<qint64>>("sendTimes");
    QTest::addColumn<bool>("kept"); // two categories kept by an earlier run

    // Answers take 100 ms, so "1000 ms after each failure" shows apart from
    // "every 1000 ms".
    QTest::addRow("down for good")
        << QList<bool>{} << QList<qint64>{0, 1100, 2100, 3200, 4300, 5400} << false;
    // The answer to the send at 1100 comes at 1200, before the tick due at 2100, which therefore
    // must not send.
    QTest::addRow("back at the first tick: the next tick is stopped")
        << QList<bool>{false, true} << QList<qint64>{0, 1100} << false;
    QTest::addRow("back at the second tick")
        << QList<bool>{false, false, true} << QList<qint64>{0, 1100, 2100} << false;
    QTest::addRow("first answer") << QList<bool>{true} << QList<qint64>{0} << false;
    // The kept categories are shown meanwhile; the retry is the same.
    QTest::addRow("down for good, categories kept")
        << QList<bool>{} << QList<qint64>{0, 1100, 2100, 3200, 4300, 5400} << true;
    QTest::addRow("back at the first tick, categories kept")
        << QList<bool>{false, true} << QList<qint64>{0, 1100} << true;
    QTest::addRow("first answer, categories kept") << QList<bool>{true} << QList<qint64>{0} << true;
}

void TestMenu::silentRetry()
{
    QFETCH(QList<bool>, outcomes);
    QFETCH(QList<qint64>, sendTimes);
    QFETCH(bool, kept);

    Fixture f(false);
    // Stored before controlsCreated, so the shell can find the kept answer when it starts.
    if (kept)
        f.fakes.saved.put(SavedAnswers::Kind::Categories, u"getCategoriesV2.aspx"_s, {},
                          categories(category("30", "اقتصاد", "0") + category("31", "فن", "0")),
                          QDateTime(QDate(2027, 1, 1), QTime(8, 0), Qt::UTC));
    // Only categories requests move the counter n, since the others return before it; the outcomes
    // therefore do not depend on what else the shell asks for. The 100 is the delay of each answer
    // in virtual milliseconds.
    f.fakes.transport.setResponder(
        [outcomes, n = 0](const HttpRequest &request) mutable {
            if (request.url.path() != CategoriesPath)
                return FakeTransport::document("<r/>");
            return outcomes.value(n++, false)
                       ? FakeTransport::document(categories(category("12", "رياضة", "0")))
                       : FakeTransport::failure();
        },
        100);
    f.shell->controlsCreated();
    f.fakes.clock.advance(6000);
    QCOMPARE(f.fakes.transport.sendTimes(CategoriesPath), sendTimes);
    // Each send switches the touch input to gestures first.
    QCOMPARE(f.fakes.device.gestureModeCount, sendTimes.size());
    const bool answered = outcomes.contains(true);
    // An answer replaces the kept two with its single category. Without one the kept two stay
    // through all the failures, and with nothing kept the list is empty.
    QCOMPARE(f.menu()->lstCategories()->count(), answered ? 1 : kept ? 2 : 0);
    if (answered) {
        QCOMPARE(f.menu()->lstCategories()->text(0, u"Id"_s), u"12"_s);
        // The retry has to be fully at rest after an answer, with its count back at 0, not just
        // waiting for its next tick.
        QCOMPARE(f.menu()->retryTimer().currentCount(), 0);
        QVERIFY(!f.menu()->retryTimer().running());
    } else if (kept) {
        QCOMPARE(f.menu()->lstCategories()->text(1, u"Id"_s), u"31"_s);
    }
}

void TestMenu::retryNeverSpins()
{
    // Failures that come at once: still one send a second, never more.
    Fixture f(false);
    // No delay is given, so a failure is there at the same virtual time as its send. A retry that
    // started straight from the failure would loop without the clock moving.
    f.fakes.transport.setResponder([](const HttpRequest &) { return FakeTransport::failure(); });
    f.shell->controlsCreated();
    f.fakes.clock.advance(60000);
    const QList<qint64> times = f.fakes.transport.sendTimes(CategoriesPath);
    // One send at 0 and one for each full second up to 60000 make 61.
    QCOMPARE(times.size(), 61);
    for (qsizetype i = 1; i < times.size(); ++i)
        QCOMPARE(times.at(i) - times.at(i - 1), 1000);
    QCOMPARE(f.menu()->lstCategories()->count(), 0);
}

void TestMenu::pushesWithItsOwnTransition()
{
    Fixture f;
    f.start(categories(category("12", "رياضة", "0")));
    // The back control lengthens the shell's own transition to 500 ms; the
    // menu's keeps the platform's 300 ms and moves the action bar.
    f.shell->push(u"DetailsView"_s);
    // Back to the first screen, so that pushed below speaks of the menu's push alone. It also
    // leaves 500 as the last duration, which the menu must not take over.
    f.shell->GoBack();
    QCOMPARE(f.shell->lastTransitionDuration(), 500);
    f.menu()->entry(0)->ToggleSubMenu();
    QCOMPARE(f.pushed(), u"CategoryView CategoryId=12 CategoryName=رياضة"_s);
    QCOMPARE(f.shell->lastTransitionDuration(), 300);
    QCOMPARE(f.shell->lastTransitionActionBarMode(), QString());
}

void TestMenu::followsTheApplicationSize()
{
    Fixture f;
    f.start(categories({}));
    QCOMPARE(f.menu()->width(), 301.0);
    QCOMPARE(f.menu()->height(), 667.0);
    QSignalSpy resized(f.menu(), &Menu::sizeChanged);
    // Changing the device's size has no effect by itself; ResizeMe makes the shell take it up.
    f.fakes.device.size = {1125, 2000};
    f.shell->sharedConstants()->ResizeMe();
    // The width grows to three times the earlier 301, a share of the application's width of 1125,
    // while the height is simply the device's 2000.
    QCOMPARE(f.menu()->width(), 903.0);
    QCOMPARE(f.menu()->height(), 2000.0);
    // Width and height change together and are reported by one signal, so a view lays itself out
    // once.
    QCOMPARE(resized.size(), 1);
}

QTEST_GUILESS_MAIN(TestMenu)
#include "tst_menu.moc"
