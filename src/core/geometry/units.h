// Millimetres and pixels. `formSizeMm` millimetres span the shorter side S of
// every drawing surface; the outline thumbnail is 150 px with its centre at 75.
#pragma once

#include <cstdint>

#include "core/base/numbers.h"

namespace orvex::geometry {

constexpr int32_t kThumbnailSize = 150;

// S * v / formSizeMm, nearest integer with ties to even.
inline int32_t mmtop(int32_t s, double v, int32_t formSizeMm) {
    return roundEven(static_cast<double>(s) * v / static_cast<double>(formSizeMm));
}

// Thumbnail pixel offset to millimetres, unrounded.
inline double ptomm(int32_t p, int32_t formSizeMm) {
    return static_cast<double>(p) * formSizeMm / kThumbnailSize;
}

}  // namespace orvex::geometry
