/*
 * Exercises the raster drawing functions from canvas.h on small Bitmaps: rectangles, lines,
 * polygons and the strip brush, ellipses, flood fill, stretching, copying, transparent blits and
 * band views. Hand-checked cases draw into a white bitmap and compare render() of the result
 * against an ASCII grid built by picture(), so a failure prints both grids. Randomised cases
 * compare each fast routine with a slow counterpart. That counterpart is either a *Reference
 * function from canvas_reference.h or a definition written out here (breadth-first fill,
 * stretchByDefinition). Rng uses fixed seeds, so every run replays the same inputs, and extreme
 * int arguments check clipping throughout.
 */
#include "core/raster/canvas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <sstream>
#include <string>
#include <vector>

#include "core/raster/canvas_reference.h"

namespace orvex::raster {
namespace {

// 2^30 = 1073741824, so the span from -kHuge to kHuge is 2^31, one more than INT_MAX: each
// coordinate fits in int, but differences between such points do not.
constexpr int kHuge = 1 << 30;
// These colours render as 'o', since none of them is exactly clWhite or clBlack.
constexpr TColor kRed = makeColor(255, 0, 0);
constexpr TColor kBlue = makeColor(0, 0, 255);
constexpr TColor kGreen = makeColor(0, 255, 0);

// Pictures: '.' white, '#' black, 'o' any other colour; rows joined by '\n'.
std::string picture(std::initializer_list<const char*> rows) {
    // Builds the expected grid in the shape render() produces: picture({"#.", ".#"}) is "#.\n.#",
    // with no trailing newline.
    std::string out;
    for (const char* r : rows) {
        if (!out.empty()) out += '\n';
        out += r;
    }
    return out;
}

// Turns a bitmap into one character per pixel, row by row; only exact clWhite and clBlack get '.'
// and '#', so any other read-back value shows up as 'o'.
std::string render(const Bitmap& b) {
    std::string out;
    for (int y = 0; y < b.height(); ++y) {
        // The newline goes before every row but the first, matching picture().
        if (y) out += '\n';
        for (int x = 0; x < b.width(); ++x) {
            TColor c = b.pixel(x, y);
            out += c == clWhite ? '.' : c == clBlack ? '#' : 'o';
        }
    }
    return out;
}

// Builds a bitmap from picture-style rows: width comes from the first row and height from the row
// count, and any character other than '#' becomes white, so 'o' cannot be written this way.
Bitmap fromPicture(std::initializer_list<const char*> rows, PixelFormat format = PixelFormat::Rgb32) {
    std::vector<std::string> lines(rows.begin(), rows.end());
    Bitmap b(static_cast<int>(lines[0].size()), static_cast<int>(lines.size()), format);
    for (int y = 0; y < b.height(); ++y)
        for (int x = 0; x < b.width(); ++x) b.setPixel(x, y, lines[y][x] == '#' ? clBlack : clWhite);
    return b;
}

// Deterministic on every platform (unlike the standard distributions).
class Rng {
public:
    // The whole state is this one 64-bit value, so two Rngs built from the same seed yield the
    // same sequence; the band tests rely on that to replay an operation's arguments.
    explicit Rng(uint64_t seed) : s_(seed) {}
    // Advances the state by a fixed constant and scrambles it with xor-shifts and multiplications;
    // unsigned 64-bit arithmetic wraps identically everywhere, which keeps the sequence platform
    // independent.
    uint64_t next() {
        uint64_t z = (s_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // The width hi - lo + 1 is formed in 64 bits because for range(-kHuge, kHuge) it is 2^31 + 1,
    // which would overflow int. Example: range(0, 3) returns next() % 4.
    int range(int lo, int hi) {  // inclusive
        return lo + static_cast<int>(next() % static_cast<uint64_t>(int64_t(hi) - lo + 1));
    }

private:
    uint64_t s_;
};

// Formats points for failure messages, e.g. {{1,2},{3,4}} gives "(1,2) (3,4) ".
std::string describe(const std::vector<Point>& pts) {
    std::ostringstream s;
    for (const Point& p : pts) s << "(" << p.x << "," << p.y << ") ";
    return s.str();
}

// ---------------------------------------------------------------- fillRect

TEST(FillRect, CoversLeftTopInclusiveRightBottomExclusive) {
    // A new Bitmap reads back as all white, so untouched pixels render as '.'.
    Bitmap b(6, 5);
    // Columns 1..3 and rows 2..3 are filled: left and top are included, right and bottom excluded.
    fillRect(b, 1, 2, 4, 4, clBlack);
    EXPECT_EQ(render(b), picture({"......", "......", ".###..", ".###..", "......"}));
}

TEST(FillRect, EmptyReversedAndOutsideRectanglesDrawNothing) {
    // Each case is empty in some way: zero width, zero height, reversed corners, wholly left of
    // column 0 (its right edge 0 is excluded), starting at the bitmap width 6, and a one-column
    // span at INT_MIN.
    struct Case {
        int l, t, r, b;
    } cases[] = {{2, 2, 2, 4},   {2, 2, 4, 2}, {4, 4, 1, 1},
                 {-5, -5, 0, 3}, {6, 0, 9, 3}, {INT_MIN, 0, INT_MIN + 1, 5}};
    for (const Case& c : cases) {
        Bitmap b(6, 5);
        fillRect(b, c.l, c.t, c.r, c.b, clBlack);
        // Comparing with a fresh bitmap catches a stray pixel anywhere, not only inside the
        // rectangle.
        EXPECT_EQ(b, Bitmap(6, 5)) << c.l << " " << c.t << " " << c.r << " " << c.b;
    }
}

TEST(FillRect, ClipsHugeRectangles) {
    Bitmap b(5, 4);
    // The left edge INT_MIN and bottom INT_MAX clip to the bitmap, while the exclusive right edge
    // 3 keeps columns 0..2 on every row.
    fillRect(b, INT_MIN, -kHuge, 3, INT_MAX, clBlack);
    EXPECT_EQ(render(b), picture({"###..", "###..", "###..", "###.."}));
}

// ---------------------------------------------------------------- drawLine

TEST(DrawLine, EveryOctantStopsBeforeTheEndAndBreaksTiesTowardTheSmallerCoordinate) {
    // The pictures pin down the tie rule. For the line to (8,6), dx = 4 and dy = 2, so at x = 5
    // the exact y is 4.5 and row 4 is chosen, and at x = 7 y is 5.5 and row 5 is chosen. The end
    // pixel (8,6) is never set.
    struct Case {
        int x2, y2;
        std::string expected;
    };
    // All lines start at (4, 4); the end is marked in the comment.
    const Case cases[] = {
        {8, 6,  // end (8,6)
         picture({".........", ".........", ".........", ".........", "....##...", "......##.", ".........",
                  ".........", "........."})},
        {6, 8,
         picture({".........", ".........", ".........", ".........", "....#....", "....#....", ".....#...",
                  ".....#...", "........."})},
        {2, 8,
         picture({".........", ".........", ".........", ".........", "....#....", "...#.....", "...#.....",
                  "..#......", "........."})},
        {0, 6,
         picture({".........", ".........", ".........", ".........", "...##....", ".##......", ".........",
                  ".........", "........."})},
        {0, 2,
         picture({".........", ".........", ".#.......", "..##.....", "....#....", ".........", ".........",
                  ".........", "........."})},
        {2, 0,
         picture({".........", "..#......", "...#.....", "...#.....", "....#....", ".........", ".........",
                  ".........", "........."})},
        {6, 0,
         picture({".........", ".....#...", ".....#...", "....#....", "....#....", ".........", ".........",
                  ".........", "........."})},
        {8, 2,
         picture({".........", ".........", ".......#.", ".....##..", "....#....", ".........", ".........",
                  ".........", "........."})},
    };
    for (const Case& c : cases) {
        Bitmap b(9, 9);
        // Each case draws on a fresh 9 x 9 bitmap, so one octant's pixels cannot mask another's.
        drawLine(b, 4, 4, c.x2, c.y2, clBlack);
        EXPECT_EQ(render(b), c.expected) << "to " << c.x2 << "," << c.y2;
    }
}

TEST(DrawLine, AxisAndDiagonalLinesAndZeroLength) {
    // The horizontal line covers columns 0..3, the vertical rows 5 down to 2 and the diagonal
    // (0,5), (1,4), (2,3); (2,4) stays white because the zero-length line sets nothing.
    Bitmap b(6, 6);
    drawLine(b, 0, 0, 4, 0, clBlack);  // horizontal, end (4,0) left out
    drawLine(b, 5, 5, 5, 1, clBlack);  // vertical upward, end (5,1) left out
    drawLine(b, 0, 5, 3, 2, clBlack);  // diagonal, end (3,2) left out
    drawLine(b, 2, 4, 2, 4, clBlack);  // zero length: nothing
    EXPECT_EQ(render(b), picture({"####..", "......", ".....#", "..#..#", ".#...#", "#....#"}));
}

TEST(DrawLine, ReversedDirectionCoversTheSamePixelsApartFromTheEnds) {
    Rng rng(7);
    for (int n = 0; n < 500; ++n) {
        int x1 = rng.range(0, 19), y1 = rng.range(0, 14), x2 = rng.range(0, 19), y2 = rng.range(0, 14);
        Bitmap forward(20, 15), backward(20, 15);
        drawLine(forward, x1, y1, x2, y2, clBlack);
        // drawLine leaves out its end, so each direction's end is added by hand; both bitmaps then
        // hold both endpoints, and equality shows the chosen pixels do not depend on the line's
        // direction.
        forward.setPixel(x2, y2, clBlack);
        drawLine(backward, x2, y2, x1, y1, clBlack);
        backward.setPixel(x1, y1, clBlack);
        ASSERT_EQ(render(forward), render(backward)) << x1 << "," << y1 << " -> " << x2 << "," << y2;
    }
}

// 3000 random lines on a 40 x 30 bitmap, most starting or ending far outside it, so clipping must
// land on exactly the pixels the reference produces.
TEST(DrawLine, MatchesThePerPixelDefinitionIncludingClippedAndHugeLines) {
    Rng rng(11);
    for (int n = 0; n < 3000; ++n) {
        // Cycles spans of 60 (near the bitmap), 400 and kHuge, where x2 - x1 can reach 2^31 and no
        // longer fits in int.
        int span = n % 3 == 0 ? 60 : n % 3 == 1 ? 400 : kHuge;
        int x1 = rng.range(-span, span), y1 = rng.range(-span, span);
        int x2 = rng.range(-span, span), y2 = rng.range(-span, span);
        // Every seventh case sets y2 so the slope is about 1, 1/2, 1/3, 1/4 or 1/5 (divisor 1 + n
        // % 5), which puts many pixels on exact half-pixel ties; e.g. n = 7 divides by 3. The sum
        // is clamped in 64 bits because y1 plus that step can exceed int.
        if (n % 7 == 0)  // shallow slopes with many ties
            y2 = static_cast<int>(
                std::clamp<int64_t>(y1 + (int64_t(x2) - x1) / (1 + n % 5), INT_MIN, INT_MAX));
        Bitmap fast(40, 30), slow(40, 30);
        drawLine(fast, x1, y1, x2, y2, clBlack);
        drawLineReference(slow, x1, y1, x2, y2, clBlack);
        ASSERT_EQ(fast, slow) << x1 << "," << y1 << " -> " << x2 << "," << y2;
    }
}

// Lines whose coordinates differ by up to 2^32 - 1 must still cross the bitmap at the right
// pixels. The first diagonal passes (0,0) and (7,7). The leftward line on row 6 has its excluded
// end far to the left, so it covers the whole row.
TEST(DrawLine, ExtremeCoordinatesClipWithoutWalking) {
    Bitmap b(8, 8);
    drawLine(b, -kHuge, -kHuge, kHuge, kHuge, clBlack);
    drawLine(b, INT_MAX, 6, INT_MIN, 6, clBlack);
    drawLine(b, INT_MIN, INT_MIN, INT_MAX, INT_MAX, clBlack);
    EXPECT_EQ(b.pixel(0, 0), clBlack);
    EXPECT_EQ(b.pixel(7, 7), clBlack);
    for (int x = 0; x < 8; ++x) EXPECT_EQ(b.pixel(x, 6), clBlack);
    // Beyond the spot checks, the whole result must equal the reference's for the same three
    // lines.
    Bitmap ref(8, 8);
    drawLineReference(ref, -kHuge, -kHuge, kHuge, kHuge, clBlack);
    drawLineReference(ref, INT_MAX, 6, INT_MIN, 6, clBlack);
    drawLineReference(ref, INT_MIN, INT_MIN, INT_MAX, INT_MAX, clBlack);
    EXPECT_EQ(b, ref);
}

// ------------------------------------------------------------- fillPolygon

TEST(FillPolygon, SmallShapes) {
    struct Case {
        const char* name;
        std::vector<Point> pts;
        int w, h;
        std::string expected;
    };
    // The cases show that fillPolygon also paints the outline: corners at 0 and 4 cover five
    // columns and rows, where fillRect(0, 0, 4, 4) covers four. Degenerate input still marks
    // pixels: flat, single and coincident point sets draw their points or span. Two points draw
    // the segment with both ends, unlike drawLine, which drops its end.
    const Case cases[] = {
        {"4x4 rectangle: interior 0..3, outline adds row and column 4",
         {{0, 0}, {4, 0}, {4, 4}, {0, 4}},
         6,
         6,
         picture({"#####.", "#####.", "#####.", "#####.", "#####.", "......"})},
        {"right triangle",
         {{0, 0}, {6, 0}, {0, 6}},
         8,
         8,
         picture({"#######.", "######..", "#####...", "####....", "###.....", "##......", "#.......",
                  "........"})},
        {"one pixel high",
         {{1, 1}, {6, 1}, {6, 2}, {1, 2}},
         8,
         4,
         picture({"........", ".######.", ".######.", "........"})},
        {"flat: all points on one row",
         {{1, 2}, {6, 2}, {3, 2}},
         8,
         4,
         picture({"........", "........", ".######.", "........"})},
        {"all points coincide", {{2, 1}, {2, 1}, {2, 1}, {2, 1}}, 4, 3, picture({"....", "..#.", "...."})},
        {"single point", {{0, 2}}, 3, 3, picture({"...", "...", "#.."})},
        {"two points: the segment with both ends",
         {{0, 0}, {4, 2}},
         6,
         3,
         picture({"##....", "..##..", "....#."})},
        {"bow tie: two triangles meeting at the crossing",
         {{0, 0}, {4, 4}, {4, 0}, {0, 4}},
         5,
         5,
         picture({"#...#", "##.##", "#####", "##.##", "#...#"})},
        {"concave notch stays open",
         {{0, 0}, {6, 0}, {6, 6}, {3, 3}, {0, 6}},
         7,
         7,
         picture({"#######", "#######", "#######", "#######", "###.###", "##...##", "#.....#"})},
    };
    for (const Case& c : cases) {
        Bitmap b(c.w, c.h);
        fillPolygon(b, c.pts.data(), static_cast<int>(c.pts.size()), clBlack);
        EXPECT_EQ(render(b), c.expected) << c.name;
    }
}

// A null pointer with a positive count, a zero count and a negative count must each leave the
// bitmap untouched.
TEST(FillPolygon, NothingForNoPoints) {
    Bitmap b(4, 4);
    Point p{1, 1};
    fillPolygon(b, nullptr, 3, clBlack);
    fillPolygon(b, &p, 0, clBlack);
    fillPolygon(b, &p, -5, clBlack);
    EXPECT_EQ(b, Bitmap(4, 4));
}

TEST(FillPolygon, SameCoverageInEveryFormat) {
    // One triangle is filled in red in three formats; the set of covered pixels must be the same
    // in each.
    const Point tri[] = {{1, 0}, {7, 3}, {0, 5}};
    std::string expected;
    for (auto f : {PixelFormat::Rgb32, PixelFormat::Rgb555, PixelFormat::Mono1}) {
        Bitmap b(8, 6, f);
        fillPolygon(b, tri, 3, kRed);
        std::string got = render(b);
        // Mono1 reads red back as black, so before that comparison the pattern's 'o' becomes '#'.
        if (f == PixelFormat::Mono1) {
            for (char& ch : expected)
                if (ch == 'o') ch = '#';
        }
        // The Rgb32 result, drawn first, becomes the pattern; Rgb555 must reproduce it with red
        // still read back as red, still 'o'.
        if (expected.empty()) expected = got;
        EXPECT_EQ(got, expected);
    }
}

// Deterministic polygons of every kind the renderer (or a user) can produce.
std::vector<Point> randomPolygon(Rng& rng, int kind) {
    // The kind selects a family of shapes. The test bitmaps are 48 x 40, and the ranges reach past
    // each edge, so shapes are clipped as well as whole. Kinds 7 and 8 both take the default
    // branch.
    std::vector<Point> pts;
    switch (kind) {
        case 0: {  // arbitrary, usually self-intersecting, up to 24 points
            // n can be 1 or 2, so point and segment input also comes up here.
            int n = rng.range(1, 24);
            for (int i = 0; i < n; ++i) pts.push_back({rng.range(-8, 55), rng.range(-8, 47)});
            break;
        }
        case 1:  // convex and star-shaped (concave) around a centre, rounded
        case 2: {
            int n = rng.range(3, 20);
            // The y offset is scaled by 0.8 below, so shapes are ellipse-like; 6.2831853 is 2 pi,
            // splitting a full turn into n equal steps from a random phase.
            double cx = rng.range(-10, 58), cy = rng.range(-10, 50);
            double r = rng.range(1, 70), phase = rng.range(0, 628) / 100.0;
            for (int i = 0; i < n; ++i) {
                // For kind 2, every odd vertex is pulled in to 20 to 60 percent of the radius,
                // making a star that is concave at those vertices.
                double rr = kind == 2 && i % 2 ? r * rng.range(20, 60) / 100.0 : r;
                double t = phase + 6.2831853 * i / n;
                pts.push_back({static_cast<int>(std::lround(cx + rr * std::cos(t))),
                               static_cast<int>(std::lround(cy + rr * 0.8 * std::sin(t)))});
            }
            break;
        }
        case 3: {  // tiny quads like the ring cells
            int x = rng.range(-3, 50), y = rng.range(-3, 42);
            // Each corner lies in a 4 x 4 box at (x, y), so the quad is a few pixels across and
            // may fold or repeat corners.
            for (int i = 0; i < 4; ++i) pts.push_back({x + rng.range(0, 3), y + rng.range(0, 3)});
            break;
        }
        case 4: {  // collinear points, some repeated
            int x = rng.range(-5, 50), y = rng.range(-5, 42), dx = rng.range(-3, 3), dy = rng.range(-3, 3);
            int n = rng.range(2, 6);
            for (int i = 0; i < n; ++i) {
                // Points are x + k*dx, y + k*dy with k in -4..8: all on one line, repeated
                // whenever k repeats, and all identical when dx = dy = 0.
                int k = rng.range(-4, 8);
                pts.push_back({x + k * dx, y + k * dy});
            }
            break;
        }
        case 5: {  // large, mostly outside the bitmap (general path)
            int n = rng.range(3, 8);
            // Coordinates span hundreds of pixels around the 48 x 40 bitmap, so most edges enter
            // and leave it.
            for (int i = 0; i < n; ++i) pts.push_back({rng.range(-300, 350), rng.range(-300, 340)});
            break;
        }
        case 6: {  // huge coordinates
            int n = rng.range(3, 6);
            for (int i = 0; i < n; ++i)
                pts.push_back({rng.range(0, 3) == 0 ? rng.range(0, 47) : rng.range(-kHuge, kHuge),
                               rng.range(0, 3) == 0 ? rng.range(0, 39) : rng.range(-kHuge, kHuge)});
            break;
        }
        default: {  // degenerate: everything on one point, or 1-2 px shapes
            int x = rng.range(-1, 48), y = rng.range(-1, 40), n = rng.range(1, 5);
            for (int i = 0; i < n; ++i)
                pts.push_back({x + rng.range(0, 1), y + rng.range(0, kind == 7 ? 0 : 1)});
            break;
        }
    }
    return pts;
}

TEST(FillPolygon, MatchesReferenceOnManyPolygons) {
    Rng rng(2024);
    // n % 9 cycles through all nine kinds evenly, about 444 polygons each.
    for (int n = 0; n < 4000; ++n) {
        std::vector<Point> pts = randomPolygon(rng, n % 9);
        Bitmap fast(48, 40, PixelFormat::Rgb555), slow(48, 40, PixelFormat::Rgb555);
        fillPolygon(fast, pts.data(), static_cast<int>(pts.size()), clBlack);
        fillPolygonReference(slow, pts.data(), static_cast<int>(pts.size()), clBlack);
        // ASSERT_TRUE on == rather than ASSERT_EQ lets the message show the point list and both
        // pictures.
        ASSERT_TRUE(fast == slow) << "kind " << n % 9 << ": " << describe(pts) << "\nfast:\n"
                                  << render(fast) << "\nreference:\n"
                                  << render(slow);
    }
}

TEST(PolygonBrush, AStripFillsEachInkedCellAsFillPolygonDoes) {
    // Strips as a ring's columns give them: cells of a pixel or two (whose
    // shapes the brush remembers), coarse cells past its 8 x 8 fast path,
    // columns leaving the bitmap, and bands; in every pixel format, and with
    // one brush for all columns, so remembered shapes meet new ones.
    Rng rng(31);
    for (PixelFormat format : {PixelFormat::Rgb555, PixelFormat::Rgb32, PixelFormat::Mono1}) {
        for (int trial = 0; trial < 60; ++trial) {
            Bitmap viaStrip(48, 40, format), viaPolygons(48, 40, format);
            // A third of trials use split 40, giving a band of all rows (odd trial) or of none
            // (even trial); the rest split at a random row.
            const int split = trial % 3 == 0 ? 40 : rng.range(1, 39);
            // Odd trials draw the top part [0, split), even trials the bottom part [split, 40).
            Bitmap band = viaStrip.band(trial % 2 ? 0 : split, trial % 2 ? split : 40);
            // The reference band takes its rows from the strip band's drawTop and drawBottom, so
            // both sides clip to the same rows.
            Bitmap reference = viaPolygons.band(band.drawTop(), band.drawBottom());
            // One brush serves all 40 columns, so shapes remembered from earlier columns meet
            // later ones.
            PolygonBrush brush(band, kRed);
            for (int column = 0; column < 40; ++column) {
                // Every fifth column moves up to 12 pixels per cell instead of 2, giving coarse
                // cells.
                const int cells = rng.range(1, 30), spread = column % 5 == 4 ? 12 : 2;
                // Two polylines of cells + 1 points each: cell j is the quad a[j], a[j+1], b[j+1],
                // b[j], and inked[j] says whether it is filled.
                std::vector<Point> a(cells + 1), b(cells + 1);
                std::vector<uint8_t> inked(cells);
                Point pa{rng.range(-10, 57), rng.range(-10, 49)}, pb{pa.x + rng.range(-2, 2), pa.y + rng.range(-2, 2)};
                for (int j = 0; j <= cells; ++j) {
                    a[j] = pa;
                    b[j] = pb;
                    // a moves down or stays level (its y step is 0..spread), and the next b point
                    // is placed around the new a point, so neighbouring cells share edges.
                    pa = {pa.x + rng.range(-spread, spread), pa.y + rng.range(0, spread)};
                    pb = {pa.x + rng.range(-spread, spread), pa.y + rng.range(-spread, spread)};
                    // range(0, 3) != 0 inks about three cells in four.
                    if (j < cells) inked[j] = rng.range(0, 3) != 0;
                }
                brush.fillStrip(a.data(), b.data(), inked.data(), cells);
                for (int j = 0; j < cells; ++j) {
                    // The same cell as a four-point polygon, filled through fillPolygon only where
                    // inked.
                    const Point quad[4] = {a[j], a[j + 1], b[j + 1], b[j]};
                    if (inked[j]) fillPolygon(reference, quad, 4, kRed);
                }
            }
            // Comparing the whole bitmaps also catches either path writing outside its band's
            // rows.
            ASSERT_TRUE(viaStrip == viaPolygons) << "trial " << trial << "\nstrip:\n"
                                                 << render(viaStrip) << "\npolygons:\n"
                                                 << render(viaPolygons);
        }
    }
}

TEST(FillPolygon, ManyVerticesAllocateAndStillMatch) {
    // A 200-point circle spanning far more than the bitmap, and a fan of 40
    // points: both past the stack storage for 16 points.
    std::vector<Point> circle;
    // 200 points on a radius-45 circle centred at (30, 20), which runs past every side of the 48 x
    // 40 bitmap.
    for (int i = 0; i < 200; ++i) {
        double t = 6.2831853 * i / 200;
        circle.push_back({static_cast<int>(std::lround(30 + 45 * std::cos(t))),
                          static_cast<int>(std::lround(20 + 45 * std::sin(t)))});
    }
    std::vector<Point> fan;
    // Even i go to the top row at x = 47 - i and odd i to the bottom row at x = 2i, so consecutive
    // points jump between rows and edges cross many times.
    for (int i = 0; i < 40; ++i) fan.push_back(i % 2 ? Point{i * 2, 39} : Point{47 - i, 0});
    // Each polygon is drawn on fresh bitmaps and compared by picture, so a mismatch prints both.
    for (const auto& pts : {circle, fan}) {
        Bitmap fast(48, 40), slow(48, 40);
        fillPolygon(fast, pts.data(), static_cast<int>(pts.size()), clBlack);
        fillPolygonReference(slow, pts.data(), static_cast<int>(pts.size()), clBlack);
        EXPECT_EQ(render(fast), render(slow)) << describe(pts);
    }
}

TEST(FillPolygon, HugeTriangleClipsToTheHalfBelowTheDiagonal) {
    // The triangle covers every pixel with x >= y, with the diagonal included because boundary
    // pixels are painted, even though its edges span 2^31 on each axis.
    const Point tri[] = {{-kHuge, -kHuge}, {kHuge, -kHuge}, {kHuge, kHuge}};
    Bitmap b(6, 4);
    fillPolygon(b, tri, 3, clBlack);
    EXPECT_EQ(render(b), picture({"######", ".#####", "..####", "...###"}));
    // A square over the entire int range must cover every pixel; drawn in red over the previous
    // result, every pixel then renders as 'o'.
    const Point extreme[] = {{INT_MIN, INT_MIN}, {INT_MAX, INT_MIN}, {INT_MAX, INT_MAX}, {INT_MIN, INT_MAX}};
    fillPolygon(b, extreme, 4, kRed);
    EXPECT_EQ(render(b), picture({"oooooo", "oooooo", "oooooo", "oooooo"}));
}

// ------------------------------------------------------------- fillEllipse

TEST(FillEllipse, SmallBoxes) {
    struct Case {
        int w, h;
        std::string expected;
    };
    // Each case is a box size w x h, and its picture shows which pixels of that box are filled.
    const Case cases[] = {
        {1, 1, picture({"#"})},
        {2, 2, picture({"##", "##"})},
        {3, 3, picture({"###", "###", "###"})},  // corners: (1/1.5)^2 * 2 = 0.89 <= 1
        {5, 3, picture({".###.", "#####", ".###."})},
        {8, 2, picture({".######.", ".######."})},
        {1, 5, picture({"#", "#", "#", "#", "#"})},
        // The top and bottom rows of a tall thin box fail the formula; both
        // middle pixels stay.
        {2, 8, picture({"##", "##", "##", "##", "##", "##", "##", "##"})},
        {7, 7, picture({"..###..", ".#####.", "#######", "#######", "#######", ".#####.", "..###.."})},
        {8, 8,
         picture({"..####..", ".######.", "########", "########", "########", "########", ".######.",
                  "..####.."})},
    };
    for (const Case& c : cases) {
        // Leaves a one-pixel white margin on every side of the box.
        Bitmap b(c.w + 2, c.h + 2);
        // The box runs from (1,1) to (1 + w, 1 + h), with right and bottom excluded as in
        // fillRect.
        fillEllipse(b, 1, 1, 1 + c.w, 1 + c.h, clBlack);
        // Box drawn at (1, 1) inside a white margin: cut the margin away.
        Bitmap inner(c.w, c.h);
        copyRect(b, 1, 1, c.w, c.h, inner, 0, 0);
        EXPECT_EQ(render(inner), c.expected) << c.w << "x" << c.h;
        // Whitening the box leaves only what the ellipse drew outside it, which must be nothing.
        fillRect(b, 1, 1, 1 + c.w, 1 + c.h, clWhite);
        EXPECT_EQ(b, Bitmap(c.w + 2, c.h + 2)) << "outside the box " << c.w << "x" << c.h;
    }
}

TEST(FillEllipse, EmptyBoxesDrawNothing) {
    struct Case {
        // Zero width, zero height, reversed in x, reversed in y, and INT_MAX to INT_MIN in x.
        int l, t, r, b;
    } cases[] = {{2, 2, 2, 5}, {2, 2, 5, 2}, {3, 3, 1, 5}, {3, 3, 5, 1}, {INT_MAX, 0, INT_MIN, 4}};
    for (const Case& c : cases) {
        Bitmap b(6, 6);
        fillEllipse(b, c.l, c.t, c.r, c.b, clBlack);
        EXPECT_EQ(b, Bitmap(6, 6));
    }
}

// Three origins times 41 widths times 41 heights gives 5043 boxes, size 0 included. (-7,-5) clips
// the left and top edges. (20,12), with sizes up to 40, runs past the right and bottom of the 36 x
// 30 bitmap.
TEST(FillEllipse, MatchesReferenceForAllSmallSizesAndClipping) {
    const Point origins[] = {{2, 1}, {-7, -5}, {20, 12}};
    for (const Point& o : origins)
        for (int w = 0; w <= 40; ++w)
            for (int h = 0; h <= 40; ++h) {
                Bitmap fast(36, 30, PixelFormat::Mono1), slow(36, 30, PixelFormat::Mono1);
                fillEllipse(fast, o.x, o.y, o.x + w, o.y + h, clBlack);
                fillEllipseReference(slow, o.x, o.y, o.x + w, o.y + h, clBlack);
                ASSERT_EQ(fast, slow) << w << "x" << h << " at " << o.x << "," << o.y;
            }
}

TEST(FillEllipse, MatchesReferenceForLargeAndHugeBoxes) {
    struct Case {
        // Boxes far larger than the bitmap: -kHuge to kHuge + 1 is 2^31 + 1 wide, {5, -kHuge, 6,
        // kHuge} is one column 2^31 high, and INT_MIN to INT_MAX spans 2^32 - 1.
        int l, t, r, b;
    } cases[] = {{-30, -20, 70, 50},        {-2800, -10, 2840, 31}, {-kHuge, -kHuge, kHuge, kHuge},
                 {-kHuge, 3, kHuge + 1, 9}, {5, -kHuge, 6, kHuge},  {INT_MIN, INT_MIN, INT_MAX, INT_MAX},
                 {10, 15, 2000, 1990}};
    for (const Case& c : cases) {
        Bitmap fast(40, 30), slow(40, 30);
        fillEllipse(fast, c.l, c.t, c.r, c.b, clBlack);
        fillEllipseReference(slow, c.l, c.t, c.r, c.b, clBlack);
        EXPECT_EQ(render(fast), render(slow)) << c.l << " " << c.t << " " << c.r << " " << c.b;
    }
}

// --------------------------------------------------------------- floodFill

TEST(FloodFill, FourConnectedDoesNotLeakThroughADiagonalGapMono) {
    // The wall steps diagonally from column 3 to column 4 between rows 1 and 2; those pixels touch
    // only at corners, so a four-connected fill from the left must not pass.
    Bitmap b = fromPicture({"...#....", "...#....", "....#...", "....#...", "...#....", "...#...."},
                           PixelFormat::Mono1);
    floodFill(b, 0, 0, clBlack);
    EXPECT_EQ(render(b), picture({"####....", "####....", "#####...", "#####...", "####....", "####...."}));
    floodFill(b, 3, 0, clWhite);  // the black region now includes the wall
    EXPECT_EQ(render(b), picture({"........", "........", "........", "........", "........", "........"}));
}

// The same wall in Rgb555, with the right side filled red.
TEST(FloodFill, FillsTheRegionOfTheSeedsRawValueRgb555) {
    Bitmap b = fromPicture({"...#....", "...#....", "....#...", "....#...", "...#....", "...#...."},
                           PixelFormat::Rgb555);
    floodFill(b, 7, 0, kRed);
    EXPECT_EQ(render(b), picture({"...#oooo", "...#oooo", "....#ooo", "....#ooo", "...#oooo", "...#oooo"}));
    // Red is read back exactly after being stored at 5 bits per channel.
    EXPECT_EQ(b.pixel(7, 5), kRed);
    // A colour that shares the region's 5-bit value is already there: nothing.
    floodFill(b, 7, 5, makeColor(250, 1, 2));
    EXPECT_EQ(b.pixel(7, 5), kRed);
}

// Seeds left of, right of, below and far outside the 3 x 2 bitmap must be ignored.
TEST(FloodFill, SeedOutsideOrAlreadyFilledDoesNothing) {
    Bitmap b = fromPicture({"#..", "..#"});
    const Bitmap before = b;
    for (Point seed : {Point{-1, 0}, Point{3, 0}, Point{0, 2}, Point{INT_MIN, INT_MAX}}) {
        floodFill(b, seed.x, seed.y, kRed);
        EXPECT_EQ(b, before);
    }
    // Each seed is refilled with its own colour, which must change nothing.
    floodFill(b, 1, 0, clWhite);
    floodFill(b, 0, 0, clBlack);
    EXPECT_EQ(b, before);
}

TEST(FloodFill, MatchesBreadthFirstSearchOnRandomMazes) {
    Rng rng(99);
    for (int n = 0; n < 300; ++n) {
        // Sizes down to 1 x 1 cover single-row and single-column bitmaps.
        const int w = rng.range(1, 24), h = rng.range(1, 18);
        const TColor palette[] = {clWhite, clBlack, kBlue};
        Bitmap b(w, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) b.setPixel(x, y, palette[rng.range(0, 9) < 5 ? 0 : rng.range(1, 2)]);
        const int sx = rng.range(0, w - 1), sy = rng.range(0, h - 1);
        // kRed is not in the palette, so fill never equals old; otherwise filled pixels would
        // still match old and the search below would never stop.
        const TColor old = b.pixel(sx, sy), fill = kRed;

        Bitmap expected = b;
        // Plain breadth-first search: the seed is filled first, and each neighbour is filled as
        // soon as it is queued, so no pixel is queued twice.
        std::vector<Point> queue{{sx, sy}};
        expected.setPixel(sx, sy, fill);
        for (size_t i = 0; i < queue.size(); ++i)
            for (Point d : {Point{1, 0}, Point{-1, 0}, Point{0, 1}, Point{0, -1}}) {
                Point p{queue[i].x + d.x, queue[i].y + d.y};
                if (expected.pixel(p.x, p.y) == old) {
                    expected.setPixel(p.x, p.y, fill);
                    queue.push_back(p);
                }
            }
        floodFill(b, sx, sy, fill);
        ASSERT_EQ(render(b), render(expected)) << "case " << n;
    }
}

// ------------------------------------------------------------------ stretch

TEST(StretchBlackOnWhite, OnePixelLinesSurviveReduction) {
    Bitmap src(10, 10);
    // drawLine leaves out its end, so this covers rows 0..9 of column 3, and the next line covers
    // columns 0..9 of row 7.
    drawLine(src, 3, 0, 3, 10, clBlack);  // column 3
    drawLine(src, 0, 7, 10, 7, clBlack);  // row 7
    Bitmap half(5, 5);
    // Halving maps source j to destination j * 5 / 10, so column 3 goes to 1 and row 7 to 3. Each
    // destination pixel ANDs its source pixels, so black beats white and the thin lines survive.
    stretchBlackOnWhite(src, 0, 0, 10, 10, half, 0, 0, 5, 5);
    EXPECT_EQ(render(half), picture({".#...", ".#...", ".#...", "#####", ".#..."}));
    Bitmap third(3, 3, PixelFormat::Mono1);
    // At 3 x 3 the mapping is j * 3 / 10, so column 3 goes to 0 and row 7 to 2.
    stretchBlackOnWhite(src, 0, 0, 10, 10, third, 0, 0, 3, 3);
    EXPECT_EQ(render(third), picture({"#..", "#..", "###"}));
}

TEST(StretchBlackOnWhite, EnlargementReplicatesSourcePixels) {
    const Bitmap src = fromPicture({"#.#", ".#."});
    Bitmap dst(5, 4);
    stretchBlackOnWhite(src, 0, 0, 3, 2, dst, 0, 0, 5, 4);  // x: 0,0,1,1,2  y: 0,0,1,1
    EXPECT_EQ(render(dst), picture({"##..#", "##..#", "..##.", "..##."}));
    // Growing one axis while shrinking the other.
    Bitmap mixed(6, 1, PixelFormat::Rgb555);
    // x grows (i * 3 / 6 gives 0,0,1,1,2,2) while both source rows fold into one; each column has
    // black in one of the rows, so all six come out black.
    stretchBlackOnWhite(src, 0, 0, 3, 2, mixed, 0, 0, 6, 1);
    EXPECT_EQ(render(mixed), picture({"######"}));
}

TEST(StretchBlackOnWhite, MergedColoursAreAndedChannelByChannel) {
    Bitmap src(2, 1);
    // 0xF0F0F0 AND 0x0FF0FF is 0x00F0F0: the two pixels fold into one and combine bit by bit.
    src.setPixel(0, 0, 0x00F0F0F0);
    src.setPixel(1, 0, 0x000FF0FF);
    Bitmap dst32(1, 1), dst555(1, 1, PixelFormat::Rgb555);
    stretchBlackOnWhite(src, 0, 0, 2, 1, dst32, 0, 0, 1, 1);
    stretchBlackOnWhite(src, 0, 0, 2, 1, dst555, 0, 0, 1, 1);
    EXPECT_EQ(dst32.pixel(0, 0), 0x0000F0F0);
    // Rgb555 stores the merged colour at 5 bits per channel, so the expected value is its round
    // trip through to555 and from555.
    EXPECT_EQ(dst555.pixel(0, 0), from555(to555(0x0000F0F0)));
}

TEST(StretchAnd, KeepsExistingDarkPixels) {
    const Bitmap src = fromPicture({"#...", "...."});
    Bitmap dst = fromPicture({"..", ".#"}, PixelFormat::Rgb555);
    dst.setPixel(1, 0, kRed);
    // 4 x 2 into 2 x 2: dst(0,0) sees the black source pixel; dst(1,0) sees only white, and white
    // ANDed with red leaves red; dst(1,1) was black and stays black.
    stretchAnd(src, 0, 0, 4, 2, dst, 0, 0, 2, 2);
    EXPECT_EQ(render(dst), picture({"#o", ".#"}));
    EXPECT_EQ(dst.pixel(1, 0), kRed);
    Bitmap blue(1, 1);
    blue.fill(kBlue);
    Bitmap red(1, 1, PixelFormat::Rgb555);
    red.fill(makeColor(255, 0, 255));
    // Blue (0,0,255) ANDed with magenta (255,0,255) is blue.
    stretchAnd(blue, 0, 0, 1, 1, red, 0, 0, 1, 1);
    EXPECT_EQ(red.pixel(0, 0), kBlue);
}

// The operation straight from its definition, for arbitrary rectangles.
void stretchByDefinition(const Bitmap& src, int sx, int sy, int sw, int sh, Bitmap& dst, int dx, int dy,
                         int dw, int dh, bool andMode) {
    // Lists the source indices that feed destination index i. When shrinking, it is every j with j
    // * dstLen / srcLen == i; e.g. 10 to 5 gives j = 2i and 2i + 1. Otherwise, equal length
    // included, it is the single j = i * srcLen / dstLen. 64-bit arithmetic keeps j * dstLen from
    // overflowing.
    auto sources = [](int64_t i, int64_t srcLen, int64_t dstLen) {
        std::vector<int64_t> js;
        if (dstLen < srcLen) {
            for (int64_t j = 0; j < srcLen; ++j)
                if (j * dstLen / srcLen == i) js.push_back(j);
        } else {
            js.push_back(i * srcLen / dstLen);
        }
        return js;
    };
    for (int i = 0; i < dw; ++i)
        for (int k = 0; k < dh; ++k) {
            if (!dst.contains(dx + i, dy + k)) continue;
            // Starts from white so that ANDing in the source pixels keeps only the bits all of
            // them share.
            TColor c = 0xFFFFFF;
            bool any = false;
            for (int64_t jx : sources(i, sw, dw))
                for (int64_t jy : sources(k, sh, dh))
                    if (src.contains(static_cast<int>(sx + jx), static_cast<int>(sy + jy))) {
                        c &= src.pixel(static_cast<int>(sx + jx), static_cast<int>(sy + jy));
                        any = true;
                    }
            // With no source pixel inside src, the destination keeps its old value.
            if (!any) continue;
            // In AND mode the existing destination pixel joins the AND, so dark pixels already
            // there survive.
            if (andMode) c &= dst.pixel(dx + i, dy + k);
            dst.setPixel(dx + i, dy + k, c);
        }
}

TEST(StretchBlackOnWhite, MatchesDefinitionWithClippingInAllFormats) {
    const PixelFormat formats[] = {PixelFormat::Mono1, PixelFormat::Rgb555, PixelFormat::Rgb32};
    const TColor palette[] = {
        clWhite, clBlack, kRed, kGreen, makeColor(200, 120, 255), makeColor(37, 250, 90)};
    Rng rng(5);
    // The source format follows n % 3 and the destination format (n / 3) % 3, so all nine pairs
    // occur. Negative offsets and sizes up to 20 clip both rectangles on every side, and odd n
    // test stretchAnd.
    for (int n = 0; n < 600; ++n) {
        Bitmap src(rng.range(1, 14), rng.range(1, 12), formats[n % 3]);
        for (int y = 0; y < src.height(); ++y)
            for (int x = 0; x < src.width(); ++x) src.setPixel(x, y, palette[rng.range(0, 5)]);
        Bitmap dst(rng.range(1, 14), rng.range(1, 12), formats[(n / 3) % 3]);
        for (int y = 0; y < dst.height(); ++y)
            for (int x = 0; x < dst.width(); ++x) dst.setPixel(x, y, palette[rng.range(0, 5)]);
        const int sx = rng.range(-4, 10), sy = rng.range(-4, 10), sw = rng.range(1, 20),
                  sh = rng.range(1, 20);
        const int dx = rng.range(-6, 10), dy = rng.range(-6, 10), dw = rng.range(1, 20),
                  dh = rng.range(1, 20);
        const bool andMode = n % 2 == 1;
        // The expectation starts from the same destination contents, since the definition reads
        // them in AND mode and keeps them where nothing lands.
        Bitmap expected = dst;
        stretchByDefinition(src, sx, sy, sw, sh, expected, dx, dy, dw, dh, andMode);
        if (andMode)
            stretchAnd(src, sx, sy, sw, sh, dst, dx, dy, dw, dh);
        else
            stretchBlackOnWhite(src, sx, sy, sw, sh, dst, dx, dy, dw, dh);
        ASSERT_EQ(dst, expected) << "case " << n;
    }
}

TEST(StretchBlackOnWhite, NonPositiveSizesAndFarOffsetsDrawNothing) {
    // Each of the first four calls lands nowhere: a negative source width, a zero destination
    // height, a destination 2^30 to the right and above, and a source wholly at negative
    // coordinates.
    const Bitmap src = fromPicture({"##", "##"});
    Bitmap dst(3, 3);
    stretchBlackOnWhite(src, 0, 0, -2, 2, dst, 0, 0, 3, 3);
    stretchBlackOnWhite(src, 0, 0, 2, 2, dst, 0, 0, 3, 0);
    stretchBlackOnWhite(src, 0, 0, 2, 2, dst, kHuge, -kHuge, INT_MAX, INT_MAX);
    stretchAnd(src, INT_MIN, INT_MIN, INT_MAX, INT_MAX, dst, 0, 0, 3, 3);  // source far outside
    EXPECT_EQ(dst, Bitmap(3, 3));
    // Under the definition, destination column 0 is index i = 2^30 of an INT_MAX-wide enlargement.
    // That index maps to source 2^31 / (2^31 - 1) = 1, inside the all-black 2 x 2 source. Rows
    // work the same way, so every pixel turns black.
    stretchBlackOnWhite(src, 0, 0, 2, 2, dst, -kHuge, -kHuge, INT_MAX, INT_MAX);  // clipped enlargement
    EXPECT_EQ(render(dst), picture({"###", "###", "###"}));
}

TEST(StretchBlackOnWhite, SourceAndDestinationMayBeOneBitmap) {
    Bitmap b = fromPicture({"#...", "....", "....", "...."});
    // Writing in place from left to right would turn source pixel (1,0) black through destination
    // (1,0) before destination (2,0) reads it; the expected picture holds only if each source
    // pixel is read before it is overwritten.
    stretchBlackOnWhite(b, 0, 0, 2, 2, b, 0, 0, 4, 4);
    EXPECT_EQ(render(b), picture({"##..", "##..", "....", "...."}));
}

// ------------------------------------------------------ copyRect, transparency

TEST(CopyRect, ConvertsFormatsAndClips) {
    // Source row 0 holds black, red and white; (2,1) holds a near-white colour.
    Bitmap src(3, 2);
    src.setPixel(0, 0, clBlack);
    src.setPixel(1, 0, kRed);
    src.setPixel(2, 1, makeColor(254, 255, 255));
    Bitmap mono(4, 3, PixelFormat::Mono1);
    copyRect(src, -1, 0, 5, 2, mono, 1, 1);  // source column -1 does not exist
    // Source (0,0) lands at (2,1) and red at (3,1), which Mono1 reads back as black; source (2,1)
    // would land at column 4, past the edge.
    EXPECT_EQ(render(mono), picture({"....", "..##", "...."}));
    Bitmap rgb555(2, 2, PixelFormat::Rgb555);
    // Shifting one column left puts source (1,0), red, at (0,0).
    copyRect(src, 0, 0, 3, 2, rgb555, -1, 0);
    EXPECT_EQ(rgb555.pixel(0, 0), kRed);
    // A destination at INT_MIN and a zero width must both leave the red pixel alone.
    copyRect(src, 0, 0, INT_MAX, INT_MAX, rgb555, INT_MIN, 0);
    copyRect(src, 0, 0, 0, 2, rgb555, 0, 0);
    EXPECT_EQ(rgb555.pixel(0, 0), kRed);
}

TEST(CopyRect, OverlappingCopyWithinOneBitmapActsThroughABuffer) {
    // A naive row order would copy already overwritten rows.
    Bitmap b = fromPicture({"##.#..", "#.....", "......", "......"});
    copyRect(b, 0, 0, 4, 2, b, 1, 1);  // down and right
    EXPECT_EQ(render(b), picture({"##.#..", "###.#.", ".#....", "......"}));
    // Copying columns 1..4 of rows 1..2 back to the origin gives row 0 "##.#" and row 1 "#..."
    // followed by its untouched last two pixels.
    copyRect(b, 1, 1, 4, 2, b, 0, 0);  // back up and left
    EXPECT_EQ(render(b), picture({"##.#..", "#...#.", ".#....", "......"}));
}

TEST(DrawTransparent, SkipsTheTransparentColourOnly) {
    Bitmap src(3, 2);
    src.fill(kRed);
    src.setPixel(0, 0, clBlack);
    src.setPixel(2, 1, kBlue);
    src.setPixel(1, 1, clWhite);
    Bitmap dst(4, 3, PixelFormat::Rgb555);
    dst.fill(kGreen);
    // Only pixels exactly equal to kRed are skipped; black, white and blue all land, offset by one
    // row and one column.
    drawTransparent(src, dst, 1, 1, kRed);
    const TColor expected[3][4] = {{kGreen, kGreen, kGreen, kGreen},
                                   {kGreen, clBlack, kGreen, kGreen},
                                   {kGreen, kGreen, clWhite, kBlue}};
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x) EXPECT_EQ(dst.pixel(x, y), expected[y][x]) << x << "," << y;
    drawTransparent(src, dst, -2, -1, kRed);  // only source pixel (2,1) lands, at (0,0)
    EXPECT_EQ(dst.pixel(0, 0), kBlue);
    Bitmap before = dst;
    // An offset of INT_MAX, INT_MIN puts every source pixel outside the destination.
    drawTransparent(src, dst, INT_MAX, INT_MIN, kRed);
    EXPECT_EQ(dst, before);
}

// --------------------------------------------------------- extreme inputs

TEST(Canvas, EmptyBitmapsAndExtremeArgumentsAreHarmless) {
    // A default-constructed Bitmap and a 5 x 5 one both serve as targets for every operation.
    Bitmap empty;
    Bitmap b(5, 5);
    const Point pts[] = {{INT_MIN, INT_MAX}, {INT_MAX, INT_MIN}, {INT_MIN, INT_MIN}};
    for (Bitmap* target : {&empty, &b}) {
        fillRect(*target, INT_MIN, INT_MIN, INT_MAX, INT_MAX, clBlack);
        drawLine(*target, INT_MIN, INT_MAX, INT_MAX, INT_MIN, clBlack);
        fillPolygon(*target, pts, 3, clBlack);
        fillEllipse(*target, INT_MIN, INT_MIN, INT_MAX, INT_MAX, clBlack);
        // fillRect has turned all of b black, so this recolours the whole bitmap red; the later
        // blits land outside it.
        floodFill(*target, 0, 0, kRed);
        copyRect(b, INT_MIN, INT_MIN, INT_MAX, INT_MAX, *target, INT_MAX, 0);
        stretchAnd(b, 0, 0, 5, 5, *target, INT_MIN, INT_MIN, INT_MAX, INT_MAX);
        drawTransparent(b, *target, INT_MIN, INT_MIN, clWhite);
    }
    // Every pixel of b ends up red from the flood fill.
    EXPECT_EQ(render(b), picture({"ooooo", "ooooo", "ooooo", "ooooo", "ooooo"}));
}

// A picture drawn band by band (each operation run once per band view,
// clipped to its rows) is the picture drawn whole, for every operation, at
// band edges that cut shapes anywhere; a band never writes outside its rows.
TEST(Bands, DrawnBandByBandIsDrawnWhole) {
    using Op = std::function<void(Bitmap&, Rng&)>;
    // The logo gets 20 black and blue pixels at ((5k) mod 9, (3k) mod 7), so the blits carry
    // several colours.
    Bitmap logo(9, 7, PixelFormat::Rgb32);
    for (int k = 0; k < 20; ++k) logo.setPixel((k * 5) % 9, (k * 3) % 7, k % 2 ? kBlue : clBlack);
    // Each op takes all its arguments from the Rng it is given, so two runs with equally seeded
    // Rngs draw the same thing.
    const std::vector<std::pair<const char*, Op>> ops = {
        {"polygon", [](Bitmap& b, Rng& r) {
             for (int kind = 0; kind < 9; ++kind) {
                 const std::vector<Point> pts = randomPolygon(r, kind);
                 fillPolygon(b, pts.data(), static_cast<int>(pts.size()), kind % 2 ? kRed : clBlack);
             }
         }},
        {"line", [](Bitmap& b, Rng& r) {
             drawLine(b, r.range(-20, 70), r.range(-20, 60), r.range(-20, 70), r.range(-20, 60), kGreen);
             drawLine(b, r.range(-kHuge, kHuge), r.range(-kHuge, kHuge), r.range(0, 47), r.range(0, 39), clBlack);
         }},
        {"rectangle and ellipse", [](Bitmap& b, Rng& r) {
             fillRect(b, r.range(-5, 50), r.range(-5, 42), r.range(-5, 50), r.range(-5, 42), kBlue);
             fillEllipse(b, r.range(-20, 40), r.range(-20, 35), r.range(0, 70), r.range(0, 60), kRed);
         }},
        {"blits", [&logo](Bitmap& b, Rng& r) {
             stretchBlackOnWhite(logo, 0, 0, 9, 7, b, r.range(-5, 40), r.range(-5, 35), r.range(1, 30), r.range(1, 30));
             stretchAnd(logo, 1, 1, 7, 5, b, r.range(-5, 40), r.range(-5, 35), r.range(1, 12), r.range(1, 12));
             copyRect(logo, 0, 0, 9, 7, b, r.range(-5, 45), r.range(-5, 38));
             drawTransparent(logo, b, r.range(-5, 45), r.range(-5, 38), clWhite);
         }},
        {"flood fill and pixels", [](Bitmap& b, Rng& r) {
             // A line on row 20 splits the bitmap, and the seed lies above it in rows 0..19.
             drawLine(b, 0, 20, 48, 20, clBlack);
             floodFill(b, r.range(0, 47), r.range(0, 19), kGreen);
             b.setPixel(r.range(0, 47), r.range(0, 39), kRed);
         }},
    };
    for (const auto& [name, op] : ops) {
        for (int trial = 0; trial < 300; ++trial) {
            // The same seed drives the whole drawing and each band.
            const unsigned seed = 77 + trial;
            Bitmap whole(48, 40, PixelFormat::Rgb555);
            Rng r1(seed);
            op(whole, r1);
            // Splits cycle through 1..38, cutting shapes at different rows.
            const int split = 1 + trial % 38;
            Bitmap banded(48, 40, PixelFormat::Rgb555);
            for (auto [top, bottom] : {std::pair{0, split}, std::pair{split, 40}}) {
                Bitmap band = banded.band(top, bottom);
                // A snapshot, so rows outside the band can be checked as unchanged after drawing.
                const Bitmap before = banded;
                // A new Rng per band gives each band the whole drawing's arguments, not the
                // continuation of the previous band's.
                Rng r2(seed);
                op(band, r2);
                for (int y = 0; y < 40; ++y) {
                    if (y >= top && y < bottom) continue;
                    for (int x = 0; x < 48; ++x) ASSERT_EQ(banded.pixel(x, y), before.pixel(x, y)) << name;
                }
            }
            // A fill stops at a band's edge: the same only where the region
            // (above the line on row 20) lies in one band.
            if (std::string(name) == "flood fill and pixels" && split <= 20) continue;
            // Both bands together must equal the whole drawing pixel for pixel.
            ASSERT_TRUE(banded == whole) << name << ", split at " << split << ", trial " << trial << "\nwhole:\n"
                                         << render(whole) << "\nbanded:\n" << render(banded);
        }
    }
}

TEST(Bands, AViewDrawsIntoItsBitmapAndFillsOnlyItsRows) {
    Bitmap b(6, 4, PixelFormat::Rgb32);
    // Rows 1 and 2 are the band's drawable rows.
    Bitmap band = b.band(1, 3);
    // The view reports the size of the whole bitmap, so it is drawn with the whole bitmap's
    // coordinates.
    EXPECT_EQ(band.width(), 6);
    EXPECT_EQ(band.height(), 4);
    // Filling the view touches only rows 1 and 2 of b.
    band.fill(clBlack);
    EXPECT_EQ(render(b), picture({"......", "######", "######", "......"}));
    band.setPixel(0, 0, kRed);  // outside the band: dropped
    EXPECT_EQ(b.pixel(0, 0), clWhite);
    EXPECT_EQ(band.pixel(0, 0), clWhite);  // reads see the whole bitmap
    const Bitmap copy = band;              // a copy owns its pixels
    b.fillWhite();
    EXPECT_EQ(copy.pixel(0, 1), clBlack);
    EXPECT_EQ(b.band(3, 1).drawBottom() - b.band(3, 1).drawTop(), 0);  // reversed: no rows
}

}  // namespace
}  // namespace orvex::raster
