/*
 * Holds what a page needs to draw the error popup: a size fixed at construction, a text and a
 * shown flag. The text and the flag are set through the FeedErrorPopup overrides, and QML follows
 * their two change signals. The owner settles the layout by the moment at which it creates the
 * popup.
 */
#pragma once

#include "feed/FeedPopups.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

class SharedConstants;

// The error popup of a screen: made on its first failure and then only shown
// and hidden. Its message box of 210 x 40 is centred when the popup is made.
class messagePopup : public QObject, public FeedErrorPopup
{
    Q_OBJECT
    QML_NAMED_ELEMENT(MessagePopup)
    QML_UNCREATABLE("Owned by a screen's popups")
    Q_PROPERTY(bool shown READ shown NOTIFY shownChanged FINAL)
    Q_PROPERTY(QString message READ message NOTIFY messageChanged FINAL)
    Q_PROPERTY(double x READ x CONSTANT FINAL)
    Q_PROPERTY(double y READ y CONSTANT FINAL)
    Q_PROPERTY(double width READ width CONSTANT FINAL)
    Q_PROPERTY(double height READ height CONSTANT FINAL)
    Q_PROPERTY(double groupX READ groupX CONSTANT FINAL)
    Q_PROPERTY(double groupY READ groupY CONSTANT FINAL)
    Q_PROPERTY(int groupWidth READ groupWidth CONSTANT FINAL)
    Q_PROPERTY(int groupHeight READ groupHeight CONSTANT FINAL)

public:
    static constexpr int Top = 50;
    static constexpr int BoxWidth = 210;
    static constexpr int BoxHeight = 40;

    explicit messagePopup(const SharedConstants &constants, QObject *parent = nullptr);

    void setErrorMessage(const QString &text) override;
    void show() override;
    void hide() override;

    bool shown() const { return m_shown; }
    const QString &message() const { return m_message; }
    double x() const { return 0; }
    double y() const { return Top; }
    double width() const { return m_width; }
    double height() const { return m_height; }
    // A width of 320 gives 160 - 105 = 55.
    double groupX() const { return m_width / 2 - BoxWidth / 2.0; }
    // Worked out from the height alone, without Top: 480 gives 240 - 20 = 220.
    double groupY() const { return m_height / 2 - BoxHeight / 2.0; }
    int groupWidth() const { return BoxWidth; }
    int groupHeight() const { return BoxHeight; }

Q_SIGNALS:
    void shownChanged();
    void messageChanged();

private:
    // The geometry properties are declared CONSTANT, so QML would not notice if these two changed
    // later.
    const double m_width;
    const double m_height;
    bool m_shown = false;
    QString m_message;
};
