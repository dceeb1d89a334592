#pragma once

#include <optional>

// The arithmetic of the home view's carousels and of the breaking-news strip.
// x is the horizontal scroll position, C the content width; x = C − W shows
// the right-hand end, where every strip starts, and x = 0 the left-hand end.
// A target of std::nullopt means "do not move". A width or page width that is
// not positive (layout not done yet), or a reading that is not finite, always
// gives that.
namespace CarouselMath {

// The nearest whole number, a half going up. Quotients within 1e-9 below a
// half count as the half, so that a position computed through the fractional
// scale factor still rounds as its exact value would.
double roundHalfUp(double value);

// Top news: one step of `rotateTopNews`; visibleWidth is rounded up.
std::optional<double> rotateTopNews(double x, double contentWidth, double visibleWidth);
// Top news: touch end. Searches the six item pairs from the right-hand end; a
// tie goes to the left-hand item of the pair, a position outside them snaps
// to 0.
std::optional<double> snapTopNews(double x, double contentWidth, double itemWidth);

// Top videos, pages pageWidth wide in a carousel width wide: one step of
// `rotateVideos`. The carousel starts at x = C − W and each step moves it one
// page further left, the last page to x = 0; from there it goes back to the
// start. Anywhere else (a drag left it between pages) it stays.
std::optional<double> rotateVideos(double x, double contentWidth, double pageWidth, double width);
// Top videos: the dot that a rotation step makes active, if any; the other
// dots keep their colours.
std::optional<int> rotateVideosDot(int topVideosLength);
// Top videos: touch end, to the nearest page, never past either end.
std::optional<double> snapVideos(double x, double contentWidth, double pageWidth, double width);
// Top videos: every dot goes inactive, then the dot returned, if any, active.
std::optional<int> SetVideoIndex(double x, double contentWidth, int topVideosLength);

// Article gallery, one slide per width: one rotation step (from the left-hand
// end back to the right-hand end, else one slide left when resting on one,
// else stay), and the snap after a touch over the given number of slides.
std::optional<double> rotateGallery(double x, double contentWidth, double width);
std::optional<double> snapGallery(double x, double contentWidth, double width, int slides);

// Breaking-news strip, one item per width: one step of
// `rotateBreakingTopNews1`; width is rounded up.
std::optional<double> rotateBreakingTopNews1(double x, double contentWidth, double width);
// Breaking-news strip: touch end, to the nearest whole item.
std::optional<double> snapBreakingNews(double x, double width);

} // namespace CarouselMath
