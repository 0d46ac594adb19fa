// SVG pictures drawn by librsvg into a Cairo surface.
#include <cairo.h>
#include <librsvg/rsvg.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "core/base/error.h"
#include "core/io/picture_import_p.h"
#include "core/io/svg_cost.h"
#include "core/platform/libraries.h"

namespace orvex::io {

namespace lazy {
// Every librsvg, GObject and Cairo call below goes through one of these lazy:: declarations.
ORVEX_LAZY_FUNCTION(ORVEX_RSVG_SONAME, rsvg_handle_new_from_data)
ORVEX_LAZY_FUNCTION(ORVEX_RSVG_SONAME, rsvg_handle_get_intrinsic_size_in_pixels)
ORVEX_LAZY_FUNCTION(ORVEX_RSVG_SONAME, rsvg_handle_render_document)
ORVEX_LAZY_FUNCTION(ORVEX_GOBJECT_SONAME, g_object_unref)
ORVEX_LAZY_FUNCTION(ORVEX_CAIRO_SONAME, cairo_create)
ORVEX_LAZY_FUNCTION(ORVEX_CAIRO_SONAME, cairo_destroy)
ORVEX_LAZY_FUNCTION(ORVEX_CAIRO_SONAME, cairo_image_surface_create)
ORVEX_LAZY_FUNCTION(ORVEX_CAIRO_SONAME, cairo_image_surface_get_data)
ORVEX_LAZY_FUNCTION(ORVEX_CAIRO_SONAME, cairo_image_surface_get_stride)
ORVEX_LAZY_FUNCTION(ORVEX_CAIRO_SONAME, cairo_paint)
ORVEX_LAZY_FUNCTION(ORVEX_CAIRO_SONAME, cairo_set_source_rgb)
ORVEX_LAZY_FUNCTION(ORVEX_CAIRO_SONAME, cairo_surface_destroy)
ORVEX_LAZY_FUNCTION(ORVEX_CAIRO_SONAME, cairo_surface_flush)
ORVEX_LAZY_FUNCTION(ORVEX_CAIRO_SONAME, cairo_surface_status)
}  // namespace lazy

// Checks the cost first, then draws onto a white RGB24 surface side pixels along the longer side
// and copies it into an Rgb32 Bitmap. The handle and surface are released by unique_ptr on every
// path, including throws.
raster::Bitmap decodeSvg(const std::vector<uint8_t>& bytes, int side) {
    // librsvg cannot be stopped once it draws: a picture past the budget is
    // refused from what the document holds.
    checkSvgCost(svgCost(bytes, side));
    RsvgHandle* handle = lazy::rsvg_handle_new_from_data(bytes.data(), bytes.size(), nullptr);
    if (!handle) throw Error(kUnreadable);
    std::unique_ptr<RsvgHandle, void (*)(RsvgHandle*)> owned(handle, [](RsvgHandle* h) { lazy::g_object_unref(h); });
    double w = 0, h = 0;
    // With no usable intrinsic size, the picture is drawn square, side × side.
    if (!lazy::rsvg_handle_get_intrinsic_size_in_pixels(handle, &w, &h) || !(w > 0 && h > 0)) w = h = 1;  // viewBox only
    const double scale = side / std::max(w, h);
    // Example: a 300×150 picture at side 2048 has a scale of about 6.83 and comes out 2048×1024.
    // The clamp keeps a very thin picture at least one pixel wide.
    const int width = std::clamp(static_cast<int>(std::lround(w * scale)), 1, side);
    const int height = std::clamp(static_cast<int>(std::lround(h * scale)), 1, side);
    cairo_surface_t* surface = lazy::cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    std::unique_ptr<cairo_surface_t, void (*)(cairo_surface_t*)> ownedSurface(
        surface, [](cairo_surface_t* s) { lazy::cairo_surface_destroy(s); });
    if (lazy::cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) throw Error("Не хватает памяти");
    cairo_t* cr = lazy::cairo_create(surface);
    // RGB24 has no alpha, so the white paint is what shows through transparent parts.
    lazy::cairo_set_source_rgb(cr, 1, 1, 1);
    lazy::cairo_paint(cr);
    const RsvgRectangle viewport{0, 0, double(width), double(height)};
    const bool drawn = lazy::rsvg_handle_render_document(handle, cr, &viewport, nullptr);
    // The context is destroyed before a failed render throws.
    lazy::cairo_destroy(cr);
    if (!drawn) throw Error(kUnreadable);
    // The surface is flushed before its pixels are read. Each RGB24 pixel is a native 32-bit word
    // with red in bits 16–23, green in 8–15 and blue in 0–7. Rows are stride bytes apart, which
    // may be more than width × 4.
    lazy::cairo_surface_flush(surface);
    const uint8_t* data = lazy::cairo_image_surface_get_data(surface);
    const int stride = lazy::cairo_image_surface_get_stride(surface);
    raster::Bitmap out(width, height, raster::PixelFormat::Rgb32);
    for (int y = 0; y < height; ++y) {
        const uint32_t* row = reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(y) * stride);
        for (int x = 0; x < width; ++x)
            out.setPixel(x, y, makeColor((row[x] >> 16) & 0xFF, (row[x] >> 8) & 0xFF, row[x] & 0xFF));
    }
    return out;
}

}  // namespace orvex::io
