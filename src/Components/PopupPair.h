#pragma once

#include "feed/FeedPopups.h"
#include "loaderPopup.h"
#include "messagePopup.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

class ScreenContext;

// The loading and error popups of one screen or block, for its feed cycle
// to drive and its page to show.
class PopupPair : public QObject, public FeedPopups
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by a screen")
    Q_PROPERTY(loaderPopup *loader READ loader CONSTANT FINAL)
    Q_PROPERTY(messagePopup *message READ message NOTIFY messageMade FINAL)
    Q_PROPERTY(bool loaderVisible READ loaderVisible NOTIFY loaderVisibleChanged FINAL)

public:
    explicit PopupPair(ScreenContext &context, QObject *parent = nullptr);

    loaderPopup *loader() const { return m_loader; }
    // Null until a failure first shows it.
    messagePopup *message() const { return m_message; }
    // The loading popup stays open through failures, until an answer comes,
    // but is not drawn while the error message shows: a spinner beside
    // "unable to receive data" would say the opposite. It comes back when
    // the message goes and the screen is still waiting.
    bool loaderVisible() const;

    FeedLoadingPopup &loadingPopup() override { return *m_loader; }
    FeedErrorPopup &errorPopup() override;

Q_SIGNALS:
    void messageMade();
    void loaderVisibleChanged();

private:
    ScreenContext &m_context;
    loaderPopup *m_loader;
    messagePopup *m_message = nullptr;
};
