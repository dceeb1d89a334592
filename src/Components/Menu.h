#pragma once

#include <QList>
#include <QObject>
#include <QtQml/qqmlregistration.h>

class CategoryEntry;
class FeedElement;
class FeedListModel;
class FeedRequest;
class RetryTimer;
class ScreenContext;
class SlideTransition;

// The side menu: the site's categories, each with its sub-categories, and the
// links to the settings screen, the site and its maker. It loads its
// categories itself and retries silently until they come; its entries close
// the menu and push their screen through the shell, which is all they
// reach of it.
class Menu : public QObject
{
    Q_OBJECT
    // Named apart from the controls' Menu, which the options menu uses.
    QML_NAMED_ELEMENT(SideMenu)
    QML_UNCREATABLE("Made by the shell")
    Q_PROPERTY(FeedListModel *lstCategories READ lstCategories CONSTANT FINAL)
    Q_PROPERTY(double width READ width NOTIFY sizeChanged FINAL)
    Q_PROPERTY(double height READ height NOTIFY sizeChanged FINAL)

public:
    // The categories document's own names.
    static inline const QString SubCategoriesPath = QStringLiteral("SubCategories/SubCategory");

    Menu(ScreenContext &shell, QObject *parent);
    ~Menu() override;

    // The panel exists: take its size and load the categories.
    void created();

    FeedListModel *lstCategories() const { return m_categories; }
    // One per row of lstCategories, for as long as the row is there.
    Q_INVOKABLE CategoryEntry *entry(int row) const;

    // MenuWidth wide and AppHeight high; taken again whenever the shared
    // sizes change.
    double width() const { return m_width; }
    double height() const { return m_height; }
    void ResizeMe();

    void getCategories();
    void resultHTTP(const FeedElement &root);
    void showCategories(const FeedElement &root);
    void ErrorCallingService();
    void timerHandler();
    RetryTimer &retryTimer() { return *m_retryTimer; }

    // The menu icon, which the open menu shows over itself where the action
    // bar has it: it closes the menu as the icon does.
    Q_INVOKABLE void iconSettingsClick();
    // A tap beside the open menu.
    Q_INVOKABLE void CloseMenu();
    Q_INVOKABLE void GoToSettings();
    Q_INVOKABLE void GoToDovrelWebsite();
    Q_INVOKABLE void GoToKestrane();

    // What an entry opens: the menu slides away, then the screen comes.
    void openScreen(const QString &screen, const QVariantMap &params);

Q_SIGNALS:
    void sizeChanged();

private:
    ScreenContext &m_shell;
    FeedListModel *m_categories;
    QList<CategoryEntry *> m_entries;
    SlideTransition *m_transition; // the platform's defaults
    FeedRequest *m_request = nullptr;
    bool m_keptShown = false; // the kept categories, after a failure
    RetryTimer *m_retryTimer = nullptr;
    double m_width = 0;
    double m_height = 0;
};
