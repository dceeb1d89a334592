#pragma once

#include <QString>

// Where the reader was in a screen's list when another screen covered it. It
// travels in the screen's record, so the screen made again comes back there.
struct ListPlace
{
    // The row at the top of the view; -1 while the view's top is above the rows.
    int row = -1;
    // That row's Id, to find the row again in content that has changed.
    QString rowId;
    // How far the view's top lies below the row's top, or below the page's
    // top when it is above the rows.
    double offset = 0;
};
