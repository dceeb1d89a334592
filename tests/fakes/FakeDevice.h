/*
 * Takes the place of the platform's Device in tests: queries return public fields a test can set,
 * and commands only record. Commands with an argument keep the last value, those without one add
 * to a counter.
 */
#pragma once

#include "platform/Device.h"

class FakeDevice final : public Device
{
public:
    explicit FakeDevice(QSizeF size = {375, 667}) : size(size) {}

    QString osVersionText() const override { return osVersion; }
    QSizeF applicationSize() const override { return size; }
    QSize displaySizePixels() const override { return displayPixels; }
    void setKeepAwake(bool on) override { keepAwake = on; }
    void setAutoOrients(bool on) override { autoOrients = on; }
    void setDefaultOrientation() override { ++defaultOrientationCount; }
    void stopAllSound() override { ++stopAllSoundCount; }
    bool hasBackKey() const override { return backKey; }
    void setGestureInputMode() override { ++gestureModeCount; }
    void quit() override { ++quitCount; }

    QSizeF size;
    QSize displayPixels{750, 1334};
    QString osVersion = QStringLiteral("AND 14");
    bool backKey = true;
    bool keepAwake = false;
    /* Starts as true, so a screen that turns rotation off leaves a change to check. */
    bool autoOrients = true;
    int defaultOrientationCount = 0;
    int stopAllSoundCount = 0;
    int gestureModeCount = 0;
    int quitCount = 0;
};
