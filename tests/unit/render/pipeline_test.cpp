/*
 * Drives the full preview pipeline and lineit on the startup design. It checks where the border
 * rings land, what radiusLimit and runningRadius hold afterwards, the guards that leave the target
 * untouched, how polygons and open polylines are handled, the outline line's colour and placement,
 * progress reporting, and centring on a non-square target. inkRunsLeftOfCentre turns the centre
 * row into (first, last) ink runs, so rings can be checked in pixels. RecordingProgress stores
 * every caption and counts clears. The renderer reads the design it was given, so several tests
 * change d between calls on the same renderer.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/geometry/outline.h"
#include "core/model/startup_design.h"
#include "core/raster/canvas.h"
#include "core/render/renderer.h"

namespace orvex::render {
namespace {

using model::TSealDesign;
using raster::Bitmap;
using raster::PixelFormat;

// Ink runs along the centre row, from the left edge to the centre: the
// pixel columns where colour starts and stops, as (first, last) pairs.
std::vector<std::pair<int, int>> inkRunsLeftOfCentre(const Bitmap& b) {
    // A run grows while the ink stays contiguous. Any gap starts a new pair.
    std::vector<std::pair<int, int>> runs;
    const int y = b.height() / 2;
    // Only the left half is scanned, so each ring shows once, outermost first.
    for (int x = 0; x < b.width() / 2; ++x) {
        if (b.pixel(x, y) == clWhite) continue;
        if (!runs.empty() && runs.back().second == x - 1) runs.back().second = x;
        else runs.push_back({x, x});
    }
    return runs;
}

bool allWhite(const Bitmap& b) {
    for (int y = 0; y < b.height(); ++y)
        for (int x = 0; x < b.width(); ++x)
            if (b.pixel(x, y) != clWhite) return false;
    return true;
}

class RecordingProgress : public ProgressSink {
public:
    // Stores the formatted caption-and-percent text, so the tests can compare whole strings.
    void progress(std::string_view caption, int percent) override { texts.push_back(progressText(caption, percent)); }
    void clear() override { ++clears; }
    std::vector<std::string> texts;
    int clears = 0;
};

TEST(Border, StartupRingsAtTheirRadii) {
    TSealDesign d = model::makeStartupDesign();
    d.centerPictures[1].enabled = 0;
    d.outlineLineThickness = 0;
    Renderer r(d);
    Bitmap target(1000, 1000, PixelFormat::Rgb555);
    r.preview(target, 1);
    // 25 px per mm: colour 19 -> 18.6 mm (475 -> 465 px), white to 18.2 (455),
    // colour to 18.0 (450); then white inside.
    const auto runs = inkRunsLeftOfCentre(target);
    ASSERT_EQ(runs.size(), 2u);
    // The pairs are inclusive: the outer run covers x 25..34, and the inner run covers x 45..49.
    EXPECT_EQ(runs[0], std::make_pair(500 - 475, 500 - 465 - 1));
    EXPECT_EQ(runs[1], std::make_pair(500 - 455, 500 - 450 - 1));
    // Then ring line 1, empty: its offsets 0.2 and 0.1 and a placeholder band.
    EXPECT_NEAR(r.context().runningRadius, 1.0 + 0.2 + 1e-05 + 0.1, 1e-12);
    // After the border is drawn, the radius limit holds the 19 mm outline radius.
    EXPECT_DOUBLE_EQ(r.context().radiusLimit, 19.0);
    EXPECT_TRUE(r.sealCreated());
}

TEST(Border, SkippedBorderLeavesTheLimitOpen) {
    TSealDesign d = model::makeStartupDesign();
    d.border.borderLine1Thickness = d.border.borderLine2Thickness = d.border.borderGap = 0;
    d.outlineLineThickness = 0;  // the outline line would measure the room too
    Renderer r(d);
    Bitmap target(200, 200);
    r.preview(target, 1);
    // Without border lines or an outline line, nothing sets the limit, so it keeps its open value
    // of 2147483647.0.
    EXPECT_EQ(r.context().radiusLimit, 2147483647.0);
    EXPECT_NEAR(r.context().runningRadius, 0.2 + 1e-05 + 0.1, 1e-12);  // only the empty ring line
}

// For a 10x5 mm rectangle, the limit is 5 mm, the distance from the centre to the middle of a long
// side. A 1 mm ring moves the running radius from 0 to 1.0.
TEST(Border, RectangleLimitIsTheMiddleOfTheLongSide) {
    TSealDesign d = model::makeStartupDesign();
    d.outline.outlineKind = model::kOutlineRectangle;
    d.outline.outlineRadiusX = 10;
    d.outline.outlineRadiusY = 5;
    geometry::buildRectangle(d.outline);
    Renderer r(d);
    Bitmap target(400, 400);
    r.lineit(d.border.pictureBorderImage, 40, 1.0, 0, 0, 0, target, 0, false, d.border.pictureRingSettings(), false);
    EXPECT_DOUBLE_EQ(r.context().radiusLimit, 5.0);
    EXPECT_DOUBLE_EQ(r.context().runningRadius, 1.0);
}

// Uniform and plain modes must ink exactly the same pixels on a rectangle.
TEST(Border, UniformAndPlainRectangleFramesCoverTheSameFrame) {
    TSealDesign d = model::makeStartupDesign();
    d.outline.outlineKind = model::kOutlineRectangle;
    d.outline.outlineRadiusX = 10;
    d.outline.outlineRadiusY = 5;
    geometry::buildRectangle(d.outline);
    Bitmap mitred(400, 400), plain(400, 400);
    for (bool uniform : {true, false}) {
        Renderer r(d);
        model::TPictureRingSettings s = d.border.pictureRingSettings();
        s.uniform = uniform;
        r.lineit(d.border.pictureBorderImage, 40, 1.0, 0, 0, 0, uniform ? mitred : plain, 0, false, s, false);
    }
    EXPECT_EQ(mitred, plain);
    // At 10 px per mm, (100,150) lies 10 mm left and 5 mm up, at the rectangle's corner, which the
    // frame must reach.
    EXPECT_NE(mitred.pixel(200 - 100, 200 - 50), clWhite);  // the corner (10 px per mm)
    EXPECT_EQ(mitred.pixel(200, 200), clWhite);
}

TEST(Lineit, FitTestIsStrictAndColourZeroMeansInk) {
    TSealDesign d = model::makeStartupDesign();
    d.inkColor = makeColor(200, 0, 0);
    Renderer r(d);
    Bitmap target(200, 200, PixelFormat::Rgb32);
    r.context().radiusLimit = 3.0;
    r.context().runningRadius = 2.0;
    // 2 + 0.5 + 0.5 = 3: exactly at the limit is drawn.
    r.lineit(d.border.pictureBorderImage, 40, 0.5, 0.0, 2.5, 0.0, target, 0, false, d.border.pictureRingSettings(), false);
    EXPECT_DOUBLE_EQ(r.context().runningRadius, 2.5);
    EXPECT_EQ(target.pixel(100 - 82, 100), makeColor(200, 0, 0));  // 16.5 mm at 5 px per mm
    // 2.5 + 0.6 > 3: skipped, nothing added.
    r.lineit(d.border.pictureBorderImage, 40, 0.6, 0.0, 2.5, 0.0, target, 0, false, d.border.pictureRingSettings(), false);
    EXPECT_DOUBLE_EQ(r.context().runningRadius, 2.5);
    // A colour that looks black is not the ink colour.
    Bitmap other(200, 200, PixelFormat::Rgb32);
    r.context().radiusLimit = kNoRadiusLimit;
    // Colour (1,0,0) is not 0, so it is painted as given and not replaced by the ink colour. The
    // final true argument keeps the running radius from advancing.
    r.lineit(d.border.pictureBorderImage, 40, 1.0, 0.0, 0.5, 0.0, other, makeColor(1, 0, 0), false,
             d.border.pictureRingSettings(), true);
    EXPECT_EQ(other.pixel(100 - 92, 100), makeColor(1, 0, 0));
    EXPECT_DOUBLE_EQ(r.context().runningRadius, 2.5);  // no-advance flag
}

// With a zero second width, lineit still fills white inside the band. In a 200 px target at 5 px
// per mm, the centre turns white, while x = 0, 20 mm out and past the 19 mm outline, keeps its
// blue.
TEST(Lineit, SecondWidthZeroStillCutsTheInside) {
    TSealDesign d = model::makeStartupDesign();
    Renderer r(d);
    Bitmap target(200, 200);
    target.fill(makeColor(0, 0, 255));  // earlier drawing inside the band
    r.lineit(d.border.pictureBorderImage, 40, 0.4, 0.0, 0.0, 0.4, target, 0, false, d.border.pictureRingSettings(), false);
    EXPECT_EQ(target.pixel(100, 100), clWhite);  // the white fill at 19 - 0.4 - 0.4 ran
    EXPECT_EQ(target.pixel(0, 100), makeColor(0, 0, 255));  // outside the outline untouched
}

// Each guard is set on d after the renderer is built, and each must stop the render before any
// pixel changes.
TEST(Pipeline, GuardsLeaveTheTargetUntouched) {
    TSealDesign d = model::makeStartupDesign();
    Renderer r(d);
    Bitmap target(50, 50);
    target.fill(makeColor(1, 2, 3));
    const Bitmap before = target;

    d.outline.outlineSet = 0;  // circle not placed
    r.preview(target, 1);
    EXPECT_EQ(target, before);
    d.outline.outlineSet = 1;

    // The target must also stay untouched when previewVisible is false.
    r.preview(target, 0, /*previewVisible=*/false);  // preview window hidden
    EXPECT_EQ(target, before);

    d.outline.outlineKind = model::kOutlinePolyline;  // first segment still being drawn
    d.outline.segmentCount = 1;
    d.outline.polylineDrawing = 1;
    // A polyline whose first segment is still being drawn draws nothing and leaves sealCreated
    // false.
    r.preview(target, 1);
    EXPECT_EQ(target, before);
    EXPECT_FALSE(r.sealCreated());
}

