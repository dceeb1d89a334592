#pragma once

#include "FeedElement.h"

#include <QByteArray>

#include <optional>

// Reads the bytes of a feed answer into its root element. Anything that is
// not a plain, well-formed document (a DTD, entity declarations, absurd
// nesting, an unknown encoding) reads as nothing, so the request fails
// instead of the app hanging or crashing.
namespace FeedDocument {

inline constexpr int MaxDepth = 64;

std::optional<FeedElement> parse(const QByteArray &bytes);

} // namespace FeedDocument
