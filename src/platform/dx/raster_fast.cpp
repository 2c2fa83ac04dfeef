/*
 * Declines every triangle: it ignores its arguments and returns false.
 */
#include "platform/dx/raster.h"

namespace fendra::dx_detail {

bool RasterizeFast(const RasterTarget&, const RasterTexture*, const RasterState&, const TriangleSetup&)
{
    return false;
}

} // namespace fendra::dx_detail
