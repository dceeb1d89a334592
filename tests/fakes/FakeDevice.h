#pragma once

#include "platform/Device.h"

class FakeDevice final : public Device
{
public:
    explicit FakeDevice(QSizeF size = {375, 667}) : size(size) {}

    QString osVersionText() const override { return osVersion; }
    QSizeF applicationSize() const override { return size; }
    void quit() override { ++quitCount; }

    QSizeF size;
    QString osVersion = QStringLiteral("Android 14");
    int quitCount = 0;
};
