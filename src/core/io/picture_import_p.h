// Inside the picture reader: what its per-format parts share.
#pragma once

#include <cstdint>
#include <vector>

#include "core/raster/bitmap.h"

namespace orvex::io {

inline constexpr const char* kUnreadable = "Рисунок не читается";

// An SVG drawn `side` pixels across its longer side, on white.
raster::Bitmap decodeSvg(const std::vector<uint8_t>& bytes, int side);

}  // namespace orvex::io
