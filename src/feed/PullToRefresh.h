#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <functional>

class SharedConstants;

// Pull-to-refresh of one screen. The QML forwards the scroller's touch start,
// release and, while `tracking` is true, one position reading per frame; it
// shows whatever `state`, `arrowRotation`, `loadText` and `loadGroupY` say.
// The owning screen sets `hfIsLoading` around its requests and calls
// refreshApplied() once a refresh's result is shown.
class PullToRefresh : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by a screen")
    Q_PROPERTY(QString state READ state NOTIFY stateChanged FINAL)
    Q_PROPERTY(int arrowRotation READ arrowRotation NOTIFY arrowRotationChanged FINAL)
    Q_PROPERTY(QString loadText READ loadText NOTIFY loadTextChanged FINAL)
    Q_PROPERTY(double loadGroupY READ loadGroupY NOTIFY loadGroupYChanged FINAL)
    Q_PROPERTY(bool tracking READ tracking NOTIFY trackingChanged FINAL)
    Q_PROPERTY(QString hfIsLoading READ hfIsLoading NOTIFY hfIsLoadingChanged FINAL)

public:
    // Release threshold in scroll-position units; above the content's top the
    // position is negative, and only a release strictly below it refreshes.
    static constexpr int SCROLL_POSITION_TRIGGER_REFRESH = -80;

    // extraReleaseActions, if given, runs right after refreshAction on the
    // same release.
    PullToRefresh(const SharedConstants &constants, std::function<void()> refreshAction,
                  std::function<void()> extraReleaseActions = {}, QObject *parent = nullptr);

    const QString &state() const { return m_state; }
    int arrowRotation() const { return m_arrowRotation; }
    const QString &loadText() const { return m_loadText; }
    double loadGroupY() const { return m_loadGroupY; }
    bool tracking() const { return m_enterFrameFlag; }
    const QString &hfIsLoading() const { return m_hfIsLoading; }

    // "1" from the start of any request of the screen until its result is
    // applied; while "1" the pull is not tracked.
    void setHfIsLoading(const QString &value);

    Q_INVOKABLE void onChangeStart();
    Q_INVOKABLE void onEnterFrame(double position);
    Q_INVOKABLE void onMouseStop(double position);
    // The pull indicator's height, which keeps it just above the dragged content.
    Q_INVOKABLE void setLoadingGroupHeight(double height);

    // The refresh's result has been applied: idle again, loading indicator hidden.
    void refreshApplied();

Q_SIGNALS:
    void stateChanged();
    void arrowRotationChanged();
    void loadTextChanged();
    void loadGroupYChanged();
    void trackingChanged();
    void hfIsLoadingChanged();

private:
    void setState(const QString &state);
    void setArrowRotation(int rotation);
    void setLoadText(const QString &text);
    void setLoadGroupY(double y);
    void setTracking(bool tracking);

    const QString m_strPullText;
    const QString m_strReleaseText;
    const std::function<void()> m_refreshAction;
    const std::function<void()> m_extraReleaseActions;

    QString m_state;
    int m_arrowRotation = 0;
    QString m_loadText;
    double m_loadGroupY = 0;
    bool m_enterFrameFlag = false;
    QString m_hfIsLoading;
    double m_previousVScrollValue;
    double m_loadingGroupHeight = 0;
};
