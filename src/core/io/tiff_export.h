// One-bit TIFF with CCITT Group 4 compression, the raster photopolymer and
// laser tools take, with its resolution recorded so it opens at true size.
#pragma once

#include <cstdint>
#include <vector>

#include "core/raster/bitmap.h"

namespace orvex::io {

// A Mono1 mask (black ink) as a TIFF: ink is 1 with min-is-white, the
// resolution in dots per inch.
std::vector<uint8_t> encodeTiffG4(const raster::Bitmap& mask, double dpi);

}  // namespace orvex::io
