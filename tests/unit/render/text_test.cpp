/*
 * Tests the renderer's text pieces: glyph cell and origin arithmetic, putchar's turning, colour
 * and calibration, getcharl advances, readLine's star substitution and limits, ring lines and
 * their overflow reports, center text layout and room, the sampled ring path from circleit, and
 * split-by-sides drawing. Most tests start from makeStartupDesign, change a few fields, and build
 * a Renderer over the design. They then read results from the bitmap, from the renderer's context
 * and path arrays, from overflows(), or from fields the render writes back into the design, such
 * as renderLineIndex.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "core/geometry/outline.h"
#include "core/model/startup_design.h"
#include "core/render/glyph_geometry.h"
#include "core/render/renderer.h"

namespace orvex::render {
namespace {

using model::TSealDesign;
using raster::Bitmap;
using raster::PixelFormat;
constexpr double kPi = std::numbers::pi;

// Any pixel not equal to the paper colour counts, whatever its shade.
int inkCount(const Bitmap& b, TColor paper = clWhite) {
    int n = 0;
    for (int y = 0; y < b.height(); ++y)
        for (int x = 0; x < b.width(); ++x) n += b.pixel(x, y) != paper;
    return n;
}

// A colour of 0 makes putchar draw in the design's ink colour, as ColourRules checks.
TStyledChar letter(char32_t c, double sizeMm = 5, TColor color = 0) {
    TStyledChar ch;
    ch.fontName = "Arial";
    ch.charset = 204;
    ch.character = c;
    ch.sizeMm = sizeMm;
    ch.color = color;
    return ch;
}

// Worked numbers: a 30 px height times 500 / 1000 gives w0 = 15. Stretching to 50 % gives 7.5,
// which truncates to 7. Stretching the height to 200 % gives 60.
TEST(GlyphGeometry, CellSizesTruncateAfterStretching) {
    // hf 30 px, a character as wide as 0.5 of its cell: w0 = 15.
    EXPECT_EQ(glyphCell(30, 500, 1000, 100, 100).w, 15);
    EXPECT_EQ(glyphCell(30, 500, 1000, 50, 100).w, 7);
    EXPECT_EQ(glyphCell(30, 500, 1000, 100, 200).h, 60);
    EXPECT_EQ(glyphCell(30.5, 500, 1000, 100, 100).h, 30);  // ties to even
    EXPECT_EQ(glyphCell(30, 500, 0, 100, 100).w, 0);         // no height measured: no advance
}

TEST(GlyphGeometry, AlignmentsPlaceTheCell) {
    struct Case { int alignment; int64_t x, y; };
    // A cell 20 wide and 30 high on the anchor (100, 100). Alignment 0 puts its bottom centre on
    // the anchor (100 - 10, 100 - 30). Alignment 1 puts its top centre there. Alignment 2 puts its
    // middle there (y = 100 - 15). Alignment 3 puts its top-left corner there.
    const Case cases[] = {{0, 90, 70}, {1, 90, 100}, {2, 90, 85}, {3, 100, 100}};
    for (const auto& c : cases) {
        const GlyphOrigin o = glyphOrigin(c.alignment, 0, 20, 30, 100, 100, 0);
        EXPECT_EQ(o.x, c.x) << c.alignment;
        EXPECT_EQ(o.y, c.y) << c.alignment;
    }
    // Rotated a quarter turn counter-clockwise, bottom centre: the cell lies left of the anchor.
    const GlyphOrigin q = glyphOrigin(0, kPi / 2, 20, 30, 100, 100, 0);
    EXPECT_EQ(q.x, 70);
    EXPECT_EQ(q.y, 110);
    // The calibrated shift moves the cell against its downward direction.
    EXPECT_EQ(glyphOrigin(3, 0, 20, 30, 100, 100, 0.1).y, 97);
}

class GlyphTest : public testing::Test {
protected:
    GlyphTest() : design(model::makeStartupDesign()), renderer(design) {
        // A font name that no letter uses, so the first putchar has to calibrate afresh;
        // CalibrationIsFresh checks that the name becomes Arial.
        renderer.context().lastGlyphFont = "noname";
    }
    TSealDesign design;
    Renderer renderer;
};

TEST_F(GlyphTest, LowerLineIsTurnedAndItsAlignmentSwapped) {
    Bitmap a(200, 200), b(200, 200);
    // Drawn as a lower-line glyph at -π with alignment 0, a must match b, an upper-line glyph at
    // angle 0 with alignment 1.
    renderer.putchar(letter(U'Ж', 10), 0, -kPi, 100, 100, 100, 100, true, false, 400, a);
    renderer.putchar(letter(U'Ж', 10), 1, 0, 100, 100, 100, 100, false, false, 400, b);
    // The ink count keeps the equality from passing on two blank bitmaps.
    EXPECT_GT(inkCount(a), 50);
    EXPECT_EQ(a, b);
}

TEST_F(GlyphTest, ColourRules) {
    design.inkColor = makeColor(200, 0, 0);
    struct Case { TColor colour; bool inverted; TColor drawn; };
    // Both 0 and 0x80000000 fall back to the design's red ink, an explicit colour is kept, and
    // inverted drawing uses white whatever the colour.
    const Case cases[] = {
        {0, false, makeColor(200, 0, 0)},
        {static_cast<TColor>(0x80000000u), false, makeColor(200, 0, 0)},
        {makeColor(0, 0, 1), false, makeColor(0, 0, 1)},
        {makeColor(0, 0, 1), true, clWhite},
    };
    for (const auto& c : cases) {
        Bitmap target(100, 100, PixelFormat::Rgb32);
        // A grey background that no case draws, so untouched pixels can be told from both white
        // and coloured ink.
        target.fill(makeColor(9, 9, 9));
        renderer.putchar(letter(U'Н', 8, c.colour), 2, 0, 100, 100, 50, 50, false, c.inverted, 400, target);
        int drawn = 0, other = 0;
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 100; ++x) {
                const TColor p = target.pixel(x, y);
                drawn += p == c.drawn;
                other += p != c.drawn && p != makeColor(9, 9, 9);
            }
        EXPECT_GT(drawn, 30);
        EXPECT_EQ(other, 0);  // one flat colour, nothing else touched
    }
}

TEST_F(GlyphTest, CalibrationIsFreshEachRenderAndSmallForThisEngine) {
    Bitmap target(100, 100);
    renderer.putchar(letter(U'А'), 0, 0, 100, 100, 50, 50, false, false, 400, target);
    EXPECT_EQ(renderer.context().lastGlyphFont, "Arial");
    // Only a range is checked: the ratio lies between 0 and 1/30 for this engine.
    EXPECT_GE(renderer.baselineRatio(), 0.0);
    EXPECT_LE(renderer.baselineRatio(), 1.0 / 30);
}

TEST_F(GlyphTest, AdvancesScaleWithSizeAndWidth) {
    const double w = renderer.getcharl(letter(U'Ш', 5), 100);
    EXPECT_GT(w, 2.0);
    EXPECT_LT(w, 5.0);
    // Advances are linear: doubling the size doubles them, and halving the width percent halves
    // them.
    EXPECT_DOUBLE_EQ(renderer.getcharl(letter(U'Ш', 10), 100), 2 * w);
    EXPECT_DOUBLE_EQ(renderer.getcharl(letter(U'Ш', 5), 50), w / 2);
}

TEST_F(GlyphTest, EveryStarKindDrawsInk) {
    for (int kind = 1; kind <= model::kStarKinds; ++kind) {
        text::StyledText t;
        t.setPlain(U"*", {});
        std::vector<TStyledChar> line;
        // readLine replaces the '*' with the glyph of the given star kind, so each kind is drawn
        // as one character.
        readLine(t, t.paragraphs(), 1, 0.5, kind, line);
        ASSERT_EQ(line.size(), 1u);
        Bitmap target(120, 120);
        renderer.putchar(line[0], 2, 0, 100, 100, 60, 60, false, false, 400, target);
        EXPECT_GT(inkCount(target), 20) << "star kind " << kind;
    }
}

TEST(ReadLine, StarSubstitutionAndLimits) {
    text::CharStyle style;
    style.sizePt = 10;
    style.color = makeColor(1, 2, 3);
    style.bold = true;
    style.fontName = std::string(50, 'F');
    text::StyledText t;
    t.setPlain(U"A*\nB", style);
    std::vector<TStyledChar> line;
    // Sizes scale by the given factor: 10 pt × 0.2 = 2.0 mm, as line[1].sizeMm shows.
    readLine(t, t.paragraphs(), 1, 0.2, 2, line);
    ASSERT_EQ(line.size(), 2u);
    EXPECT_EQ(line[0].fontName.size(), 40u);  // cut to 40 characters
    EXPECT_EQ(line[1].fontName, "Wingdings");
    EXPECT_EQ(line[1].character, char32_t(0xF0AB));
    EXPECT_EQ(line[1].charset, 1);
    EXPECT_DOUBLE_EQ(line[1].sizeMm, 2.0);
    EXPECT_EQ(line[1].color, makeColor(1, 2, 3));
    EXPECT_EQ(line[1].bold, 1);
    readLine(t, t.paragraphs(), 1, 0.2, 5, line);
    EXPECT_EQ(line[1].character, U'•');  // Arial 0x95 in code page 1251
    // Star kind 0 leaves the '*' as it is.
    readLine(t, t.paragraphs(), 1, 0.2, 0, line);
    EXPECT_EQ(line[1].character, U'*');  // no ring line to take a star from
    // One 1500-character paragraph is read as 1000 entries at most.
    t.setPlain(std::u32string(1500, U'x'), style);
    readLine(t, t.paragraphs(), 1, 0.2, 1, line);
    EXPECT_EQ(line.size(), 1000u);
}

TEST(RingLines, OneLinePerParagraphOfTheLongerText) {
    struct Case { std::u32string upper, lower; int lines; };
    const Case cases[] = {
        {U"", U"", 1},                 // the placeholder line
        {U"A\nB\nC", U"D", 3},
        {U"A\nB\n", U"", 2},           // a final line break adds no line
        {U"A\n\n", U"", 2},
        {U"", U"x\ny", 2},
    };
    for (const auto& c : cases) {
        TSealDesign d = model::makeStartupDesign();
        d.upperText.setPlain(c.upper, {});
        d.lowerText.setPlain(c.lower, {});
        d.ringLines[1].topOffset = 0;
        Renderer r(d);
        Bitmap target(100, 100);
        // No preview runs before putalllines here, so the image centre and minimum side are set in
        // the context directly.
        r.context().imageCenterX = r.context().imageCenterY = r.context().imageMinSide = 100;
        r.putalllines(target);
        // renderLineIndex ends as the number of lines drawn: the paragraph count of the longer
        // text, or 1 for the placeholder line when both texts are empty.
        EXPECT_EQ(d.renderLineIndex, c.lines);
    }
    TSealDesign d = model::makeStartupDesign();
    std::u32string many;
    for (int i = 0; i < 60; ++i) many += U"a\n";
    d.upperText.setPlain(many, {});
    for (int k = 1; k <= 50; ++k) d.ringLines[k].topOffset = d.ringLines[k].bottomOffset = 0;
    // Zero offsets and a tiny mm-per-point factor keep all 60 lines small, so the cap, not the
    // room, limits the count.
    d.ringMmPerPt = 0.001;
    Renderer r(d);
    Bitmap target(100, 100);
    r.context().imageCenterX = r.context().imageCenterY = r.context().imageMinSide = 100;
    r.putalllines(target);
    EXPECT_EQ(d.renderLineIndex, 50);  // records exist for 50 lines only
}

// A ring text longer than its ring is squeezed in, and said: the length it
// would need against the ring's, per line.
TEST(RingLines, TextLongerThanItsRingIsReported) {
    struct Case {
        std::u32string upper, lower;
        std::vector<int> lines;
    } cases[] = {
        {U"ООО «РОМАШКА»", U"", {}},
        {std::u32string(60, U'Ш') + U"\nКОРОТКО", U"", {1}},
        {U"КОРОТКО\n" + std::u32string(80, U'Ш'), U"", {2}},
        {std::u32string(30, U'Ш'), std::u32string(30, U'Ш'), {1}},
    };
    for (const Case& c : cases) {
        TSealDesign d = model::makeStartupDesign();
        d.upperText.setPlain(c.upper, {});
        d.lowerText.setPlain(c.lower, {});
        Renderer r(d);
        Bitmap target(400, 400);
        ASSERT_TRUE(r.preview(target, 1));
        std::vector<int> lines;
        // Each report says which line overflows and whether a lower text shares it; the needed
        // length always exceeds the available one.
        for (const Renderer::Overflow& o : r.overflows()) {
            lines.push_back(o.line);
            EXPECT_GT(o.neededMm, o.availableMm);
            EXPECT_EQ(o.lower, !c.lower.empty());
        }
        EXPECT_EQ(lines, c.lines);
        // Each render says it afresh.
        d.upperText.setPlain(U"А", {});
        d.lowerText.setPlain(U"", {});
        ASSERT_TRUE(r.preview(target, 1));
        EXPECT_TRUE(r.overflows().empty());
    }
    // Lengths of 100 mm or more are rounded to whole millimetres (131.6 becomes 132). Smaller ones
    // keep one decimal with a comma (93,4), or none when it is zero (90).
    EXPECT_EQ(describeOverflow({1, true, false, 131.6, 118.2}), "Верхняя строка 1 не помещается: нужно 132 мм, есть 118 мм");
    EXPECT_EQ(describeOverflow({2, false, true, 93.4, 93.2}), "Нижняя строка 2 не помещается: нужно 93,4 мм, есть 93,2 мм");
    EXPECT_EQ(describeOverflow({1, true, true, 100, 90}), "Верхняя и нижняя строки 1 не помещаются: нужно 100 мм, есть 90 мм");
}

// The ink of a center line or picture that reaches past the room inside the
// innermost ring is said, with the line's or picture's number; the start-up
// seal, whose emblem is round in a square box, fits.
TEST(CenterRoom, InkPastTheInnermostRingIsReported) {
    using Kind = Renderer::Overflow::Kind;
    struct Case {
        const char* name;
        std::u32string center;
        int pictureWidthPercent;
        std::vector<std::pair<Kind, int>> said;
    } cases[] = {
        {"StartUp", U"", 0, {}},
        {"ShortLines", U"РОМАШКА\nТверь", 0, {}},
        {"LongFirstLine", std::u32string(14, U'Ш') + U"\nТверь", 0, {{Kind::CenterLine, 1}}},
        {"LongSecondLine", U"РОМАШКА\n" + std::u32string(14, U'Ш'), 0, {{Kind::CenterLine, 2}}},
        {"ManyLines", U"А\nА\nА\nА\nА\nА\nА\nА\nА\nА", 0,
         {{Kind::CenterLine, 1}, {Kind::CenterLine, 2}, {Kind::CenterLine, 3}, {Kind::CenterLine, 8}, {Kind::CenterLine, 9}, {Kind::CenterLine, 10}}},
        {"WidePicture", U"", 140, {{Kind::CenterPicture, 1}}},
    };
    for (const Case& c : cases) {
        TSealDesign d = model::makeStartupDesign();
        if (!c.center.empty()) {
            // The emblem picture is switched off when center text is given, so only the lines can
            // be reported.
            d.centerPictures[1].enabled = 0;
            text::CharStyle style;
            style.sizePt = 14;
            d.center.centerText.setPlain(c.center, style);
        }
        // A picture at 140 % of its width is reported as picture 1.
        if (c.pictureWidthPercent) d.centerPictures[1].widthPercent = c.pictureWidthPercent;
        Renderer r(d);
        Bitmap target(600, 600);
        ASSERT_TRUE(r.preview(target, 1));
        std::vector<std::pair<Kind, int>> said;
        for (const Renderer::Overflow& o : r.overflows()) {
            // Ring reports are skipped so that only center kinds are compared, in the order they
            // were reported.
            if (o.kind == Kind::Ring) continue;
            said.emplace_back(o.kind, o.line);
            EXPECT_GT(o.neededMm, 0) << c.name;
        }
        EXPECT_EQ(said, c.said) << c.name;
    }
    EXPECT_EQ(describeOverflow({2, false, false, 31, 27, Renderer::Overflow::Kind::CenterLine}),
              "Центральная строка 2 не помещается: нужно 31 мм, есть 27 мм");
    EXPECT_EQ(describeOverflow({1, false, false, 30.2, 29.8, Renderer::Overflow::Kind::CenterPicture}),
              "Рисунок 1 не помещается: нужно 30,2 мм, есть 29,8 мм");
}

TEST(RingLines, TopOffsetPastTheLimitDrawsNothing) {
    TSealDesign d = model::makeStartupDesign();
    d.upperText.setPlain(U"ТЕКСТ", {});
    d.ringLines[1].topOffset = 30;
    d.ringLines[1].underlineThickness = 0.5;
    d.centerPictures[1].enabled = 0;
    d.outlineLineThickness = 0;
    Renderer r(d);
    Bitmap target(200, 200), bordersOnly(200, 200);
    r.preview(target, 1);
    EXPECT_NEAR(r.context().runningRadius, 31.0, 1e-12);  // the offset stays added
    TSealDesign e = model::makeStartupDesign();
    e.centerPictures[1].enabled = 0;
    e.outlineLineThickness = 0;
    e.ringLines[1].topOffset = 30;
    Renderer(e).preview(bordersOnly, 1);
    EXPECT_EQ(target, bordersOnly);
}

TEST(RingText, RingSamplingOnA19mmCircle) {
    TSealDesign d = model::makeStartupDesign();
    Renderer r(d);
    r.context().imageCenterX = r.context().imageCenterY = 200;
    r.context().imageMinSide = 400;
    // On this 19 mm outline the radius of 1 leaves a circle of 18 mm, hence p0.y = 18.
    r.context().runningRadius = 1.0 - 1e-05;  // the placeholder band brings it to 1
    d.renderLineIndex = 1;
    r.upperChars = {placeholderChar()};
    r.lowerChars.clear();
    Bitmap target(400, 400);
    r.circleit(0, false, 100, 100, target);
    // At the spacing π · 19² / 20000 ≈ 0.0567 mm, a circle of 2π · 18 ≈ 113 mm holds about 1995
    // samples, well over 1000.
    ASSERT_GT(r.pathLastIndex, 1000);
    const auto& p0 = r.pathPositions[0];
    EXPECT_NEAR(p0.x, 0, 1e-9);
    EXPECT_NEAR(p0.y, 18, 1e-9);
    EXPECT_NEAR(std::cos(p0.angle), -1, 1e-6);  // the baseline points left at the bottom
    EXPECT_NEAR(std::sin(p0.angle), 0, 1e-3);
    const double delta = kPi * 19 * 19 / 20000;
    const auto& p1 = r.pathPositions[1];
    EXPECT_NEAR(std::hypot(p1.x - p0.x, p1.y - p0.y), delta, 0.002);
    EXPECT_LT(p1.x, 0);  // clockwise on the screen: from the bottom towards the left
}

TEST(RingText, ContinuousPathRunsClockwiseOnARectangle) {
    TSealDesign d = model::makeStartupDesign();
    d.outline.outlineKind = model::kOutlineRectangle;
    d.outline.outlineRadiusX = 15;
    d.outline.outlineRadiusY = 10;
    geometry::buildRectangle(d.outline);
    Renderer r(d);
    r.context().imageCenterX = r.context().imageCenterY = 200;
    r.context().imageMinSide = 400;
    r.context().runningRadius = 1;
    d.renderLineIndex = 1;
    // A letter of 1e-09 mm keeps the text from affecting the sampled path under test.
    r.upperChars = {letter(U'А', 1e-09)};
    Bitmap target(400, 400);
    r.circleit(0, false, 100, 100, target);
    const auto& first = r.pathPositions[0];
    EXPECT_NEAR(first.angle, -2 * kPi, 1e-12);  // along the top edge, to the right
    EXPECT_NEAR(first.y, -9, 1e-6);
    EXPECT_NEAR(first.x, -14 + 0.01, 1e-6);
    // 0.01 mm apart along the whole inner rectangle (28 + 18) * 2 mm.
    EXPECT_NEAR(r.pathLastIndex, 9200, 8);
}

TEST(CenterText, WorkedExamples) {
    struct Case { std::vector<double> sizesPt; int heightPercent; std::vector<double> bottoms; };
    const Case cases[] = {
        {{10, 10}, 100, {-0.05, 5.05}},
        {{20, 10}, 100, {2.45, 7.55}},
        {{10, 10}, 200, {-0.1, 10.0}},
        {{20}, 100, {5.0}},
    };
    for (const auto& c : cases) {
        TSealDesign d = model::makeStartupDesign();
        text::StyledText t;
        for (size_t i = 0; i < c.sizesPt.size(); ++i) {
            text::CharStyle s;
            s.sizePt = c.sizesPt[i];
            t.append(i ? U"\nА" : U"А", s);
        }
        d.center.centerText = t;
        d.center.centerCharHeightPercent = c.heightPercent;
        Renderer r(d);
        const auto lines = r.layoutCenterText();
        ASSERT_EQ(lines.size(), c.bottoms.size());
        for (size_t i = 0; i < lines.size(); ++i) EXPECT_NEAR(lines[i].bottomMm, c.bottoms[i], 1e-9) << i;
    }
    TSealDesign empty = model::makeStartupDesign();
    Renderer r(empty);
    const auto lines = r.layoutCenterText();
    ASSERT_EQ(lines.size(), 1u);
    // Empty center text still yields one line, 1e-05 mm high.
    EXPECT_DOUBLE_EQ(lines[0].heightMm, 1e-05);
}

// A '*' on center line k takes the star of ring line k, the 50th included;
// from line 51 on it stays a '*'.
TEST(CenterText, StarsFollowTheirRingLineUpToTheFiftieth) {
    TSealDesign d = model::makeStartupDesign();
    text::CharStyle s;
    s.sizePt = 10;
    std::u32string text;
    for (int k = 1; k <= 52; ++k) text += k == 1 ? U"*" : U"\n*";
    d.center.centerText.setPlain(text, s);
    // Every ring line gets star kind 2, so any '*' left unchanged is due to the line number.
    for (int k = 1; k <= model::kRingLineCount; ++k) d.ringLines[k].starKind = 2;
    Renderer r(d);
    const auto lines = r.layoutCenterText();
    ASSERT_EQ(lines.size(), 52u);
    for (int k : {1, 2, 49, 50}) EXPECT_NE(lines[static_cast<size_t>(k - 1)].chars[0].character, U'*') << k;
    for (int k : {51, 52}) EXPECT_EQ(lines[static_cast<size_t>(k - 1)].chars[0].character, U'*') << k;
}

TEST(CenterText, EmptyMiddleLineAddsOnlyItsSpacing) {
    TSealDesign d = model::makeStartupDesign();
    text::CharStyle s;
    s.sizePt = 10;
    d.center.centerText.setPlain(U"A\n\nB", s);
    Renderer r(d);
    const auto lines = r.layoutCenterText();
    ASSERT_EQ(lines.size(), 3u);
    // From A to B the gap holds B's 5 mm, two 0.1 mm spacings, and the empty line's own 1e-05 mm
    // height.
    EXPECT_NEAR(lines[2].bottomMm - lines[0].bottomMm, 5 + 2 * 0.1 + 1e-05, 1e-9);
}

TEST(SplitBySides, SingleSideCarriesTheUpperTextOnly) {
    TSealDesign d = model::makeStartupDesign();
    d.outline.outlineKind = model::kOutlinePolyline;
    d.outline.segmentCount = 1;
    // One segment from (-15, -10) to (15, -10) gives an outline with a single side.
    d.outline.outlineSegments[1] = {-15, -10, 15, -10};
    d.splitBySides = 1;
    d.upperText.setPlain(U"ВЕРХ", {});
    d.centerPictures[1].enabled = 0;
    TSealDesign lower = d;
    lower.lowerText.setPlain(U"НИЗ", {});
    Bitmap a(300, 300), b(300, 300);
    Renderer(d).preview(a, 1);
    Renderer(lower).preview(b, 1);
    // Adding a lower text leaves the bitmap unchanged, while the upper text still puts down ink.
    EXPECT_EQ(a, b);  // the lower text is drawn nowhere
    EXPECT_GT(inkCount(a), 200);
}

}  // namespace
}  // namespace orvex::render
