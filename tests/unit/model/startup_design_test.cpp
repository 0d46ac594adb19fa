#include "core/model/startup_design.h"

#include <gtest/gtest.h>

#include "core/model/builtin_pictures.h"

namespace orvex::model {
namespace {

// Doubles are compared with EXPECT_EQ, so makeStartupDesign must produce exactly these doubles,
// not merely close ones. Any change to a default must be repeated here.
TEST(StartupDesign, FreshDesignDefaults) {
    const TSealDesign d = makeStartupDesign();
    EXPECT_EQ(d.outline.outlineKind, kOutlineCircle);
    EXPECT_EQ(d.outline.formSizeMm, 40);
    EXPECT_EQ(d.outline.outlineRadius, 19.0);
    EXPECT_EQ(d.outline.outlineRadiusX, 19.0);
    EXPECT_EQ(d.outline.outlineRadiusY, 19.0);
    EXPECT_EQ(d.outline.outlineRadiusPx, 71);
    EXPECT_EQ(d.outline.outlineSet, 1);
    EXPECT_EQ(d.outline.segmentCount, 0);
    EXPECT_EQ(d.outline.polygonCornerCount, 3);

    EXPECT_EQ(d.border.borderLine1Thickness, 0.4);
    EXPECT_EQ(d.border.borderGap, 0.4);
    EXPECT_EQ(d.border.borderLine2Thickness, 0.2);
    EXPECT_EQ(d.border.pictureBorder, 0);
    EXPECT_EQ(d.border.pictureBorderThickness, 1.5);
    EXPECT_EQ(d.border.pictureBorderCount, 40);
    EXPECT_EQ(d.border.pictureBorderUniform, 1);
    EXPECT_EQ(d.border.pictureBorderEachSide, 0);

    EXPECT_TRUE(d.upperText.empty());
    EXPECT_TRUE(d.lowerText.empty());
    EXPECT_TRUE(d.center.centerText.empty());
    EXPECT_EQ(d.upperText.typingStyle().fontName, "Arial");
    EXPECT_EQ(d.upperText.typingStyle().sizePt, 15.0);
    EXPECT_EQ(d.center.centerText.typingStyle().sizePt, 15.0);

    EXPECT_EQ(d.ringMmPerPt, 0.2);
    EXPECT_EQ(d.charInterval, 0.2);
    EXPECT_EQ(d.autoDistribution, 1);
    EXPECT_EQ(d.minimalIndent, 0);
    EXPECT_EQ(d.center.centerMmPerPt, 0.5);
    EXPECT_EQ(d.center.centerCharSpacing, 0.1);
    EXPECT_EQ(d.center.centerLineSpacing, 0.1);
    EXPECT_EQ(d.outlineLineThickness, 0.3);
    EXPECT_EQ(d.pictureBrightness, 127);
    EXPECT_EQ(d.retouchMode, 1);
    EXPECT_EQ(d.sheet.sheetWidthCm, 21.0);
    EXPECT_EQ(d.sheet.sheetHeightCm, 29.7);
    EXPECT_EQ(d.sheet.placementXCm, 10.5);
    EXPECT_EQ(d.sheet.placementYCm, 10.0);
    EXPECT_EQ(d.currentRingLine, 1);
    EXPECT_EQ(d.activeRingEditor, 1);
    EXPECT_EQ(d.currentCenterPicture, 1);
    EXPECT_EQ(d.innerRadius, 0.0);
}

TEST(StartupDesign, RingLineOneHasItsOwnTopOffset) {
    const TSealDesign d = makeStartupDesign();
    EXPECT_EQ(d.ringLines[1].topOffset, 0.2);
    // Ring lines are indexed from 1 to kRingLineCount inclusive, so the arrays are used one-based
    // and index 0 is never checked.
    for (int k = 2; k <= kRingLineCount; ++k) EXPECT_EQ(d.ringLines[k].topOffset, 0.0) << k;
    for (int k = 1; k <= kRingLineCount; ++k) {
        const TRingLine& r = d.ringLines[k];
        EXPECT_EQ(r.starKind, 1);
        EXPECT_EQ(r.bottomOffset, 0.1);
        EXPECT_EQ(r.underlinePictureCount, 40);
        EXPECT_EQ(r.charWidthPercent, 100);
        EXPECT_EQ(r.charHeightPercent, 100);
        EXPECT_EQ(r.underlineUniform, 1);
        // Every ring line's underline picture is 50 x 20, the same size that
        // TriangleApexTopBaseBottom pins for builtinTriangle.
        EXPECT_EQ(d.underlinePictures[k].width(), 50);
        EXPECT_EQ(d.underlinePictures[k].height(), 20);
    }
}

TEST(StartupDesign, OnlyPictureOneIsEnabled) {
    const TSealDesign d = makeStartupDesign();
    // Every picture from 1 to kCenterPictureCount shares the size, format and percentages, but
    // enabled is 1 only when k is 1.
    for (int k = 1; k <= kCenterPictureCount; ++k) {
        const TCenterPicture& p = d.centerPictures[k];
        EXPECT_EQ(p.enabled, k == 1 ? 1 : 0) << k;
        EXPECT_EQ(p.autoSize, 1);
        EXPECT_EQ(p.widthPercent, 90);
        EXPECT_EQ(p.heightPercent, 90);
        EXPECT_EQ(p.bitmap.format(), raster::PixelFormat::Mono1);
        EXPECT_EQ(p.bitmap.width(), 125);
        // Comparing each bitmap with picture 1's bitmap shows that all pictures start from the
        // same image. Its width of 125 matches the 125 x 125 area that EmblemHasInkAndPaper uses
        // for its bounds.
        EXPECT_EQ(p.bitmap, d.centerPictures[1].bitmap);
    }
}

// The source is Rgb32 with one green pixel at (1,1), and the rest stays white as in any new
// bitmap. Conversion to Mono1 keeps only exact white, so (1,1) reads black and (0,0) stays white.
// A width of 7 shows that the given picture is what is stored, not the 125-wide emblem.
TEST(StartupDesign, GivenPictureReplacesTheEmblemAsOneBit) {
    raster::Bitmap picture(7, 3, raster::PixelFormat::Rgb32);
    picture.setPixel(1, 1, makeColor(10, 200, 10));
    // Passing a picture pointer changes every centre picture, not just the enabled one.
    const TSealDesign d = makeStartupDesign(&picture);
    for (int k = 1; k <= kCenterPictureCount; ++k) {
        EXPECT_EQ(d.centerPictures[k].bitmap.format(), raster::PixelFormat::Mono1);
        EXPECT_EQ(d.centerPictures[k].bitmap.width(), 7);
        EXPECT_EQ(d.centerPictures[k].bitmap.pixel(1, 1), clBlack);
        EXPECT_EQ(d.centerPictures[k].bitmap.pixel(0, 0), clWhite);
    }
}

TEST(BuiltinPictures, TriangleApexTopBaseBottom) {
    const raster::Bitmap t = builtinTriangle();
    ASSERT_EQ(t.width(), 50);
    ASSERT_EQ(t.height(), 20);
    // The bottom row, y = 19, must be black across all 50 columns.
    for (int x = 0; x < 50; ++x) EXPECT_EQ(t.pixel(x, 19), clBlack) << x;  // full base
    // The width of 50 is even, so the apex is the pair of middle columns, 24 and 25, and both must
    // be ink.
    EXPECT_EQ(t.pixel(24, 0), clBlack);
    EXPECT_EQ(t.pixel(25, 0), clBlack);
    EXPECT_EQ(t.pixel(0, 0), clWhite);
    EXPECT_EQ(t.pixel(49, 0), clWhite);
    // Column x is compared with column 49 - x for x from 0 to 24, which covers the left half
    // against the right half of the 50 columns.
    for (int y = 0; y < 20; ++y)  // symmetric about the vertical axis
        for (int x = 0; x < 25; ++x) EXPECT_EQ(t.pixel(x, y), t.pixel(49 - x, y));
}

TEST(BuiltinPictures, EmblemHasInkAndPaper) {
    // Counts black pixels over the whole emblem.
    const raster::Bitmap e = builtinEmblem();
    int ink = 0;
    for (int y = 0; y < e.height(); ++y)
        for (int x = 0; x < e.width(); ++x) ink += e.pixel(x, y) == clBlack;
    // With integer division the ink must lie strictly between 1562 and 7812 of the 15625 pixels.
    EXPECT_GT(ink, 125 * 125 / 10);
    EXPECT_LT(ink, 125 * 125 / 2);
    EXPECT_EQ(e.pixel(0, 0), clWhite);  // round: corners are paper
    // 62 is the middle index of a side of 125 pixels (0..124).
    EXPECT_EQ(e.pixel(62, 62), clBlack);  // the star's heart
}

// starGlyph returns a font name and a character code for each star kind. Kinds 0 and 18 both give
// kind 1's Symbol font, which brackets the range of valid kinds, ending at 17.
TEST(StarTable, KindsAndFonts) {
    EXPECT_STREQ(starGlyph(1).fontName, "Symbol");
    EXPECT_EQ(starGlyph(1).code, 0x2A);
    EXPECT_STREQ(starGlyph(2).fontName, "Wingdings");
    EXPECT_EQ(starGlyph(2).code, 0xAB);
    EXPECT_EQ(starGlyph(5).code, 0x95);
    EXPECT_STREQ(starGlyph(17).fontName, "Webdings");
    EXPECT_EQ(starGlyph(17).code, 0x3D);
    EXPECT_STREQ(starGlyph(0).fontName, "Symbol");   // out of range falls back to kind 1
    EXPECT_STREQ(starGlyph(18).fontName, "Symbol");
}

}  // namespace
}  // namespace orvex::model
