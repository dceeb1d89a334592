#pragma once

#include "ListPlace.h"

#include <QObject>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <optional>

class ScreenContext;

// The live logic of the top screen, made from its record each time it comes
// to the top. Screens whose content is still to come show only this.
class Screen : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the shell")
    Q_PROPERTY(QString screenName READ screenName CONSTANT FINAL)
    Q_PROPERTY(QVariantMap params READ params CONSTANT FINAL)
    Q_PROPERTY(bool hasQuitItem READ hasQuitItem CONSTANT FINAL)
    Q_PROPERTY(bool onStage READ onStage NOTIFY onStageChanged FINAL)

public:
    Screen(ScreenContext &shell, QString name, QVariantMap params, bool hasQuitItem);

    const QString &screenName() const { return m_name; }
    const QVariantMap &params() const { return m_params; }
    bool hasQuitItem() const { return m_hasQuitItem; }

    // On the stage from its creation until another screen takes the top.
    bool onStage() const { return m_onStage; }
    void leaveStage();
    // The application came back to the foreground with this screen on top.
    virtual void returnedToForeground() {}
    // Where the reader is, read as another screen covers this one; none for
    // a screen without a list.
    virtual std::optional<ListPlace> place() { return std::nullopt; }
    // Made again from its record: back to that place once the content is in.
    virtual void restorePlace(const ListPlace &) {}

Q_SIGNALS:
    void onStageChanged();

protected:
    ScreenContext &shell() const { return m_shell; }
    virtual void leftStage() {}

private:
    ScreenContext &m_shell;
    const QString m_name;
    const QVariantMap m_params;
    const bool m_hasQuitItem;
    bool m_onStage = true;
};
