#pragma once

#include "Screen.h"

#include "feed/FeedElement.h"

class FeedCycle;
class FeedListModel;
class FeedRequest;
class MarkedListModel;
class PopupPair;
class SavedAtLine;
class PullToRefresh;
class WeatherDetails;

// The weather screen: a strip of the cities of the weather document and the
// weather of the chosen one, city "2" at first. A tap on another city shows
// it from the document already received; a pull asks for the document
// again and keeps the chosen city. A failed request is sent again a second
// after each failure.
class WeatherView : public Screen
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the shell")
    Q_PROPERTY(PopupPair *popups READ popups CONSTANT FINAL)
    Q_PROPERTY(SavedAtLine *savedAtLine READ savedAtLine CONSTANT FINAL)
    Q_PROPERTY(PullToRefresh *pull READ pull CONSTANT FINAL)
    Q_PROPERTY(MarkedListModel *lstCities READ lstCities CONSTANT FINAL)
    Q_PROPERTY(WeatherDetails *details READ details CONSTANT FINAL)
    Q_PROPERTY(QString lblMycityId READ lblMycityId NOTIFY lblMycityIdChanged FINAL)

public:
    WeatherView(ScreenContext &shell, const QVariantMap &params);
    ~WeatherView() override;

    PopupPair *popups() const { return m_popups; }
    // Shown while what the screen shows is kept from before a failure.
    SavedAtLine *savedAtLine() const;
    PullToRefresh *pull() const { return m_pull; }
    // The strip's cities, the chosen one marked.
    MarkedListModel *lstCities() const { return m_strip; }
    WeatherDetails *details() const { return m_details; }
    // The chosen city's id.
    const QString &lblMycityId() const;
    // "1" from each send until a document is applied, also across failures.
    const QString &hfIsLoading() const;
    // The City elements of the last document, in its order.
    const QList<FeedElement> &xmlListCity() const { return m_xmlListCity; }

    // Asks for the weather document, without the loading popup.
    void CallService();
    // Shows the first city of the document whose id is the chosen one; with
    // none, the detail area stays as it is.
    void FillData();

    // The view is on the display.
    Q_INVOKABLE void view_addedToStageHandler();
    // A city of the strip tapped.
    Q_INVOKABLE void GOtoWeather_clickHandler(int row);
    // Touch start (true) and release (false) on WeatherScroller, with its
    // position.
    Q_INVOKABLE void WeatherScrollerDragging(bool dragging, double position);

Q_SIGNALS:
    void lblMycityIdChanged();

protected:
    void leftStage() override;

private:
    void requestWeather(bool showMainLoader);
    void resultHTTP(const FeedElement &root);
    void setSelectedId(const QString &id);

    PopupPair *m_popups;
    FeedCycle *m_cycle;
    FeedRequest *m_request;
    PullToRefresh *m_pull;
    FeedListModel *m_cities;
    MarkedListModel *m_strip;
    WeatherDetails *m_details;
    QList<FeedElement> m_xmlListCity;
};
