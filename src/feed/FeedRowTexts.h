#pragma once

#include "FeedElement.h"

#include <QByteArrayList>
#include <QList>
#include <QString>
#include <QStringView>

#include <string>

// The texts that a list keeps of each of its items, read at the same element
// paths from every item: all the texts of one item in one string, path after
// path, each followed by U+0000 but the last. No text of a feed element holds
// that character (its document's texts end at one), so a row costs one
// allocation, and equal rows are equal strings.
class FeedRowTexts
{
public:
    // The paths of child names ("Id", "weather/city"); an empty path reads
    // as an empty text.
    explicit FeedRowTexts(const QStringList &paths);

    // The texts of item at every path, as FeedElement::text reads them, in
    // one string: each path's element is found in one pass over the item's
    // children, and the texts are decoded once, straight from the document.
    QString read(const FeedElement &item);

    // The text at the index-th path in a row that read gave.
    static QStringView at(QStringView row, qsizetype index);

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
    // The UTF-8 of the row being read, kept to be reused.
    std::string m_utf8;
};
