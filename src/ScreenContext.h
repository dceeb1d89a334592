#pragma once

#include <QObject>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

class QUrl;
class SharedConstants;
class SlideTransition;
struct AppServices;

// What a screen, a block or the side menu reaches of the shell: the
// services, the shared constants, the stack, the action bar and side menu
// they drive, and the states the screens share, with their changes. The
// shell implements it; a test of one screen or block fakes it, without a
// shell.
class ScreenContext : public QObject
{
    Q_OBJECT
    QML_ANONYMOUS

public:
    using QObject::QObject;

    virtual AppServices &services() = 0;
    // YouTube's web host, where the embed pages are.
    virtual const QUrl &youtubeLocation() const = 0;
    virtual SharedConstants *sharedConstants() = 0;

    // An unknown screen name is ignored; the first screen is never popped.
    virtual void push(const QString &screen, const QVariantMap &params,
                      const SlideTransition &transition) = 0;
    virtual void pop(const SlideTransition &transition) = 0;

    // The action bar's controls that a screen shows or hides.
    virtual void setImageBackVisible(bool visible) = 0;
    virtual void setWeatherStripVisible(bool visible) = 0;
    // The header collapse rule, fed with the page's vertical positions; the
    // header restored or collapsed whatever it shows, and which it shows.
    virtual void ImScrolling(double newValue, double oldValue) = 0;
    virtual void SlideUp() = 0;
    virtual void SlideDown() = 0;
    virtual bool headerCollapsed() const = 0;
    // The side menu: opened, and closed by its own controls (the state,
    // then move2), or left for a screen that one of its entries opens
    // (move2, then the state).
    virtual void openSideMenu() = 0;
    virtual void closeSideMenu() = 0;
    virtual void leaveSideMenu() = 0;
    // The menu icon's tap: a closed side menu opens, an open one closes and
    // the home document is asked for again.
    virtual void iconSettingsClick() = 0;

    virtual bool isTablet() const = 0;
    // The text-size coefficient, and the two it is set to: large and normal.
    virtual double ViewCoof() const = 0;
    virtual void setViewCoof(double coof) = 0;
    virtual double ContentLargeSizeCoof() const = 0;
    virtual double ContentNormalSizeCoof() const = 0;
    virtual bool hideViews() const = 0;
    virtual void setHideViews(bool hide) = 0;
    // Whether the breaking-news ticker is open: the next block takes the
    // state the last one left.
    virtual bool BreakingNewsOpened() const = 0;
    virtual void setBreakingNewsOpened(bool opened) = 0;

Q_SIGNALS:
    void ViewCoofChanged();
    void hideViewsChanged();
    void BreakingNewsOpenedChanged();
};
