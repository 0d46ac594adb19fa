/*
 * Turns a seal bitmap into the file a stamp maker takes: BMP, PNG and JPEG come from writeRaster,
 * TIFF G4 from the maker's ink mask, and SVG, PDF, EPS and DXF from a page built on the traced
 * mask. encodeSealPicture picks the writer by kind. When redrawDpi is set for a raster kind, it
 * first redraws the seal along its traced curves at that dpi and calls itself again on the result.
 * saveSealPicture streams a plain raster straight into the file and builds every other output in
 * memory first. A rowsReady render makes writers either wait for the whole picture or write each
 * row as it is finished.
 */
#include "core/io/seal_picture.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>

#include "core/base/error.h"
#include "core/base/files.h"
#include "core/base/number_text.h"
#include "core/geometry/outline.h"
#include "core/geometry/units.h"
#include "core/io/picture_export.h"
#include "core/io/picture_formats.h"
#include "core/io/tiff_export.h"
#include "core/io/vector_export.h"
#include "core/raster/bmp_codec.h"

namespace orvex::io {

// Pixels for a dpi are dpi × mm ÷ 25.4, rounded: 1200 dpi of 40 mm gives 1889.76, so 1890. The
// result is at least 1, so a zero dpi or size still gives one pixel.
int sizeForDpi(double dpi, double sizeMm) {
    return static_cast<int>(std::max(1.0, std::round(dpi * sizeMm / geometry::kMmPerInch)));
}

int exportSideForDpi(double dpi, double sizeMm) {
    const int side = sizeForDpi(dpi, sizeMm);
    // Over the limit it throws instead of clamping, so a file never records a dpi it does not
    // have.
    if (side > kMaxExportSize)
        throw Error(formatGeneral(dpi) + " dpi needs " + std::to_string(side) + " pixels for a " +
                    formatGeneral(sizeMm) + " mm seal; at most " + std::to_string(kMaxExportSize) +
                    " can be rendered");
    return side;
}

// About 70 pixels per millimetre, held between 2800 and 6000: 40 mm gives 2800, 20 mm (1400) is
// raised to 2800, and 100 mm (7000) is capped at 6000.
int tracingSize(double sizeMm) {
    return std::clamp(static_cast<int>(std::round(sizeMm * 70)), 2800, 6000);
}

// The result is always side × side, whatever the picture's shape, because the traced curves are
// rasterised onto a square.
raster::Bitmap redrawTraced(const raster::Bitmap& picture, int side, int inkThreshold, const TraceSettings& trace,
                            TColor ink) {
    const TracedSeal traced = traceMask(inkMask(picture, inkThreshold), trace);
    return colouredMask(rasteriseTraced(traced, side, side), ink, raster::PixelFormat::Rgb555);
}

// The sheet is kept in centimetres and the placement in millimetres, hence each × 10; the form
// size is already in millimetres.
SheetPlacement sheetPlacementOf(const model::TSealDesign& design) {
    const model::TSheetLayout& sheet = design.sheet;
    return {sheet.sheetWidthCm * 10, sheet.sheetHeightCm * 10, sheet.placementXCm * 10, sheet.placementYCm * 10,
            static_cast<double>(design.outline.formSizeMm)};
}

namespace {

void checkRaster(const SealPicture& p) {
    if (p.bitmap.empty()) throw Error(kEmptyPictureMessage);
    // Written as !(x > 0), so a NaN size is rejected as well as zero or a negative one.
    if (!(p.sizeMm > 0)) throw Error("У рисунка нет размера в миллиметрах");
}

// A seal bitmap's BMP: 16 bits per pixel, or the maker's 1-bit mask.
int bmpDepthOf(const SealPicture& p) { return p.bmpBits == 1 ? 1 : 16; }

// BMP, PNG or JPEG of the seal as it is, streamed into f; the bitmap itself
// when the maker's options leave it as it is, not a copy.
void writeRaster(std::FILE* f, PictureKind kind, const SealPicture& p) {
    const double dpi = recordedDpiOf(p);
    // A guessed size (sizeKnown false) passes dpi 0, so no resolution is written into the file.
    const PictureOptions options{p.transparentPaper, p.jpegQuality, p.sizeKnown ? dpi : 0};
    // Waits for every row unless the chosen writer takes rowsReady itself and writes each row once
    // it is final.
    if (p.rowsReady && !writtenWhileDrawn(kind, p)) p.rowsReady->waitForRows(0, p.bitmap.height());
    // The 1-bit BMP is the maker's mask, never streamed: writtenWhileDrawn is false for depth 1,
    // so the wait above has already finished.
    if (kind == PictureKind::Bmp16 && bmpDepthOf(p) == 1) {
        raster::writeBmp(f, makerMask(p.bitmap, p.maker), 1, options.dpi > 0 ? pixelsPerMetre(options.dpi) : 0);
        return;
    }
    // A copy is made only when negative or mirror changes pixels; otherwise the seal bitmap itself
    // is written.
    std::optional<raster::Bitmap> changed;
    if (p.maker.negative || p.maker.mirror) changed = makerPicture(p.bitmap, p.maker, p.ink);
    const raster::Bitmap& picture = changed ? *changed : p.bitmap;
    switch (kind) {
        case PictureKind::Bmp16:
            raster::writeBmp(f, picture, bmpDepthOf(p), options.dpi > 0 ? pixelsPerMetre(options.dpi) : 0, p.rowsReady);
            break;
        case PictureKind::Png: writePng(f, picture, options); break;
        case PictureKind::Jpeg: writeJpeg(f, picture, options, p.rowsReady); break;
        // TIFF and vector kinds never reach here; encodeSealPicture handles them.
        default: throw Error("Неизвестный тип рисунка");
    }
}

}  // namespace

bool writtenWhileDrawn(PictureKind kind, const SealPicture& p) {
    // Only the 16-bit BMP and JPEG writers take rowsReady, and only when no changed copy or redraw
    // replaces the bitmap being drawn.
    const bool streamed = (kind == PictureKind::Bmp16 && bmpDepthOf(p) == 16) || kind == PictureKind::Jpeg;
    return streamed && !p.maker.negative && !p.maker.mirror && p.redrawDpi <= 0;
}

bool writtenBottomFirst(PictureKind kind) { return kind == PictureKind::Bmp16; }

// Any kind that is not PDF, EPS or DXF maps to SVG, raster kinds included.
VectorKind vectorKindOf(PictureKind kind) {
    switch (kind) {
        case PictureKind::Pdf: return VectorKind::Pdf;
        case PictureKind::Eps: return VectorKind::Eps;
        case PictureKind::Dxf: return VectorKind::Dxf;
        default: return VectorKind::Svg;
    }
}

std::vector<geometry::PointD> cutLineOf(const SealPicture& p) {
    const raster::Bitmap& b = p.bitmap;
    // A known outline is placed on the bitmap; otherwise the outline is found from the ink mask at
    // the maker's threshold.
    const std::vector<geometry::PointD> pixels =
        p.maker.outline.known() ? placeOutline(b.width(), b.height(), p.maker.outline, p.maker.mirror)
                                : outlineInPixels(inkMask(b, p.maker.inkThreshold), {}, p.maker.mirror);
    // Pixels become millimetres by the shorter side: 2800 px spanning 40 mm gives 1/70 mm per
    // pixel. The max(1, …) keeps an empty bitmap from dividing by zero.
    const double mmPerPixel = p.sizeMm / std::max(1, std::min(b.width(), b.height()));
    std::vector<geometry::PointD> mm;
    mm.reserve(pixels.size());
    for (const geometry::PointD& q : pixels) mm.push_back({q.x * mmPerPixel, q.y * mmPerPixel});
    return geometry::offsetPolygon(mm, p.cutOffsetMm);
}

namespace {

std::vector<uint8_t> encodeVectorPicture(PictureKind kind, const SealPicture& p) {
    const TracedPicture t = tracePicture(p);
    VectorPage page = sealPage(t.traced, t.sideMm, t.ink);
    page.paper = p.paper;
    // An empty cut line is left off the page rather than drawn as an empty path.
    if (!t.cutLine.empty()) page.cutLines.push_back(t.cutLine);
    return encodeVectorPage(vectorKindOf(kind), page, p.vector);
}

}  // namespace

TracedPicture tracePicture(const SealPicture& p) {
    checkRaster(p);
    TracedPicture t;
    t.traced = traceMask(makerMask(p.bitmap, p.maker), p.trace);
    const int shorter = std::max(1, std::min(p.bitmap.width(), p.bitmap.height()));
    t.sideMm = p.sizeMm;
    // The shorter side spans sizeMm: 2800 × 1400 px at 40 mm gives 80 × 40 mm.
    t.widthMm = p.sizeMm * p.bitmap.width() / shorter;
    t.heightMm = p.sizeMm * p.bitmap.height() / shorter;
    t.ink = p.ink;
    // The box's left and top stay 0, so the seal covers the whole page.
    t.boxRightMm = t.widthMm;
    t.boxBottomMm = t.heightMm;
    if (p.cutLine) {
        t.cutLine = cutLineOf(p);
        // Fewer than three points encloses nothing, so no cut line is kept.
        if (t.cutLine.size() < 3) t.cutLine.clear();
    }
    return t;
}

double recordedDpiOf(const SealPicture& p) {
    // Without a recorded dpi, it is worked out from the shorter side and sizeMm.
    return p.recordedDpi > 0 ? p.recordedDpi : picturesDpi(std::min(p.bitmap.width(), p.bitmap.height()), p.sizeMm);
}

std::vector<uint8_t> encodeSealPicture(PictureKind kind, const SealPicture& p) {
    checkRaster(p);
    if (p.redrawDpi > 0 && !isVectorPicture(kind)) {
        // This throws when the dpi needs more pixels than can be rendered.
        const int side = exportSideForDpi(p.redrawDpi, p.sizeMm);
        const raster::Bitmap redrawn = redrawTraced(p.bitmap, side, p.maker.inkThreshold, p.trace, p.ink);
        MakerOptions maker = p.maker;
        maker.inkThreshold = kMaxInkThreshold;  // the redrawn seal is only ink or paper
        // The copy carries redrawDpi 0, so the recursion ends after one step, and recordedDpi is
        // the requested dpi rather than one from rounded pixels. rowsReady is left null because
        // the redrawn bitmap is already complete.
        return encodeSealPicture(kind, {redrawn, p.sizeMm, p.ink, maker, p.trace, p.sizeKnown, 0, p.transparentPaper,
                                        p.jpegQuality, p.redrawDpi, p.cutLine, p.cutOffsetMm, p.paper, p.vector,
                                        p.bmpBits});
    }
    const double dpi = recordedDpiOf(p);
    switch (kind) {
        case PictureKind::Bmp16:
        case PictureKind::Png:
        case PictureKind::Jpeg: return writeToMemory([&](std::FILE* f) { writeRaster(f, kind, p); });
        // The TIFF gets the maker's mask and the resolution even when the size is only a guess.
        case PictureKind::Tiff: return encodeTiffG4(makerMask(p.bitmap, p.maker), dpi);
        case PictureKind::Svg:
        case PictureKind::Pdf:
        case PictureKind::Eps:
        case PictureKind::Dxf: return encodeVectorPicture(kind, p);
        // Unknown falls through to the throw below.
        case PictureKind::Unknown: break;
    }
    throw Error("Неизвестный тип рисунка");
}

void saveSealPicture(const std::string& path, const SealPicture& picture) {
    const PictureKind kind = pictureKindOf(path);
    if (kind == PictureKind::Unknown) throw Error("Неизвестный тип рисунка: " + path);
    const bool raster = kind == PictureKind::Bmp16 || kind == PictureKind::Png || kind == PictureKind::Jpeg;
    // Anything not streamed waits for the whole render, then is built in memory and written in one
    // go.
    if (!raster || picture.redrawDpi > 0) {
        if (picture.rowsReady) picture.rowsReady->waitForRows(0, picture.bitmap.height());
        writeFileAtomically(path, encodeSealPicture(kind, picture));
        return;
    }
    // A seal bitmap as it is streams into the file: a 2800 px seal is not held twice.
    checkRaster(picture);
    const uint64_t expected =
        kind == PictureKind::Bmp16 ? raster::bmpFileBytes(picture.bitmap, bmpDepthOf(picture)) : 0;
    writeFileAtomically(path, [&](std::FILE* f) { writeRaster(f, kind, picture); }, expected);
}

}  // namespace orvex::io
