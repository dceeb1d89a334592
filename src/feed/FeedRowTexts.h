#pragma once

#include "FeedElement.h"

#include <QByteArray>
#include <QByteArrayList>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>

// The texts that a list keeps of each of its items, read at the same element
// paths from every item: all the texts of one item in one byte array, as the
// document has them in UTF-8, path after path, separated by a zero byte. No
// text of a feed element holds one (the document's texts end at their first
// one), so a row costs one allocation and no decoding until a screen reads a
// text, and rows read the same when their bytes are equal.
class FeedRowTexts
{
public:
    // The paths of child names ("Id", "weather/city"); an empty path reads
    // as an empty text.
    explicit FeedRowTexts(const QStringList &paths);

    // The texts of item at every path, copied once from the document into
    // the row: each path's element is found in one pass over the item's
    // children.
    QByteArray read(const FeedElement &item);

    // The text at the index-th path of a row that read gave, decoded as
    // FeedElement::text decodes it.
    static QString text(QByteArrayView row, qsizetype index);

private:
    // The index in m_names of this name; -1 if no path starts with it.
    qsizetype nameIndex(const char *name) const;

    // The first child names of the paths, each once, in UTF-8 as the
    // document's names are.
    QByteArrayList m_names;
    struct Path
    {
        qsizetype first = -1;     // in m_names; -1 for an empty path
        QByteArrayList rest = {}; // the names after the first
    };
    QList<Path> m_paths;
    // Which name each child had in the item read before, by position: the
    // items of a list mostly list their fields in the same order.
    QList<qsizetype> m_lastNames;
};
