#pragma once

#include <QObject>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

class DovrelNewsMobileApp;

// The action bar's frame. Its eight states are the ones an action bar frame
// must offer; they all look the same. Move-to-top scrolls the active screen
// back to its top where that screen has a main scroller.
class CustomActionBarSkin : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the shell")
    Q_PROPERTY(QString currentState READ currentState WRITE setCurrentState NOTIFY
                   currentStateChanged FINAL)
    Q_PROPERTY(QStringList states READ states CONSTANT FINAL)

public:
    explicit CustomActionBarSkin(const DovrelNewsMobileApp &shell, QObject *parent = nullptr);

    static const QStringList &states();
    const QString &currentState() const { return m_state; }
    // A name that is not one of the eight is ignored.
    void setCurrentState(const QString &state);

    Q_INVOKABLE void MoveToTop_clickHandler();

Q_SIGNALS:
    void currentStateChanged();
    // anim1: scroll the active screen's main scroller to 0.
    void playAnim1();

private:
    const DovrelNewsMobileApp &m_shell;
    QString m_state;
};
