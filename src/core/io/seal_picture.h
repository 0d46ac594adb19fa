// Saving the seal for whoever makes the stamp: any format of the picture
// table, at true size (rasters record their resolution, vectors measure their
// page in millimetres), with the maker's options applied to the file only.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "core/base/color.h"
#include "core/geometry/units.h"
#include "core/io/maker_options.h"
#include "core/io/picture_formats.h"
#include "core/io/seal_tracing.h"
#include "core/io/vector_export.h"
#include "core/model/design.h"
#include "core/raster/bitmap.h"
#include "core/raster/rows_ready.h"
#include "core/raster/bmp_codec.h"

namespace orvex::io {

struct SealPicture {
    const raster::Bitmap& bitmap;  // the seal bitmap, or a render of the design
    double sizeMm;                 // what the bitmap's shorter side spans
    TColor ink = clBlack;          // the colour of vector ink and of a negative
    MakerOptions maker{};
    TraceSettings trace{};
    // False when sizeMm is a guess: BMP, PNG and JPEG then record no resolution.
    bool sizeKnown = true;
    // Above 0, a raster is written at this many dots per inch of the true
    // size, the seal redrawn along its traced curves (see redrawTraced).
    double redrawDpi = 0;
    bool transparentPaper = false;  // PNG only
    int jpegQuality = 90;
    // Above 0, the resolution rasters record: the dpi the seal was rendered
    // for, which its whole pixels only approximate (1200 dpi of 40 mm is
    // 1890 px, 1200.15 dpi). Otherwise worked out from the side and sizeMm.
    double recordedDpi = 0;
    // Vector outputs: a cut line along the seal's outline (maker.outline, for
    // a bare bitmap the hull of its ink) cutOffsetMm outside it; a white
    // sheet under the ink; how DXF flattens curves and which version it is.
    bool cutLine = false;
    double cutOffsetMm = 0;
    bool paper = false;
    VectorSettings vector{};
    // BMP: 16 bits per pixel as the seal bitmap, or 1 (the maker's ink mask,
    // black on white, as laser programs take it).
    int bmpBits = 16;
    // A render still being drawn: a 16-bit BMP of it as it is writes each
    // row once it is final; any other output waits for the whole picture.
    const raster::RowsReady* rowsReady = nullptr;
};

// The bits per pixel a BMP gets unless asked: one for a maker's output at a
// chosen dpi, else the seal bitmap's sixteen.
inline int defaultBmpBits(double dpi) { return dpi > 0 ? 1 : 16; }

// The vector writer of a vector picture kind.
VectorKind vectorKindOf(PictureKind kind);

// The cut line of a picture in its page's millimetres (origin at the top-left
// corner), or empty when the picture has no ink and no outline.
std::vector<geometry::PointD> cutLineOf(const SealPicture& picture);

// A picture traced for a vector page: its curves with the maker's options
// applied, the page it spans and, when asked, its cut line.
struct TracedPicture {
    TracedSeal traced;
    double widthMm = 0, heightMm = 0, sideMm = 0;
    TColor ink = clBlack;
    std::vector<geometry::PointD> cutLine;  // page millimetres; empty without
    // What the seal covers on its page: the whole page, or for a plate the
    // box round its outline and cut line.
    double boxLeftMm = 0, boxTopMm = 0, boxRightMm = 0, boxBottomMm = 0;
};
TracedPicture tracePicture(const SealPicture& picture);

// The resolution a picture's file records.
double recordedDpiOf(const SealPicture& picture);

// Dots per inch of a picture whose side pixels span sizeMm.
inline double picturesDpi(int side, double sizeMm) { return side * geometry::kMmPerInch / sizeMm; }
// The millimetres a bitmap's shorter side spans at the resolution its file
// records (pixels per metre), or 0 when it records none.
inline double recordedSizeMm(const raster::Bitmap& b, int32_t pixelsPerMetre) {
    return pixelsPerMetre > 0 ? std::min(b.width(), b.height()) * 1000.0 / pixelsPerMetre : 0;
}

// Largest side a seal is rendered at for export; the picture readers take it back.
constexpr int kMaxExportSize = raster::kMaxSealSide;
// The side that gives dpi for a seal of sizeMm (nearest whole pixel, at least 1).
int sizeForDpi(double dpi, double sizeMm);
// The side a seal of sizeMm is rendered at for dpi; throws orvex::Error
// ("1200 dpi needs 11811 pixels for a 250 mm seal; at most 10000 can be
// rendered") beyond kMaxExportSize.
int exportSideForDpi(double dpi, double sizeMm);
// The highest whole dpi a seal of sizeMm can be exported at.
inline int maxDpiFor(double sizeMm) { return static_cast<int>(kMaxExportSize * geometry::kMmPerInch / sizeMm); }
// The side a design is rendered at to be traced: about 70 pixels per
// millimetre (2800 for a 40 mm seal), so text a millimetre high keeps its
// shape, and never beyond 6000.
int tracingSize(double sizeMm);
// The side a design is rendered at to be exported: traced vectors at
// tracingSize, rasters at the dpi asked for, else at `side`.
inline int exportSide(bool vector, double dpi, double sizeMm, int side) {
    return vector ? tracingSize(sizeMm) : dpi > 0 ? exportSideForDpi(dpi, sizeMm) : side;
}

// A seal bitmap made larger or smaller along its traced curves rather than
// its pixels (so a retouched seal keeps its look at another dpi): side x side
// pixels in the ink colour on white, 16 bits per pixel as the seal bitmap.
raster::Bitmap redrawTraced(const raster::Bitmap& picture, int side, int inkThreshold, const TraceSettings& trace,
                            TColor ink);

// The seal of a design on its sheet: the seal's centre at the placement
// point, as the window prints it.
SheetPlacement sheetPlacementOf(const model::TSealDesign& design);

// Whether the picture of kind is written row by row as a render still being
// drawn finishes them (the seal as it is, as a 16-bit BMP or a JPEG); every
// other output waits for the whole picture.
bool writtenWhileDrawn(PictureKind kind, const SealPicture& picture);
// Whether such a file begins with the bitmap's bottom row (a BMP) rather
// than its top one.
bool writtenBottomFirst(PictureKind kind);

// Throws orvex::Error when redrawDpi asks for more than kMaxExportSize pixels.
std::vector<uint8_t> encodeSealPicture(PictureKind kind, const SealPicture& picture);
// Writes the format the extension names, atomically. Throws orvex::Error for
// an unknown extension and IoError when the file cannot be written.
void saveSealPicture(const std::string& path, const SealPicture& picture);

}  // namespace orvex::io
