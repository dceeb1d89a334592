#pragma once

#include "feed/FeedPopups.h"
#include "loaderPopup.h"
#include "messagePopup.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

class SharedConstants;

// The loading and error popups of one screen or block, for its feed cycle
// to drive and its page to show.
class PopupPair : public QObject, public FeedPopups
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by a screen")
    Q_PROPERTY(loaderPopup *loader READ loader CONSTANT FINAL)
    Q_PROPERTY(messagePopup *message READ message NOTIFY messageMade FINAL)

public:
    explicit PopupPair(const SharedConstants &constants, QObject *parent = nullptr);

    loaderPopup *loader() const { return m_loader; }
    // Null until a failure first shows it.
    messagePopup *message() const { return m_message; }

    FeedLoadingPopup &loadingPopup() override { return *m_loader; }
    FeedErrorPopup &errorPopup() override;

Q_SIGNALS:
    void messageMade();

private:
    const SharedConstants &m_constants;
    loaderPopup *m_loader;
    messagePopup *m_message = nullptr;
};
