/*
 * Draws the outline editor's thumbnail and the border sample into new bitmaps. outlineThumbnail
 * draws the red cross, then the shape chosen by outlineKind, then the cross again. Segment shapes
 * go through segmentList, and round shapes go through ellipseAround, which builds a box about
 * kCentre and hands it to ellipseRim. A fixed outline takes its sizes from millimetres through
 * mmtop against formSizeMm, while a shape being placed uses the pixel radii stored on the outline.
 * borderSample shares nothing with the thumbnail; it only scales three thicknesses to the sample's
 * height.
 */
#include "core/render/outline_thumbnail.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/base/numbers.h"
#include "core/geometry/units.h"
#include "core/raster/canvas.h"

namespace orvex::render {

namespace {

constexpr int kSize = geometry::kThumbnailSize;  // 150
constexpr int kCentre = geometry::kThumbnailCentre;
constexpr TColor kRed = makeColor(255, 0, 0);

// The two arms run from 72 to 79 along each axis through kCentre. They are drawn before and after
// the shape, so the cross stays visible under and over it.
void centreCross(raster::Bitmap& b) {
    raster::drawLine(b, kCentre, 72, kCentre, 79, kRed);
    raster::drawLine(b, 72, kCentre, 79, kCentre, kRed);
}

// The rim of the ellipse inscribed in [left, right) x [top, bottom): the pixels
// the filled ellipse covers that have a 4-neighbour it does not cover. The
// filled shape is drawn into a scratch bitmap one pixel larger on every side
// than the thumbnail, so the rim is exact wherever it can be seen.
void ellipseRim(raster::Bitmap& b, int left, int top, int right, int bottom) {
    const int side = kSize + 2;
    raster::Bitmap fill(side, side, raster::PixelFormat::Mono1);
    auto shift = [](int v) { return geometry::pixelAt(v, 1); };
    raster::fillEllipse(fill, shift(left), shift(top), shift(right), shift(bottom), clBlack);
    // A pixel counts as covered when its byte in the Mono1 scratch is 0. The +1 shift keeps the
    // neighbour reads at x - 1 and x + 1 inside the 152-pixel scratch: at x = 0 the left neighbour
    // is scratch column 0.
    auto covered = [&](int x, int y) { return fill.row8(y + 1)[x + 1] == 0; };
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x)
            if (covered(x, y) &&
                (!covered(x - 1, y) || !covered(x + 1, y) || !covered(x, y - 1) || !covered(x, y + 1)))
                b.setPixel(x, y, clBlack);
}

void ellipseAround(raster::Bitmap& b, int rx, int ry) {
    ellipseRim(b, geometry::pixelAt(kCentre, -int64_t(rx)), geometry::pixelAt(kCentre, -int64_t(ry)),
               geometry::pixelAt(kCentre, rx), geometry::pixelAt(kCentre, ry));
}

// Segments 1..n from their millimetres; while a polyline is being drawn the
// end of the last one follows the mouse.
void segmentList(raster::Bitmap& b, const model::TOutline& o) {
    // Segments are read from index 1, so outlineSegments[0] is never drawn here. The count is
    // capped at kMaxSegments.
    const int n = std::min(o.segmentCount, model::kMaxSegments);
    if (n <= 0) return;
    auto px = [&](double mm) { return geometry::pixelAt(kCentre, geometry::mmtop(kSize, mm, o.formSizeMm)); };
    for (int k = 1; k <= n; ++k) {
        const model::TOutlineSegment& s = o.outlineSegments[static_cast<size_t>(k)];
        double x2 = s.x2, y2 = s.y2;
        if (k == n && o.polylineDrawing == 1) {
            // The mouse position is turned into millimetres and then back into pixels by px, so it
            // goes through the same scaling as the stored points.
            x2 = geometry::ptomm(o.thumbMouseX - kCentre, o.formSizeMm);
            y2 = geometry::ptomm(o.thumbMouseY - kCentre, o.formSizeMm);
        }
        raster::drawLine(b, px(s.x1), px(s.y1), px(x2), px(y2), clBlack);
    }
}

}  // namespace

