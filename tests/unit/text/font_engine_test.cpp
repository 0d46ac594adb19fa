// Which face draws what: the stars and the Windows family names come from
// pinned faces whatever fontconfig would prefer; other families stay the
// user's choice. Runs with the tests' own font configuration.
#include "core/text/font_engine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "core/model/design.h"
#include "core/text/codepage.h"
#include "core/text/symbol_fonts.h"

namespace orvex::text {
namespace {

// The face of each star kind, as the ring text asks for it.
struct StarFace {
    int kind;
    const char* family;
};
void PrintTo(const StarFace& c, std::ostream* os) { *os << "kind " << c.kind; }

const StarFace kStarFaces[] = {
    {1, "Symbola"},  {2, "Symbola"},  {3, "Liberation Sans"}, {4, "Liberation Serif"}, {5, "Liberation Sans"},
    {6, "Symbola"},  {7, "Symbola"},  {8, "Symbola"},         {9, "Symbola"},          {10, "Symbola"},
    {11, "Symbola"}, {12, "Symbola"}, {13, "Symbola"},        {14, "Symbola"},         {15, "Symbola"},
    {16, "Symbola"}, {17, "Symbola"},
};

class StarKindFace : public ::testing::TestWithParam<StarFace> {};

TEST_P(StarKindFace, IsPinned) {
    const model::StarGlyph& star = model::starGlyph(GetParam().kind);
    const char32_t ch = codeCharacter(star.fontName, star.code);
    for (bool bold : {false, true}) {
        const FontRequest request{star.fontName, bold, false, 1};
        EXPECT_EQ(FontEngine::instance().resolvedFamily(request, ch), GetParam().family) << (bold ? "bold" : "");
        EXPECT_GT(FontEngine::instance().measure(request, ch).width, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Stars, StarKindFace, ::testing::ValuesIn(kStarFaces),
                         [](const auto& info) { return "kind" + std::to_string(info.param.kind); });

// A star's code: symbol fonts address pictures by code, other fonts read it
// as code page 1251; a window without symbol fonts shows the picture's
// Unicode character instead.
TEST(StarCharacters, DrawnAndShown) {
    EXPECT_EQ(codeCharacter("Arial", 0x95), U'\u2022');
    EXPECT_EQ(shownCodeCharacter("Arial", 0x95), U'\u2022');
    EXPECT_EQ(codeCharacter("Times New Roman", 0x2A), U'*');
    EXPECT_EQ(codeCharacter("wingdings", 0xAB), char32_t(0xF0AB));
    EXPECT_EQ(shownCodeCharacter("Wingdings", 0xAB), symbolToUnicode(SymbolFont::Wingdings, 0xAB));
    EXPECT_NE(shownCodeCharacter("Wingdings", 0xAB), char32_t(0xF0AB));
    EXPECT_EQ(codeCharacter("Symbol", 0x2A), char32_t(0xF02A));
}

TEST(FontFaces, WindowsNamesDrawFromTheirMetricCompatibleFaces) {
    FontEngine& fonts = FontEngine::instance();
    EXPECT_EQ(fonts.resolvedFamily({"ARIAL", false, true, 1}, U'Ж'), "Liberation Sans");
    EXPECT_EQ(fonts.resolvedFamily({"times new roman", true, true, 1}, U'Ж'), "Liberation Serif");
    EXPECT_EQ(fonts.resolvedFamily({"Courier New", false, false, 1}, U'a'), "Liberation Mono");
}

TEST(FontFaces, ACharacterTheFaceLacksComesFromThePictureFaces) {
    // U+2620 (skull and crossbones) is not in Liberation Sans.
    EXPECT_EQ(FontEngine::instance().resolvedFamily({"Arial", false, false, 1}, U'\u2620'), "Symbola");
}

TEST(FontFaces, OtherFamiliesAreTheUsersChoice) {
    FontEngine& fonts = FontEngine::instance();
    EXPECT_EQ(fonts.resolvedFamily({"DejaVu Serif", false, false, 1}, U'Ж'), "DejaVu Serif");
    EXPECT_EQ(fonts.resolvedFamily({"dejavu sans mono", false, false, 1}, U'a'), "DejaVu Sans Mono");
    const auto families = fonts.families();
    for (const char* name : {"Arial", "Times New Roman", "Courier New", "Symbola", "DejaVu Sans"})
        EXPECT_NE(std::find(families.begin(), families.end(), name), families.end()) << name;
}

}  // namespace
}  // namespace orvex::text
