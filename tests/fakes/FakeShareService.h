/*
 * Collects what would be shared. The available flag only answers isAvailable(); share() records
 * even when it is false.
 */
#pragma once

#include "platform/ShareService.h"

#include <QList>

class FakeShareService final : public ShareService
{
public:
    struct Shared
    {
        QString text;
        QUrl picture;
        QUrl link;
    };

    bool isAvailable() const override { return available; }
    void share(const QString &text, const QUrl &picture, const QUrl &link) override
    {
        shared.append({text, picture, link});
    }

    bool available = true;
    QList<Shared> shared;
};
