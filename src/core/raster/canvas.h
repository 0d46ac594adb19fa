// Raster drawing primitives the seal renderer builds on: the handful of GDI
// operations it needs (rectangles, lines, polygons, ellipses, flood fill and
// block copies), with pixel coverage pinned down exactly so renders are
// reproducible to the pixel on every machine.
//
// Coordinates are pixel indices; each operation below states exactly which
// pixels it covers. Every operation clips to the bitmap(s) it touches: it never
// writes outside them, and any int input (including ±2^30 and beyond, reversed
// or empty rectangles, degenerate polygons) is safe and costs time in
// proportion to the visible part only (plus the number of polygon points).
//
// Colours are TColor; system colours are resolved first. A colour is encoded
// once per call to the raw value of the destination format (see Bitmap), so
// Mono1 draws every non-white colour as black.
#pragma once

#include <memory>

#include "core/raster/bitmap.h"

namespace orvex::raster {

struct Point {
    int x, y;
};

// Pixels x in [left, right), y in [top, bottom). Reversed or empty bounds
// draw nothing.
void fillRect(Bitmap& bitmap, int left, int top, int right, int bottom, TColor color);

// A one-pixel line from (x1, y1) toward (x2, y2), the end pixel left out (as
// LineTo does), so a zero-length line draws nothing and consecutive segments of
// a path do not paint their shared point twice.
//
// Covered pixels: let dx = x2 - x1, dy = y2 - y1. When |dx| >= |dy| the line is
// x-major: for each i in [0, |dx|) it covers x = x1 + i*sign(dx) and the y
// nearest to the true line at that x, y1 + i*dy/|dx|. Otherwise it is y-major
// with the roles of x and y swapped. When the true line passes exactly midway
// between two pixels, the one with the smaller minor coordinate is taken
// (smaller y for x-major lines, smaller x for y-major ones). That choice does
// not depend on the direction of drawing, so A->B and B->A cover the same
// pixels apart from their end points.
void drawLine(Bitmap& bitmap, int x1, int y1, int x2, int y2, TColor color);

// A polygon drawn with a one-pixel pen and a solid brush of the same colour
// (GDI Polygon, alternate fill mode). Covers the union of
//  (a) the interior by the even-odd rule, sampled at integer coordinates with
//      the top-left convention: on row y, each edge whose lower end y0 and
//      upper end y1 (y0 < y1) satisfy y0 <= y < y1 crosses the row at the exact
//      rational x of the edge at y; horizontal edges never cross. With the
//      crossings sorted, xa <= xb <= ..., each pair (xa, xb), (xc, xd), ...
//      covers the pixels ceil(xa) <= x < ceil(xb). Equivalently: pixel (x, y)
//      is inside when an odd number of crossings lie at or left of x. So the
//      rectangle (0,0) (4,0) (4,4) (0,4) has the interior 0..3 x 0..3.
//  (b) the closed outline: drawLine of every edge pts[i] -> pts[i+1] (the last
//      back to pts[0]) plus every vertex pixel; i.e. every pixel of every edge
//      including both its ends. The rectangle above therefore covers
//      0..4 x 0..4, and a polygon whose points all coincide covers that one
//      pixel.
// count <= 0 or a null pts draws nothing. Polygons of up to 16 points never
// allocate, and polygons whose bounding box is at most 64 x 64 pixels (the
// renderer's tiny ring cells) take a fast bit-mask path.
void fillPolygon(Bitmap& bitmap, const Point* pts, int count, TColor color);

// fillPolygon for many polygons of one colour (the picture rings' cells): the
// colour is encoded and the pixel format chosen once, not per polygon.
class PolygonBrush {
public:
    PolygonBrush(Bitmap& bitmap, TColor color);
    ~PolygonBrush();
    PolygonBrush(const PolygonBrush&) = delete;
    PolygonBrush& operator=(const PolygonBrush&) = delete;
    void fill(const Point* pts, int count) { fill_(bitmap_, pts, count, raw_); }
    // A strip of quadrilaterals that share their edges: cell j has the corners
    // a[j], a[j + 1], b[j + 1], b[j] and is filled, as fill() fills it, where
    // inked[j] is set. a and b hold cells + 1 points each.
    void fillStrip(const Point* a, const Point* b, const uint8_t* inked, int cells);