// A polygon with no segments still clears the target. Its black prefill must come out all white.
TEST(Pipeline, PolygonWithoutSegmentsIsWhite) {
    TSealDesign d = model::makeStartupDesign();
    d.outline.outlineKind = model::kOutlinePolygon;
    d.outline.segmentCount = 0;
    Renderer r(d);
    Bitmap target(60, 60);
    target.fill(clBlack);
    r.preview(target, 1);
    EXPECT_TRUE(allWhite(target));
}

// Segment 2 is open while it is drawn, so it is left out of the render. segmentCount must come
// back as 2 afterwards.
TEST(Pipeline, OpenPolylineSegmentIsLeftOutAndRestored) {
    TSealDesign d = model::makeStartupDesign();
    d.outline.outlineKind = model::kOutlinePolyline;
    d.outline.segmentCount = 2;
    d.outline.polylineDrawing = 1;
    d.outline.polylineOpenSegment = 1;
    d.outline.outlineSegments[1] = {-15, -10, 15, -10};
    d.outline.outlineSegments[2] = {15, -10, 15, 15};  // follows the mouse
    d.centerPictures[1].enabled = 0;
    Renderer r(d);
    Bitmap target(400, 400);
    r.preview(target, 1);
    EXPECT_EQ(d.outline.segmentCount, 2);
    // At 10 px per mm, segment 1 lies at y = 100. y = 101 is one pixel below it, still inside the
    // stroke.
    EXPECT_NE(target.pixel(200, 200 - 99), clWhite);  // segment 1, 10 mm above the centre
    // Segment 2 would lie at x = 15 mm (350 px). Pixel 349 stays white, so it was not drawn.
    EXPECT_EQ(target.pixel(200 + 149, 200 + 50), clWhite);  // segment 2 not drawn
}

