#include "KeyScrollStep.h"

#include <algorithm>
#include <cmath>

namespace KeyScrollStep {

namespace {

// Positions are layout units scaled by a fractional ratio: an item's edge may
// be computed a few ulps off, far less than this.
constexpr double PositionTolerance = 0.01;

bool readable(const Axis &axis)
{
    return std::isfinite(axis.position) && std::isfinite(axis.content) &&
           std::isfinite(axis.view) && axis.view > 0 && axis.content >= 0;
}

double farEnd(const Axis &axis)
{
    return std::max(0.0, axis.content - axis.view);
}

double clamped(double position, const Axis &axis)
{
    return std::clamp(position, 0.0, farEnd(axis));
}

// A move on that never goes back: a list's length is partly estimated, and
// its view may stand past the end that the estimate gives.
double movedOn(double position, const Axis &axis)
{
    return std::max(std::min(axis.position, position), clamped(position, axis));
}

} // namespace

std::optional<double> vertical(Key key, Axis axis, double row)
{
    if (!readable(axis) || !std::isfinite(row) || row <= 0)
        return std::nullopt;
    // A row as tall as the view would make a page no step at all.
    const double step = std::min(row, axis.view);
    const double page = std::max(step, axis.view - step);
    switch (key) {
    case Key::Up:
        return clamped(axis.position - step, axis);
    case Key::Down:
        return movedOn(axis.position + step, axis);
    case Key::PageUp:
        return clamped(axis.position - page, axis);
    case Key::PageDown:
        return movedOn(axis.position + page, axis);
    case Key::Home:
        return 0.0;
    case Key::End:
        return farEnd(axis);
    case Key::Left:
    case Key::Right:
        break;
    }
    return std::nullopt;
}

std::optional<double> horizontal(Key key, Axis axis, double item, bool rightToLeft)
{
    if (!readable(axis) || !std::isfinite(item) || item <= 0)
        return std::nullopt;
    // Items passed from the first one, which sits at the start of reading.
    const double start = rightToLeft ? farEnd(axis) : 0.0;
    const double passed = std::abs(axis.position - start) / item;
    const auto at = [&](double items) {
        return clamped(rightToLeft ? start - items * item : start + items * item, axis);
    };
    const bool onward = rightToLeft ? key == Key::Left : key == Key::Right;
    const bool backward = rightToLeft ? key == Key::Right : key == Key::Left;
    const double tolerance = PositionTolerance / item;
    if (onward)
        return at(std::floor(passed + tolerance) + 1);
    if (backward)
        return at(std::max(0.0, std::ceil(passed - tolerance) - 1));
    if (key == Key::Home)
        return start;
    if (key == Key::End)
        return rightToLeft ? 0.0 : farEnd(axis);
    return std::nullopt;
}

std::optional<double> reveal(double start, double end, double margin, Axis axis)
{
    if (!readable(axis) || !std::isfinite(start) || !std::isfinite(end) || end < start ||
        !std::isfinite(margin) || margin < 0)
        return std::nullopt;
    if (end - start + 2 * margin <= axis.view) {
        start -= margin;
        end += margin;
    }
    double position = axis.position;
    if (end - start > axis.view || start < position)
        position = start;
    else if (end > position + axis.view)
        position = end - axis.view;
    return clamped(position, axis);
}

} // namespace KeyScrollStep
