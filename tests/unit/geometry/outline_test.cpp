/*
 * Checks the outline helpers that turn a TOutline into geometry: millimetre and pixel conversion,
 * the builders that fill the 1-based outlineSegments of a regular polygon or rectangle, the
 * readiness rule for each outline kind, and freeRadius, the distance from the centre to the
 * nearest point of the outline. Each test fills a TOutline by hand and runs a builder before
 * querying it, because freeRadius on a segment kind reads only what a builder or the test wrote
 * into outlineSegments. The last test runs getradius on the start-up design to show the result
 * being stored in the design.
 */
#include "core/geometry/outline.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "core/geometry/units.h"
#include "core/model/startup_design.h"

namespace orvex::geometry {
namespace {

using model::TOutline;

TEST(Units, MmToPixelsTiesToEven) {
    struct Case { int32_t s; double v; int32_t form; int32_t px; };
    const Case cases[] = {
        {150, 19, 40, 71},    // 71.25
        {150, 1.5, 50, 4},    // 4.5 -> 4
        {150, 2.5, 50, 8},    // 7.5 -> 8
        {150, -1.5, 50, -4},
        {1000, 19, 40, 475},
        {1000, 18.6, 40, 465},
        {2800, 0.3, 40, 21},
        {140, 19, 40, 66},    // 66.5 -> 66
    };
    for (const auto& c : cases) EXPECT_EQ(mmtop(c.s, c.v, c.form), c.px) << c.s << " " << c.v;
}

// The expected values equal p·form/150, so mmtop at s = 150 undoes this: 1·40/150 = 4/15 and
// -75·40/150 = -20.
TEST(Units, PixelsToMm) {
    EXPECT_DOUBLE_EQ(ptomm(1, 40), 4.0 / 15.0);
    EXPECT_DOUBLE_EQ(ptomm(-75, 40), -20.0);
    EXPECT_DOUBLE_EQ(ptomm(0, 40), 0.0);
}

// Degrees from atan2 with y as given, so on the screen, where y grows downward, -90 is straight up
// and 150 is lower left.
double angleOf(double x, double y) { return std::atan2(y, x) * 180 / std::numbers::pi; }

// A clicked triangle begins at the lower-left corner (150°), then the top (-90°), then the lower
// right (30°). A typed triangle begins at the top instead.
TEST(RegularPolygon, TriangleStartsAtLowerLeftWhenClickedAndAtTopWhenTyped) {
    TOutline o;
    o.outlineRadius = 10;
    o.polygonCornerCount = 3;
    buildRegularPolygon(o, clickStartIndex(3));
    ASSERT_EQ(o.segmentCount, 3);
    EXPECT_NEAR(angleOf(o.outlineSegments[1].x1, o.outlineSegments[1].y1), 150, 1e-9);
    EXPECT_NEAR(angleOf(o.outlineSegments[2].x1, o.outlineSegments[2].y1), -90, 1e-9);
    EXPECT_NEAR(angleOf(o.outlineSegments[3].x1, o.outlineSegments[3].y1), 30, 1e-9);
    buildRegularPolygon(o, kTypedStartIndex);
    EXPECT_NEAR(angleOf(o.outlineSegments[1].x1, o.outlineSegments[1].y1), -90, 1e-9);
}

TEST(RegularPolygon, SquareOrdersAndClosure) {
    TOutline o;
    o.outlineRadius = 10;
    o.polygonCornerCount = 4;
    // The expected points run bottom, left, top, right, each 10 from the centre on an axis.
    buildRegularPolygon(o, clickStartIndex(4));  // s = 2: bottom -> left -> top -> right
    const double expect[4][2] = {{0, 10}, {-10, 0}, {0, -10}, {10, 0}};
    for (int k = 1; k <= 4; ++k) {
        EXPECT_NEAR(o.outlineSegments[k].x1, expect[k - 1][0], 1e-12) << k;
        EXPECT_NEAR(o.outlineSegments[k].y1, expect[k - 1][1], 1e-12) << k;
        // k % 4 + 1 turns 4 into 1, so the last side is checked to end where the first begins and
        // the outline is closed.
        const auto& next = o.outlineSegments[k % 4 + 1];
        EXPECT_NEAR(o.outlineSegments[k].x2, next.x1, 1e-12);
        EXPECT_NEAR(o.outlineSegments[k].y2, next.y1, 1e-12);
    }
    buildRegularPolygon(o, kTypedStartIndex);  // top -> right -> bottom -> left
    EXPECT_NEAR(o.outlineSegments[1].y1, -10, 1e-12);
    EXPECT_NEAR(o.outlineSegments[1].x2, 10, 1e-12);
}

// With y growing downward this order is clockwise: the top edge left to right, then down the right
// edge, back along the bottom and up the left.
TEST(Rectangle, SegmentsClockwiseFromTopLeft) {
    TOutline o;
    o.outlineRadiusX = 10;
    o.outlineRadiusY = 5;
    buildRectangle(o);
    ASSERT_EQ(o.segmentCount, 4);
    EXPECT_EQ(o.outlineSegments[1], (model::TOutlineSegment{-10, -5, 10, -5}));
    EXPECT_EQ(o.outlineSegments[2], (model::TOutlineSegment{10, -5, 10, 5}));
    EXPECT_EQ(o.outlineSegments[3], (model::TOutlineSegment{10, 5, -10, 5}));
    EXPECT_EQ(o.outlineSegments[4], (model::TOutlineSegment{-10, 5, -10, -5}));
}

// Circle, ellipse, polygon and rectangle count only once outlineSet is 1, whatever their segment
// count. A polyline needs one segment when not drawing, but two while drawing, since the last one
// still follows the mouse. With no outline it is always ready.
TEST(OutlineReady, Rules) {
    struct Case { uint8_t kind, set, drawing; int32_t n; bool ready; };
    const Case cases[] = {
        {model::kOutlineCircle, 1, 0, 0, true},
        {model::kOutlineCircle, 0, 0, 0, false},
        {model::kOutlineEllipse, 0, 0, 0, false},
        {model::kOutlinePolygon, 0, 0, 3, false},
        {model::kOutlineRectangle, 1, 0, 4, true},
        {model::kOutlinePolyline, 0, 0, 0, false},  // nothing drawn
        {model::kOutlinePolyline, 0, 1, 1, false},  // first segment still follows the mouse
        {model::kOutlinePolyline, 0, 0, 1, true},   // rubber band stopped
        {model::kOutlinePolyline, 0, 1, 2, true},   // one finished segment plus the open one
        {model::kOutlineNone, 0, 0, 0, true},
    };
    for (const auto& c : cases) {
        TOutline o;
        o.outlineKind = c.kind;
        o.outlineSet = c.set;
        o.polylineDrawing = c.drawing;
        o.segmentCount = c.n;
        EXPECT_EQ(outlineReady(o), c.ready) << int(c.kind) << " " << int(c.set) << " " << c.n;
    }
}

// For an ellipse the expected value is the smaller semi-axis (12 and 8 give 8, 7 and 8 give 7).
// For a circle it is its radius, and for no outline it is the fallback argument unchanged.
TEST(FreeRadius, AnalyticKinds) {
    TOutline o;
    o.outlineKind = model::kOutlineEllipse;
    o.outlineRadiusX = 12;
    o.outlineRadiusY = 8;
    EXPECT_EQ(freeRadius(o, 0), 8);
    o.outlineRadiusX = 7;
    EXPECT_EQ(freeRadius(o, 0), 7);
    o.outlineRadiusX = 8;
    EXPECT_EQ(freeRadius(o, 0), 8);
    o.outlineKind = model::kOutlineCircle;
    o.outlineRadius = 19;
    EXPECT_EQ(freeRadius(o, 0), 19);
    o.outlineKind = model::kOutlineNone;
    EXPECT_EQ(freeRadius(o, 3.5), 3.5);
}

// The tolerance of 0.01 allows for sampling. A 10 by 5 rectangle gives its half height 5, and a
// square with corner radius 10 gives 10·cos 45° ≈ 7.07, the distance to the middle of a side.
TEST(FreeRadius, SampledSegmentKinds) {
    TOutline o;
    o.outlineKind = model::kOutlineRectangle;
    o.outlineRadiusX = 10;
    o.outlineRadiusY = 5;
    buildRectangle(o);
    EXPECT_NEAR(freeRadius(o, 0), 5, 0.01);
    o.outlineKind = model::kOutlinePolygon;
    o.outlineRadius = 10;
    o.polygonCornerCount = 4;
    buildRegularPolygon(o, 0);
    EXPECT_NEAR(freeRadius(o, 0), 10 * std::cos(std::numbers::pi / 4), 0.01);
}

// Segment 1 passes (0, -3), so the nearest distance is 3. The zero-length segment must add no NaN,
// and a lone point gives its own distance, 2.
TEST(FreeRadius, ZeroLengthSegmentsDoNotBreakIt) {
    TOutline o;
    o.outlineKind = model::kOutlinePolyline;
    o.segmentCount = 3;
    o.outlineSegments[1] = {-5, -3, 5, -3};
    o.outlineSegments[2] = {5, -3, 5, -3};  // clicked twice on the same point
    o.outlineSegments[3] = {5, -3, 5, 4};
    const double r = freeRadius(o, 0);
    EXPECT_TRUE(std::isfinite(r));
    EXPECT_NEAR(r, 3, 0.01);
    o.segmentCount = 1;
    o.outlineSegments[1] = {2, 0, 2, 0};  // only a point
    EXPECT_DOUBLE_EQ(freeRadius(o, 0), 2);
}

// The free radius is the nearest 0.01 mm sample of each segment; it is
// worked out at the foot of the perpendicular instead of walking every
// sample, and must give what the walk gives: segments through the centre,
// beside it, wholly on one side, short, long and kilometres away.
TEST(FreeRadius, EqualsTheNearestSampleOfTheWalk) {
    // Takes the first sample 0.01 mm past the start, not at the start. It stops before passing the
    // end but always takes one sample, so a segment shorter than 0.01 is sampled beyond its end:
    // for {0, 0, 0.005, 0} the sample lies at x = 0.01 and the expected radius is 0.01, not 0. m =
    // -1 marks "no sample yet", and the guard caps the walk at two million samples.
    auto walk = [](const model::TOutlineSegment& s) {
        const double dx = s.x2 - s.x1, dy = s.y2 - s.y1, len = std::sqrt(dx * dx + dy * dy);
        double t = 0, m = -1;
        long guard = 0;
        do {
            t += 0.01;
            const double px = s.x1 + dx * t / len, py = s.y1 + dy * t / len;
            if (m == -1 || px * px + py * py < m) m = px * px + py * py;
        } while (t + 0.01 < len && ++guard < 2000000);
        return std::sqrt(m);
    };
    const model::TOutlineSegment cases[] = {
        {-5, -3, 5, -3},       {5, -3, 5, 4},           {-40, 0.004, 40, 0.004}, {3, 3, 9, 9},
        {9, 9, 3, 3},          {0.001, 0, 0.012, 0},    {0, 0, 0.005, 0},        {-0.3, 7, 0.3, 7},
        {-1e4, 1, 1e4, 1.5},   {2e4, -2e4, 2.5e4, 1e4}, {10, 0.0049, -10, 0.0051}, {-7, -7, 7, 7.000001},
    };
    for (const auto& s : cases) {
        TOutline o;
        o.outlineKind = model::kOutlinePolyline;
        o.segmentCount = 1;
        o.outlineSegments[1] = s;
        EXPECT_NEAR(freeRadius(o, 0), walk(s), 1e-7) << s.x1 << "," << s.y1 << " " << s.x2 << "," << s.y2;
    }
}

// The start-up outline is the radius-19 circle, so getradius stores 19 as innerRadius.
TEST(FreeRadius, GetradiusWritesTheDesign) {
    model::TSealDesign d = model::makeStartupDesign();
    getradius(d);
    EXPECT_EQ(d.innerRadius, 19.0);
}

}  // namespace
}  // namespace orvex::geometry
