// What drawing an SVG picture would cost, worked out from the document before
// librsvg draws it: librsvg cannot be stopped once it has begun, so a logo
// whose filters would take minutes or gigabytes is refused up front.
//
// The model follows how librsvg 2.54 draws: each element with a filter, a
// mask or an opacity is drawn into a layer the canvas's size and composited;
// each filter primitive then works over the filter region (the element's box
// and a tenth round it, or the whole canvas where the box is not known here)
// at a cost per pixel measured for its kind (a blur ~0.12 µs a pixel on this
// machine whatever its deviation; morphology and convolution many times
// that). <use> repeats what it names, a marker is drawn at every vertex, and
// every element and path number costs a little by itself.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace orvex::io {

// ---- limits of an SVG picture ----------------------------------------------
// Work is counted in blurred pixels: 48 million are about 6 s here. A logo
// with a few hundred paths and a blur or two over the whole picture costs
// under a fifth of that at the 2048 px it is imported at.
inline constexpr double kMaxSvgWork = 48e6;
// The layers and filter results alive at once, 4 bytes a pixel each.
inline constexpr uint64_t kMaxSvgMemory = uint64_t{512} << 20;

struct SvgCost {
    double work = 0;      // blurred-pixel equivalents
    uint64_t memory = 0;  // bytes of layers and filter results at the deepest point
};

// The cost of drawing the document `side` pixels across its longer side.
SvgCost svgCost(const std::vector<uint8_t>& bytes, int side);

// Throws orvex::Error saying which budget the picture passes.
void checkSvgCost(const SvgCost& cost);

}  // namespace orvex::io
