#pragma once

#include <QString>

// The user's few choices and the device's identifier, stored whole.
struct UserPrefs
{
    QString Font = QStringLiteral("Set Off");
    QString Push = QStringLiteral("Set ALL");
    QString UUID = QStringLiteral(" ");
    QString showViews = QStringLiteral("No");
    // Whether the feed server has answered a report of Push. A choice it has
    // not yet taken is sent again until it has; a record without the mark
    // (one an earlier version wrote) counts as reported.
    bool pushReported = true;

    friend bool operator==(const UserPrefs &, const UserPrefs &) = default;
};
