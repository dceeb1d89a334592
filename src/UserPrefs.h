#pragma once

#include <QString>

// The user's few choices and the device's identifier, stored whole.
struct UserPrefs
{
    QString Font = QStringLiteral("Set Off");
    QString Push = QStringLiteral("Set ALL");
    QString UUID = QStringLiteral(" ");
    QString showViews = QStringLiteral("No");

    friend bool operator==(const UserPrefs &, const UserPrefs &) = default;
};
