#pragma once

#include "feed/FeedElement.h"

#include <QString>

#include <cstddef>

// What the fuzz targets read goes into a sink the optimiser cannot see
// through, so that every text really is read.
namespace FuzzSink {

inline volatile std::size_t sink;

inline std::size_t touch(const QString &text)
{
    std::size_t sum = std::size_t(text.size());
    for (QChar c : text)
        sum += c.unicode();
    return sum;
}

// Every name and text of the element and of all below it.
inline std::size_t touch(const FeedElement &element)
{
    std::size_t sum = touch(element.name()) + touch(element.ownText());
    for (const FeedElement &child : element.children())
        sum += touch(child);
    return sum;
}

} // namespace FuzzSink
