/*
 * Reference rasterizers for lines, polygons and ellipses that decide each pixel on its own,
 * scanning only the shape's bounding box clipped to the bitmap. A line pixel is the one nearest
 * the true segment at each step along the major axis, computed in 128-bit integers so products of
 * 64-bit differences cannot overflow. A polygon pixel is in when the even-odd crossing count says
 * so or when it lies on one of the edges as a line would draw it. An ellipse pixel is decided from
 * its centre's offset by the detail helpers, plus the middle column or columns.
 */
#include "core/raster/canvas_reference.h"

#include <algorithm>
#include <cstdint>

namespace orvex::raster {

namespace {

__extension__ typedef __int128 Int128;

// C++ division truncates towards zero, so a negative quotient with a remainder is one too high: a
// = -7, b = 2 gives q = -3, corrected to -4.
Int128 floorDiv(Int128 a, Int128 b) {  // b > 0
    Int128 q = a / b;
    return (a % b != 0 && a < 0) ? q - 1 : q;
}

// The integer nearest to p/q (q != 0), ties to the smaller one.
Int128 nearestTiesDown(Int128 p, Int128 q) {
    // Flipping both signs keeps p/q and gives floorDiv the positive divisor it requires.
    if (q < 0) {
        p = -p;
        q = -q;
    }
    // Computes floor((2p + q - 1) / 2q): p = 3, q = 2 (1.5) gives floor(7/4) = 1, the lower of the
    // tie, while p = 7, q = 4 (1.75) gives floor(17/8) = 2.
    return floorDiv(2 * p + q - 1, 2 * q);
}

// Is (x, y) a pixel of the segment P-Q, both ends included? Along the major
// axis every position between the ends has exactly one pixel: the one nearest
// the true line.
bool onSegment(const Point& p, const Point& q, int64_t x, int64_t y) {
    const int64_t dx = int64_t(q.x) - p.x, dy = int64_t(q.y) - p.y;
    if (dx == 0 && dy == 0) return x == p.x && y == p.y;
    // With |dx| >= |dy| the x axis is major, so an exact diagonal is stepped along x.
    if ((dx < 0 ? -dx : dx) >= (dy < 0 ? -dy : dy)) {
        if (x < std::min(p.x, q.x) || x > std::max(p.x, q.x)) return false;
        // P(0,0) to Q(4,1): at x = 2 the true y is 0.5, which ties down to 0; at x = 3 it is 0.75,
        // which rounds to 1.
        return y == p.y + nearestTiesDown(Int128(x - p.x) * dy, dx);
    }
    if (y < std::min(p.y, q.y) || y > std::max(p.y, q.y)) return false;
    return x == p.x + nearestTiesDown(Int128(y - p.y) * dx, dy);
}

// Even-odd test: count the edges crossing row y (lower end <= y < upper end)
// at or left of x.
bool insidePolygon(const Point* pts, int count, int64_t x, int64_t y) {
    bool inside = false;
    for (int i = 0; i < count; ++i) {
        Point a = pts[i], b = pts[(i + 1) % count];
        if (a.y > b.y) std::swap(a, b);
        // Half-open rows skip horizontal edges and count a vertex shared by two edges once. After
        // the swap b.y - a.y > 0, so cross-multiplying keeps the inequality's direction.
        if (!(a.y <= y && y < b.y)) continue;
        // crossing = a.x + (y - a.y)(b.x - a.x)/(b.y - a.y) <= x
        if (Int128(x - a.x) * (int64_t(b.y) - a.y) >= Int128(y - a.y) * (int64_t(b.x) - a.x))
            inside = !inside;
    }
    return inside;
}

struct Box {
    int64_t x0, y0, x1, y1;  // half-open, clipped to the bitmap
};
// Can return an empty box (x0 >= x1 or y0 >= y1) for a shape off the bitmap; the callers' loops
// then draw nothing.
Box clipBox(const Bitmap& bm, int64_t x0, int64_t y0, int64_t x1, int64_t y1) {
    return {std::max<int64_t>(x0, 0), std::max<int64_t>(y0, 0), std::min<int64_t>(x1, bm.width()),
            std::min<int64_t>(y1, bm.height())};
}

}  // namespace

// The end point (x2, y2) is left undrawn, even when it is also the start point.
void drawLineReference(Bitmap& bitmap, int x1, int y1, int x2, int y2, TColor color) {
    const Point p{x1, y1}, q{x2, y2};
    // The +1 makes the far corner inclusive, and it is done in 64 bits so INT_MAX coordinates do
    // not overflow.
    const Box box = clipBox(bitmap, std::min(x1, x2), std::min(y1, y2), int64_t(std::max(x1, x2)) + 1,
                            int64_t(std::max(y1, y2)) + 1);
    for (int64_t y = box.y0; y < box.y1; ++y)
        for (int64_t x = box.x0; x < box.x1; ++x)
            if (onSegment(p, q, x, y) && !(x == x2 && y == y2))
                bitmap.setPixel(static_cast<int>(x), static_cast<int>(y), color);
}

void fillPolygonReference(Bitmap& bitmap, const Point* pts, int count, TColor color) {
    // A null array or a non-positive count draws nothing.
    if (pts == nullptr || count <= 0) return;
    int64_t minX = pts[0].x, maxX = pts[0].x, minY = pts[0].y, maxY = pts[0].y;
    for (int i = 0; i < count; ++i) {
        minX = std::min<int64_t>(minX, pts[i].x);
        maxX = std::max<int64_t>(maxX, pts[i].x);
        minY = std::min<int64_t>(minY, pts[i].y);
        maxY = std::max<int64_t>(maxY, pts[i].y);
    }
    const Box box = clipBox(bitmap, minX, minY, maxX + 1, maxY + 1);
    for (int64_t y = box.y0; y < box.y1; ++y)
        for (int64_t x = box.x0; x < box.x1; ++x) {
            // Rows at a polygon's largest y get no crossings under the half-open rule, so the edge
            // pixels are added as a line would draw them; the loop stops at the first hit.
            bool covered = insidePolygon(pts, count, x, y);
            for (int i = 0; i < count && !covered; ++i)
                covered = onSegment(pts[i], pts[(i + 1) % count], x, y);
            if (covered) bitmap.setPixel(static_cast<int>(x), static_cast<int>(y), color);
        }
}

void fillEllipseReference(Bitmap& bitmap, int left, int top, int right, int bottom, TColor color) {
    // An empty or inverted rectangle draws nothing; right and bottom are exclusive.
    if (right <= left || bottom <= top) return;
    const double xc = (double(left) + double(right)) / 2, yc = (double(top) + double(bottom)) / 2;
    const double a = (double(right) - double(left)) / 2, b = (double(bottom) - double(top)) / 2;
    const int64_t w = int64_t(right) - left;
    // An odd width gives one middle column and an even width gives two: w = 5 from 0 gives 2 and
    // 2, while w = 4 gives 1 and 2. These columns are filled on every row of the box.
    const int64_t midL = left + (w - 1) / 2, midR = left + w / 2;
    const Box box = clipBox(bitmap, left, top, right, bottom);
    for (int64_t y = box.y0; y < box.y1; ++y) {
        // The row's term comes from the pixel centre and is computed once for the whole row.
        const double rowTerm = detail::ellipseTerm((double(y) + 0.5) - yc, b);
        for (int64_t x = box.x0; x < box.x1; ++x)
            if (x == midL || x == midR || detail::ellipsePixelCovered((double(x) + 0.5) - xc, a, rowTerm))
                bitmap.setPixel(static_cast<int>(x), static_cast<int>(y), color);
    }
}

}  // namespace orvex::raster
