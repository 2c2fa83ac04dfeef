#pragma once
// What filling a figure costs the scan converter beyond its pixels, free of any platform: the rows its
// edges are stepped through and the steps of the crossings along each row. The player's budget pays
// it for every figure it fills; the record walk before the system's player pays it for the polygons
// it reads.

#include <cstdint>
#include <vector>

#include "platform/base/image.h"

namespace fendra::wmf {

// A point of a figure's outline, in the picture's pixels; `moveTo` begins a new part of it.
struct PathPoint {
    double x = 0, y = 0;
    bool moveTo = false;
};

// The rows of a picture of `canvas` that the segment from a to b crosses, widened by `pad` each side.
double RowsCrossed(PathPoint a, PathPoint b, Size canvas, double pad);

// The rows that the outline's consecutive points cross, each widened by a pixel, summed.
double EdgeRows(const std::vector<PathPoint>& path, Size canvas);

// The scan converter's steps over the rows that the outline's segments cross (each `times` over its
// rows widened by `pad` each side). The converter keeps, for each row, a search tree of the places
// where edges cross it, and the tree is not balanced: edges met in order across the row make it a
// list that each new crossing walks to its end, so a row that k edges cross may cost k * k / 2 steps,
// at most k times its width.
// `top` and `bottom` are the outline's extent.
double CrossingSteps(const std::vector<PathPoint>& path, double top, double bottom, Size canvas, int times, double pad);

// What outlining the path with a pen `pen` pixels wide of style `style` (PS_SOLID to PS_NULL) costs,
// in drawing units, besides its crossings: each segment covers its length by the pen's width (at
// most the whole picture), and its two long sides step through the rows; a pen wider than a pixel
// lays a join or caps at each segment and each dash as a figure of its own.
double StrokeUnits(const std::vector<PathPoint>& path, double pen, int style, Size canvas);

} // namespace fendra::wmf
