// A seal made at another impression size: the size read as people type it,
// and the outline, the frame and the layout that follow it.
#include <gtest/gtest.h>

#include "core/form/form.h"
#include "core/geometry/seal_size.h"
#include "core/model/startup_design.h"
#include "core/raster/bitmap.h"
#include "core/render/renderer.h"

namespace orvex::form {
namespace {

using geometry::SealShape;
using geometry::SealSize;

TEST(SealSize, ReadAsTyped) {
    struct Case {
        const char* text;
        SealShape shape;
        double width, height;  // 0: refused
        const char* why;
    } cases[] = {
        {"40", SealShape::Round, 40, 40, ""},
        {" 42,5 ", SealShape::Round, 42.5, 42.5, ""},
        {"45x45", SealShape::Round, 45, 45, ""},
        {"40x42", SealShape::Round, 0, 0, "у круглой печати один размер"},
        {"58x22", SealShape::Rectangle, 58, 22, ""},
        {"58×22", SealShape::Rectangle, 58, 22, ""},
        {"58 х 22", SealShape::Oval, 58, 22, ""},  // Cyrillic х
        {"58Х22", SealShape::Oval, 58, 22, ""},    // Cyrillic Х
        {"64.5*26", SealShape::Rectangle, 64.5, 26, ""},
        {"58", SealShape::Rectangle, 0, 0, "две стороны"},
        {"30", SealShape::Other, 30, 30, ""},
        {"", SealShape::Round, 0, 0, "не читается"},
        {"сорок", SealShape::Round, 0, 0, "не читается"},
        {"58x", SealShape::Rectangle, 0, 0, "не читается"},
        {"9.9", SealShape::Round, 0, 0, "от 10 до 190 мм"},
        {"58x191", SealShape::Rectangle, 0, 0, "от 10 до 190 мм"},
        {"nan", SealShape::Round, 0, 0, "не читается"},
    };
    for (const Case& c : cases) {
        std::string why;
        const std::optional<SealSize> size = geometry::parseSealSize(c.text, c.shape, &why);
        if (c.width == 0) {
            EXPECT_FALSE(size) << c.text;
            EXPECT_NE(why.find(c.why), std::string::npos) << c.text << ": " << why;
        } else {
            ASSERT_TRUE(size) << c.text << ": " << why;
            EXPECT_EQ(*size, (SealSize{c.width, c.height})) << c.text;
        }
    }
    EXPECT_EQ(geometry::sizeText({42.5, 42.5}, SealShape::Round, ','), "42,5");
    EXPECT_EQ(geometry::sizeText({58, 22}, SealShape::Rectangle), "58×22");
}

class Resize : public testing::Test {
protected:
    Resize() : design(model::makeStartupDesign()), controls(Form::startupControls(design, {})), form(design, controls) {}
    model::TSealDesign design;
    ControlState controls;
    Form form;
};

// The start-up seal (radius 19 in a 40 mm frame) made 40 mm across: the
// letters, spacings and offsets by 40/38, the pens as they were; the ink of
// its render spans 40 mm.
TEST_F(Resize, RoundSealFollowsItsSize) {
    design.ringLines[3].topOffset = 0.5;
    design.centerPictures[2].offsetY = -3.8;
    const model::TSealDesign before = design;
    form.resizeSeal({40, 40});
    EXPECT_EQ(design.outline.outlineRadius, 20);
    EXPECT_EQ(design.outline.formSizeMm, 42);
    EXPECT_EQ(geometry::sealSize(design.outline), (SealSize{40, 40}));
    EXPECT_DOUBLE_EQ(design.ringMmPerPt, 0.2105);
    EXPECT_DOUBLE_EQ(design.center.centerMmPerPt, 0.5263);
    EXPECT_DOUBLE_EQ(design.charInterval, 0.21);
    EXPECT_DOUBLE_EQ(design.ringLines[1].topOffset, 0.21);
    EXPECT_DOUBLE_EQ(design.ringLines[3].topOffset, 0.53);
    EXPECT_DOUBLE_EQ(design.centerPictures[2].offsetY, -4.0);
    EXPECT_EQ(design.border, before.border);
    EXPECT_EQ(design.outlineLineThickness, before.outlineLineThickness);
    EXPECT_EQ(controls.text(edit(6)), "20");  // the field shows what was typed

    raster::Bitmap seal(840, 840, raster::PixelFormat::Rgb555);  // 20 px a mm
    render::Renderer renderer(design);
    ASSERT_TRUE(renderer.preview(seal, 1));
    int left = seal.width(), right = -1;
    for (int y = 0; y < seal.height(); ++y)
        for (int x = 0; x < seal.width(); ++x)
            if (seal.pixel(x, y) != seal.pixel(0, 0)) left = std::min(left, x), right = std::max(right, x);
    EXPECT_NEAR((right - left + 1) / 20.0, 40, 0.1);
}

// A rectangle scales each way by its own side; the letters by the smaller
// scale, so a line that fitted the width still fits it.
TEST_F(Resize, RectangleAndPolyline) {
    form.placeOutline({{findField("outline.outlineKind").field, 5.0},
                       {findField("outline.formSizeMm").field, 60.0},
                       {findField("outline.outlineRadiusX").field, 29.0},
                       {findField("outline.outlineRadiusY").field, 9.0}});
    design.centerPictures[1].offsetX = 10;
    design.centerPictures[1].offsetY = 2;
    form.resizeSeal({38, 14});
    EXPECT_EQ(design.outline.outlineRadiusX, 19);
    EXPECT_EQ(design.outline.outlineRadiusY, 7);
    EXPECT_EQ(design.outline.segmentCount, 4);
    EXPECT_EQ(design.outline.outlineSegments[1].x1, -19);
    EXPECT_EQ(design.outline.formSizeMm, 40);
    EXPECT_DOUBLE_EQ(design.ringMmPerPt, 0.131);  // 0.2 x 38/58
    EXPECT_DOUBLE_EQ(design.centerPictures[1].offsetX, 6.55);
    EXPECT_DOUBLE_EQ(design.centerPictures[1].offsetY, 1.56);

    form.drawPolyline({{-10, -5, 10, -5}, {10, -5, 0, 10}});
    form.resizeSeal({40, 40});  // the larger side, 20 mm, becomes 40
    EXPECT_EQ(design.outline.segmentCount, 2);
    EXPECT_EQ(design.outline.outlineSegments[2].x2, 0);
    EXPECT_EQ(design.outline.outlineSegments[2].y2, 20);
    EXPECT_EQ(geometry::sealSize(design.outline), (SealSize{40, 30}));
}

TEST_F(Resize, AnOutlineNotPlacedIsLeftAlone) {
    form.chooseKind(model::kOutlineEllipse);  // follows the mouse until a click
    const model::TSealDesign before = design;
    form.resizeSeal({44, 28});
    EXPECT_EQ(design, before);
}

}  // namespace
}  // namespace orvex::form
