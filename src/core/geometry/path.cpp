/*
 * Offsets outlines of segments given in millimetres around the origin, taken as the seal centre,
 * and fills quadrilaterals from them. getp moves one end of a segment perpendicularly and picks
 * the side by distance from the origin, and getsec intersects two lines. getline walks every
 * corner of a list through WrappedList's wrap-around, offsets both neighbours with getp and mitres
 * joined corners through getsec. geta gives a travel angle, and poly scales millimetre corners to
 * pixels for poly2.
 */
#include "core/geometry/path.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/base/numbers.h"
#include "core/geometry/units.h"
#include "core/raster/canvas.h"

namespace orvex::geometry {

using model::TOutlineSegment;

PointD getp(double x1, double y1, double x2, double y2, double d) {
    double ux = x2 - x1, uy = y2 - y1;
    double len = std::sqrt(ux * ux + uy * uy);
    // Guards the division: with len 1 the unit vector stays (0, 0), so both candidates are (x1,
    // y1).
    if (len == 0) len = 1;
    ux /= len;
    uy /= len;
    // a and c are the two perpendicular candidates, compared by squared distance from the origin.
    // Example: (10, 0) to (10, 5) with d = 1 gives a = (9, 0) and c = (11, 0); da = 81 < dc = 121,
    // so a is returned.
    const PointD a{x1 - d * uy, y1 + d * ux};
    const PointD c{x1 + d * uy, y1 - d * ux};
    const double da = a.x * a.x + a.y * a.y, dc = c.x * c.x + c.y * c.y;
    if (da == dc) return c;
    if (d > 0) return da < dc ? a : c;
    return da > dc ? a : c;
}

PointD getsec(double ax1, double ay1, double ax2, double ay2, double bx1, double by1, double bx2,
              double by2) {
    const double dxa = ax2 - ax1, dya = ay2 - ay1, dxb = bx2 - bx1, dyb = by2 - by1;
    // Each line is written as y*dx - x*dy = e, and the branches eliminate through dxa or, when it
    // is near zero, through dya. Example: (0,0)-(1,1) against (0,1)-(1,0) gives ea = 0 and eb = 1,
    // so x = -1/-2 = 0.5 and y = 0.5.
    const double ea = ay1 * dxa - ax1 * dya, eb = by1 * dxb - bx1 * dyb;
    PointD p;
    if (std::fabs(dxa) > 1e-06) {
        p.x = -(eb - dxb * ea / dxa) / (dyb - dya * dxb / dxa);
        p.y = (ea + dya * p.x) / dxa;
    } else {
        p.y = (eb - dyb * ea / dya) / (dxb - dxa * dyb / dya);
        p.x = (p.y * dxa - ea) / dya;
    }
    return p;
}

namespace {

constexpr double kJoinTolerance = 0.0001;  // mm, |dx| + |dy|, strictly below
constexpr double kPointLength = 1e-9;      // mm: shorter segments have no direction

double length(const TOutlineSegment& s) { return std::hypot(s.x2 - s.x1, s.y2 - s.y1); }

bool joined(const TOutlineSegment& s, const TOutlineSegment& t) {
    return std::fabs(s.x2 - t.x1) + std::fabs(s.y2 - t.y1) < kJoinTolerance;
}

// Segment k of the list with the wrap-around of the offset walk: 0 is the last
// segment and n + 1 the first.
struct WrappedList {
    const TOutlineSegment* seg;
    int n;
    int wrap(int k) const { return k == 0 ? n : (k == n + 1 ? 1 : k); }
    const TOutlineSegment& at(int k) const { return seg[wrap(k)]; }
    int prev(int k) const { return k <= 1 ? n : k - 1; }
    int next(int k) const { return k >= n ? 1 : k + 1; }