raster::Bitmap outlineThumbnail(const model::TOutline& o, bool blank) {
    raster::Bitmap b(kSize, kSize, raster::PixelFormat::Rgb32);
    centreCross(b);
    // A blank request or a form size of zero or less yields only the white field and the cross.
    if (blank || o.formSizeMm <= 0) return b;

    if (o.outlineSet == 1) {
        // A fixed outline: the mirrors follow the millimetres.
        const int rx = geometry::mmtop(kSize, o.outlineRadiusX, o.formSizeMm);
        const int ry = geometry::mmtop(kSize, o.outlineRadiusY, o.formSizeMm);
        const int r = geometry::mmtop(kSize, o.outlineRadius, o.formSizeMm);
        switch (o.outlineKind) {
            case model::kOutlinePolyline:
            case model::kOutlinePolygon:
            // For a fixed outline, polyline, polygon and rectangle are all drawn from the stored
            // segments. Only the round kinds use the converted radii.
            case model::kOutlineRectangle: segmentList(b, o); break;
            case model::kOutlineEllipse: ellipseAround(b, rx, ry); break;
            case model::kOutlineCircle: ellipseAround(b, r, r); break;
            default: break;
        }
    } else {
        // Being placed: the shape follows the mouse.
        const int rx = o.outlineRadiusXPx, ry = o.outlineRadiusYPx, r = o.outlineRadiusPx;
        switch (o.outlineKind) {
            case model::kOutlinePolyline: segmentList(b, o); break;
            case model::kOutlinePolygon: {
                // Corner i sits at angle i * 2π / n − π/2, so corner 0 is straight above the
                // centre, because screen y grows downwards. With n = 4 the corners are top, right,
                // bottom and left. corner(n) lands back on corner(0), which closes the polygon.
                // With n = 1 the only line starts and ends at the same point.
                const int n = std::clamp(o.polygonCornerCount, 1, model::kMaxSegments);
                auto corner = [&](int i) {
                    const double a = i * 2 * std::numbers::pi / n - std::numbers::pi / 2;
                    return raster::Point{kCentre + roundEven(r * std::cos(a)), kCentre + roundEven(r * std::sin(a))};
                };
                for (int i = 0; i < n; ++i) {
                    const raster::Point p = corner(i), q = corner(i + 1);
                    raster::drawLine(b, p.x, p.y, q.x, q.y, clBlack);
                }
                break;
            }
            case model::kOutlineEllipse: ellipseAround(b, rx, ry); break;
            case model::kOutlineCircle: ellipseAround(b, r, r); break;
            case model::kOutlineRectangle:
                // The four lines are the top, bottom, right and left edges, each at ±rx and ±ry
                // pixels from the centre.
                raster::drawLine(b, kCentre - rx, kCentre - ry, kCentre + rx, kCentre - ry, clBlack);
                raster::drawLine(b, kCentre - rx, kCentre + ry, kCentre + rx, kCentre + ry, clBlack);
                raster::drawLine(b, kCentre + rx, kCentre - ry, kCentre + rx, kCentre + ry, clBlack);
                raster::drawLine(b, kCentre - rx, kCentre - ry, kCentre - rx, kCentre + ry, clBlack);
                break;
            default: break;
        }
    }
    centreCross(b);
    return b;
}

raster::Bitmap borderSample(const model::TBorder& border) {
    constexpr int kWidth = 81, kHeight = 31;
    raster::Bitmap b(kWidth, kHeight, raster::PixelFormat::Rgb32);
    const double t = border.borderLine1Thickness + border.borderLine2Thickness + border.borderGap;
    // The negated test also returns the blank sample when the total is zero, negative or NaN.
    if (!(t > 0)) return b;
    const int a = roundEven(kHeight * border.borderLine1Thickness / t);
    const int c = roundEven(kHeight * (border.borderLine1Thickness + border.borderGap) / t);
    const TColor color = colorToRgb(border.borderColor);
    const raster::Point outer[] = {{0, a}, {0, 0}, {kWidth, 0}, {kWidth, a}};
    const raster::Point inner[] = {{0, c}, {kWidth, c}, {kWidth, kHeight}, {0, kHeight}};
    raster::fillPolygon(b, outer, 4, color);
    raster::fillPolygon(b, inner, 4, color);
    return b;
}

}  // namespace orvex::render
