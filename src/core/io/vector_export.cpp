#include "core/io/vector_export.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cairo-pdf.h>
#include <cairo-ps.h>
#include <cairo-svg.h>
#include <cairo.h>
#include <cstdio>
#include <memory>
#include <string>

#include "core/base/error.h"
#include "core/base/lazy_library.h"
#include "core/base/version.h"
#include "core/geometry/units.h"
#include "core/io/picture_formats.h"

namespace orvex::io {

// Cairo is opened on the first call (see core/base/lazy_library.h).
namespace lazy {
ORVEX_LAZY_FUNCTION(ORVEX_CAIRO_SONAME, cairo_close_path)
ORVEX_LAZY_FUNCTION(ORVEX_CAIRO_SONAME, cairo_create)
ORVEX_LAZY_FUNCTION(ORVEX_CAIRO_SONAME, cairo_curve_to)
ORVEX_LAZY_FUNCTION(ORVEX_CAIRO_SONAME, cairo_destroy)
ORVEX_LAZY_FUNCTION(ORVEX_CAIRO_SONAME, cairo_fill)
ORVEX_LAZY_FUNCTION(ORVEX_CAIRO_SONAME, cairo_image_surface_create)
ORVEX_LAZY_FUNCTION(ORVEX_CAIRO_SONAME, cairo_image_surface_get_data)
ORVEX_LAZY_FUNCTION(ORVEX_CAIRO_SONAME, cairo_image_surface_get_stride)
ORVEX_LAZY_FUNCTION(ORVEX_CAIRO_SONAME, cairo_line_to)
ORVEX_LAZY_FUNCTION(ORVEX_CAIRO_SONAME, cairo_move_to)
ORVEX_LAZY_FUNCTION(ORVEX_CAIRO_SONAME, cairo_new_path)
ORVEX_LAZY_FUNCTION(ORVEX_CAIRO_SONAME, cairo_paint)
ORVEX_LAZY_FUNCTION(ORVEX_CAIRO_SONAME, cairo_pdf_surface_create_for_stream)
ORVEX_LAZY_FUNCTION(ORVEX_CAIRO_SONAME, cairo_pdf_surface_set_metadata)
ORVEX_LAZY_FUNCTION(ORVEX_CAIRO_SONAME, cairo_ps_surface_create_for_stream)
ORVEX_LAZY_FUNCTION(ORVEX_CAIRO_SONAME, cairo_ps_surface_set_eps)
ORVEX_LAZY_FUNCTION(ORVEX_CAIRO_SONAME, cairo_restore)
ORVEX_LAZY_FUNCTION(ORVEX_CAIRO_SONAME, cairo_save)
ORVEX_LAZY_FUNCTION(ORVEX_CAIRO_SONAME, cairo_scale)
ORVEX_LAZY_FUNCTION(ORVEX_CAIRO_SONAME, cairo_set_antialias)
ORVEX_LAZY_FUNCTION(ORVEX_CAIRO_SONAME, cairo_set_fill_rule)
ORVEX_LAZY_FUNCTION(ORVEX_CAIRO_SONAME, cairo_set_source_rgb)
ORVEX_LAZY_FUNCTION(ORVEX_CAIRO_SONAME, cairo_status)
ORVEX_LAZY_FUNCTION(ORVEX_CAIRO_SONAME, cairo_status_to_string)
ORVEX_LAZY_FUNCTION(ORVEX_CAIRO_SONAME, cairo_surface_destroy)
ORVEX_LAZY_FUNCTION(ORVEX_CAIRO_SONAME, cairo_surface_finish)
ORVEX_LAZY_FUNCTION(ORVEX_CAIRO_SONAME, cairo_surface_flush)
ORVEX_LAZY_FUNCTION(ORVEX_CAIRO_SONAME, cairo_surface_status)
ORVEX_LAZY_FUNCTION(ORVEX_CAIRO_SONAME, cairo_svg_surface_create_for_stream)
ORVEX_LAZY_FUNCTION(ORVEX_CAIRO_SONAME, cairo_svg_surface_set_document_unit)
ORVEX_LAZY_FUNCTION(ORVEX_CAIRO_SONAME, cairo_translate)
}  // namespace lazy

namespace {

constexpr double kPointsPerMm = 72.0 / geometry::kMmPerInch;

struct SurfaceFree {
    void operator()(cairo_surface_t* s) const { lazy::cairo_surface_destroy(s); }
};
struct ContextFree {
    void operator()(cairo_t* c) const { lazy::cairo_destroy(c); }
};
using Surface = std::unique_ptr<cairo_surface_t, SurfaceFree>;
using Context = std::unique_ptr<cairo_t, ContextFree>;

cairo_status_t appendBytes(void* closure, const unsigned char* data, unsigned int length) {
    auto* out = static_cast<std::vector<uint8_t>*>(closure);
    try {
        out->insert(out->end(), data, data + length);
    } catch (...) {
        return CAIRO_STATUS_NO_MEMORY;
    }
    return CAIRO_STATUS_SUCCESS;
}

void check(cairo_status_t status) {
    if (status != CAIRO_STATUS_SUCCESS) throw Error(std::string("Vector output failed: ") + lazy::cairo_status_to_string(status));
}

// The seal's path in the context's user space, the picture's shorter side
// spanning sideUnits with its top-left corner at (left, top).
void fillSeal(cairo_t* cr, const TracedSeal& seal, double left, double top, double sideUnits, TColor ink) {
    const int shorter = std::min(seal.width, seal.height);
    if (seal.empty() || shorter <= 0) return;
    lazy::cairo_save(cr);
    lazy::cairo_translate(cr, left, top);
    const double scale = sideUnits / shorter;
    lazy::cairo_scale(cr, scale, scale);
    lazy::cairo_new_path(cr);
    size_t p = 0;
    for (TracedSeal::Op op : seal.ops) {
        switch (op) {
            case TracedSeal::Op::Move:
                lazy::cairo_move_to(cr, seal.points[p].x, seal.points[p].y);
                ++p;
                break;
            case TracedSeal::Op::Line:
                lazy::cairo_line_to(cr, seal.points[p].x, seal.points[p].y);
                ++p;
                break;
            case TracedSeal::Op::Curve:
                lazy::cairo_curve_to(cr, seal.points[p].x, seal.points[p].y, seal.points[p + 1].x, seal.points[p + 1].y,
                               seal.points[p + 2].x, seal.points[p + 2].y);
                p += 3;
                break;
            case TracedSeal::Op::Close: lazy::cairo_close_path(cr); break;
        }
    }
    lazy::cairo_restore(cr);
    lazy::cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    lazy::cairo_set_source_rgb(cr, colorRed(ink) / 255.0, colorGreen(ink) / 255.0, colorBlue(ink) / 255.0);
    lazy::cairo_fill(cr);
}

void paintWhite(cairo_t* cr) {
    lazy::cairo_set_source_rgb(cr, 1, 1, 1);
    lazy::cairo_paint(cr);
}

// Cairo's EPS bounding box hugs the ink; a maker's program places the file by
// it, so it is widened to the whole page the seal was drawn on.
void setEpsBoundingBox(std::vector<uint8_t>& eps, double widthPt, double heightPt) {
    std::string text(eps.begin(), eps.end());
    auto replaceLine = [&](const std::string& key, const std::string& value) {
        const size_t at = text.find(key);
        if (at == std::string::npos) return;
        const size_t end = text.find('\n', at);
        text.replace(at, (end == std::string::npos ? text.size() : end) - at, key + value);
    };
    // PostScript wants a decimal point, whatever the C library's locale.
    auto fixed4 = [](double v) {
        char buf[48];
        return std::string(buf, std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 4).ptr);
    };
    const std::string box = " 0 0 " + std::to_string(static_cast<int>(std::ceil(widthPt))) + " " +
                            std::to_string(static_cast<int>(std::ceil(heightPt)));
    const std::string hiRes = "\n%%HiResBoundingBox: 0 0 " + fixed4(widthPt) + " " + fixed4(heightPt);
    replaceLine("%%BoundingBox:", box + hiRes);
    replaceLine("%%PageBoundingBox:", box);
    eps.assign(text.begin(), text.end());
}

std::vector<uint8_t> finish(Surface& surface, Context& cr, std::vector<uint8_t>& bytes) {
    check(lazy::cairo_status(cr.get()));
    cr.reset();
    lazy::cairo_surface_finish(surface.get());
    check(lazy::cairo_surface_status(surface.get()));
    surface.reset();
    return std::move(bytes);
}

}  // namespace

