#pragma once

#include "FakeServices.h"
#include "ScreenContext.h"
#include "SharedConstants.h"
#include "SlideTransition.h"

#include <QStringList>

#include <utility>

// The shell as one screen or block sees it, without a shell: faked services
// on virtual time, constants sized to the device, the stack and the action
// bar's calls recorded, and shared states that the test sets.
class FakeScreenContext final : public ScreenContext
{
public:
    struct Push
    {
        QString screen;
        QVariantMap params;
        int transitionMs;
    };

    explicit FakeScreenContext(QSizeF size = {375, 667})
        : fakes(size), m_services(fakes.services()),
          m_constants(fakes.settings.feedsLocation, fakes.settings.siteLocation,
                      fakes.settings.makerLocation, fakes.device)
    {
        m_constants.ResizeMe();
    }
    // Requests and timers made with the shell as their parent hold on to the
    // fakes: they go first, while the fakes are still there.
    ~FakeScreenContext() override
    {
        while (!children().isEmpty())
            delete children().constFirst();
    }

    AppServices &services() override { return m_services; }
    const QUrl &youtubeLocation() const override { return fakes.settings.youtubeLocation; }
    SharedConstants *sharedConstants() override { return &m_constants; }

    void push(const QString &screen, const QVariantMap &params,
              const SlideTransition &transition) override
    {
        // Only the duration of the transition is kept, so no reference to the caller's object
        // outlives the call.
        pushes.append({screen, params, transition.duration()});
    }
    void pop(const SlideTransition &transition) override
    {
        calls.append(QStringLiteral("pop %1").arg(transition.duration()));
    }

    void setImageBackVisible(bool visible) override
    {
        calls.append(QStringLiteral("setImageBackVisible %1").arg(visible));
    }
    void setWeatherStripVisible(bool visible) override
    {
        calls.append(QStringLiteral("setWeatherStripVisible %1").arg(visible));
    }
    void ImScrolling(double newValue, double oldValue) override
    {
        calls.append(QStringLiteral("ImScrolling %1 %2").arg(newValue).arg(oldValue));
    }
    void SlideUp() override { calls.append(QStringLiteral("SlideUp")); }
    void SlideDown() override { calls.append(QStringLiteral("SlideDown")); }
    bool headerCollapsed() const override { return false; }
    void openSideMenu() override { calls.append(QStringLiteral("openSideMenu")); }
    void closeSideMenu() override { calls.append(QStringLiteral("closeSideMenu")); }
    void leaveSideMenu() override { calls.append(QStringLiteral("leaveSideMenu")); }
    void iconSettingsClick() override { calls.append(QStringLiteral("iconSettingsClick")); }

    bool isTablet() const override { return tablet; }
    double ViewCoof() const override { return viewCoof; }
    void setViewCoof(double coof) override
    {
        // The exchange stores the new value and returns the old one, so a handler already reads
        // the new value. From 1.1, setting 1.1 again is silent and setting 1.3 signals.
        if (std::exchange(viewCoof, coof) != coof)
            Q_EMIT ViewCoofChanged();
    }
    double ContentLargeSizeCoof() const override { return largeCoof; }
    double ContentNormalSizeCoof() const override { return normalCoof; }
    bool hideViews() const override { return viewsHidden; }
    void setHideViews(bool hide) override
    {
        if (std::exchange(viewsHidden, hide) != hide)
            Q_EMIT hideViewsChanged();
    }
    bool BreakingNewsOpened() const override { return breakingNewsOpened; }
    void setBreakingNewsOpened(bool opened) override
    {
        if (std::exchange(breakingNewsOpened, opened) != opened)
            Q_EMIT BreakingNewsOpenedChanged();
    }

    FakeServices fakes;
    QList<Push> pushes;
    // Every other call on the stack and the action bar, in order.
    QStringList calls;
    bool tablet = false;
    // Writing this or another state field directly emits nothing; a test that needs the signal
    // goes through the setter.
    double viewCoof = 1.1;
    double largeCoof = 1.2;
    double normalCoof = 1.1;
    bool viewsHidden = false;
    bool breakingNewsOpened = true;

private:
    AppServices m_services;
    SharedConstants m_constants;
};
