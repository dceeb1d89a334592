#pragma once

#include <optional>

// Where a key moves a scrolled view, along its one scrolling axis. Positions
// count from the content's start: 0 shows its top (or left-hand end), and
// the far end is content − view, never below 0. A target of std::nullopt
// means the key is not this view's: it goes on to the view around it. A
// view not laid out, or a reading that is not finite, takes no key.
namespace KeyScrollStep {

struct Axis
{
    double position; // the view's leading edge from the content's start
    double content;  // the content's extent
    double view;     // the view's extent
};

enum class Key
{
    Up,
    Down,
    Left,
    Right,
    PageUp,
    PageDown,
    Home,
    End,
};

// A vertical list: Up and Down move by a row, Page Up and Page Down by the
// view less a row, Home and End to either end; left and right are not its.
// Down and Page Down never move back, from past the end included (a list's
// length is partly estimated).
std::optional<double> vertical(Key key, Axis axis, double row);

// A carousel of items `item` wide: Left and Right move to the next or the
// previous item in reading order, Home and End to the first or the last.
// Right to left, the first item is at the right-hand end (content − view)
// and Left moves on to the next. Items are counted from the first, so a
// carousel left between two items moves to the nearer one in that
// direction. Up, down and the page keys are not its.
std::optional<double> horizontal(Key key, Axis axis, double item, bool rightToLeft);

// The position that shows the stretch [start, end] of the content whole with
// margin around it, moving the view as little as possible. A stretch that
// fits only without its margin is shown without; one longer than the view
// shows its start. Nothing when the axis cannot be read.
std::optional<double> reveal(double start, double end, double margin, Axis axis);

} // namespace KeyScrollStep
