/*
 * Builds the two built-in 1-bit pictures: one by unpacking a packed bit table, the other by
 * testing each pixel centre against a half-width that grows row by row.
 */
#include "core/model/builtin_pictures.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace orvex::model {

namespace {

constexpr int kEmblemSide = 125;
// Rounded up to whole bytes: 125 pixels take 16 bytes a row, with the last 3 bits unused.
constexpr int kEmblemRowBytes = (kEmblemSide + 7) / 8;

// Drawn at build time by emblem_generator.cpp (supersampled shape functions).
constexpr uint8_t kEmblemInk[kEmblemSide][kEmblemRowBytes] = {
#include "emblem_ink.inc"
};

}  // namespace

raster::Bitmap builtinEmblem() {
    raster::Bitmap b(kEmblemSide, kEmblemSide, raster::PixelFormat::Mono1);
    for (int y = 0; y < kEmblemSide; ++y) {
        uint8_t* row = b.row8(y);
        for (int x = 0; x < kEmblemSide; ++x)
            if (kEmblemInk[y][x / 8] & (0x80 >> (x % 8))) row[x] = 0x00;
    }
    return b;
}

raster::Bitmap builtinTriangle() {
    constexpr int kW = 50, kH = 20;
    raster::Bitmap b(kW, kH, raster::PixelFormat::Mono1);
    for (int y = 0; y < kH; ++y) {
        // Row 0 has half 1.25, so only pixels 24 and 25 (centres 0.5 from 25) are ink; row 19 has
        // half 25 and inks all 50.
        double half = (y + 1) * (kW / 2.0) / kH;  // the bottom row spans the full width
        for (int x = 0; x < kW; ++x)
            if (std::fabs(x + 0.5 - kW / 2.0) <= std::max(half, 1.0)) b.setPixel(x, y, clBlack);
    }
    return b;
}

}  // namespace orvex::model
