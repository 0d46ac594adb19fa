/*
 * Checks the path primitives: getp, which moves a point of a segment along its normal; getsec,
 * which intersects two lines; geta, which gives a segment's angle; getline, which offsets a chain
 * of 1-based segments inward with mitred joins; and poly, which fills a quadrilateral given in
 * millimetres. getline's offset corners are the getsec intersections of neighbouring getp offsets,
 * so the getline tests check the same points through whole rectangles, open chains and degenerate
 * segments.
 */
#include "core/geometry/path.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "core/raster/canvas.h"

namespace orvex::geometry {
namespace {

using model::TOutlineSegment;
constexpr double pi = std::numbers::pi;

// A positive d moves the first point towards the origin whichever way the segment runs:
// (0,-10)→(10,-10) with d = 1 gives (0,-9). For a line through the origin both sides are equally
// near, and the result goes to -y for d = 1 and to +y for d = -1. A zero-length segment returns
// its point.
TEST(Getp, PositiveDistanceAlwaysMovesTowardsTheCentre) {
    struct Case { double x1, y1, x2, y2, d, x, y; };
    const Case cases[] = {
        {0, -10, 10, -10, 1, 0, -9},
        {10, -10, 0, -10, 1, 10, -9},
        {0, -10, 10, -10, -1, 0, -11},
        {0, 0, 10, 0, 1, 0, -1},     // both sides equally far: C
        {0, 0, 10, 0, -1, 0, 1},     // C again, whatever the sign
        {3, 4, 3, 4, 2.5, 3, 4},     // zero length: the point itself
        {10, 0, 10, 5, 0, 10, 0},
    };
    for (const auto& c : cases) {
        PointD p = getp(c.x1, c.y1, c.x2, c.y2, c.d);
        EXPECT_DOUBLE_EQ(p.x, c.x) << c.x1 << "," << c.y1 << " d=" << c.d;
        EXPECT_DOUBLE_EQ(p.y, c.y) << c.x1 << "," << c.y1 << " d=" << c.d;
    }
}

// The two diagonals of the 10 mm square meet at (5,5). A first line whose x changes by no more
// than 1e-6 takes the vertical branch, so x = 3 is kept and only y is solved from the second line.
TEST(Getsec, BothBranches) {
    PointD p = getsec(0, 0, 10, 10, 0, 10, 10, 0);
    EXPECT_NEAR(p.x, 5, 1e-12);
    EXPECT_NEAR(p.y, 5, 1e-12);
    p = getsec(3, -5, 3, 5, -1, 2, 1, 2);  // first line vertical: second branch
    EXPECT_NEAR(p.x, 3, 1e-12);
    EXPECT_NEAR(p.y, 2, 1e-12);
    p = getsec(3, -5, 3 + 1e-6, 5, -1, 2, 1, 2);  // exactly at the threshold: still the second branch
    EXPECT_NEAR(p.x, 3, 1e-6);
    EXPECT_NEAR(p.y, 2, 1e-7);
}

// Each expected angle lies between -5π/2 and -π: pointing right gives -2π, up (negative y) gives
// -3π/2, down gives -5π/2, and a zero-length segment gives -π.
TEST(Geta, ScreenAngles) {
    struct Case { double x1, y1, x2, y2, a; };
    const Case cases[] = {
        {0, 0, 1, 0, -2 * pi}, {0, 0, 0, -1, -3 * pi / 2}, {0, 0, -1, 0, -pi},
        {0, 0, 0, 1, -5 * pi / 2}, {0, 0, 1, 1, -9 * pi / 4}, {2, 2, 2, 2, -pi},
        {0, 0, -1, -1, -5 * pi / 4},
    };
    for (const auto& c : cases) EXPECT_NEAR(geta(c.x1, c.y1, c.x2, c.y2), c.a, 1e-12) << c.x2 << "," << c.y2;
}

// Builds the same clockwise order as buildRectangle, in slots 1 to 4, with slot 0 left zero.
SegmentPath rectangle(double a, double b) {
    SegmentPath p{};
    p[1] = {-a, -b, a, -b};
    p[2] = {a, -b, a, b};
    p[3] = {a, b, -a, b};
    p[4] = {-a, b, -a, -b};
    return p;
}

void expectSeg(const TOutlineSegment& s, double x1, double y1, double x2, double y2) {
    EXPECT_NEAR(s.x1, x1, 1e-9);
    EXPECT_NEAR(s.y1, y1, 1e-9);
    EXPECT_NEAR(s.x2, x2, 1e-9);
    EXPECT_NEAR(s.y2, y2, 1e-9);
}

// With mitred joins each side moves 1 inward and neighbouring offset lines are cut at their
// intersection, so the 10 by 5 half-size rectangle becomes 9 by 4 with shared corners.
TEST(Getline, MitredRectangleShrinksToTheInnerRectangle) {
    SegmentPath src = rectangle(10, 5), dst{};
    getline(src.data(), 4, false, 1, dst);
    expectSeg(dst[1], -9, -4, 9, -4);
    expectSeg(dst[2], 9, -4, 9, 4);
    expectSeg(dst[3], 9, 4, -9, 4);
    expectSeg(dst[4], -9, 4, -9, -4);
    EXPECT_EQ(src, rectangle(10, 5));  // the source is untouched
}

// With the plain flag each segment only shifts along its normal and keeps its length, so the top
// edge still spans -10 to 10 at y = -4 and the corners no longer meet.
TEST(Getline, PlainKeepsLengthAndShiftsAlongTheNormal) {
    SegmentPath src = rectangle(10, 5), dst{};
    getline(src.data(), 4, true, 1, dst);
    expectSeg(dst[1], -10, -4, 10, -4);
    expectSeg(dst[2], 9, -5, 9, 5);
}

// Passing the source as the destination must give the same segments as writing to a separate path.
TEST(Getline, InPlaceOffsetEqualsCopy) {
    SegmentPath a = rectangle(10, 5), b{};
    getline(a.data(), 4, false, 1, b);
    getline(a.data(), 4, false, 1, a);
    for (int k = 1; k <= 4; ++k) EXPECT_EQ(a[k], b[k]);
}

// An open chain's free ends are offset square to their own segment; the end of segment 2 is getp
// from its last point back towards its start. Only the join is mitred, and it stays on y = -9.
TEST(Getline, OpenPolylineMitresTheJoinOnlyAndKeepsSquareEnds) {
    SegmentPath src{}, dst{};
    src[1] = {-10, -10, 0, -10};
    src[2] = {0, -10, 10, -20};
    getline(src.data(), 2, false, 1, dst);
    expectSeg(dst[1], -10, -9, dst[1].x2, dst[1].y2);  // free start: perpendicular offset
    PointD endFree = getp(10, -20, 0, -10, 1);
    EXPECT_NEAR(dst[2].x2, endFree.x, 1e-12);
    EXPECT_NEAR(dst[2].y2, endFree.y, 1e-12);
    EXPECT_EQ(dst[1].x2, dst[2].x1);  // the mitre is shared
    EXPECT_EQ(dst[1].y2, dst[2].y1);
    EXPECT_NEAR(dst[1].y2, -9, 1e-12);  // on the offset line of segment 1
}

TEST(Getline, JoinToleranceIsStrict) {
    for (double gap : {0.00009, 0.0001, 0.0002}) {
        SegmentPath src{}, dst{};
        src[1] = {-10, -10, 0, -10};
        src[2] = {gap, -10, 10, -20};
        getline(src.data(), 2, false, 1, dst);
        bool mitred = dst[1].x2 == dst[2].x1 && dst[1].y2 == dst[2].y1;
        EXPECT_EQ(mitred, gap < 0.0001) << gap;
    }
}

// Parallel offset lines have no intersection, so the join takes the shared offset point (0,-9) and
// stays finite.
TEST(Getline, CollinearJoinUsesTheCommonOffsetPoint) {
    SegmentPath src{}, dst{};
    src[1] = {-10, -10, 0, -10};
    src[2] = {0, -10, 10, -10};
    getline(src.data(), 2, false, 1, dst);
    EXPECT_NEAR(dst[1].x2, 0, 1e-12);
    EXPECT_NEAR(dst[1].y2, -9, 1e-12);
    EXPECT_EQ(dst[2].x1, dst[1].x2);
    EXPECT_TRUE(std::isfinite(dst[2].y1));
}

// The zero-length middle segment has no normal of its own, so the corner at (10,-10) is mitred
// from segments 1 and 3 to (9,-9), and segment 2 collapses onto that point.
TEST(Getline, ZeroLengthSegmentsBorrowTheirNeighboursOffset) {
    SegmentPath src{}, dst{};
    src[1] = {-10, -10, 10, -10};
    src[2] = {10, -10, 10, -10};  // a double click
    src[3] = {10, -10, 10, 10};
    getline(src.data(), 3, false, 1, dst);
    for (int k = 1; k <= 3; ++k) {
        EXPECT_TRUE(std::isfinite(dst[k].x1) && std::isfinite(dst[k].y1) && std::isfinite(dst[k].x2) &&
                    std::isfinite(dst[k].y2))
            << k;
    }
    // The corner between segment 1 and 3 is mitred through the point segment.
    const PointD m{9, -9};
    EXPECT_NEAR(dst[1].x2, m.x, 1e-9);
    EXPECT_NEAR(dst[1].y2, m.y, 1e-9);
    EXPECT_NEAR(dst[2].x1, m.x, 1e-9);
    EXPECT_NEAR(dst[2].x2, m.x, 1e-9);
    EXPECT_NEAR(dst[3].x1, m.x, 1e-9);
    EXPECT_NEAR(dst[3].y1, m.y, 1e-9);
}

// No segment has a direction here, yet every point must stay finite.
TEST(Getline, AllPointsStayFinite) {
    SegmentPath src{}, dst{};
    src[1] = {1, 1, 1, 1};
    src[2] = {1, 1, 1, 1};
    getline(src.data(), 2, false, 1, dst);
    EXPECT_TRUE(std::isfinite(dst[1].x1) && std::isfinite(dst[2].x2));
}

// At 2.5 px per mm the 4 mm square around the centre lands on pixels 100 to 110 across and 50 to
// 60 down, both ends filled, which is what poly2 draws from those pixels directly.
TEST(Poly, UsesTheEvenExtentOfTheSmallerHalfSide) {
    // 200 x 100 target: cx 100, cy 50, s = 100 px for 40 mm (2.5 px per mm).
    raster::Bitmap a(200, 100), b(200, 100);
    poly(0, 0, 4, 0, 4, 4, 0, 4, a, 100, 50, 40, clBlack);
    poly2(100, 50, 110, 50, 110, 60, 100, 60, b, clBlack);
    EXPECT_EQ(a, b);
    EXPECT_EQ(a.pixel(100, 50), clBlack);
    EXPECT_EQ(a.pixel(110, 60), clBlack);
    EXPECT_EQ(a.pixel(111, 60), clWhite);
}

}  // namespace
}  // namespace orvex::geometry
