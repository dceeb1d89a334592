#include "CarouselMath.h"

#include <algorithm>
#include <cmath>

namespace CarouselMath {

namespace {

// Positions are layout units scaled by a fractional ratio, so a page boundary
// may be computed a few ulps off. A hundredth of a unit is far below anything
// visible and far above that error.
constexpr double PositionTolerance = 0.01;

constexpr int DotCount = 5;
constexpr int TopNewsSnapPasses = 6;
// At or left of this the strip counts as at its left-hand end.
constexpr double LeftEndSlack = 10;

bool laidOut(double width)
{
    return std::isfinite(width) && width > 0;
}

bool readable(double x, double contentWidth)
{
    return std::isfinite(x) && std::isfinite(contentWidth);
}

} // namespace

double roundHalfUp(double value)
{
    return std::floor(value + 0.5 + 1e-9);
}

std::optional<double> rotateTopNews(double x, double contentWidth, double visibleWidth)
{
    const double v = std::ceil(visibleWidth);
    if (!laidOut(v) || !readable(x, contentWidth))
        return std::nullopt;
    if (x <= LeftEndSlack)
        return contentWidth - v;
    return x - v - 0.5;
}

namespace {

// Walks the item pairs from the right-hand end: the first pair holding x
// gives its nearer end, a tie the left-hand one; past them, 0.
std::optional<double> snapToPairs(double x, double contentWidth, double itemWidth, int passes)
{
    if (!laidOut(itemWidth) || !readable(x, contentWidth))
        return std::nullopt;
    double a = contentWidth;
    for (int pass = 0; pass < passes; ++pass) {
        a -= itemWidth;
        const double b = a - itemWidth;
        if (b <= x && x <= a)
            return a - x < x - b ? a : b;
    }
    return 0.0;
}

} // namespace

std::optional<double> snapTopNews(double x, double contentWidth, double itemWidth)
{
    return snapToPairs(x, contentWidth, itemWidth, TopNewsSnapPasses);
}

std::optional<double> rotateGallery(double x, double contentWidth, double width)
{
    return rotateVideos(x, contentWidth, width, width);
}

std::optional<double> snapGallery(double x, double contentWidth, double width, int slides)
{
    return snapToPairs(x, contentWidth, width, slides);
}

std::optional<double> rotateVideos(double x, double contentWidth, double pageWidth, double width)
{
    if (!laidOut(pageWidth) || !laidOut(width) || !readable(x, contentWidth))
        return std::nullopt;
    const double start = contentWidth - width;
    // The left-hand end, or beyond it where a snap to the last page puts the
    // carousel: back to the start.
    if (x <= PositionTolerance)
        return start;
    // Resting on a page: a whole number of pages left of the start. The last
    // page rests at the left-hand end, not beyond it.
    const double fromStart = start - x;
    if (std::abs(fromStart - std::round(fromStart / pageWidth) * pageWidth) <= PositionTolerance)
        return std::max(x - pageWidth, 0.0);
    return std::nullopt;
}

std::optional<int> rotateVideosDot(int topVideosLength)
{
    if (topVideosLength < 1 || topVideosLength > DotCount)
        return std::nullopt;
    return topVideosLength - 1;
}

std::optional<double> snapVideos(double x, double contentWidth, double pageWidth, double width)
{
    if (!laidOut(contentWidth) || !laidOut(pageWidth) || !laidOut(width) || !std::isfinite(x))
        return std::nullopt;
    const double target = roundHalfUp(x / pageWidth) * pageWidth - (width - pageWidth);
    // The nearest page may lie past either end (the last one rests at 0, as
    // the rotation leaves it); a snap there would show an empty strip.
    return std::clamp(target, 0.0, std::max(0.0, contentWidth - width));
}

std::optional<int> SetVideoIndex(double x, double contentWidth, int topVideosLength)
{
    if (!laidOut(contentWidth) || !std::isfinite(x))
        return std::nullopt;
    const double k = roundHalfUp(x / contentWidth * topVideosLength);
    if (!(k >= 0 && k < DotCount))
        return std::nullopt;
    return static_cast<int>(k);
}

std::optional<double> rotateBreakingTopNews1(double x, double contentWidth, double width)
{
    const double w = std::ceil(width);
    if (!laidOut(w) || !readable(x, contentWidth))
        return std::nullopt;
    if (x <= LeftEndSlack)
        return contentWidth - w;
    return x - w;
}

std::optional<double> snapBreakingNews(double x, double width)
{
    if (!laidOut(width) || !std::isfinite(x))
        return std::nullopt;
    return roundHalfUp(x / width) * width;
}

} // namespace CarouselMath