    // The pixels of the small cell shapes met so far, by shape.
    struct ShapeMemo;

private:
    Bitmap& bitmap_;
    uint32_t raw_;
    void (*fill_)(Bitmap&, const Point*, int, uint32_t) = nullptr;
    void (*strip_)(Bitmap&, ShapeMemo&, const Point*, const Point*, const uint8_t*, int, uint32_t) = nullptr;
    std::unique_ptr<ShapeMemo> memo_;
};

// An ellipse drawn with pen and brush of the same colour (GDI Ellipse) in the
// box [left, right) x [top, bottom). With xc = (left + right)/2,
// yc = (top + bottom)/2, a = (right - left)/2, b = (bottom - top)/2 (doubles),
// pixel (x, y) of the box is covered when
//     ((x + 0.5 - xc)/a)^2 + ((y + 0.5 - yc)/b)^2 <= 1,
// evaluated exactly as ellipsePixelCovered below. In addition every row of the
// box keeps its middle pixel (both middle pixels when the width is even), so
// the shape is always connected and reaches the top and bottom rows. An empty
// box (right <= left or bottom <= top) draws nothing.
void fillEllipse(Bitmap& bitmap, int left, int top, int right, int bottom, TColor color);

// Fills the 4-connected region of pixels whose raw value equals that of the
// seed pixel (x, y). Nothing happens when the seed lies outside the bitmap or
// already holds the fill colour's raw value. Scanline fill with an explicit
// stack: no recursion, memory bounded by the bitmap size.
void floodFill(Bitmap& bitmap, int x, int y, TColor color);

// Scaled block copy of the source rectangle (sx, sy, sw, sh) onto the
// destination rectangle (dx, dy, dw, dh), StretchBlt in BLACKONWHITE mode.
// Each axis is mapped on its own. When the axis shrinks (dstLen < srcLen),
// destination index i takes the bitwise AND of the colours of all source
// indices j with floor(j * dstLen / srcLen) == i, so thin dark lines survive
// and white remains only where every merged pixel is white. When it grows or
// keeps its length, index i takes source index floor(i * srcLen / dstLen).
// Colours are the 24-bit TColor values decoded from the source format; the
// result is encoded to the destination format.
// Clipping: the mapping is that of the whole rectangles; destination pixels
// outside dst are skipped, source pixels outside src take no part in the AND,
// and a destination pixel none of whose source pixels lies inside src is left
// unchanged. A width or height <= 0 (no mirroring) draws nothing. src and dst
// may be the same bitmap (the source is then copied first).
void stretchBlackOnWhite(const Bitmap& src, int sx, int sy, int sw, int sh, Bitmap& dst, int dx, int dy,
                         int dw, int dh);

// As stretchBlackOnWhite, but each destination pixel becomes its current colour
// AND the stretched source colour (the SRCAND raster operation): existing dark
// pixels stay dark.
void stretchAnd(const Bitmap& src, int sx, int sy, int sw, int sh, Bitmap& dst, int dx, int dy, int dw,
                int dh);

// 1:1 copy of the source pixels [sx, sx + w) x [sy, sy + h) to the same offsets
// from (dx, dy) in dst, converting colours between formats. Pixels outside
// either bitmap are skipped; w or h <= 0 copies nothing. src and dst may be the
// same bitmap with overlapping rectangles.
void copyRect(const Bitmap& src, int sx, int sy, int w, int h, Bitmap& dst, int dx, int dy);

// Draws the whole of src with its top-left at (x, y) in dst. Source pixels
// whose decoded colour equals `transparent` (system colours resolved) leave the
// destination unchanged; every other pixel is copied, converted to dst's
// format. Clipped to dst.
void drawTransparent(const Bitmap& src, Bitmap& dst, int x, int y, TColor transparent);

namespace detail {
// The ellipse coverage test, shared by fillEllipse and its reference so both
// round identically. (d/r)^2 is one axis' term; rowTerm is ellipseTerm of
// (y + 0.5 - yc, b) for the pixel's row, u is x + 0.5 - xc.
inline double ellipseTerm(double d, double r) {
    const double t = d / r;
    return t * t;
}
inline bool ellipsePixelCovered(double u, double a, double rowTerm) {
    return ellipseTerm(u, a) + rowTerm <= 1.0;
}
}  // namespace detail

}  // namespace orvex::raster
