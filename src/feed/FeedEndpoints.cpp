/*
 * Looks up the byte limit for an endpoint's answers: first matching entry, by prefix or whole
 * path.
 */
#include "FeedEndpoints.h"

qint64 FeedEndpoints::maxBodyBytes(QStringView path)
{
    for (const Bound &bound : Bounds) {
        const bool below = bound.path.endsWith(u'/') && path.startsWith(bound.path);
        if (below || path == bound.path)
            return bound.maxBodyBytes;
    }
    return UnlistedMaxBodyBytes;
}
