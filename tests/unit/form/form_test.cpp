/*
 * Exercises Form, which edits a seal design through a ControlState of control texts, numbers and
 * flags, reading and writing numbers in a given locale. Each test starts from the start-up design
 * and the controls that Form::startupControls derives from it. It then drives the form through
 * typed texts, arrow clicks, clicks and moves on the thumbnail and the sheet miniature, picture
 * opening and editor calls. Afterwards it checks both the design fields and what the controls now
 * show. Many cases trace clamping, rounding and the conversion from pixels to millimetres or
 * centimetres with concrete numbers.
 */
#include "core/form/form.h"

#include <gtest/gtest.h>

#include "core/base/error.h"
#include "core/model/startup_design.h"

namespace orvex::form {
namespace {

// Members initialise in declaration order: design first, then controls built from it, then form
// over both, so the three fields must stay in this order. The default locale uses a decimal comma
// and a space as the group separator, which is why the texts below read "0,4" and "1 000".
class FormTest : public testing::Test {
protected:
    explicit FormTest(NumberLocale locale = {',', " "})
        : design(model::makeStartupDesign()), controls(Form::startupControls(design, locale)),
          form(design, controls, locale) {}
    model::TSealDesign design;
    ControlState controls;
    Form form;
};

// Each check pins one start-up value as formatted in the comma locale; for example, edit 17 groups
// its thousands with a space, and labeledEdit 8 shows the sample of the start-up star kind.
TEST_F(FormTest, StartupControlsShowTheDesignInTheLocale) {
    EXPECT_EQ(controls.text(edit(1)), "0,4");
    EXPECT_EQ(controls.text(edit(6)), "19");
    EXPECT_EQ(controls.text(edit(11)), "0,2");
    EXPECT_EQ(controls.text(edit(12)), "3");
    EXPECT_EQ(controls.text(edit(16)), "7,5");
    EXPECT_EQ(controls.text(edit(17)), "1 000");
    EXPECT_EQ(controls.text(labeledEdit(1)), "0,2");
    EXPECT_EQ(controls.text(labeledEdit(19)), "29,7");
    EXPECT_EQ(controls.text(TextId::ComboBox1), "Снизу");
    EXPECT_EQ(controls.text(labeledEdit(8)), "*");
    EXPECT_EQ(controls.number(upDown(21)), 50);
    EXPECT_EQ(controls.number(upDown(32)), 5);
    EXPECT_EQ(controls.number(NumberId::TrackBar1), 127);
    EXPECT_TRUE(controls.flag(checkBox(4)));
    EXPECT_TRUE(controls.flag(speedButton(7)));
    EXPECT_TRUE(controls.flag(speedButton(28)));
    EXPECT_EQ(controls.number(panelFontColor(3)), clWhite);
    // The sheet miniature: 69 x 97 with its left edge at 26, the cross at (34, 33).
    EXPECT_EQ(form.sheetMiniature().width, 69);
    EXPECT_EQ(form.sheetMiniature().height, 97);
    // Both miniature cases in this file fit left = (121 - width) / 2: 26 for width 69 here, and 12
    // for width 97 further down.
    EXPECT_EQ(form.sheetMiniature().left, 26);
    EXPECT_EQ(form.sheetMiniature().crossX, 34);
    EXPECT_EQ(form.sheetMiniature().crossY, 33);
}

// Each case pairs a typed text with the design field it lands in. The expected value shows whether
// the handler clamps, as edit 1 does when "-3" stores 0, or stores the text as is, as labeledEdit
// 1 does when "-1" keeps -1.
TEST_F(FormTest, TypedValuesAreClampedAsTheHandlersDo) {
    // get returns a double so that integer and floating fields share one expected column.
    struct Case { TextId id; const char* text; std::function<double(const model::TSealDesign&)> get; double expect; };
    const Case cases[] = {
        {edit(1), "-3", [](auto& d) { return d.border.borderLine1Thickness; }, 0},
        {edit(5), "0", [](auto& d) { return double(d.border.pictureBorderCount); }, 1},
        {edit(5), "-7", [](auto& d) { return double(d.border.pictureBorderCount); }, 1},
        {labeledEdit(4), "0", [](auto& d) { return double(d.ringLines[1].charWidthPercent); }, 1},
        {labeledEdit(4), "1500", [](auto& d) { return double(d.ringLines[1].charWidthPercent); }, 1500},
        {labeledEdit(5), "-0,5", [](auto& d) { return d.ringLines[1].underlineThickness; }, 0},
        {labeledEdit(7), "-2", [](auto& d) { return double(d.ringLines[1].underlinePictureCount); }, 1},
        {labeledEdit(7), "0", [](auto& d) { return double(d.ringLines[1].underlinePictureCount); }, 0},
        {labeledEdit(1), "-1", [](auto& d) { return d.ringLines[1].topOffset; }, -1},
        {labeledEdit(11), "-5", [](auto& d) { return double(d.centerPictures[1].widthPercent); }, -5},
        {labeledEdit(17), "-1", [](auto& d) { return d.center.centerLineSpacing; }, 0},
        {edit(10), "-0,1", [](auto& d) { return d.charInterval; }, 0},
        {labeledEdit(20), "-3", [](auto& d) { return d.sheet.placementXCm; }, 0},
        // The lower bound of every other typed field that has one.
        {edit(2), "-1", [](auto& d) { return d.border.borderLine2Thickness; }, 0},
        {edit(3), "-1", [](auto& d) { return d.border.borderGap; }, 0},
        {edit(4), "-1", [](auto& d) { return d.border.pictureBorderThickness; }, 0},
        {labeledEdit(6), "0", [](auto& d) { return double(d.ringLines[1].charHeightPercent); }, 1},
        {labeledEdit(6), "-4", [](auto& d) { return double(d.ringLines[1].charHeightPercent); }, 1},
        {labeledEdit(13), "-1", [](auto& d) { return d.outlineLineThickness; }, 0},
        {labeledEdit(16), "-1", [](auto& d) { return d.center.centerCharSpacing; }, 0},
        {labeledEdit(18), "0,5", [](auto& d) { return d.sheet.sheetWidthCm; }, 1},
        {labeledEdit(18), "-2", [](auto& d) { return d.sheet.sheetWidthCm; }, 1},
        {labeledEdit(19), "0,5", [](auto& d) { return d.sheet.sheetHeightCm; }, 1},
        {labeledEdit(19), "-2", [](auto& d) { return d.sheet.sheetHeightCm; }, 1},
        {labeledEdit(21), "-3", [](auto& d) { return d.sheet.placementYCm; }, 0},
    };
    // The cases run in order on one fixture, so each one starts from the design the previous case
    // left; name() labels a failing control.
    for (const auto& c : cases) {
        form.setText(c.id, c.text);
        EXPECT_EQ(c.get(design), c.expect) << name(c.id) << " = " << c.text;
    }
}

// These handlers write the clamped value back into their own control, and they refresh the
// controls that depend on it.
TEST_F(FormTest, FieldsThatShowTheStoredValue) {
    // Typing 0 stores the lower bound 0.1, and edit 12 is recomputed from the new factor.
    form.setText(edit(11), "0");
    EXPECT_EQ(design.ringMmPerPt, 0.1);
    EXPECT_EQ(controls.text(edit(11)), "0,1");
    EXPECT_EQ(controls.text(edit(12)), "1,5");  // 15 pt x 0.1
    form.setText(edit(15), "-2");
    EXPECT_EQ(design.center.centerMmPerPt, 0.1);
    EXPECT_EQ(controls.text(edit(15)), "0,1");
    // The center line spacing clamps to 0, and the control shows "0".
    form.setText(labeledEdit(17), "-1");
    EXPECT_EQ(controls.text(labeledEdit(17)), "0");
    // A width of 0.5 cm clamps to 1, which is shown without a decimal part.
    form.setText(labeledEdit(18), "0,5");
    EXPECT_EQ(design.sheet.sheetWidthCm, 1.0);
    EXPECT_EQ(controls.text(labeledEdit(18)), "1");
}

// A text that is not a number throws ConversionError with the message below and leaves the design
// at its start-up 0.4.
TEST_F(FormTest, NotANumberKeepsTheModelAndRaisesTheMessage) {
    try {
        form.setText(edit(1), "abc");
        // Reached only if setText returned without throwing.
        FAIL();
    } catch (const ConversionError& e) {
        EXPECT_STREQ(e.what(), "'abc' is not a valid floating point value");
    }
    EXPECT_EQ(design.border.borderLine1Thickness, 0.4);
    EXPECT_EQ(controls.text(edit(1)), "abc");  // the text stays as typed
    // Edit 5 holds a whole count, so a fractional text is rejected as well.
    EXPECT_THROW(form.setText(edit(5), "4,5"), ConversionError);
    form.setText(edit(11), "");  // an emptied factor field is ignored
    // 0.2 is the start-up factor, so nothing was written.
    EXPECT_EQ(design.ringMmPerPt, 0.2);
}

TEST_F(FormTest, SteppingOperations) {
    // incr on the radius: 0.95 up gives 1.05; 0 down gives -0.1 and radius 0.1.
    form.setText(edit(6), "0,95");
    // 0.95 + 0.1 = 1.05, shown with the locale's comma.
    form.upDownClick(upDown(6), true);
    EXPECT_EQ(controls.text(edit(6)), "1,05");
    form.setText(edit(6), "0");
    form.upDownClick(upDown(6), false);
    EXPECT_EQ(controls.text(edit(6)), "-0,1");
    // The stored radius is the magnitude 0.1, while lastIncrement keeps the signed step -0.1.
    EXPECT_DOUBLE_EQ(design.outline.outlineRadius, 0.1);
    EXPECT_DOUBLE_EQ(design.lastIncrement, -0.1);
    // incr2 / incr3 take the magnitude and never go below 0.
    struct Case { NumberId arrow; TextId field; const char* start; bool up; const char* result; };
    // Each case sets the text, then clicks. Edit 1 from "-0,3" goes up to 0.4 (magnitude 0.3 +
    // 0.1) and down to 0.2. LabeledEdit 1 from "0,05" stops at 0 rather than -0.05. LabeledEdit 14
    // may go below zero.
    const Case cases[] = {
        {upDown(1), edit(1), "-0,3", true, "0,4"},   {upDown(1), edit(1), "-0,3", false, "0,2"},
        {upDown(11), labeledEdit(1), "0,05", false, "0"}, {upDown(12), labeledEdit(2), "-0,3", true, "0,4"},
        {upDown(29), labeledEdit(13), "-0,3", true, "0,1"},  // the field already shows the stored 0
        {upDown(30), labeledEdit(14), "0", false, "-0,1"},
    };
    // The cases share the fixture and run in order.
    for (const auto& c : cases) {
        form.setText(c.field, c.start);
        form.upDownClick(c.arrow, c.up);
        EXPECT_EQ(controls.text(c.field), c.result) << name(c.arrow);
    }
}

TEST_F(FormTest, RingLineSwitchRefillsThePanelAndClampsByTheUpDowns) {
    form.setText(labeledEdit(4), "1500");
    EXPECT_EQ(design.ringLines[1].charWidthPercent, 1500);
    form.upDownClick(upDown(21), false);  // lower arrow: line 2
    EXPECT_EQ(design.currentRingLine, 2);
    EXPECT_EQ(controls.text(labeledEdit(1)), "0");  // line 2's top offset
    form.upDownClick(upDown(21), true);  // back to line 1
    EXPECT_EQ(design.currentRingLine, 1);
    // The refill brings 1500 down to 999 and writes it into the design too, not only into the
    // control.
    EXPECT_EQ(controls.text(labeledEdit(4)), "999");
    EXPECT_EQ(design.ringLines[1].charWidthPercent, 999);
}

// One up click gives star kind 2, and labeledEdit 8 changes to that kind's sample.
TEST_F(FormTest, StarKindArrowShowsTheSample) {
    form.upDownClick(upDown(20), true);
    EXPECT_EQ(design.ringLines[1].starKind, 2);
    EXPECT_EQ(controls.text(labeledEdit(8)), "«");  // 0xAB of code page 1251
}

// The colour's components come out reversed relative to makeColor's arguments: B = 255 lands in
// the high byte of inkColor, while the status text reports R, G and B as given.
TEST_F(FormTest, InkColourFromTheSliders) {
    form.chooseInkColor(makeColor(0, 0, 255));
    EXPECT_EQ(design.inkColor, 0xFF0000);
    EXPECT_EQ(form.statusText(), "R: 0, G: 0, B: 255");
}

// A square 20 x 20 cm sheet gets width 97. A 29.7 x 21 cm sheet keeps its ratio: 97 wide and 97 x
// 21 / 29.7 = 68.6, rounded to 69, high.
TEST_F(FormTest, SheetMiniature) {
    form.setText(labeledEdit(18), "20");
    form.setText(labeledEdit(19), "20");
    EXPECT_EQ(form.sheetMiniature().width, 97);
    EXPECT_EQ(form.sheetMiniature().left, 12);
    form.setText(labeledEdit(18), "29,7");
    form.setText(labeledEdit(19), "21");
    EXPECT_EQ(form.sheetMiniature().width, 97);
    EXPECT_EQ(form.sheetMiniature().height, 69);
    EXPECT_EQ(form.sheetMiniature().left, 12);
    // Narrowing the sheet to 10 cm clamps placement X to the new width, and the field shows it.
    form.setText(labeledEdit(18), "10");  // the point moves onto the sheet
    EXPECT_EQ(design.sheet.placementXCm, 10);
    EXPECT_EQ(controls.text(labeledEdit(20)), "10");
}

// A release on the miniature types the point into the placement fields, in
// centimetres with two decimals; its last pixel column and row are the
// sheet's right and bottom edges.
TEST_F(FormTest, SheetClickMovesThePlacementPoint) {
    // For A4, pixel 68 and pixel 96 are the sheet's right and bottom edges.
    const SheetMiniature& m = form.sheetMiniature();  // 69 x 97 for A4
    struct Case { int x, y; double cmX, cmY; };
    // Centimetres = pixel / (size - 1) x sheet size. For example, 34 / 68 x 21 = 10.5, 48 / 96 x
    // 29.7 = 14.85, and 10 / 68 x 21 = 3.088, which rounds to 3.09.
    const Case cases[] = {
        {0, 0, 0, 0},
        {m.width - 1, m.height - 1, 21, 29.7},
        {34, 48, 10.5, 14.85},
        {10, 20, 3.09, 6.19},  // 3.0882.. and 6.1875 rounded to two decimals
    };
    for (const Case& c : cases) {
        form.sheetClick(c.x, c.y);
        EXPECT_DOUBLE_EQ(design.sheet.placementXCm, c.cmX) << c.x;
        EXPECT_DOUBLE_EQ(design.sheet.placementYCm, c.cmY) << c.y;
    }
    // The last case's X, written in the comma locale.
    EXPECT_EQ(controls.text(labeledEdit(20)), "3,09");
}

// ChooseKind leaves outlineSet at 0 until a release on the thumbnail. Setting spinedit2 to 6 sets
// the corner count used to build the polygon.
TEST_F(FormTest, PolygonClickedThenTyped) {
    form.chooseKind(model::kOutlinePolygon);
    EXPECT_EQ(design.outline.outlineSet, 0);
    form.setNumber(NumberId::spinedit2, 6);
    EXPECT_EQ(design.outline.polygonCornerCount, 6);
    // The thumbnail centre is (75, 75) and 150 px span 40 mm, so a release 60 px below the centre
    // gives radius 16.
    form.thumbnailMouseMove(75, 75 + 60);
    form.thumbnailMouseUp(false, 75, 75 + 60);
    EXPECT_EQ(design.outline.outlineSet, 1);
    EXPECT_EQ(design.outline.segmentCount, 6);
    EXPECT_DOUBLE_EQ(design.outline.outlineRadius, 16.0);  // 60 px at 40 / 150
    EXPECT_NEAR(design.outline.outlineSegments[1].y1, 16.0, 1e-12);  // starts at the bottom vertex
    form.setText(edit(6), "10");
    EXPECT_NEAR(design.outline.outlineSegments[1].y1, -10.0, 1e-12);  // typed: starts at the top
    // Edit 7 shows the typed radius as well.
    EXPECT_EQ(controls.text(edit(7)), "10");
}

// A release 60 px right of the centre gives 60 x 40 / 150 = 16 mm. The status line reports it
// while the mouse moves, and the release writes it into the radius and both X and Y radii.
TEST_F(FormTest, CircleClickGivesBothFieldsTheRadius) {
    form.chooseKind(model::kOutlineCircle);
    form.thumbnailMouseMove(75 + 60, 75);
    EXPECT_EQ(form.statusText(), "Координаты  X = 16 мм,    Y = 0 mm");
    form.thumbnailMouseUp(true, 75 + 60, 75);
    EXPECT_DOUBLE_EQ(design.outline.outlineRadius, 16);
    EXPECT_DOUBLE_EQ(design.outline.outlineRadiusX, 16);
    EXPECT_DOUBLE_EQ(design.outline.outlineRadiusY, 16);
    EXPECT_EQ(controls.text(edit(6)), "16");
    EXPECT_EQ(controls.text(edit(7)), "16");
}

TEST_F(FormTest, PolylineClicksAndJoinedEdits) {
    form.chooseKind(model::kOutlinePolyline);
    // The first release starts the line at A without a preceding move; the later releases add B
    // and C, and the release with true ends drawing at two segments.
    form.thumbnailMouseUp(false, 30, 30);   // A
    form.thumbnailMouseMove(120, 30);
    form.thumbnailMouseUp(false, 120, 30);  // B
    form.thumbnailMouseMove(120, 120);
    form.thumbnailMouseUp(false, 120, 120); // C
    form.thumbnailMouseUp(true, 120, 120);  // stop
    EXPECT_EQ(design.outline.segmentCount, 2);
    EXPECT_EQ(controls.number(NumberId::spinedit2), 2);
    EXPECT_EQ(controls.text(edit(6)), "12");  // B: (120 - 75) * 40 / 150
    EXPECT_EQ(controls.text(edit(9)), "12");  // C
    form.setText(edit(6), "11");  // X1 of segment 2 moves the end of segment 1 too
    EXPECT_DOUBLE_EQ(design.outline.outlineSegments[1].x2, 11);
    EXPECT_DOUBLE_EQ(design.outline.outlineSegments[2].x1, 11);
    // A second edit moves the shared joint again, so the link between segments lasts past the
    // first edit.
    form.setText(edit(6), "10");
    EXPECT_DOUBLE_EQ(design.outline.outlineSegments[1].x2, 10);
}

TEST_F(FormTest, PolylineStopsAtWhatAFileCanHold) {
    form.chooseKind(model::kOutlinePolyline);
    // Five clicks more than the cap; x and y vary with i % 100 and i % 7, so consecutive points
    // always differ.
    for (int i = 0; i < model::kMaxStoredSegments + 5; ++i) {
        form.thumbnailMouseMove(20 + i % 100, 30 + i % 7);
        form.thumbnailMouseUp(false, 20 + i % 100, 30 + i % 7);
    }
    EXPECT_EQ(design.outline.segmentCount, model::kMaxStoredSegments);
}

TEST_F(FormTest, AngleQuotesAlternateAndContinue) {
    // With checkBox 14 on, straight quotes alternate between opening and closing angle quotes. The
    // count continues across an existing opening guillemet, so the quote after the second word
    // closes it and the lone last quote opens a new pair.
    form.setChecked(checkBox(14), true);
    text::StyledText& t = design.upperText;
    t.setPlain(U"\"Ромашка\" и «Лютик\" \"", {});
    form.editorChanged(Editor::Upper);
    EXPECT_EQ(t.text(), U"«Ромашка» и «Лютик» «");
}

// The font controls show the character before the caret; a font change (and
// the font dialog's start) acts on the one after it; a selection speaks for
// itself; at the end of the text the typing style stands.
TEST_F(FormTest, ShownStyleAndStyleActedOn) {
    // The first character is bold at 10 pt and the second is italic at 14 pt, so bold alone tells
    // which character a style came from.
    text::CharStyle a, b;
    a.bold = 1;
    a.sizePt = 10;
    b.italic = 1;
    b.sizePt = 14;
    text::StyledText t;
    t.append(U"A", a);
    t.append(U"B", b);
    form.editorText(Editor::Center) = t;
    struct Case { int start, length; bool shownBold, actedBold; };
    // With the caret at 1, the bold A before it is shown, but the italic B after it is acted on.
    // Selecting A shows and acts on A. Selecting B gives neither bold. With the caret at 0, the
    // shown style is not bold, while A is acted on.
    const Case cases[] = {{1, 0, true, false}, {0, 1, true, true}, {1, 1, false, false}, {0, 0, false, true}};
    for (const Case& c : cases) {
        form.selection(Editor::Center) = {c.start, c.length};
        EXPECT_EQ(form.shownStyle(Editor::Center).bold != 0, c.shownBold) << c.start << "+" << c.length;
        EXPECT_EQ(form.styleActedOn(Editor::Center).bold != 0, c.actedBold) << c.start << "+" << c.length;
    }
    // With the caret past the last character, both calls fall back to the typing style.
    form.selection(Editor::Center) = {2, 0};
    EXPECT_TRUE(form.shownStyle(Editor::Center) == t.typingStyle());
    EXPECT_TRUE(form.styleActedOn(Editor::Center) == t.typingStyle());
}

TEST_F(FormTest, FontSizeWithoutSelectionStylesTheCharacterAfterTheCaret) {
    // Every character starts at the typing style's 15 pt, as the checks on [0] and [2] confirm.
    design.center.centerText.setPlain(U"АБВ", design.center.centerText.typingStyle());
    form.selection(Editor::Center) = {1, 0};
    form.setText(TextId::Fontsizec, "20");
    EXPECT_EQ(design.center.centerText.styles()[0].sizePt, 15);
    EXPECT_EQ(design.center.centerText.styles()[1].sizePt, 20);
    EXPECT_EQ(design.center.centerText.styles()[2].sizePt, 15);
    // Edit 16 goes from the start-up 7,5 to 10, half the point size in both cases.
    EXPECT_EQ(controls.text(edit(16)), "10");
}

// Pictures open one-colour at threshold 255 - brightness: the track bar's for
// the center (and a brightness chosen for it moves the track bar), 127 for the
// border and the underline whatever the track bar says.
TEST_F(FormTest, PicturesOpenAtTheirSlotsBrightness) {
    using Slot = Form::PictureSlot;
    // Four greys: 30, 60, 128 and 129. A threshold of 255 - brightness inks each pixel at or below
    // it, so 127 gives threshold 128 and "###.", while 200 gives 55 and inks only 30.
    raster::Bitmap greys(4, 1, raster::PixelFormat::Rgb32);
    const int shades[] = {30, 60, 128, 129};
    for (int x = 0; x < 4; ++x) greys.setPixel(x, 0, makeColor(shades[x], shades[x], shades[x]));
    // Turns a one-row mask into text, '#' for a black pixel and '.' for any other.
    auto inked = [](const raster::Bitmap& mask) {
        std::string s;
        for (int x = 0; x < mask.width(); ++x) s += mask.pixel(x, 0) == clBlack ? '#' : '.';
        return s;
    };

    EXPECT_EQ(form.openingBrightness(Slot::Center), 127);
    form.openCenterPicture(greys);
    EXPECT_EQ(inked(design.centerPictures[1].bitmap), "###.");

    form.openPicture(Slot::Center, greys, 200);  // threshold 55
    EXPECT_EQ(inked(design.centerPictures[1].bitmap), "#...");
    EXPECT_EQ(design.pictureBrightness, 200);
    EXPECT_EQ(controls.number(NumberId::TrackBar1), 200);
    EXPECT_EQ(form.openingBrightness(Slot::Center), 200);

    // The border and underline slots report 127 even though the center's brightness is now 200.
    EXPECT_EQ(form.openingBrightness(Slot::Border), 127);
    EXPECT_EQ(form.openingBrightness(Slot::Underline), 127);
    form.openBorderPicture(greys);
    EXPECT_EQ(inked(design.border.pictureBorderImage), "###.");
    // Brightness 400 is clamped to 254, giving threshold 1, so no grey is inked.
    form.openPicture(Slot::Underline, greys, 400);  // clamped to 254: threshold 1
    EXPECT_EQ(inked(design.underlinePictures[design.currentRingLine]), "....");
    // The underline mask is stored at one bit per pixel.
    EXPECT_EQ(design.underlinePictures[design.currentRingLine].format(), raster::PixelFormat::Mono1);
    EXPECT_EQ(design.pictureBrightness, 200);  // only the center's moves the track bar
}

// A logo that is not square is drawn in its proportions: the longer side
// takes the larger of the box's percentages, the shorter one follows (with
// "Авторазмер"; without it the percentages scale the picture's own pixels
// and are made equal).
TEST_F(FormTest, CenterPictureOpensInItsProportions) {
    // With autoSize, the longer side takes the larger box percentage and the shorter follows. A 40
    // x 20 logo in 90/90 gives 90 and 90 x 20 / 40 = 45. A 10 x 30 logo in 90/45 gives 30 and 90.
    // A 300 x 2 strip keeps 1 percent instead of 0. Without autoSize, both take 90. Negative or
    // zero percentages stay as they were.
    const struct {
        const char* name;
        bool autoSize;
        int32_t width, height;  // the box's percentages before
        int pictureWidth, pictureHeight;
        int32_t wantWidth, wantHeight;
    } cases[] = {
        {"wide logo", true, 90, 90, 40, 20, 90, 45},
        {"tall logo", true, 90, 90, 20, 40, 45, 90},
        {"tall after a wide one", true, 90, 45, 10, 30, 30, 90},
        {"square after a wide one", true, 90, 45, 30, 30, 90, 90},
        {"a box sized by the user", true, 60, 60, 30, 20, 60, 40},
        {"a thin strip keeps a percent", true, 1, 1, 300, 2, 1, 1},
        {"own pixels, scaled alike", false, 90, 45, 40, 20, 90, 90},
        {"typed out of sight: left alone", true, -5, 0, 40, 20, -5, 0},
    };
    for (const auto& c : cases) {
        // Slot 2 is reset from slot 1 before each case, then shown, so every opening starts from
        // the same picture.
        design.centerPictures[2] = design.centerPictures[1];
        form.showCenterPicture(2);
        model::TCenterPicture& p = design.centerPictures[2];
        p.autoSize = c.autoSize;
        p.widthPercent = c.width, p.heightPercent = c.height;
        raster::Bitmap logo(c.pictureWidth, c.pictureHeight, raster::PixelFormat::Rgb32);
        logo.fill(clBlack);
        form.openCenterPicture(logo);
        EXPECT_EQ(p.widthPercent, c.wantWidth) << c.name;
        EXPECT_EQ(p.heightPercent, c.wantHeight) << c.name;
        // The panel shows them, its arrows step from them.
        EXPECT_EQ(controls.text(labeledEdit(11)), std::to_string(c.wantWidth)) << c.name;
        EXPECT_EQ(controls.text(labeledEdit(12)), std::to_string(c.wantHeight)) << c.name;
        // UpDown 27 is checked only for positive widths, which skips the case left at -5.
        if (c.wantWidth > 0) {
            EXPECT_EQ(controls.number(upDown(27)), c.wantWidth) << c.name;
        }
        form.showCenterPicture(1);
        // Slot 1 keeps 90, so opening changed only the slot shown.
        EXPECT_EQ(design.centerPictures[1].widthPercent, 90) << c.name;  // only the picture opened into
    }
    // Afterwards the user may set them as he likes.
    form.showCenterPicture(2);
    // After opening, the height can be typed freely; 80 is stored without the width following.
    form.setText(labeledEdit(12), "80");
    EXPECT_EQ(design.centerPictures[2].heightPercent, 80);
}

}  // namespace
}  // namespace orvex::form
