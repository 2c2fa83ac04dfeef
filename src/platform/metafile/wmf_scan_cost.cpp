#include "platform/metafile/wmf_scan_cost.h"

#include <algorithm>
#include <cmath>

#include "platform/metafile/wmf_costs.h"
#include "platform/metafile/wmf_records.h"

namespace fendra::wmf {

double RowsCrossed(PathPoint a, PathPoint b, Size canvas, double pad)
{
    const double top = std::max(0.0, std::min(a.y, b.y) - pad);
    const double bottom = std::min(static_cast<double>(canvas.height), std::max(a.y, b.y) + pad);
    return std::max(0.0, bottom - top) + 1;
}

double EdgeRows(const std::vector<PathPoint>& path, Size canvas)
{
    double rows = 0;
    for (std::size_t i = 1; i < path.size(); ++i)
        rows += RowsCrossed(path[i - 1], path[i], canvas, 1);
    return rows;
}

double CrossingSteps(const std::vector<PathPoint>& path, double top, double bottom, Size canvas, int times, double pad)
{
    const int height = canvas.height;
    const int first = static_cast<int>(std::clamp(std::floor(top - pad), 0.0, double(height)));
    const int last = static_cast<int>(std::clamp(std::ceil(bottom + pad), -1.0, double(height - 1)));
    if (last < first)
        return 0;
    // How many edges cross each row, from where each edge starts and ends.
    std::vector<std::int64_t> starts(static_cast<std::size_t>(last - first + 2));
    for (std::size_t i = 1; i < path.size(); ++i) {
        const PathPoint a = path[i - 1], b = path[i];
        if (b.moveTo)
            continue;
        // An edge crosses the rows whose centres lie between its ends.
        const double from0 = std::min(a.y, b.y) - pad, to0 = std::max(a.y, b.y) + pad;
        const int from = static_cast<int>(std::clamp(std::ceil(from0 - 0.5), double(first), double(last + 1)));
        const int to = static_cast<int>(std::clamp(std::floor(to0 - 0.5), double(first - 1), double(last)));
        if (to < from)
            continue;
        starts[static_cast<std::size_t>(from - first)] += times;
        starts[static_cast<std::size_t>(to - first + 1)] -= times;
    }
    // The places of a row hold one node each, crossings at one place sharing it; within the
    // picture's width and one place beyond each side.
    const double places = canvas.width + 2.0;
    double steps = 0;
    std::int64_t crossing = 0;
    for (int row = first; row <= last; ++row) {
        crossing += starts[static_cast<std::size_t>(row - first)];
        const double k = static_cast<double>(crossing);
        steps += k <= places ? k * (k - 1) / 2 : places * (places - 1) / 2 + (k - places) * places;
    }
    return steps;
}

double StrokeUnits(const std::vector<PathPoint>& path, double pen, int style, Size canvas)
{
    if (style == PS_NULL)
        return 0;
    const double area = static_cast<double>(canvas.width) * canvas.height;
    const double diagonal = std::hypot(canvas.width, canvas.height);
    // A pen wider than a pixel lays each dash as a figure of its own, with its caps; only the dashes
    // on the picture are laid, and the closest pattern has one every three pen widths.
    const bool dashes = pen > 1 && style >= PS_DASH && style <= PS_DASHDOTDOT;
    double units = 0;
    for (std::size_t i = 1; i < path.size(); ++i) {
        const PathPoint a = path[i - 1], b = path[i];
        const double length = std::hypot(b.x - a.x, b.y - a.y);
        // A segment covers at most the whole picture, however long and wide; the stroke around it
        // has its two long sides to step through the rows.
        units += std::min(area, (length + pen) * pen);
        units += 2 * RowsCrossed(a, b, canvas, pen) * kEdgeRowCost;
        if (pen > 1)
            units += kJoinCost;
        if (dashes)
            units += (std::min(length, diagonal) / (3 * pen) + 1) * kDashCost;
    }
    return units;
}

} // namespace fendra::wmf
