/*
 * Tests how the renderer places, sizes and colours the center pictures, and tests the two raster
 * helpers those pictures rely on. boxOf reports where one colour landed, solid gives an all-ink
 * picture, and picturesOnly zeroes the border and outline lines so that any ink can only come from
 * the pictures. Some tests run a whole preview. Others set the render context by hand and call
 * putpicture, so the free disc is fixed and known. The last test checks that paintStretchedMask
 * gives exactly what stretching the mask and then painting it gives.
 */
#include <gtest/gtest.h>

#include "core/model/startup_design.h"
#include "core/raster/canvas.h"
#include "core/raster/mask.h"
#include "core/render/pictures.h"
#include "core/render/renderer.h"

namespace orvex::render {
namespace {

using model::TSealDesign;
using raster::Bitmap;
using raster::PixelFormat;

// Bounding box of the pixels of one colour.
struct Box {
    // The start values make any hit replace them. When the colour is absent, right and bottom stay
    // -1, and the no-room test relies on that.
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
};
// Matches the colour exactly and scans the whole bitmap, so the result is the inclusive box of
// every matching pixel.
Box boxOf(const Bitmap& b, TColor c) {
    Box box;
    for (int y = 0; y < b.height(); ++y)
        for (int x = 0; x < b.width(); ++x)
            if (b.pixel(x, y) == c) {
                box.left = std::min(box.left, x);
                box.top = std::min(box.top, y);
                box.right = std::max(box.right, x);
                box.bottom = std::max(box.bottom, y);
            }
    return box;
}

// A Mono1 picture filled black is inked at every pixel, so its drawn footprint is the full scaled
// rectangle.
Bitmap solid(int w, int h) {
    Bitmap b(w, h, PixelFormat::Mono1);
    b.fill(clBlack);
    return b;
}

// A design whose only drawing is the center pictures.
TSealDesign picturesOnly() {
    TSealDesign d = model::makeStartupDesign();
    // With both border lines and the gap at zero, no ring is drawn around the pictures.
    d.border.borderLine1Thickness = d.border.borderLine2Thickness = d.border.borderGap = 0;
    d.outlineLineThickness = 0;
    return d;
}

TEST(CenterPictures, AutoSizeFromTheFreeDisc) {
    // 1000 px, 25 px per mm; runningRadius 6 mm: D = mmtop(1000, 26) = 650,
    // 90 % gives 585, top-left at 500 - 292 = 208.
    TSealDesign d = picturesOnly();
    d.centerPictures[1].bitmap = solid(125, 125);
    Renderer r(d);
    Bitmap target(1000, 1000, PixelFormat::Rgb32);
    // The free disc is innerRadius minus runningRadius: 19 - 6 = 13 mm of radius, a 26 mm
    // diameter.
    d.innerRadius = 19;
    // putpicture is called directly, so the centre, minimum side and running radius that preview
    // would compute are set by hand.
    r.context().imageCenterX = r.context().imageCenterY = 500;
    r.context().imageMinSide = 1000;
    r.context().runningRadius = 6;
    r.putpicture(target);
    const Box b = boxOf(target, clBlack);
    EXPECT_EQ(b.left, 208);
    EXPECT_EQ(b.top, 208);
    // Right and bottom are inclusive, so a 585-pixel span ends at left + 584.
    EXPECT_EQ(b.right, 208 + 585 - 1);
    EXPECT_EQ(b.bottom, 208 + 585 - 1);
}

// Without auto size, the 125 px picture is scaled by its own percentages: 100 % wide stays 125,
// and 50 % high gives 62.5, truncated to 62. It is centred and then shifted: left = 500 - 125/2 +
// 50 = 488, and top = 500 - 62/2 - 50 = 419.
TEST(CenterPictures, OwnSizeOffsetsAndSqueeze) {
    TSealDesign d = picturesOnly();
    auto& p = d.centerPictures[1];
    p.bitmap = solid(125, 125);
    p.autoSize = 0;
    p.offsetX = 2;    // 50 px right
    // A negative Y offset moves the picture up, so it is subtracted in the expected top.
    p.offsetY = -2;   // 50 px up
    p.widthPercent = 100;
    p.heightPercent = 50;
    Renderer r(d);
    Bitmap target(1000, 1000, PixelFormat::Rgb32);
    r.preview(target, 1);
    const Box b = boxOf(target, clBlack);
    EXPECT_EQ(b.right - b.left + 1, 125);
    EXPECT_EQ(b.bottom - b.top + 1, 62);
    EXPECT_EQ(b.left, 500 - 62 + 50);
    EXPECT_EQ(b.top, 500 - 31 - 50);
}

// Picture colour 0 falls back to the design's ink colour. A non-zero picture colour wins over the
// ink. When both are 0, the pixel comes out clBlack.
TEST(CenterPictures, PaintColourRule) {
    struct Case { TColor picture, ink, painted; };
    const Case cases[] = {
        {0, makeColor(255, 0, 0), makeColor(255, 0, 0)},
        {makeColor(0, 0, 255), makeColor(255, 0, 0), makeColor(0, 0, 255)},
        {0, 0, clBlack},
    };
    for (const auto& c : cases) {
        TSealDesign d = picturesOnly();
        // No bitmap is set, so the startup design's own picture is drawn, and its centre pixel is
        // inked.
        d.centerPictures[1].color = c.picture;
        d.inkColor = c.ink;
        d.outlineLineThickness = 0;
        Renderer r(d);
        Bitmap target(400, 400, PixelFormat::Rgb32);
        r.preview(target, 1);
        EXPECT_EQ(target.pixel(200, 200), c.painted);  // the emblem's heart
    }
}

// A 40x40 mask with one inked column is drawn at 50 %, giving 20x20. The column must still show as
// one column through all 20 rows and must not be lost by the halving.
TEST(CenterPictures, ThinLineSurvivesHalving) {
    TSealDesign d = picturesOnly();
    Bitmap mask(40, 40, PixelFormat::Mono1);
    for (int y = 0; y < 40; ++y) mask.setPixel(17, y, clBlack);  // one-pixel vertical line
    auto& p = d.centerPictures[1];
    p.bitmap = mask;
    p.autoSize = 0;
    p.widthPercent = p.heightPercent = 50;
    Renderer r(d);
    Bitmap target(200, 200, PixelFormat::Rgb555);
    r.preview(target, 1);
    const Box b = boxOf(target, clBlack);
    EXPECT_EQ(b.right - b.left, 0);   // still one column
    EXPECT_EQ(b.bottom - b.top, 19);  // 20 rows
}

// Both pictures are 10x10 at 100 % in a 100 px target, so they cover x 45..54. Picture 2 inks only
// its left half, columns 0..4 (x 45..49), in green. At x 46 the green lies on top. At x 53 picture
// 2 is white, and picture 1's black shows through.
TEST(CenterPictures, LaterPicturesCoverEarlierInkButNotWithWhite) {
    TSealDesign d = picturesOnly();
    d.centerPictures[1].bitmap = solid(10, 10);
    d.centerPictures[1].autoSize = 0;
    d.centerPictures[1].widthPercent = d.centerPictures[1].heightPercent = 100;
    Bitmap half(10, 10, PixelFormat::Mono1);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 5; ++x) half.setPixel(x, y, clBlack);
    d.centerPictures[2] = d.centerPictures[1];
    d.centerPictures[2].bitmap = half;
    d.centerPictures[2].color = makeColor(0, 255, 0);
    Renderer r(d);
    Bitmap target(100, 100, PixelFormat::Rgb32);
    r.preview(target, 1);
    EXPECT_EQ(target.pixel(46, 50), makeColor(0, 255, 0));  // picture 2's ink on top
    EXPECT_EQ(target.pixel(53, 50), clBlack);                // picture 2's white leaves picture 1
}

// The target is not cleared between the two halves, so the second check also relies on the first
// half having drawn no black.
TEST(CenterPictures, NoRoomOrNegativeSizeDrawsNothing) {
    TSealDesign d = picturesOnly();
    d.centerPictures[1].heightPercent = -50;
    Renderer r(d);
    Bitmap target(100, 100, PixelFormat::Rgb32);
    r.preview(target, 1);
    EXPECT_EQ(boxOf(target, clBlack).right, -1);
    d.centerPictures[1].heightPercent = 90;
    d.innerRadius = 0;
    r.context().imageMinSide = 100;
    // The free radius is 0 - 30 mm, so the disc diameter is negative and putpicture must draw
    // nothing.
    r.context().runningRadius = 30;  // past the free radius: D < 0
    r.putpicture(target);
    EXPECT_EQ(boxOf(target, clBlack).right, -1);
}

// Each pixel's smallest channel is compared with 128. (200,200,128) has minimum 128, which counts
// as ink. (129,129,129) has minimum 129, which is white. (0,255,255) has minimum 0, which is ink.
TEST(Uncolor, DarkestChannelAgainstTheThreshold) {
    Bitmap picture(3, 1, PixelFormat::Rgb32);
    picture.setPixel(0, 0, makeColor(200, 200, 128));
    picture.setPixel(1, 0, makeColor(129, 129, 129));
    picture.setPixel(2, 0, makeColor(0, 255, 255));
    // With no format given, the result is a Mono1 mask, and ink takes the colour passed in.
    const Bitmap mask = raster::uncolor(picture, 128, clBlack);
    EXPECT_EQ(mask.format(), PixelFormat::Mono1);
    EXPECT_EQ(mask.pixel(0, 0), clBlack);
    EXPECT_EQ(mask.pixel(1, 0), clWhite);
    EXPECT_EQ(mask.pixel(2, 0), clBlack);
    // With an Rgb32 format, inked pixels take the given colour instead of black.
    const Bitmap red = raster::uncolor(picture, 128, makeColor(255, 0, 0), PixelFormat::Rgb32);
    EXPECT_EQ(red.pixel(0, 0), makeColor(255, 0, 0));
}

}  // namespace
}  // namespace orvex::render

