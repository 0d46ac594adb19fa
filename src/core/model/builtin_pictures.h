// The pictures a fresh design starts with: the center emblem and the small
// triangle used for picture borders and picture underlines. Both are 1-bit.
#pragma once

#include "core/raster/bitmap.h"

namespace orvex::model {

// 125 x 125: a five-pointed star in a double ring with a wreath of dots.
raster::Bitmap builtinEmblem();

// 50 x 20: a black isosceles triangle, apex at the top centre, base along the
// bottom row.
raster::Bitmap builtinTriangle();

}  // namespace orvex::model