TEST(Pipeline, OutlineLineGivesItsWidthBack) {
    TSealDesign d = model::makeStartupDesign();
    d.centerPictures[1].enabled = 0;
    Renderer r(d);
    Bitmap target(1000, 1000, PixelFormat::Rgb555);
    r.preview(target, 1);
    // The outline line's width is not added: the running radius equals the border-only value, 1.0
    // + 0.2 + 1e-05 + 0.1.
    EXPECT_NEAR(r.context().runningRadius, 1.30001, 1e-12);
    // The outline line lies inside the empty ring line 1: 17.69999 -> 17.39999 mm.
    const auto runs = inkRunsLeftOfCentre(target);
    ASSERT_EQ(runs.size(), 3u);
    // The second run is the border's inner line. The third run is the outline line, which at 25 px
    // per mm covers 442.5 to 435 px from the centre.
    EXPECT_EQ(runs[1], std::make_pair(500 - 455, 500 - 451));
    EXPECT_EQ(runs[2], std::make_pair(500 - 442, 500 - 436));
}

// The outline line takes picture 1's colour even though picture 1 is disabled.
TEST(Pipeline, OutlineLineColourIsPictureOnesColour) {
    TSealDesign d = model::makeStartupDesign();
    d.centerPictures[1].enabled = 0;
    d.centerPictures[1].color = makeColor(0, 0, 255);
    d.border.borderLine1Thickness = d.border.borderLine2Thickness = d.border.borderGap = 0;
    Renderer r(d);
    Bitmap target(1000, 1000, PixelFormat::Rgb32);
    r.preview(target, 1);
    // With no border, the only ink at 466 px (18.64 mm) is the outline line.
    EXPECT_EQ(target.pixel(500 - 466, 500), makeColor(0, 0, 255));  // 18.69999 mm, inside ring line 1
}

