/*
 * Tests SealView, the square picture through which a seal bitmap is shown. Unzoomed it shows the
 * whole bitmap reduced into 200 columns and rows. Zoomed it shows a one-to-one window whose
 * top-left is the scroll position. The scroll range is side - 200, and both bars start centred. A
 * view position maps to a bitmap pixel by x * side div 201 when reduced, or by adding the scroll
 * when zoomed. checkm, the guard that refuses commands before a seal exists, is covered too.
 */
#include "core/retouch/seal_view.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "retouch_fixtures.h"

namespace orvex::retouch {
namespace {

using namespace testing;

TEST(SealView, ScrollRangeAndCentring) {
    struct Case {
        int n, maximum, start, centred;
    } cases[] = {
        {250, 50, 25, 25},
        {1000, 800, 400, 400},
        {1001, 801, 400, 400},  // (801 + 200) div 2 - 100
        {2800, 2600, 1300, 1300},
    };
    for (const Case& c : cases) {
        SealView v;
        v.resetForSide(c.n);
        EXPECT_EQ(v.scrollMax(), c.maximum) << c.n;
        EXPECT_EQ(v.scrollX(), c.start) << c.n;
        EXPECT_EQ(v.scrollY(), c.start) << c.n;
        v.setScroll(0, c.maximum);
        v.centre();
        EXPECT_EQ(v.scrollX(), c.centred) << c.n;
        EXPECT_EQ(v.scrollY(), c.centred) << c.n;
        // Out-of-range values are clamped to 0..scrollMax.
        v.setScroll(-5, c.maximum + 5);  // held inside the bar's range
        EXPECT_EQ(v.scrollX(), 0);
        EXPECT_EQ(v.scrollY(), c.maximum);
    }
}

TEST(SealView, MapsViewPositionsToPixels) {
    SealView v;
    v.resetForSide(1000);
    struct Case {
        bool zoomed;
        int scroll, view, pixel;
    } cases[] = {
        {false, 0, 200, 995},  // whole bitmap: x * N div 201
        {false, 0, 100, 497},
        {false, 0, 0, 0},
        {false, 0, -1, -4},  // outside the view, truncated toward zero
        {true, 400, 0, 400},
        {true, 400, 199, 599},
        {true, 800, 200, 1000},  // scrolled to the end, the last view column is past the bitmap
        {true, 400, -3, 397},
    };
    for (const Case& c : cases) {
        v.setZoomed(c.zoomed);
        v.setScroll(c.scroll, c.scroll);
        EXPECT_EQ(v.mapx(c.view), c.pixel) << c.zoomed << " " << c.view;
        EXPECT_EQ(v.mapy(c.view), c.pixel) << c.zoomed << " " << c.view;
    }
}

TEST(SealView, ShowsTheWholeBitmapReducedOrAWindowOfIt) {
    Bitmap seal = paper(1000, 1000);
    seal.setPixel(503, 501, clBlack);  // one thin dot survives the 5:1 reduction
    seal.setPixel(420, 430, kRed);
    SealView v;
    v.resetForSide(1000);
    Bitmap before = v.picture();
    // Reduced refresh draws only columns and rows 0..199. The red dot at (420, 430) does not add
    // to the black count.
    v.refresh(seal);
    EXPECT_EQ(v.picture().pixel(100, 100), clBlack);
    EXPECT_EQ(countColour(v.picture(), clBlack), 1);
    for (int i = 0; i <= 200; ++i) {  // column and row 200 are not the picture's
        EXPECT_EQ(v.picture().pixel(200, i), before.pixel(200, i));
        EXPECT_EQ(v.picture().pixel(i, 200), before.pixel(i, 200));
    }

    v.setZoomed(true);
    // Scrolled to 400, pixel (420, 430) lands at (20, 30) and (503, 501) at (103, 101). All 201 ×
    // 201 picture pixels come from the bitmap.
    v.setScroll(400, 400);
    v.refresh(seal);
    EXPECT_EQ(v.picture().pixel(20, 30), kRed);
    EXPECT_EQ(v.picture().pixel(103, 101), clBlack);
    EXPECT_EQ(countColour(v.picture(), clWhite), 201 * 201 - 2);

    v.mark(5, 6);  // a stroke mark, gone at the next refresh
    EXPECT_EQ(v.picture().pixel(5, 6), kRed);
    v.refresh(seal);
    EXPECT_EQ(v.picture().pixel(5, 6), clWhite);
}

TEST(Checkm, RefusesBeforeTheFirstCreation) {
    std::vector<std::string> shown;
    const MessageFn show = [&](std::string_view m) { shown.emplace_back(m); };
    // Only the refusing call shows its message, and only once.
    EXPECT_FALSE(checkm(false, show));
    EXPECT_TRUE(checkm(true, show));
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], "Создайте печать!");
}

}  // namespace
}  // namespace orvex::retouch
