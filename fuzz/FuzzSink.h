#pragma once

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

} // namespace FuzzSink
