/*
 * Checks raster::Bitmap in its three pixel formats. New bitmaps read white, Rgb555 keeps five bits
 * per channel and is stable when a read colour is written back, Mono1 keeps only exact white,
 * out-of-range access is ignored on write and reads -1, invalid sizes throw Error, and converted()
 * maps pixels through their colour.
 */
#include "core/raster/bitmap.h"

#include <gtest/gtest.h>

#include "core/base/error.h"

namespace orvex::raster {
namespace {

TEST(Bitmap, NewBitmapsAreWhiteInEveryFormat) {
    for (auto f : {PixelFormat::Mono1, PixelFormat::Rgb555, PixelFormat::Rgb32}) {
        Bitmap b(3, 2, f);
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 3; ++x) EXPECT_EQ(b.pixel(x, y), clWhite);
    }
}

// Red is v, so its five stored bits are v >> 3. For v = 100 that gives five = 12, and red must
// read back between 96 and 103. Writing the read colour again must leave the raw word unchanged,
// so a colour read back is a fixed point of the 5-bit encoding.
TEST(Bitmap, FiveBitChannelsReadBackWithinTheirRangeAndSurviveRewrite) {
    Bitmap b(1, 1, PixelFormat::Rgb555);
    b.setPixel(0, 0, clWhite);
    EXPECT_EQ(b.pixel(0, 0), clWhite);
    b.setPixel(0, 0, clBlack);
    EXPECT_EQ(b.pixel(0, 0), clBlack);
    for (int v = 0; v < 256; ++v) {
        b.setPixel(0, 0, makeColor(v, 255 - v, v / 2));
        TColor read = b.pixel(0, 0);
        int five = v >> 3;
        EXPECT_GE(colorRed(read), 8 * five);
        EXPECT_LE(colorRed(read), 8 * five + 7);
        uint32_t before = b.raw(0, 0);
        b.setPixel(0, 0, read);
        EXPECT_EQ(b.raw(0, 0), before);
    }
}

TEST(Bitmap, WindowsWordLayoutBlueLow) {
    // Red goes in bits 10 to 14, green in bits 5 to 9 and blue in bits 0 to 4. Bit 15 stays clear.
    EXPECT_EQ(to555(makeColor(255, 0, 0)), 0x7C00);
    EXPECT_EQ(to555(makeColor(0, 255, 0)), 0x03E0);
    EXPECT_EQ(to555(makeColor(0, 0, 255)), 0x001F);
}

TEST(Bitmap, MonoKeepsWhiteAndMakesEverythingElseBlack) {
    Bitmap b(2, 1, PixelFormat::Mono1);
    b.setPixel(0, 0, makeColor(254, 255, 255));
    b.setPixel(1, 0, clWhite);
    EXPECT_EQ(b.pixel(0, 0), clBlack);
    EXPECT_EQ(b.pixel(1, 0), clWhite);
}

TEST(Bitmap, OutOfRangeAccessIsHarmless) {
    Bitmap b(2, 2);
    b.setPixel(-1, 0, clBlack);
    b.setPixel(2, 0, clBlack);
    // Both reads fall outside the 2 x 2 bitmap, one by x and one by y, and report -1 instead of a
    // colour. The two writes before them must not throw.
    EXPECT_EQ(b.pixel(-1, 0), -1);
    EXPECT_EQ(b.pixel(0, 2), -1);
}

TEST(Bitmap, RefusesAbsurdSizes) {
    EXPECT_THROW(Bitmap(100000, 100000), Error);
    EXPECT_THROW(Bitmap(-1, 5), Error);
    // A 0 x 0 bitmap is allowed, while a negative side or 100000 x 100000 throws Error.
    EXPECT_NO_THROW(Bitmap(0, 0));
}

TEST(Bitmap, ConversionGoesThroughColour) {
    Bitmap b(2, 1, PixelFormat::Rgb32);
    b.setPixel(0, 0, makeColor(200, 10, 10));
    Bitmap m = b.converted(PixelFormat::Mono1);
    EXPECT_EQ(m.pixel(0, 0), clBlack);
    EXPECT_EQ(m.pixel(1, 0), clWhite);
}

}  // namespace
}  // namespace orvex::raster