    // A zero-length segment lends its neighbour's direction: walk back (or
    // forward) over joined zero-length segments to the nearest real one.
    int realBefore(int k) const {
        k = wrap(k);
        // Capped at n steps, so a list made only of joined points still ends.
        for (int steps = 0; steps < n && length(seg[k]) < kPointLength; ++steps) {
            int p = prev(k);
            if (!joined(seg[p], seg[k])) break;
            k = p;
        }
        return k;
    }
    int realAfter(int k) const {
        k = wrap(k);
        for (int steps = 0; steps < n && length(seg[k]) < kPointLength; ++steps) {
            int q = next(k);
            if (!joined(seg[k], seg[q])) break;
            k = q;
        }
        return k;
    }
};

bool parallel(const TOutlineSegment& s, const TOutlineSegment& t) {
    const double ax = s.x2 - s.x1, ay = s.y2 - s.y1, bx = t.x2 - t.x1, by = t.y2 - t.y1;
    return std::fabs(ax * by - ay * bx) <= 1e-12 * std::hypot(ax, ay) * std::hypot(bx, by);
}

}  // namespace

void getline(const TOutlineSegment* src, int n, bool plain, double d, SegmentPath& dst) {
    if (n < 0) return;
    n = std::min(n, model::kMaxSegments);
    SegmentPath copy;
    // dst entries are overwritten while later corners still read src, so an in-place call reads
    // from a copy of entries 0..n+1.
    if (src == dst.data()) {  // offsetting a list in place: read from a snapshot
        std::copy(src, src + n + 2, copy.begin());
        src = copy.data();
    }
    const WrappedList list{src, n};
    // k = 0 and k = n both see the last and first segments. The first writes dst[1].x1 and the
    // second writes dst[n].x2, so the closing corner reaches both ends of the list.
    for (int k = 0; k <= n; ++k) {
        const TOutlineSegment& s = list.at(k);
        const TOutlineSegment& t = list.at(k + 1);
        // s and t decide whether the corner is joined; S and T, the nearest segments of real
        // length, give the directions.
        const int si = list.realBefore(k), ti = list.realAfter(k + 1);
        const TOutlineSegment& S = src[si];
        const TOutlineSegment& T = src[ti];
        const PointD r2 = getp(S.x2, S.y2, S.x1, S.y1, d);
        const PointD r3 = getp(T.x1, T.y1, T.x2, T.y2, d);
        PointD end = r2, start = r3;
        if (joined(s, t) && !plain) {
            const bool sPoint = length(S) < kPointLength, tPoint = length(T) < kPointLength;
            PointD m;
            if (sPoint && !tPoint) {
                m = r3;
            } else if (tPoint) {
                m = r2;
            } else if (parallel(S, T)) {
                m = {(r2.x + r3.x) / 2, (r2.y + r3.y) / 2};  // collinear: r2 and r3 coincide
            } else {
                // r1 and r4 are the far ends of the two offset lines, and the mitre is where those
                // lines cross.
                const PointD r1 = getp(S.x1, S.y1, S.x2, S.y2, d);
                const PointD r4 = getp(T.x2, T.y2, T.x1, T.y1, d);
                m = getsec(r1.x, r1.y, r2.x, r2.y, r3.x, r3.y, r4.x, r4.y);
                if (!std::isfinite(m.x) || !std::isfinite(m.y)) m = {(r2.x + r3.x) / 2, (r2.y + r3.y) / 2};
            }
            end = start = m;
        }
        dst[static_cast<size_t>(k)].x2 = end.x;
        dst[static_cast<size_t>(k)].y2 = end.y;
        dst[static_cast<size_t>(k) + 1].x1 = start.x;
        dst[static_cast<size_t>(k) + 1].y1 = start.y;
    }
}

double geta(double x1, double y1, double x2, double y2) {
    constexpr double pi = std::numbers::pi;
    const double dx = x1 - x2, dy = y1 - y2;
    // a starts as the angle to the x axis from atan(|dy/dx|) and is moved into its quadrant by the
    // signs of dx and dy, which are start minus end. Example: (0,0) to (1,0) gives dx = -1, so a =
    // 0 becomes pi, and the result is -2pi.
    double a = std::fabs(dx) < 1e-06 ? pi / 2 : std::atan(std::fabs(dy / dx));
    if (std::fabs(dy) < 1e-06) a = 0;
    if (dx < 0) a = pi - a;
    if (dy < 0) a = 2 * pi - a;
    return -a - pi;
}

void poly(double x1, double y1, double x2, double y2, double x3, double y3, double x4, double y4,
          raster::Bitmap& canvas, int32_t cx, int32_t cy, int32_t formSizeMm, TColor color) {
    // Example: cx = cy = 75 and formSizeMm = 50 give s = 150, so 10 mm lies 30 px from the centre.
    const double s = cy < cx ? 2.0 * cy : 2.0 * cx;
    auto px = [&](double v) { return roundEven(s * v / formSizeMm); };
    poly2(pixelAt(cx, px(x1)), pixelAt(cy, px(y1)), pixelAt(cx, px(x2)), pixelAt(cy, px(y2)), pixelAt(cx, px(x3)),
          pixelAt(cy, px(y3)), pixelAt(cx, px(x4)), pixelAt(cy, px(y4)), canvas, color);
}

void poly2(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3, int32_t y3, int32_t x4,
           int32_t y4, raster::Bitmap& canvas, TColor color) {
    const raster::Point pts[4] = {{x1, y1}, {x2, y2}, {x3, y3}, {x4, y4}};
    raster::fillPolygon(canvas, pts, 4, color);
}

}  // namespace orvex::geometry
