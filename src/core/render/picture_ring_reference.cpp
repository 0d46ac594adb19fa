/*
 * Draws a ring of repeated copies of a picture along the design's outline, one cell per picture
 * column sample, with each inked sample filled as a quadrilateral. For circles and ellipses it
 * first measures the perimeter, then places sample angles about one target pixel of arc apart, and
 * builds each cell from two neighbouring outline points pushed inwards along their normals. For
 * segment outlines it offsets the outline twice with getline to get an inner and an outer edge,
 * and cuts each side into a grid between them. ink and quad are the only helpers, and every cell
 * is filled on its own.
 */
#include "core/render/picture_ring_reference.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "core/base/numbers.h"
#include "core/geometry/path.h"
#include "core/geometry/units.h"
#include "core/raster/canvas_reference.h"

namespace orvex::render {

namespace {

// Any colour other than exactly white counts as ink. The 64-bit coordinates are narrowed to int
// for the read.
bool ink(const raster::Bitmap& picture, int64_t u, int64_t v) {
    return picture.pixel(static_cast<int>(u), static_cast<int>(v)) != clWhite;
}

void quad(raster::Bitmap& target, raster::Point a, raster::Point b, raster::Point c, raster::Point d, TColor colour) {
    const raster::Point pts[4] = {a, b, c, d};
    raster::fillPolygonReference(target, pts, 4, colour);
}

}  // namespace

// s is the pixel span of formSizeMm, twice the smaller half-side: for a 1000 x 800 target, cx =
// 500, cy = 400 and s = 800. An empty picture or a ring thinner than one pixel draws nothing.
void referencePictureRing(const model::TSealDesign& design, const raster::Bitmap& picture, int32_t count,
                          double width, double startOffset, raster::Bitmap& target, TColor colour, bool uniform,
                          bool eachSide) {
    const model::TOutline& o = design.outline;
    const int cx = target.width() / 2, cy = target.height() / 2;
    const int s = 2 * std::min(cx, cy);
    auto px = [&](double v) { return geometry::mmtop(s, v, o.formSizeMm); };
    const int64_t wp = picture.width(), hp = picture.height();
    const int64_t depth = px(width);
    if (wp <= 0 || hp <= 0 || depth <= 0) return;

    if (o.outlineKind == model::kOutlineCircle || o.outlineKind == model::kOutlineEllipse) {
        // Shrinking both radii by startOffset places this ring inside the rings already drawn.
        const double rx = o.outlineRadiusX - startOffset, ry = o.outlineRadiusY - startOffset;
        double total = 0;
        double prevX = rx, prevY = 0;
        // The first pass sums chord lengths in millimetres at 0.01 rad steps, starting from the
        // point at angle 0.
        for (double t = 0.01; t < 2 * std::numbers::pi + 0.01; t += 0.01) {
            const double x = rx * std::cos(t), y = ry * std::sin(t);
            total += std::hypot(x - prevX, y - prevY);
            prevX = x;
            prevY = y;
        }
        if (!(total > 0)) return;
        // Dividing 2π by the perimeter and by 100 gives steps of about 0.01 mm of arc each on
        // average. The second pass records an angle every time the arc walked reaches one target
        // pixel.
        const double step = 2 * std::numbers::pi / total / 100;
        std::vector<double> angles{0};
        double acc = 0;
        prevX = rx;
        prevY = 0;
        for (double t = 0; t < 2 * std::numbers::pi + step; t += step) {
            const double x = rx * std::cos(t), y = ry * std::sin(t);
            acc += std::hypot(x - prevX, y - prevY);
            prevX = x;
            prevY = y;
            if (s * acc / o.formSizeMm >= 1.0) {
                acc = 0;
                angles.push_back(t);
            }
        }
        // The closing 0 makes the last cell end where the first one starts.
        angles.push_back(0);
        const int64_t cells = static_cast<int64_t>(angles.size()) - 1;
        // Indices −1 and cells + 1 wrap around the ring. Because angles[cells] is 0, the same as
        // angles[0], index cells + 1 maps to angles[1].
        auto angleAt = [&](int64_t i) {
            if (i == -1) return angles[static_cast<size_t>(cells - 1)];
            if (i == cells + 1) return angles[1];
            return angles[static_cast<size_t>(i)];
        };
        const double rxp = px(rx), ryp = px(ry);
        for (int64_t c = 0; c < cells; ++c) {
            // The cells sweep wp * count − 1 columns, which is count copies side by side, folded
            // back into 0..wp−1. With wp = 10, count = 3 and cells = 60, cell 30 gives 30 * 29 /
            // 60 = 14, so u = 4.
            const int64_t u = ((c * (wp * count - 1) / cells) % wp + wp) % wp;
            // Each corner's direction is π/2 minus what geta gives for the chord between that
            // corner's two neighbour points. Row offsets are stepped along this direction.
            const double phi0 = std::numbers::pi / 2 - geometry::geta(rxp * std::cos(angleAt(c - 1)), ryp * std::sin(angleAt(c - 1)),
                                                                      rxp * std::cos(angleAt(c + 1)), ryp * std::sin(angleAt(c + 1)));
            const double phi1 = std::numbers::pi / 2 - geometry::geta(rxp * std::cos(angleAt(c)), ryp * std::sin(angleAt(c)),
                                                                      rxp * std::cos(angleAt(c + 2)), ryp * std::sin(angleAt(c + 2)));
            const double f0x = rxp * std::cos(angleAt(c)) + cx, f0y = ryp * std::sin(angleAt(c)) + cy;
            const double f1x = rxp * std::cos(angleAt(c + 1)) + cx, f1y = ryp * std::sin(angleAt(c + 1)) + cy;
            for (int64_t j = 0; j < depth; ++j) {
                // Row j runs from j to j + 1 pixels inwards along the normals; row 0
                // starts on the rounded outline points.
                auto inward = [&](double fx, double fy, double phi, int64_t k, double ox, double oy) {
                    if (k == 0) return raster::Point{roundEven(ox) + cx, roundEven(oy) + cy};
                    return raster::Point{roundEven(fx + k * std::cos(phi)), roundEven(fy + k * std::sin(phi))};
                };
                const raster::Point p0 = inward(f0x, f0y, phi0, j, rxp * std::cos(angleAt(c)), ryp * std::sin(angleAt(c)));
                const raster::Point p1 = inward(f1x, f1y, phi1, j, rxp * std::cos(angleAt(c + 1)), ryp * std::sin(angleAt(c + 1)));
                const raster::Point q0 = inward(f0x, f0y, phi0, j + 1, 0, 0);
                const raster::Point q1 = inward(f1x, f1y, phi1, j + 1, 0, 0);
                // Picture row hp * j / depth puts the picture's top row on the outline: with hp =
                // 20 and depth = 5, row j = 2 reads picture row 8. Corners go p0, q0, q1, p1,
                // which is around the cell.
                if (ink(picture, u, hp * j / depth)) quad(target, p0, q0, q1, p1, colour);
            }
        }
        return;
    }

    const int n = std::clamp(o.segmentCount, 0, model::kMaxSegments);
    geometry::SegmentPath inner{}, outer{};
    // inner is the outline moved by width + startOffset, and outer is inner moved back by width.
    // The band between them is width mm deep, and their sides pair up by index.
    geometry::getline(o.outlineSegments.data(), n, false, width + startOffset, inner);
    geometry::getline(inner.data(), n, !uniform, -width, outer);
    double total = 0;
    for (int k = 1; k <= n; ++k) total += std::hypot(outer[k].x2 - outer[k].x1, outer[k].y2 - outer[k].y1);
    // Spreading copies by side length needs a positive total. With eachSide, every side takes
    // count copies whatever the total.
    if (!eachSide && !(total > 0)) return;
    for (int k = 1; k <= n; ++k) {
        const auto& a = inner[static_cast<size_t>(k)];
        const auto& b = outer[static_cast<size_t>(k)];
        const double len = std::hypot(b.x2 - b.x1, b.y2 - b.y1);
        // A side gets one and a half times its length in pixels as columns.
        const int64_t m = px(len * 1.5);
        // Otherwise each side takes its share of count by length: with a total of 100 mm, a 25 mm
        // side and count 8, it gets 2 copies.
        const int64_t copies = eachSide ? count : roundEven64(len / total * count);
        const int64_t a1x = cx + px(a.x1), a1y = cy + px(a.y1), a2x = cx + px(a.x2), a2y = cy + px(a.y2);
        const int64_t b1x = cx + px(b.x1), b1y = cy + px(b.y1), b2x = cx + px(b.x2), b2y = cy + px(b.y2);
        for (int64_t i = 0; i < m; ++i) {
            const int64_t u = (((wp * copies - 1) * i / m) % wp + wp) % wp;
            for (int64_t j = 0; j < depth; ++j) {
                // Rows are read bottom-up here: j = 0, on the inner edge, reads picture row hp *
                // (depth − 1) / depth.
                if (!ink(picture, u, hp * (depth - j - 1) / depth)) continue;
                auto corner = [&](int64_t ii, int64_t jj) {
                    // A corner is found at ii/m along both the inner and the outer side, then at
                    // jj/depth of the way between them. Every division is integer and truncates.
                    const int64_t ax = a1x + (a2x - a1x) * ii / m, ay = a1y + (a2y - a1y) * ii / m;
                    const int64_t bx = b1x + (b2x - b1x) * ii / m, by = b1y + (b2y - b1y) * ii / m;
                    return raster::Point{static_cast<int>(ax + jj * (bx - ax) / depth),
                                         static_cast<int>(ay + jj * (by - ay) / depth)};
                };
                quad(target, corner(i, j), corner(i + 1, j), corner(i + 1, j + 1), corner(i, j + 1), colour);
            }
        }
    }
}

}  // namespace orvex::render
