/*
 * Checks colour packing and system colours: red lands in the low byte, so (10, 20, 30) packs as
 * 0x1E140A; inversion subtracts each channel from 255; system colours resolve to fixed RGB values.
 */
#include "core/base/color.h"

#include <gtest/gtest.h>

namespace orvex {
namespace {

TEST(Color, ChannelsAndInverse) {
    TColor c = makeColor(10, 20, 30);
    EXPECT_EQ(c, 0x1E140A);
    EXPECT_EQ(colorRed(c), 10);
    EXPECT_EQ(colorGreen(c), 20);
    EXPECT_EQ(colorBlue(c), 30);
    EXPECT_EQ(inverseColor(clBlack), clWhite);
    EXPECT_EQ(inverseColor(makeColor(255, 0, 128)), makeColor(0, 255, 127));
}

TEST(Color, SystemColoursResolve) {
    EXPECT_TRUE(isSystemColor(clBtnFace));
    EXPECT_FALSE(isSystemColor(clWhite));
    EXPECT_EQ(colorToRgb(clBtnFace), makeColor(212, 208, 200));
    EXPECT_EQ(colorToRgb(clWindowText), clBlack);
    // A plain RGB value passes through colorToRgb unchanged.
    EXPECT_EQ(colorToRgb(0x123456), 0x123456);
}

}  // namespace
}  // namespace orvex
