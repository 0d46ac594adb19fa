/*
 * Checks the picture ring drawn by lineit along each outline kind. A parameterized test compares
 * lineit's output pixel for pixel with referencePictureRing for circles, ellipses, polygons,
 * rectangles and a polyline. It also covers a zero count, a negative count, and the uniform and
 * each-side modes. designFor builds each case's outline geometry on top of the startup design, and
 * testPicture supplies an asymmetric pattern so that a swapped row or column shows. Further tests
 * cover how a shared count splits over the sides, white and empty pictures, zero-size outlines,
 * and absurd radii that must still finish.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <random>
#include <string>

#include "core/geometry/outline.h"
#include "core/model/builtin_pictures.h"
#include "core/model/startup_design.h"
#include "core/render/picture_ring_reference.h"
#include "core/render/renderer.h"

namespace orvex::render {
namespace {

using model::TSealDesign;
using raster::Bitmap;
using raster::PixelFormat;

// One row of the parameter table. Width, start, count and the two flags go unchanged to both
// lineit and the reference, and size is the side of the square target in pixels.
struct RingCase {
    std::string name;
    uint8_t kind;
    int corners;       // polygon
    double rx, ry;     // ellipse / rectangle
    double width;
    double start;
    int count;
    bool uniform, eachSide;
    int size;
};
// Makes gtest print a failing case by its name instead of its raw bytes.
void PrintTo(const RingCase& c, std::ostream* os) { *os << c.name; }

TSealDesign designFor(const RingCase& c) {
    TSealDesign d = model::makeStartupDesign();
    d.outline.outlineKind = c.kind;
    d.outline.outlineRadius = 19;
    d.outline.outlineRadiusX = c.rx;
    d.outline.outlineRadiusY = c.ry;
    // Each kind needs its geometry built before rendering. Polygons and rectangles are built from
    // their settings, the polyline gets three chained segments, and circles and ellipses need only
    // their radii.
    if (c.kind == model::kOutlinePolygon) {
        d.outline.polygonCornerCount = c.corners;
        geometry::buildRegularPolygon(d.outline, geometry::clickStartIndex(c.corners));
    } else if (c.kind == model::kOutlineRectangle) {
        geometry::buildRectangle(d.outline);
    } else if (c.kind == model::kOutlinePolyline) {
        // Each segment starts where the previous one ends, giving an open three-segment path.
        d.outline.segmentCount = 3;
        d.outline.outlineSegments[1] = {-15, 5, -5, -12};
        d.outline.outlineSegments[2] = {-5, -12, 12, -8};
        d.outline.outlineSegments[3] = {12, -8, 14, 10};
    }
    return d;
}

// A picture with structure in both directions, so a wrong column or row shows.
Bitmap testPicture() {
    Bitmap p(7, 5, PixelFormat::Mono1);
    // A fixed seed keeps the pattern identical on every run, so fast and slow see the same
    // picture.
    std::mt19937 rng(7);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 7; ++x)
            if (rng() % 3 == 0) p.setPixel(x, y, clBlack);
    p.setPixel(0, 2, clBlack);  // column 0 inked: a count of 0 repeats it all round
    return p;
}

class PictureRingMatchesReference : public testing::TestWithParam<RingCase> {};

TEST_P(PictureRingMatchesReference, PixelForPixel) {
    const RingCase& c = GetParam();
    TSealDesign d = designFor(c);
    bool first = true;  // the test picture always leaves ink; the triangle may not at a count of 0
    // Each case runs with two pictures: the random pattern and the built-in triangle.
    for (const Bitmap& picture : {testPicture(), model::builtinTriangle()}) {
        Bitmap fast(c.size, c.size, PixelFormat::Rgb555), slow(c.size, c.size, PixelFormat::Rgb555);
        Renderer r(d);
        // Removing the radius limit keeps lineit's fit test from skipping the ring, since the
        // reference draws it regardless.
        r.context().radiusLimit = kNoRadiusLimit;
        model::TPictureRingSettings s{c.width, c.count, uint8_t(c.uniform), uint8_t(c.eachSide)};
        // Both calls get the same count, width, start and colour.
        r.lineit(picture, c.count, c.width, 0, c.start, 0, fast, makeColor(0, 0, 200), true, s, false);
        referencePictureRing(d, picture, c.count, c.width, c.start, slow, makeColor(0, 0, 200), c.uniform, c.eachSide);
        // ASSERT stops the case at the first mismatch, before the ink count.
        ASSERT_EQ(fast, slow);
        int ink = 0;
        for (int y = 0; y < c.size; ++y)
            for (int x = 0; x < c.size; ++x) ink += fast.pixel(x, y) != clWhite;
        if (first) {
            // Only the test picture must leave ink. The triangle may draw nothing at a count of 0.
            EXPECT_GT(ink, 0);
        }
        first = false;
    }
}

// The case names become the test names. The sizes include odd values such as 257, 301 and 333, so
// odd centres are covered too.
INSTANTIATE_TEST_SUITE_P(
    Outlines, PictureRingMatchesReference,
    testing::Values(RingCase{"circle", model::kOutlineCircle, 0, 19, 19, 1.5, 0, 40, true, false, 300},
                    RingCase{"circle_inset", model::kOutlineCircle, 0, 19, 19, 2.0, 1.2, 13, true, false, 257},
                    RingCase{"ellipse", model::kOutlineEllipse, 0, 18, 11, 1.5, 0, 25, true, false, 301},
                    RingCase{"ellipse_count0", model::kOutlineEllipse, 0, 18, 11, 1.0, 0, 0, true, false, 200},
                    RingCase{"hexagon_uniform", model::kOutlinePolygon, 6, 0, 0, 1.5, 0, 40, true, false, 300},
                    RingCase{"hexagon_plain", model::kOutlinePolygon, 6, 0, 0, 1.5, 0.5, 40, false, false, 300},
                    RingCase{"triangle_each_side", model::kOutlinePolygon, 3, 0, 0, 2.5, 0, 5, true, true, 280},
                    RingCase{"rectangle", model::kOutlineRectangle, 0, 17, 9, 1.2, 0, 30, true, false, 333},
                    RingCase{"polyline", model::kOutlinePolyline, 0, 0, 0, 1.5, 0, 20, true, false, 320},
                    RingCase{"negative_count", model::kOutlinePolygon, 5, 0, 0, 1.5, 0, -3, true, true, 250}),
    [](const testing::TestParamInfo<RingCase>& info) { return info.param.name; });

// Runs of ink along a line 0.5 mm inside the top edge of a square, where each
// copy of a picture inked only in its middle column leaves one mark; the scan
// stays clear of the corners, where the side strips meet.
TEST(PictureRing, CountSharedBySidesRoundsTiesToEven) {
    // A 30 mm square (half-size 15 mm) in an 800 px target gives 20 px per mm.
    TSealDesign d = model::makeStartupDesign();
    d.outline.outlineKind = model::kOutlineRectangle;
    d.outline.outlineRadiusX = d.outline.outlineRadiusY = 15;
    geometry::buildRectangle(d.outline);
    // Only column 5 is inked, so each copy of the picture leaves one narrow vertical mark.
    Bitmap picture(10, 4, PixelFormat::Mono1);
    for (int y = 0; y < 4; ++y) picture.setPixel(5, y, clBlack);
    // With a count of 10 shared by four sides, each side gets 2.5, which rounds to the even 2.
    // With eachSide, every side gets the full 10.
    for (bool eachSide : {false, true}) {
        Bitmap target(800, 800);
        Renderer r(d);
        model::TPictureRingSettings s{1.5, 10, 1, uint8_t(eachSide)};
        r.lineit(picture, 10, 1.5, 0, 0, 0, target, 0, true, s, false);
        // 20 px per mm: the top edge at y = 400 - 300; look 0.5 mm inside it.
        const int y = 400 - 300 + 10;
        int marks = 0;
        bool inRun = false;
        // x runs from 400 - 285 to 400 + 285, which keeps 15 px (0.75 mm) clear of each corner,
        // where the side strips meet.
        for (int x = 400 - 285; x < 400 + 285; ++x) {
            const bool ink = target.pixel(x, y) != clWhite;
            // Counts a mark only where ink starts after white, so a run several pixels wide counts
            // once.
            if (ink && !inRun) ++marks;
            inRun = ink;
        }
        EXPECT_EQ(marks, eachSide ? 10 : 2) << "eachSide " << eachSide;  // 2.5 per side rounds to 2
    }
}

// An 8x8 Mono1 bitmap that is never set has no ink. The ring must still report its progress up to
// 100 % and leave the target white.
TEST(PictureRing, WhitePictureCountsItsCellsAndDrawsNothing) {
    TSealDesign d = model::makeStartupDesign();
    Bitmap white(8, 8, PixelFormat::Mono1);
    struct Count : ProgressSink {
        void progress(std::string_view, int p) override { last = p; }
        void clear() override {}
        int last = -1;
    } progress;
    // The sink records only the last percentage reported.
    Renderer r(d, &progress);
    d.renderFull = 1;
    Bitmap target(200, 200);
    r.lineit(white, 40, 1.5, 0, 0, 0, target, 0, true, d.border.pictureRingSettings(), false);
    EXPECT_EQ(progress.last, 100);
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 200; ++x) ASSERT_EQ(target.pixel(x, y), clWhite);
    // The running radius still advances by the full 1.5 mm width, even though nothing was drawn.
    EXPECT_DOUBLE_EQ(r.context().runningRadius, 1.5);
}

TEST(PictureRing, DegenerateInputsAreSkippedQuietly) {
    TSealDesign d = model::makeStartupDesign();
    Bitmap empty;
    Bitmap target(100, 100);
    {
        Renderer r(d);  // an empty picture
        // An empty picture is skipped, yet the band's 1.5 mm is still added to the running radius.
        r.lineit(empty, 40, 1.5, 0, 0, 0, target, 0, true, d.border.pictureRingSettings(), false);
        EXPECT_DOUBLE_EQ(r.context().runningRadius, 1.5);
    }
    {
        // These blocks check only that lineit returns without crashing for outlines of no size.
        TSealDesign z = d;  // an ellipse of zero radii
        z.outline.outlineKind = model::kOutlineEllipse;
        z.outline.outlineRadiusX = z.outline.outlineRadiusY = 0;
        Renderer r(z);
        r.lineit(model::builtinTriangle(), 40, 1.5, 0, 0, 0, target, 0, true, z.border.pictureRingSettings(), false);
    }
    {
        TSealDesign z = d;  // a segment outline of zero length
        z.outline.outlineKind = model::kOutlinePolyline;
        z.outline.segmentCount = 2;
        z.outline.outlineSegments[1] = {1, 1, 1, 1};
        z.outline.outlineSegments[2] = {1, 1, 1, 1};
        Renderer r(z);
        r.lineit(model::builtinTriangle(), 40, 1.5, 0, 0, 0, target, 0, true, z.border.pictureRingSettings(), false);
        // Repeats the call with non-zero extra offsets and the other boolean flag set false.
        r.lineit(model::builtinTriangle(), 40, 1.5, 0.2, 0, 0.3, target, 0, false, z.border.pictureRingSettings(), false);
    }
}

}  // namespace
}  // namespace orvex::render

namespace orvex::render {
namespace {

// Sizes only a damaged file could hold must neither hang nor crash a render.
TEST(PictureRing, AbsurdSizesFinish) {
    // For circles and pentagons, radii of 1e12, 1e300 and -1e12 each render twice, once with the
    // picture border and once without. The test passes if both previews finish.
    for (uint8_t kind : {model::kOutlineCircle, model::kOutlinePolygon}) {
        for (double radius : {1e12, 1e300, -1e12}) {
            TSealDesign d = model::makeStartupDesign();
            d.border.pictureBorder = 1;
            d.outline.outlineKind = kind;
            d.outline.outlineRadius = d.outline.outlineRadiusX = d.outline.outlineRadiusY = radius;
            d.outline.polygonCornerCount = 5;
            geometry::buildRegularPolygon(d.outline, 0);
            // A 1 mm form size makes the pixel scale of these huge radii even larger.
            d.outline.formSizeMm = 1;
            Renderer r(d);
            Bitmap target(300, 300, PixelFormat::Rgb555);
            r.preview(target, 1);
            d.border.pictureBorder = 0;
            r.preview(target, 1);
        }
    }
}

}  // namespace
}  // namespace orvex::render
