// What the proof says in words, on every platform (the page itself needs
// Cairo's PDF surface: proof_sheet.cpp).
#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "core/base/error.h"
#include "core/base/number_text.h"
#include "core/geometry/outline.h"
#include "core/geometry/seal_size.h"
#include "core/io/proof_sheet.h"
#include "core/io/seal_picture.h"
#include "core/io/smooth_pictures.h"
#include "core/render/renderer.h"

namespace orvex::io {

// An unset variable gives an empty name.
std::string shopNameSetting() {
    const char* name = std::getenv(kShopNameVariable);
    return name ? name : "";
}

std::string proofDate(std::time_t when) {
    std::tm local{};
    // localtime_r is POSIX and fills the caller's struct, so concurrent calls do not share a
    // buffer.
    localtime_r(&when, &local);
    char text[40];
    std::snprintf(text, sizeof text, "%02d.%02d.%04d", local.tm_mday, local.tm_mon + 1, local.tm_year + 1900);
    return text;
}

// One decimal with a comma as separator, e.g. 40.0 gives "40,0".
std::string proofMm(double mm) {
    std::string text = formatFixed(mm, 1);
    std::replace(text.begin(), text.end(), '.', ',');
    return text;
}

std::string sealSizeText(const model::TSealDesign& design) {
    const model::TOutline& outline = design.outline;
    const geometry::SealSize size = geometry::sealSize(outline);
    // The negated test also takes a NaN width to the form size shown as a square.
    if (!(size.width > 0)) return proofMm(outline.formSizeMm) + " × " + proofMm(outline.formSizeMm) + " мм";
    if (geometry::sealShape(outline) == geometry::SealShape::Round)
        return "Ø " + proofMm(std::max(size.width, size.height)) + " мм";
    return proofMm(size.width) + " × " + proofMm(size.height) + " мм";
}

// The design is drawn on a copy whose pictures are smoothed at the tracing size, and only the PDF
// is built from the design as passed in.
DesignProof proofOfDesign(const model::TSealDesign& design, const ProofFields& fields) {
    model::TSealDesign drawn = design;
    const int side = tracingSize(drawn.outline.formSizeMm);
    smoothPictures(drawn, side);
    raster::Bitmap seal(side, side, raster::PixelFormat::Rgb555, raster::Bitmap::Unfilled{});
    render::Renderer renderer(drawn);
    // A failed preview means the outline cannot be drawn, so no proof is made.
    if (!renderer.preview(seal, 1)) throw Error(geometry::kOutlineNotReadyMessage);
    DesignProof proof;
    for (const render::Renderer::Overflow& o : renderer.overflows()) proof.overflows.push_back(render::describeOverflow(o));
    const MakerOptions maker;
    // Default maker options supply the ink threshold; the mask is traced with default settings.
    const TracedSeal traced = traceMask(inkMask(seal, maker.inkThreshold), TraceSettings{});
    proof.pdf = encodeProofSheet(design, traced, fields);
    return proof;
}

}  // namespace orvex::io
