#include "core/form/fields.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "core/form/form.h"
#include "core/model/startup_design.h"

namespace orvex::form {
namespace {

// How a typed text reads in each notation, in the locale with a decimal comma.
struct TextCase {
    const char* name;
    Notation notation;
    const char* text;
    TextState state;
};

class NotationText : public testing::TestWithParam<TextCase> {};

TEST_P(NotationText, Classifies) {
    const TextCase& c = GetParam();
    EXPECT_EQ(c.notation.classify(c.text, {',', " "}), c.state) << c.text;
}

constexpr Notation kDecimal{true, false, 0, 10};
constexpr Notation kWhole{false, false, 1, 100};
constexpr Notation kGrouped{false, true, 1, 10000};

const TextCase kTexts[] = {
    {"decimal_empty", kDecimal, "", TextState::Intermediate},
    {"decimal_minus", kDecimal, "-", TextState::Intermediate},
    {"decimal_separator_last", kDecimal, "0,", TextState::Intermediate},
    {"decimal_exponent_open", kDecimal, "1E", TextState::Intermediate},
    {"decimal_valid", kDecimal, "0,5", TextState::Valid},
    {"decimal_point_in_comma_locale", kDecimal, "0.5", TextState::Valid},
    {"decimal_point_last", kDecimal, "0.", TextState::Intermediate},
    {"decimal_two_separators", kDecimal, "0,5.", TextState::Invalid},
    {"decimal_letters", kDecimal, "abc", TextState::Invalid},
    {"whole_valid", kWhole, "12", TextState::Valid},
    {"whole_fraction", kWhole, "1,5", TextState::Invalid},
    {"whole_minus", kWhole, "-", TextState::Intermediate},
    {"grouped_valid", kGrouped, "1 000", TextState::Valid},
};

INSTANTIATE_TEST_SUITE_P(Cases, NotationText, testing::ValuesIn(kTexts),
                         [](const testing::TestParamInfo<TextCase>& i) { return std::string(i.param.name); });

TEST(FieldTable, KeysAreUniqueAndFindThemselves) {
    std::set<std::string> keys;
    for (const Field& f : fields()) {
        EXPECT_TRUE(keys.insert(f.key).second) << f.key;
        std::string key = f.key;
        if (const size_t star = key.find('*'); star != std::string::npos) key.replace(star, 1, std::to_string(f.count()));
        const FieldAt at = findField(key);
        EXPECT_EQ(at.field, &f) << key;
        EXPECT_EQ(at.index, f.indexed() ? f.count() : 0) << key;
    }
}

// A control is the home of one field; only the outline's radius field is
// shared by the circle's radius and the ellipse's X radius.
TEST(FieldTable, EachControlHoldsOneField) {
    for (const Field& f : fields()) {
        if (f.control.type == Control::None) continue;
        const Field* home = fieldOf(f.control);
        if (std::string(f.key) == "outline.outlineRadiusX") {
            EXPECT_EQ(std::string(home->key), "outline.outlineRadius");
            continue;
        }
        EXPECT_EQ(home, &f) << f.key;
    }
}

// The start-up controls show every typed field so that its handler, given
// the shown text, stores the value the design has.
TEST(FieldTable, StartupTextsTypeBackToTheDesign) {
    for (const NumberLocale& locale : {NumberLocale{',', " "}, NumberLocale{'.', ","}}) {
        const model::TSealDesign start = model::makeStartupDesign();
        for (const Field& f : fields()) {
            if (!f.typed()) continue;
            model::TSealDesign d = start;
            ControlState c = Form::startupControls(d, locale);
            Form form(d, c, locale);
            const std::string shown = c.text(f.control.text());
            form.type(f.control.text(), shown);
            EXPECT_EQ(c.text(f.control.text()), shown) << f.key;
            EXPECT_EQ(numberIn(f.at(d, 1)), numberIn(f.at(const_cast<model::TSealDesign&>(start), 1))) << f.key;
        }
    }
}

// The outline drawn by clicks and the same corners given in millimetres end
// in the same outline record: segments, radii, flags.
TEST(FieldTable, DrawnPolylineEqualsClickedOne) {
    const NumberLocale locale{',', " "};
    model::TSealDesign clicked = model::makeStartupDesign(), drawn = clicked;
    ControlState c1 = Form::startupControls(clicked, locale), c2 = c1;
    Form a(clicked, c1, locale), b(drawn, c2, locale);
    a.chooseKind(model::kOutlinePolyline);
    const int corners[4][2] = {{15, 120}, {75, 15}, {135, 120}, {15, 120}};  // 15 px are 4 mm
    for (const auto& p : corners) {
        a.thumbnailMouseMove(p[0], p[1]);
        a.thumbnailMouseUp(false, p[0], p[1]);
    }
    a.thumbnailMouseUp(true, 15, 120);
    b.drawPolyline({{-16, 12, 0, -16}, {0, -16, 16, 12}, {16, 12, -16, 12}});

    const model::TOutline& x = clicked.outline;
    const model::TOutline& y = drawn.outline;
    EXPECT_EQ(y.segmentCount, 3);
    EXPECT_EQ(x.segmentCount, y.segmentCount);
    EXPECT_EQ(x.outlineSegments, y.outlineSegments);
    EXPECT_EQ(x.outlineRadius, y.outlineRadius);
    EXPECT_EQ(x.outlineRadiusX, y.outlineRadiusX);
    EXPECT_EQ(x.outlineRadiusY, y.outlineRadiusY);
    EXPECT_EQ(y.outlineRadiusX, 16);  // the fields of the last segment were typed: its start (16, 12)
    EXPECT_EQ(y.outlineRadiusY, 12);
    EXPECT_EQ(x.polylineDrawing, y.polylineDrawing);
    EXPECT_EQ(x.polylineOpenSegment, y.polylineOpenSegment);
    for (int e = 6; e <= 9; ++e) EXPECT_EQ(c1.text(edit(e)), c2.text(edit(e))) << e;
    EXPECT_EQ(c1.number(NumberId::spinedit2), c2.number(NumberId::spinedit2));
}

}  // namespace
}  // namespace orvex::form
