// Traced seals as vector files at their true size: the seal page is exactly
// as many millimetres as the design's shorter side spans, the ink one colour,
// nothing under it (the page is the medium). Also the sheet page for
// printing and the traced curves drawn back into pixels at another size.
#pragma once

#include <cstdint>
#include <vector>

#include "core/base/color.h"
#include "core/io/seal_tracing.h"
#include "core/io/vector_page.h"
#include "core/raster/bitmap.h"

namespace orvex::io {

enum class VectorKind { Svg, Pdf, Eps, Dxf };

// A vector page in the kind's format.
std::vector<uint8_t> encodeVectorPage(VectorKind kind, const VectorPage& page, const VectorSettings& settings = {});

// One page of sideMm across the traced picture's shorter side.
VectorPage sealPage(const TracedSeal& seal, double sideMm, TColor ink);
inline std::vector<uint8_t> encodeVector(VectorKind kind, const TracedSeal& seal, double sideMm, TColor ink) {
    return encodeVectorPage(kind, sealPage(seal, sideMm, ink));
}

// Where a seal goes on a sheet: its centre, in millimetres from the sheet's
// left and top edges, and the millimetres across its shorter side.
struct SheetPlacement {
    double sheetWidthMm = 210, sheetHeightMm = 297;
    double centreXMm = 105, centreYMm = 100;
    double sealSideMm = 40;
};
// A PDF page of the sheet with the seal at its place.
std::vector<uint8_t> encodeSheetPdf(const TracedSeal& seal, const SheetPlacement& placement, TColor ink);

// The traced curves filled into a width x height Mono1 bitmap (black ink),
// scaled from the traced size, without smoothing: a seal made larger along
// its curves rather than its pixels.
raster::Bitmap rasteriseTraced(const TracedSeal& seal, int width, int height);

}  // namespace orvex::io