std::vector<uint8_t> encodeVector(VectorKind kind, const TracedSeal& seal, double sideMm, TColor ink) {
    const int shorter = std::min(seal.width, seal.height);
    if (shorter <= 0) throw Error(kEmptyPictureMessage);
    const double widthMm = sideMm * seal.width / shorter, heightMm = sideMm * seal.height / shorter;
    std::vector<uint8_t> bytes;
    Surface surface;
    double unitsPerMm = kPointsPerMm;
    switch (kind) {
        case VectorKind::Svg:
            // Millimetres as the document's own unit, so the file states its true size.
            surface.reset(lazy::cairo_svg_surface_create_for_stream(appendBytes, &bytes, widthMm, heightMm));
            lazy::cairo_svg_surface_set_document_unit(surface.get(), CAIRO_SVG_UNIT_MM);
            unitsPerMm = 1;
            break;
        case VectorKind::Pdf:
            surface.reset(lazy::cairo_pdf_surface_create_for_stream(appendBytes, &bytes, widthMm * kPointsPerMm,
                                                              heightMm * kPointsPerMm));
            lazy::cairo_pdf_surface_set_metadata(surface.get(), CAIRO_PDF_METADATA_CREATOR, kProgramTitle);
            break;
        case VectorKind::Eps:
            surface.reset(lazy::cairo_ps_surface_create_for_stream(appendBytes, &bytes, widthMm * kPointsPerMm,
                                                             heightMm * kPointsPerMm));
            lazy::cairo_ps_surface_set_eps(surface.get(), 1);
            break;
    }
    check(lazy::cairo_surface_status(surface.get()));
    Context cr(lazy::cairo_create(surface.get()));
    if (kind == VectorKind::Pdf) paintWhite(cr.get());
    fillSeal(cr.get(), seal, 0, 0, sideMm * unitsPerMm, ink);
    std::vector<uint8_t> out = finish(surface, cr, bytes);
    if (kind == VectorKind::Eps) setEpsBoundingBox(out, widthMm * kPointsPerMm, heightMm * kPointsPerMm);
    return out;
}

