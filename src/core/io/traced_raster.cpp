// The traced curves drawn back into pixels, by Cairo without anti-aliasing.
#include <cairo.h>

#include <algorithm>
#include <memory>
#include <string>

#include "core/base/error.h"
#include "core/io/traced_cairo.h"
#include "core/io/vector_export.h"
#include "core/platform/libraries.h"

namespace orvex::io {

// Cairo is opened on the first call (see core/platform/libraries.h).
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
ORVEX_LAZY_FUNCTION(ORVEX_CAIRO_SONAME, cairo_restore)
ORVEX_LAZY_FUNCTION(ORVEX_CAIRO_SONAME, cairo_save)
ORVEX_LAZY_FUNCTION(ORVEX_CAIRO_SONAME, cairo_scale)
ORVEX_LAZY_FUNCTION(ORVEX_CAIRO_SONAME, cairo_set_antialias)
ORVEX_LAZY_FUNCTION(ORVEX_CAIRO_SONAME, cairo_set_fill_rule)
ORVEX_LAZY_FUNCTION(ORVEX_CAIRO_SONAME, cairo_set_source_rgb)
ORVEX_LAZY_FUNCTION(ORVEX_CAIRO_SONAME, cairo_status)
ORVEX_LAZY_FUNCTION(ORVEX_CAIRO_SONAME, cairo_status_to_string)
ORVEX_LAZY_FUNCTION(ORVEX_CAIRO_SONAME, cairo_surface_destroy)
ORVEX_LAZY_FUNCTION(ORVEX_CAIRO_SONAME, cairo_surface_flush)
ORVEX_LAZY_FUNCTION(ORVEX_CAIRO_SONAME, cairo_surface_status)
ORVEX_LAZY_FUNCTION(ORVEX_CAIRO_SONAME, cairo_translate)
}  // namespace lazy

namespace {

// Deleters for unique_ptr, so the surface and context are destroyed even when check throws.
struct SurfaceFree {
    void operator()(cairo_surface_t* s) const { lazy::cairo_surface_destroy(s); }
};
struct ContextFree {
    void operator()(cairo_t* c) const { lazy::cairo_destroy(c); }
};
using Surface = std::unique_ptr<cairo_surface_t, SurfaceFree>;
using Context = std::unique_ptr<cairo_t, ContextFree>;

// Turns any Cairo failure into an Error carrying Cairo's own description.
void check(cairo_status_t status) {
    if (status != CAIRO_STATUS_SUCCESS) throw Error(std::string("Vector output failed: ") + lazy::cairo_status_to_string(status));
}

}  // namespace

void fillTracedSeal(cairo_t* cr, const TracedSeal& seal, double left, double top, double sideUnits, TColor ink) {
    const int shorter = std::min(seal.width, seal.height);
    // A degenerate seal draws nothing and leaves the path, source and fill rule of the context
    // unchanged.
    if (seal.empty() || shorter <= 0) return;
    // Cairo keeps path points in device space, so the path built under this translate and scale
    // survives the restore while the caller's transformation comes back.
    lazy::cairo_save(cr);
    lazy::cairo_translate(cr, left, top);
    // Maps the shorter traced side onto sideUnits: 500 traced units across 40 user units gives
    // 0.08 per unit.
    const double scale = sideUnits / shorter;
    lazy::cairo_scale(cr, scale, scale);
    lazy::cairo_new_path(cr);
    size_t p = 0;
    // Each Move or Line uses one point, each Curve three and each Close none, so points must hold
    // exactly as many as the ops consume.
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
    // Even-odd makes nested contours, such as the inside of a ring, come out as holes.
    lazy::cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    lazy::cairo_set_source_rgb(cr, colorRed(ink) / 255.0, colorGreen(ink) / 255.0, colorBlue(ink) / 255.0);
    // cairo_fill paints the path and clears it.
    lazy::cairo_fill(cr);
}


raster::Bitmap rasteriseTraced(const TracedSeal& seal, int width, int height) {
    raster::Bitmap out(width, height, raster::PixelFormat::Mono1);
    if (out.empty() || seal.empty()) return out;
    // A8 holds one alpha byte per pixel, all that a one-colour mask needs.
    Surface surface(lazy::cairo_image_surface_create(CAIRO_FORMAT_A8, width, height));
    check(lazy::cairo_surface_status(surface.get()));
    {
        Context cr(lazy::cairo_create(surface.get()));
        // Without anti-aliasing each pixel is either fully covered or not, giving hard edges for a
        // one-bit mask.
        lazy::cairo_set_antialias(cr.get(), CAIRO_ANTIALIAS_NONE);
        // Stretches each traced axis onto the output separately: a 200 x 100 trace drawn into 400
        // x 300 scales x by 2 and y by 3. Passing the shorter side as sideUnits below then adds no
        // further scale.
        lazy::cairo_scale(cr.get(), static_cast<double>(width) / seal.width, static_cast<double>(height) / seal.height);
        fillTracedSeal(cr.get(), seal, 0, 0, std::min(seal.width, seal.height), clBlack);
        check(lazy::cairo_status(cr.get()));
    }
    // Flushing completes pending drawing before the raw data is read.
    lazy::cairo_surface_flush(surface.get());
    const unsigned char* data = lazy::cairo_image_surface_get_data(surface.get());
    const int stride = lazy::cairo_image_surface_get_stride(surface.get());
    for (int y = 0; y < height; ++y) {
        // Rows are stride bytes apart, which can be more than width.
        const unsigned char* src = data + static_cast<size_t>(y) * stride;
        uint8_t* dst = out.row8(y);
        // Coverage of at least half becomes ink (0x00), anything less paper (0xFF).
        for (int x = 0; x < width; ++x) dst[x] = src[x] >= 128 ? 0x00 : 0xFF;
    }
    return out;
}

}  // namespace orvex::io
