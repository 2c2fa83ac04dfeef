#pragma once
// The damage a saver surface sends with each frame. wlroots compositors (sway among them) repaint, for
// every frame, the damage of the frame they draw into plus that of the frames since that buffer was
// last drawn; and once that region has more than 20 rectangles they repaint the one rectangle around
// all of it instead. The sprites' changes come as a few dozen small rectangles, whose union over two
// frames is nearly always past that bound: the compositor would copy a rectangle around every sprite
// on the screen each frame. Joined into a few rectangles first, they stay under it, and the compositor copies
// little more than what changed.

#include <cstddef>
#include <vector>

#include "platform/base/value_types.h"

namespace fendra {

// Joins `rects` into at most `most` rectangles that cover all of them; empty rectangles are dropped and
// order is not kept. Rectangles in touching rows whose joint rectangle adds a few thousand pixels at
// most are joined first, as they come (a compositor copies those faster than the search for a better
// join takes); then, each time, the two whose joint rectangle adds the fewest pixels.
std::vector<RECT> JoinDamage(std::vector<RECT> rects, std::size_t most);

// How many rectangles the region of the pixels of `a` and `b` has in the form the compositors keep
// regions in (pixman's): bands of rows, each band the same runs of columns on all its rows, a band
// joined with the one below where their runs are the same, touching runs one.
std::size_t RegionRects(const std::vector<RECT>& a, const std::vector<RECT>& b);

// The damage to send for a frame whose changes are `changed`, the frame before having sent `before`:
// at most `most` rectangles, fewer while the region of both frames has more than `mostRepainted`
// (down to one).
std::vector<RECT> FrameDamage(const std::vector<RECT>& changed, const std::vector<RECT>& before, std::size_t most,
                              std::size_t mostRepainted);

} // namespace fendra