TEST(Pipeline, ProgressCaptionsAndClear) {
    TSealDesign d = model::makeStartupDesign();
    d.border.pictureBorder = 1;
    RecordingProgress progress;
    Renderer r(d, &progress);
    Bitmap target(300, 300, PixelFormat::Rgb555);
    r.preview(target, 1);
    ASSERT_FALSE(progress.texts.empty());
    // The first caption starts at 0 %, the intermediate 42 % and the 100 % of the same caption
    // both appear, and the last text is the second caption at 100 %.
    EXPECT_EQ(progress.texts.front(), "Наложение рамки: 0%");
    EXPECT_NE(std::find(progress.texts.begin(), progress.texts.end(), "Наложение рамки: 42%"), progress.texts.end());
    EXPECT_NE(std::find(progress.texts.begin(), progress.texts.end(), "Наложение рамки: 100%"), progress.texts.end());
    EXPECT_EQ(progress.texts.back(), "Наложение центральных рисунков: 100%");
    // The sink is cleared once, at the end of the render.
    EXPECT_EQ(progress.clears, 1);

    RecordingProgress quiet;
    r.setProgressSink(&quiet);
    // A preview with 0 as its second argument sends no captions to the sink.
    r.preview(target, 0);
    EXPECT_TRUE(quiet.texts.empty());  // the preview window shows no progress
}

// A 400x200 target takes its scale from the short side: 200 px over a 40 mm span gives 5 px per
// mm. The centre is (200,100).
TEST(Pipeline, NonSquareTargetCentresOnTheLongSide) {
    TSealDesign d = model::makeStartupDesign();
    d.centerPictures[1].enabled = 0;
    Renderer r(d);
    Bitmap target(400, 200);
    r.preview(target, 1);
    EXPECT_EQ(r.context().imageMinSide, 200);
    EXPECT_EQ(r.context().imageCenterX, 200);
    // 19 mm at 5 px per mm is 95 px, so x 105 is inked and x 104 is outside the outline.
    EXPECT_NE(target.pixel(200 - 95, 100), clWhite);   // 19 mm at 5 px per mm
    EXPECT_EQ(target.pixel(200 - 96, 100), clWhite);
    EXPECT_EQ(target.pixel(10, 100), clWhite);
}

}  // namespace
}  // namespace orvex::render
