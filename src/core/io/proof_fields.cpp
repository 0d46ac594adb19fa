// What the proof says in words, on every platform (the page itself needs
// Cairo's PDF surface: proof_sheet.cpp).
#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "core/base/error.h"
#include "core/base/number_text.h"
#include "core/geometry/outline.h"
#include "core/io/proof_sheet.h"
#include "core/io/seal_picture.h"
#include "core/io/smooth_pictures.h"
#include "core/render/renderer.h"

namespace orvex::io {

std::string shopNameSetting() {
    const char* name = std::getenv(kShopNameVariable);
    return name ? name : "";
}

std::string proofDate(std::time_t when) {
    std::tm local{};
    localtime_r(&when, &local);
    char text[40];
    std::snprintf(text, sizeof text, "%02d.%02d.%04d", local.tm_mday, local.tm_mon + 1, local.tm_year + 1900);
    return text;
}

std::string proofMm(double mm) {
    std::string text = formatFixed(mm, 1);
    std::replace(text.begin(), text.end(), '.', ',');
    return text;
}

std::string sealSizeText(const model::TSealDesign& design) {
    const model::TOutline& outline = design.outline;
    const bool round = outline.outlineKind == model::kOutlineCircle ||
                       (outline.outlineKind == model::kOutlineEllipse && outline.outlineRadiusX == outline.outlineRadiusY);
    const std::vector<geometry::PointD> contour = geometry::outlineContour(outline);
    if (contour.empty()) return proofMm(outline.formSizeMm) + " × " + proofMm(outline.formSizeMm) + " мм";
    double x0 = contour[0].x, x1 = x0, y0 = contour[0].y, y1 = y0;
    for (const geometry::PointD& p : contour) {
        x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
    }
    if (round) return "Ø " + proofMm(std::max(x1 - x0, y1 - y0)) + " мм";
    return proofMm(x1 - x0) + " × " + proofMm(y1 - y0) + " мм";
}

DesignProof proofOfDesign(const model::TSealDesign& design, const ProofFields& fields) {
    model::TSealDesign drawn = design;
    const int side = tracingSize(drawn.outline.formSizeMm);
    smoothPictures(drawn, side);
    raster::Bitmap seal(side, side, raster::PixelFormat::Rgb555, raster::Bitmap::Unfilled{});
    render::Renderer renderer(drawn);
    if (!renderer.preview(seal, 1)) throw Error(geometry::kOutlineNotReadyMessage);
    DesignProof proof;
    for (const render::Renderer::Overflow& o : renderer.overflows()) proof.overflows.push_back(render::describeOverflow(o));
    const MakerOptions maker;
    const TracedSeal traced = traceMask(inkMask(seal, maker.inkThreshold), TraceSettings{});
    proof.pdf = encodeProofSheet(design, traced, fields);
    return proof;
}

}  // namespace orvex::io
