// Tracing an ink mask into smooth closed curves (potrace), the shape every
// vector output draws. Coordinates are the mask's pixel corners: (0, 0) is the
// top-left corner of the first pixel, (width, height) the bottom-right of the
// last, y downwards. Filled with the even-odd rule the curves give the ink.
#pragma once

#include <cstdint>
#include <vector>

#include "core/raster/bitmap.h"

namespace orvex::io {

struct TraceSettings {
    // Corner threshold: 0 keeps every corner sharp, 4/3 rounds them all.
    double alphamax = 1.0;
    // Speckles of up to this many pixels are dropped.
    int turdsize = 2;
    // How far a joined curve may stray from the pixels it replaces, in pixels;
    // 0 turns the joining of curves off.
    double opttolerance = 0.2;
};

constexpr double kMaxAlphamax = 4.0 / 3.0;
constexpr int kMaxTurdsize = 1000000;
constexpr double kMaxOpttolerance = 5.0;

struct TracedSeal {
    enum class Op : uint8_t { Move, Line, Curve, Close };
    struct Point {
        double x, y;
    };
    int width = 0, height = 0;  // the traced mask's size in pixels
    std::vector<Op> ops;
    std::vector<Point> points;  // Move and Line take one point, Curve three

    bool empty() const { return ops.empty(); }
};

// Traces the black pixels of a Mono1 mask. Throws orvex::Error when the mask
// is not Mono1 or the tracer runs out of memory.
TracedSeal traceMask(const raster::Bitmap& mask, const TraceSettings& settings);

}  // namespace orvex::io
