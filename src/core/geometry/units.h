// Millimetres and pixels. `formSizeMm` millimetres span the shorter side S of
// every drawing surface; the outline thumbnail is 150 px with its centre at 75.
#pragma once

#include <cstdint>

#include "core/base/numbers.h"

namespace orvex::geometry {

constexpr int32_t kThumbnailSize = 150;
constexpr int32_t kThumbnailCentre = kThumbnailSize / 2;  // 75

// Millimetres in an inch: dots per inch to pixels of a seal's true size.
constexpr double kMmPerInch = 25.4;

// S * v / formSizeMm, nearest integer with ties to even.
inline int32_t mmtop(int32_t s, double v, int32_t formSizeMm) {
    return roundEven(static_cast<double>(s) * v / static_cast<double>(formSizeMm));
}

// centre + offset without overflow: pixels far off any bitmap (only absurd
// sizes reach them) are held at +-2^30, where every drawing routine clips them.
inline int32_t pixelAt(int64_t centre, int64_t offset) {
    constexpr int64_t kFar = int64_t(1) << 30;
    const int64_t v = centre + offset;
    return static_cast<int32_t>(v < -kFar ? -kFar : (v > kFar ? kFar : v));
}

// Thumbnail pixel offset to millimetres, unrounded.
inline double ptomm(int32_t p, int32_t formSizeMm) {
    return static_cast<double>(p) * formSizeMm / kThumbnailSize;
}

}  // namespace orvex::geometry
