#include "core/io/seal_picture.h"

#include <algorithm>
#include <cmath>

#include "core/base/error.h"
#include "core/base/files.h"
#include "core/io/picture_export.h"
#include "core/io/tiff_export.h"
#include "core/io/vector_export.h"
#include "core/raster/bmp_codec.h"

namespace orvex::io {

int sizeForDpi(double dpi, double sizeMm) {
    return static_cast<int>(std::max(1.0, std::round(dpi * sizeMm / 25.4)));
}

int tracingSize(double sizeMm) {
    return std::clamp(static_cast<int>(std::round(sizeMm * 70)), 2800, 6000);
}

raster::Bitmap redrawTraced(const raster::Bitmap& picture, int side, int inkThreshold, const TraceSettings& trace,
                            TColor ink) {
    const TracedSeal traced = traceMask(inkMask(picture, inkThreshold), trace);
    return colouredMask(rasteriseTraced(traced, side, side), ink, raster::PixelFormat::Rgb555);
}

SheetPlacement sheetPlacementOf(const model::TSealDesign& design) {
    const model::TSheetLayout& sheet = design.sheet;
    return {sheet.sheetWidthCm * 10, sheet.sheetHeightCm * 10, sheet.placementXCm * 10, sheet.placementYCm * 10,
            static_cast<double>(design.outline.formSizeMm)};
}

std::vector<uint8_t> encodeSealPicture(PictureKind kind, const SealPicture& p) {
    if (p.bitmap.empty()) throw Error("Cannot write an empty picture");
    if (!(p.sizeMm > 0)) throw Error("A picture needs a size in millimetres");
    if (p.redrawDpi > 0 && !isVectorPicture(kind)) {
        const int side = sizeForDpi(p.redrawDpi, p.sizeMm);
        if (side > kMaxExportSize)
            throw Error(std::to_string(side) + " pixels are too many for a picture; at most " +
                        std::to_string(kMaxExportSize));
        const raster::Bitmap redrawn = redrawTraced(p.bitmap, side, p.maker.inkThreshold, p.trace, p.ink);
        MakerOptions maker = p.maker;
        maker.inkThreshold = kMaxInkThreshold;  // the redrawn seal is only ink or paper
        return encodeSealPicture(
            kind, {redrawn, p.sizeMm, p.ink, maker, p.trace, p.sizeKnown, 0, p.transparentPaper, p.jpegQuality});
    }
    const double dpi = picturesDpi(std::min(p.bitmap.width(), p.bitmap.height()), p.sizeMm);
    const double recordedDpi = p.sizeKnown ? dpi : 0;
    auto traced = [&] { return traceMask(makerMask(p.bitmap, p.maker), p.trace); };
    switch (kind) {
        case PictureKind::Bmp16:
            return raster::encodeBmp(makerPicture(p.bitmap, p.maker, p.ink), 16, pixelsPerMetre(recordedDpi));
        case PictureKind::Png: return encodePng(makerPicture(p.bitmap, p.maker, p.ink), p.transparentPaper, recordedDpi);
        case PictureKind::Jpeg: return encodeJpeg(makerPicture(p.bitmap, p.maker, p.ink), p.jpegQuality, recordedDpi);
        case PictureKind::Tiff: return encodeTiffG4(makerMask(p.bitmap, p.maker), dpi);
        case PictureKind::Svg: return encodeVector(VectorKind::Svg, traced(), p.sizeMm, p.ink);
        case PictureKind::Pdf: return encodeVector(VectorKind::Pdf, traced(), p.sizeMm, p.ink);
        case PictureKind::Eps: return encodeVector(VectorKind::Eps, traced(), p.sizeMm, p.ink);
        case PictureKind::Unknown: break;
    }
    throw Error("Unknown picture type");
}

void saveSealPicture(const std::string& path, const SealPicture& picture) {
    const PictureKind kind = pictureKindOf(path);
    if (kind == PictureKind::Unknown) throw Error("Unknown picture type: " + path);
    writeFileAtomically(path, encodeSealPicture(kind, picture));
}

}  // namespace orvex::io
