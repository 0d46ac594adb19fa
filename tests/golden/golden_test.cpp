// Whole seals compared with their stored pictures, and the font set of the
// machine kept out of them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "golden.h"
#include "golden_image.h"

namespace orvex::golden {
namespace {

namespace fs = std::filesystem;

class GoldenRender : public ::testing::TestWithParam<GoldenCase> {};

TEST_P(GoldenRender, MatchesTheStoredPicture) {
    const GoldenCase& c = GetParam();
    EXPECT_TRUE(matchesGolden(c.name, c.folder / "expected.png", renderCase(c)));
}

INSTANTIATE_TEST_SUITE_P(Golden, GoldenRender, ::testing::ValuesIn(allCases()),
                         [](const auto& info) { return testName(info.param); });

// A changed render names how much changed and where, and leaves the new
// render and the difference picture for a person to look at.
TEST(GoldenCompare, ADifferenceIsCountedBoxedAndWrittenOut) {
    unsetenv("ORVEX_UPDATE_GOLDEN");  // compares even while the pictures are being renewed
    const fs::path dir = scratchFolder("compare");
    raster::Bitmap stored(40, 30, raster::PixelFormat::Rgb32);
    stored.setPixel(5, 5, clBlack);
    writePalettedPng(dir / "expected.png", stored);
    EXPECT_TRUE(matchesGolden("compare-same", dir / "expected.png", stored));

    raster::Bitmap changed = stored;
    changed.setPixel(5, 5, clWhite);
    changed.setPixel(12, 20, clBlack);
    changed.setPixel(30, 8, makeColor(0, 0, 200));
    const ::testing::AssertionResult r = matchesGolden("compare-changed", dir / "expected.png", changed);
    ASSERT_FALSE(r);
    EXPECT_NE(std::string(r.message()).find("3 pixels differ, in x 5..30, y 5..20"), std::string::npos) << r.message();
    const fs::path out = fs::path(ORVEX_GOLDEN_OUT);
    EXPECT_TRUE(readPng(out / "compare-changed.png") == changed);
    const raster::Bitmap diff = readPng(out / "compare-changed-diff.png");
    EXPECT_EQ(diff.pixel(5, 5), makeColor(255, 0, 0));   // ink lost
    EXPECT_EQ(diff.pixel(12, 20), makeColor(0, 0, 255));  // ink added
    EXPECT_EQ(diff.pixel(0, 0), clWhite);
}

// ---- fonts the machine happens to have -----------------------------------

std::string bytesOf(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeText(const fs::path& p, const std::string& text) { std::ofstream(p) << text; }

constexpr const char* kUrwFolder = "/usr/share/fonts/opentype/urw-base35";

struct FontSetting {
    const char* name;
    const char* body;  // inside <fontconfig>; @TEST@ is the tests' own configuration
};

// Font packages arriving with something else (fonts-urw-base35 brings a
// "Symbol" face and aliases for the Windows names) once changed the stars.
const FontSetting kSettings[] = {
    {"TestFontsPlusUrw",
     "<include>@TEST@</include><dir>/usr/share/fonts/opentype/urw-base35</dir>"
     "<dir>/usr/share/fonts/type1/urw-base35</dir>"
     "<include ignore_missing=\"yes\">/usr/share/fontconfig/conf.avail/urw-standard-symbols-ps.conf</include>"
     "<include ignore_missing=\"yes\">/usr/share/fontconfig/conf.avail/urw-fallback-specifics.conf</include>"
     "<include ignore_missing=\"yes\">/usr/share/fontconfig/conf.avail/urw-fallback-backwards.conf</include>"},
    {"MachineFonts", "<include>/etc/fonts/fonts.conf</include>"},
    {"MachineFontsWithoutUrw",
     "<include>/etc/fonts/fonts.conf</include>"
     "<selectfont><rejectfont><glob>*/urw-base35/*</glob></rejectfont></selectfont>"},
};

void PrintTo(const FontSetting& s, std::ostream* os) { *os << s.name; }

class ExtraFonts : public ::testing::TestWithParam<FontSetting> {};

TEST_P(ExtraFonts, LeaveTheSealByteForByteTheSame) {
    ASSERT_TRUE(fs::exists(kUrwFolder)) << kUrwFolder << " is missing: scripts/deps.sh installs fonts-urw-base35";
    const fs::path dir = scratchFolder(std::string("fonts-") + GetParam().name);
    std::string body = GetParam().body;
    if (const size_t at = body.find("@TEST@"); at != std::string::npos) body.replace(at, 6, testFontConfig());
    writeText(dir / "fonts.conf", "<?xml version=\"1.0\"?>\n<fontconfig>" + body + "<cachedir>" +
                                      (dir / "cache").string() + "</cachedir></fontconfig>\n");
    const Environment other{{"FONTCONFIG_FILE", (dir / "fonts.conf").string()}};

    // Every star kind, and ring text in a Windows family name.
    for (const char* name : {"all-stars", "ring-text-auto"}) {
        const GoldenCase c = loadCase(fs::path(ORVEX_GOLDEN_CASES) / name);
        writeDesign(c, dir / (std::string(name) + ".rvx"));
        const fs::path rvx = dir / (std::string(name) + ".rvx");
        const std::string own = bytesOf(renderDesign(rvx, dir / (std::string(name) + "-own.bmp"), 1000));
        const std::string extra = bytesOf(renderDesign(rvx, dir / (std::string(name) + "-extra.bmp"), 1000, other));
        ASSERT_GT(own.size(), 1000u);
        EXPECT_TRUE(own == extra) << name << " renders differently with " << GetParam().name;
    }
}

INSTANTIATE_TEST_SUITE_P(Fonts, ExtraFonts, ::testing::ValuesIn(kSettings),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace orvex::golden
