#include "core/retouch/correction.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "retouch_fixtures.h"

namespace orvex::retouch {
namespace {

using namespace testing;
using raster::Point;

// One row of a bitmap as text: '#' black, 'R', 'G', 'B' those inks, '.' paper.
std::string rowText(const Bitmap& b, int y, int from, int to) {
    std::string s;
    for (int x = from; x <= to; ++x) {
        const TColor c = b.pixel(x, y);
        s += c == clBlack ? '#' : c == clWhite ? '.' : c == kRed ? 'R' : c == kGreen ? 'G' : c == kBlue ? 'B' : '?';
    }
    return s;
}

Bitmap inkRunAt5To7() {
    Bitmap b = paper(40, 20);
    for (int x = 5; x <= 7; ++x) b.setPixel(x, 10, clBlack);
    return b;
}

TEST(Lineit2, SmearsTolerancePixelsAfterEachInkEdge) {
    struct Case {
        int x1, y1, x2, y2, tolerance;
        const char* row10;  // columns 0..15 afterwards
    } cases[] = {
        {0, 10, 30, 10, 1, ".....####......."},    // T = 1: the first white pixel
        {0, 10, 30, 10, 3, ".....######....."},    // T = 3: three
        {30, 10, 0, 10, 3, ".....######....."},    // walked rightward whichever end comes first
        {-50, 10, 1000, 10, 3, ".....######....."}, // ends clamped into the bitmap
        {0, 10, 9, 10, 3, ".....#####......"},     // the smear stops with the line
        {0, 10, 4, 10, 3, ".....###........"},     // only paper walked: nothing painted
        {6, 10, 30, 10, 1, ".....####......."},    // starting inside the ink
    };
    for (const Case& c : cases) {
        Bitmap b = inkRunAt5To7();
        Random random(0);
        Retoucher r(random);
        r.setTolerance(c.tolerance);
        r.lineit2(b, c.x1, c.y1, c.x2, c.y2);
        EXPECT_EQ(rowText(b, 10, 0, 15), c.row10) << c.x1 << "," << c.y1 << " -> " << c.x2 << "," << c.y2;
        EXPECT_EQ(countColour(b, clBlack), 3 + static_cast<int>(std::count(c.row10 + 8, c.row10 + 16, '#')));
    }
}

TEST(Lineit2, CarriesTheLastInkAndRestartsAtEachEdge) {
    Bitmap b = paper(30, 3);
    b.setPixel(5, 1, kRed);
    b.setPixel(6, 1, kBlue);
    b.setPixel(7, 1, kBlue);
    b.setPixel(9, 1, kGreen);
    Random random(0);
    Retoucher r(random);
    r.setTolerance(3);
    r.lineit2(b, 0, 1, 29, 1);
    // Blue smears over 8 and the green 9; at 10 a new edge starts a green smear.
    EXPECT_EQ(rowText(b, 1, 4, 14), ".RBBBBGGG..");
    EXPECT_EQ(r.carriedColour(), kGreen);
}

TEST(Lineit2, SteepLinesSmearDownward) {
    for (int from : {0, 19}) {
        Bitmap b = paper(10, 20);
        for (int y = 5; y <= 7; ++y) b.setPixel(3, y, clBlack);
        Random random(0);
        Retoucher r(random);
        r.setTolerance(2);
        r.lineit2(b, 3, from, 3, 19 - from);
        for (int y = 0; y < 20; ++y) EXPECT_EQ(b.pixel(3, y) == clBlack, y >= 5 && y <= 9) << from << ": row " << y;
    }
}

TEST(Lineit2, EqualDifferencesAreWalkedAlongColumns) {
    // On the rising diagonal from (10, 20) to (20, 10) a column walk goes up
    // and to the right, so ink at (12, 18) smears onto (13, 17); a row walk
    // would have smeared onto (11, 19).
    for (bool reversed : {false, true}) {
        Bitmap b = paper(30, 30);
        b.setPixel(12, 18, clBlack);
        Random random(0);
        Retoucher r(random);
        r.setTolerance(1);
        if (reversed) r.lineit2(b, 20, 10, 10, 20);
        else r.lineit2(b, 10, 20, 20, 10);
        EXPECT_EQ(b.pixel(13, 17), clBlack) << reversed;
        EXPECT_EQ(b.pixel(11, 19), clWhite) << reversed;
        EXPECT_EQ(countColour(b, clBlack), 2) << reversed;
    }
}

TEST(Lineit2, FollowsTheIntegerLineSteps) {
    // Ink at the start and a smear long enough to paint the whole walk shows
    // every visited pixel. (0,0) -> (10,3): e starts at 2*3 - 10 = -4; the
    // minor step comes before the major one, and e = 0 counts as a step.
    Bitmap b = paper(20, 10);
    b.setPixel(0, 0, clBlack);
    Random random(0);
    Retoucher r(random);
    r.setTolerance(20);
    r.lineit2(b, 0, 0, 10, 3);
    const std::array<Point, 11> path = {
        Point{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 1}, {5, 2}, {6, 2}, {7, 2}, {8, 2}, {9, 3}, {10, 3}};
    for (const Point& p : path) EXPECT_EQ(b.pixel(p.x, p.y), clBlack) << p.x << "," << p.y;
    EXPECT_EQ(countColour(b, clBlack), 11);
}

// The draws of randpoint spelled out, to follow which side each end came from.
struct Drawn {
    int side;
    Point end;
};
Drawn drawLineEnd(Random& r, Point t, int w, int h) {
    const bool allowed[4] = {t.y != 0, t.y != h - 1, t.x != 0, t.x != w - 1};
    int side;
    do side = static_cast<int>(r.random(40) / 10);
    while (!allowed[side]);
    Point p = side == 0 ? Point{int(r.random(w)), 0}
              : side == 1 ? Point{int(r.random(w)), h - 1}
              : side == 2 ? Point{0, int(r.random(h))}
                          : Point{w - 1, int(r.random(h))};
    const long double u = r.random(10000), v = r.random(10000);
    p.x += static_cast<int>(std::nearbyint(std::sqrt(u) * (t.x - p.x) / 100.0L));
    p.y += static_cast<int>(std::nearbyint(std::sqrt(v) * (t.y - p.y) / 100.0L));
    return {side, p};
}

TEST(Randpoint, WorkedExample) {
    // From state 0 toward (0, 0) of 1000 x 1000: the side draws give 0, 0
    // (top, not allowed: the target is on it), then 3 (right). Position
    // random(1000) = 202, u = 2729, v = 6716:
    // x = 999 + nearest(sqrt(2729) * -999 / 100) = 999 - 522 = 477,
    // y = 202 + nearest(sqrt(6716) * -202 / 100) = 202 - 166 = 36.
    Random random(0);
    Retoucher r(random);
    const Point p = r.randpoint({0, 0}, 1000, 1000);
    EXPECT_EQ(p.x, 477);
    EXPECT_EQ(p.y, 36);
    EXPECT_EQ(random.state(), 2884733762u);  // the sixth state: three sides, a position, u, v
}

TEST(Randpoint, ComesOnlyFromSidesTheTargetIsNotOn) {
    const int w = 300, h = 250;
    struct Case {
        Point target;
        std::array<bool, 4> allowed;  // top, bottom, left, right
    } cases[] = {
        {{0, 0}, {false, true, false, true}},
        {{w - 1, h - 1}, {true, false, true, false}},
        {{w - 1, h / 2}, {true, true, true, false}},
        {{w / 2, 0}, {false, true, true, true}},
        {{w / 2, h / 2}, {true, true, true, true}},
        {{-40, 5000}, {true, true, true, true}},  // outside the bitmap: used as it is
    };
    for (const Case& c : cases) {
        Random random(2024), replay(2024);
        Retoucher r(random);
        std::array<int, 4> sides{};
        const int draws = 4000;
        for (int i = 0; i < draws; ++i) {
            const Point got = r.randpoint(c.target, w, h);
            const Drawn want = drawLineEnd(replay, c.target, w, h);
            ASSERT_EQ(got.x, want.end.x) << i;
            ASSERT_EQ(got.y, want.end.y) << i;
            ++sides[want.side];
        }
        const int allowedCount = static_cast<int>(std::count(c.allowed.begin(), c.allowed.end(), true));
        for (int s = 0; s < 4; ++s) {
            if (!c.allowed[s]) {
                EXPECT_EQ(sides[s], 0) << c.target.x << "," << c.target.y << " side " << s;
            } else {
                EXPECT_NEAR(sides[s], draws / allowedCount, draws / allowedCount / 5)
                    << c.target.x << "," << c.target.y << " side " << s;
            }
        }
    }
}

TEST(Randpoint, EndsCrowdTowardTheTarget) {
    Random random(7);
    Retoucher r(random);
    int near = 0;
    for (int i = 0; i < 2000; ++i) {
        const Point p = r.randpoint({500, 500}, 1001, 1001);
        ASSERT_TRUE(p.x >= 0 && p.x <= 1000 && p.y >= 0 && p.y <= 1000);
        near += std::abs(p.x - 500) <= 250 && std::abs(p.y - 500) <= 250;
    }
    // Each axis moves by sqrt(u)/100 with density rising toward 1, so at least
    // half of it three quarters of the time per axis.
    EXPECT_GT(near, 2000 * 5 / 10);
}

TEST(Targets, DirectionButtonsAndGrid) {
    const int w = 1000, h = 800;
    struct Case {
        int button;
        Point target;
    } cases[] = {
        {27, {0, 0}},   {26, {500, 0}},   {25, {999, 0}},   {24, {0, 400}},   {23, {500, 400}},
        {22, {999, 400}}, {21, {0, 799}}, {20, {500, 799}}, {19, {999, 799}},
    };
    for (const Case& c : cases) {
        const Point p = directionButtonTarget(c.button, w, h);
        EXPECT_EQ(p.x, c.target.x) << c.button;
        EXPECT_EQ(p.y, c.target.y) << c.button;
    }
}

TEST(Targets, AutomaticCorrectionPicksOppositeEdgePoints) {
    {
        Random random(0);  // draws 0, 0: the top-left corner, then the bottom-right
        const auto [blur, gaps] = autoTargets(random, 1000, 1000);
        EXPECT_EQ(blur.x, 0);
        EXPECT_EQ(blur.y, 0);
        EXPECT_EQ(gaps.x, 999);
        EXPECT_EQ(gaps.y, 999);
    }
    {
        Random random(14);  // draws 1, 1 (the centre, drawn again), then 1, 0
        const auto [blur, gaps] = autoTargets(random, 1000, 1000);
        EXPECT_EQ(blur.x, 500);
        EXPECT_EQ(blur.y, 0);
        EXPECT_EQ(gaps.x, 500);
        EXPECT_EQ(gaps.y, 999);
    }
    auto opposite = [](int v) { return v == 0 ? 999 : v == 999 ? 0 : 500; };
    Random random(99);
    for (int i = 0; i < 500; ++i) {
        const auto [blur, gaps] = autoTargets(random, 1000, 1000);
        ASSERT_FALSE(blur.x == 500 && blur.y == 500);
        ASSERT_EQ(gaps.x, opposite(blur.x));
        ASSERT_EQ(gaps.y, opposite(blur.y));
    }
}

TEST(CorrectionLine, InaccuracyCutsAWhiteLineWithoutItsEnd) {
    Bitmap b = paper(200, 200);
    b.fill(clBlack);
    Random random(5), replay(5);
    Retoucher r(random);
    r.correctionLine(b, {100, 100}, false);
    const Point a = drawLineEnd(replay, {100, 100}, 200, 200).end;
    const Point e = drawLineEnd(replay, {100, 100}, 200, 200).end;
    ASSERT_FALSE(a.x == e.x && a.y == e.y);
    EXPECT_EQ(b.pixel(a.x, a.y), clWhite);
    EXPECT_EQ(b.pixel(e.x, e.y), clBlack);
    EXPECT_EQ(countColour(b, clWhite), std::max(std::abs(e.x - a.x), std::abs(e.y - a.y)));
}

TEST(CorrectionRun, PaperAloneStaysPaper) {
    for (bool blur : {true, false}) {
        Bitmap b = paper(250, 250);
        Random random(3);
        Retoucher r(random);
        r.correctionRun(b, {0, 125}, blur, 300);
        EXPECT_EQ(countColour(b, clWhite), 250 * 250) << blur;
    }
}

TEST(CorrectionRun, ReportsEachLine) {
    for (bool blur : {true, false}) {
        Bitmap b = bandedDisk(250);
        Random random(3);
        Retoucher r(random);
        RecordingSink sink;
        r.correctionRun(b, {249, 249}, blur, 250, &sink);
        EXPECT_TRUE(sink.countedUpFully(blur ? "Размытие: " : "Неточность: ")) << blur;
        EXPECT_NE(countColour(b, clWhite), countColour(bandedDisk(250), clWhite)) << "the run changed something";
    }
}

}  // namespace
}  // namespace orvex::retouch