std::vector<uint8_t> encodeSheetPdf(const TracedSeal& seal, const SheetPlacement& at, TColor ink) {
    std::vector<uint8_t> bytes;
    Surface surface(lazy::cairo_pdf_surface_create_for_stream(appendBytes, &bytes, at.sheetWidthMm * kPointsPerMm,
                                                        at.sheetHeightMm * kPointsPerMm));
    check(lazy::cairo_surface_status(surface.get()));
    lazy::cairo_pdf_surface_set_metadata(surface.get(), CAIRO_PDF_METADATA_CREATOR, kProgramTitle);
    Context cr(lazy::cairo_create(surface.get()));
    paintWhite(cr.get());
    const int shorter = std::max(1, std::min(seal.width, seal.height));
    const double widthMm = at.sealSideMm * seal.width / shorter, heightMm = at.sealSideMm * seal.height / shorter;
    fillSeal(cr.get(), seal, (at.centreXMm - widthMm / 2) * kPointsPerMm, (at.centreYMm - heightMm / 2) * kPointsPerMm,
             at.sealSideMm * kPointsPerMm, ink);
    return finish(surface, cr, bytes);
}

raster::Bitmap rasteriseTraced(const TracedSeal& seal, int width, int height) {
    raster::Bitmap out(width, height, raster::PixelFormat::Mono1);
    if (out.empty() || seal.empty()) return out;
    Surface surface(lazy::cairo_image_surface_create(CAIRO_FORMAT_A8, width, height));
    check(lazy::cairo_surface_status(surface.get()));
    {
        Context cr(lazy::cairo_create(surface.get()));
        lazy::cairo_set_antialias(cr.get(), CAIRO_ANTIALIAS_NONE);
        lazy::cairo_scale(cr.get(), static_cast<double>(width) / seal.width, static_cast<double>(height) / seal.height);
        fillSeal(cr.get(), seal, 0, 0, std::min(seal.width, seal.height), clBlack);
        check(lazy::cairo_status(cr.get()));
    }
    lazy::cairo_surface_flush(surface.get());
    const unsigned char* data = lazy::cairo_image_surface_get_data(surface.get());
    const int stride = lazy::cairo_image_surface_get_stride(surface.get());
    for (int y = 0; y < height; ++y) {
        const unsigned char* src = data + static_cast<size_t>(y) * stride;
        uint8_t* dst = out.row8(y);
        for (int x = 0; x < width; ++x) dst[x] = src[x] >= 128 ? 0x00 : 0xFF;
    }
    return out;
}

}  // namespace orvex::io
