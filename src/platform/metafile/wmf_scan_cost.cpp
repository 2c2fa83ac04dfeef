#include "platform/metafile/wmf_scan_cost.h"

#include <algorithm>
#include <cmath>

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

} // namespace fendra::wmf
