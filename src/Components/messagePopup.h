#pragma once

#include "feed/FeedPopups.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

class ScreenContext;

// The error popup of a screen: made on its first failure and then only shown
// and hidden. It is a bar across the foot of the application, clear of the
// content the reader is on, its text sized as the content's texts are, with
// the design scale and the text-size coefficient.
class messagePopup : public QObject, public FeedErrorPopup
{
    Q_OBJECT
    QML_NAMED_ELEMENT(MessagePopup)
    QML_UNCREATABLE("Owned by a screen's popups")
    Q_PROPERTY(bool shown READ shown NOTIFY shownChanged FINAL)
    Q_PROPERTY(QString message READ message NOTIFY messageChanged FINAL)
    Q_PROPERTY(double textPixelSize READ textPixelSize NOTIFY scaleChanged FINAL)
    Q_PROPERTY(double padding READ padding NOTIFY scaleChanged FINAL)

public:
    // Design sizes, for a screen 750 units wide.
    static constexpr double DesignTextSize = 24;
    static constexpr double DesignPadding = 20;

    explicit messagePopup(ScreenContext &context, QObject *parent = nullptr);

    void setErrorMessage(const QString &text) override;
    void show() override;
    void hide() override;

    bool shown() const { return m_shown; }
    const QString &message() const { return m_message; }
    double textPixelSize() const;
    // Around the text, inside the bar.
    double padding() const;

Q_SIGNALS:
    void shownChanged();
    void messageChanged();
    void scaleChanged();

private:
    ScreenContext &m_context;
    bool m_shown = false;
    QString m_message;
};