namespace orvex::render {
namespace {

// The span painter against the plain composition it replaces: stretch the mask
// black-on-white into a bitmap of the final size, then paint that.
TEST(PaintStretchedMask, SameAsStretchThenPaint) {
    // The 13x9 mask gets a fixed pseudo-random pattern, so every run sees the same cells.
    raster::Bitmap mask(13, 9, raster::PixelFormat::Mono1);
    uint32_t state = 12345;
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 13; ++x) {
            // A linear congruential step. The upper bits mod 3 ink about one cell in three.
            state = state * 1103515245u + 12345u;
            if ((state >> 16) % 3 == 0) mask.setPixel(x, y, clBlack);
        }
    struct Case { int w, h, x, y; };
    // The cases cover the same size, upscaling, one-pixel and small downscales, and extreme aspect
    // changes. They also place the result partly off every edge of the 64x64 target, and wholly
    // larger than it.
    const Case cases[] = {
        {13, 9, 5, 5},  {26, 18, 3, 4},  {100, 7, -20, 10}, {5, 4, 30, 30}, {6, 40, 10, -15},
        {1, 1, 20, 20}, {39, 27, 40, 45}, {200, 150, -60, -50}, {12, 8, 0, 0}, {14, 10, 60, 60},
    };
    for (const auto& c : cases) {
        // Both targets start as copies of the same blank bitmap, so any difference comes from the
        // painters.
        raster::Bitmap expected(64, 64, raster::PixelFormat::Rgb555), actual = expected;
        raster::Bitmap stretched(c.w, c.h, raster::PixelFormat::Mono1);
        // Stretches the whole 13x9 source into a Mono1 bitmap of the final size, giving the
        // composition the single-step painter must reproduce.
        raster::stretchBlackOnWhite(mask, 0, 0, 13, 9, stretched, 0, 0, c.w, c.h);
        paintMask(stretched, expected, c.x, c.y, makeColor(200, 0, 0));
        paintStretchedMask(mask, c.w, c.h, actual, c.x, c.y, makeColor(200, 0, 0));
        EXPECT_EQ(actual, expected) << c.w << "x" << c.h << " at " << c.x << "," << c.y;
    }
}

}  // namespace
}  // namespace orvex::render
