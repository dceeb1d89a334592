#pragma once

#include "ShareService.h"

#include <QTimer>
#include <QtQml/qqmlregistration.h>

// The desktop's share sheet: the text and the link go to the clipboard, and
// a brief notice says so.
class ClipboardShareService : public ShareService
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the runtime")

    Q_PROPERTY(QString noticeText READ noticeText CONSTANT FINAL)
    Q_PROPERTY(bool noticeVisible READ noticeVisible NOTIFY noticeVisibleChanged FINAL)

public:
    static constexpr int NoticeMs = 2500;

    explicit ClipboardShareService(QObject *parent = nullptr);

    bool isAvailable() const override;
    // The picture is left out: the clipboard holds one text.
    void share(const QString &text, const QUrl &picture, const QUrl &link) override;

    QString noticeText() const;
    bool noticeVisible() const { return m_noticeVisible; }

Q_SIGNALS:
    void noticeVisibleChanged();

private:
    void setNoticeVisible(bool visible);
    void finishLater(Outcome outcome);

    QTimer m_noticeTimer;
    bool m_noticeVisible = false;
};
