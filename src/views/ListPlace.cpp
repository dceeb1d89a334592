/*
 * Turns a view's reading into a place that remembers the row's Id, and that place back into a row
 * of content that may have changed.
 */
#include "ListPlace.h"

#include "feed/FeedListModel.h"

ListPlace ListPlace::read(const FeedListModel &rows, const QString &idPath, int row,
                          double offsetInRow, double position)
{
    if (row >= 0 && row < rows.count())
        return ListPlace{row, rows.text(row, idPath), offsetInRow};
    return ListPlace{-1, {}, position};
}

std::optional<ListPlace::Return> ListPlace::returnIn(const FeedListModel &rows,
                                                     const QString &idPath) const
{
    if (row < 0)
        return Return{-1, offset};
    const int count = rows.count();
    if (count == 0)
        return std::nullopt;
    if (const int same = rows.rowOf(idPath, rowId); same >= 0)
        return Return{same, offset};
    // With row 7 stored and 5 rows left this gives row 4, from its top, as the offset belonged to
    // another row.
    return Return{std::min(row, count - 1), 0};
}
