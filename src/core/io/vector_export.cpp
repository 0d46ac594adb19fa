/*
 * Sends a VectorPage to the writer for the chosen format, and builds pages from a traced seal: one
 * sized to the seal itself, and one sheet with the seal centred where a SheetPlacement says.
 */
#include "core/io/vector_export.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

#include "core/base/error.h"
#include "core/geometry/units.h"
#include "core/io/picture_formats.h"

namespace orvex::io {

std::vector<uint8_t> encodeVectorPage(VectorKind kind, const VectorPage& page, const VectorSettings& settings) {
    // Written negated so a NaN size is rejected too.
    if (!(page.widthMm > 0 && page.heightMm > 0)) throw Error(kEmptyPictureMessage);
    switch (kind) {
        case VectorKind::Svg: return writeSvgPage(page);
        case VectorKind::Pdf: return writePdfPage(page);
        case VectorKind::Eps: return writeEpsPage(page);
        case VectorKind::Dxf: return writeDxfPage(page, settings);
    }
    throw Error("Неизвестный тип рисунка");
}

VectorPage sealPage(const TracedSeal& seal, double sideMm, TColor ink) {
    const int shorter = std::min(seal.width, seal.height);
    if (shorter <= 0) throw Error(kEmptyPictureMessage);
    VectorPage page;
    // A 600 x 400 trace at 40 mm gives a 60 x 40 mm page.
    page.widthMm = sideMm * seal.width / shorter;
    page.heightMm = sideMm * seal.height / shorter;
    page.seals.push_back({&seal, 0, 0, sideMm, ink});
    return page;
}

std::vector<uint8_t> encodeSheetPdf(const TracedSeal& seal, const SheetPlacement& at, TColor ink) {
    VectorPage page;
    page.widthMm = at.sheetWidthMm;
    page.heightMm = at.sheetHeightMm;
    // Clamped to 1 so a degenerate trace cannot divide by zero here.
    const int shorter = std::max(1, std::min(seal.width, seal.height));
    const double widthMm = at.sealSideMm * seal.width / shorter, heightMm = at.sealSideMm * seal.height / shorter;
    // The placement gives the centre; the seal is placed by its top-left corner.
    page.seals.push_back({&seal, at.centreXMm - widthMm / 2, at.centreYMm - heightMm / 2, at.sealSideMm, ink});
    return writePdfPage(page);
}

}  // namespace orvex::io
