#pragma once

#include <QString>

#include <optional>

class FeedListModel;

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
    // The home page's header was collapsed: it comes back so with the place.
    bool headerCollapsed = false;

    // The view's reading: the row at its top (-1 above the rows), how far its
    // top is below that row's top, and its position from the page's top. The
    // row's Id is the text at idPath.
    static ListPlace read(const FeedListModel &rows, const QString &idPath, int row,
                          double offsetInRow, double position);

    // Where the view goes back to: a row and an offset into it, or (row -1)
    // a position from the page's top.
    struct Return
    {
        int row;
        double offset;
    };
    // The same news where it is now; failing that, the row nearest to where
    // the reader was. Nothing while the rows are empty.
    std::optional<Return> returnIn(const FeedListModel &rows, const QString &idPath) const;
};
