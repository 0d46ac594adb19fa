// A slow, literal version of the picture ring kept beside the fast one in
// lineit.cpp: every cell's corners computed from scratch, the picture read
// pixel by pixel and each cell filled by the reference polygon fill. Tests
// compare the two pixel for pixel.
#pragma once

#include <cstdint>

#include "core/model/design.h"
#include "core/raster/bitmap.h"

namespace orvex::render {

// Draws the picture ring of the design's outline (segment or elliptic kinds)
// into target exactly as Renderer::lineit does with pictures, without the
// entry checks and without touching any render state.
void referencePictureRing(const model::TSealDesign& design, const raster::Bitmap& picture, int32_t count,
                          double width, double startOffset, raster::Bitmap& target, TColor colour, bool uniform,
                          bool eachSide);

}  // namespace orvex::render
