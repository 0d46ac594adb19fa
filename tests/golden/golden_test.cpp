// Whole seals compared with their stored pictures, and the font set of the
// machine kept out of them.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/io/parameters.h"
#include "core/raster/bmp_codec.h"
#include "core/render/renderer.h"
#include "golden.h"
#include "golden_image.h"

namespace orvex::golden {
namespace {

namespace fs = std::filesystem;

std::string bytesOf(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeText(const fs::path& p, const std::string& text) { std::ofstream(p) << text; }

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

// A large seal is drawn in two bands on two cores; every case, banded, has
// the pixels of one pass. The bands meet off the centre (row 550 of 1001),
// so no band edge falls where a symmetric design would hide a fault.
class TwoBands : public ::testing::TestWithParam<GoldenCase> {};

TEST_P(TwoBands, DrawTheSamePixelsAsOnePass) {
    const GoldenCase& c = GetParam();
    const fs::path dir = scratchFolder("bands-" + c.name);
    writeDesign(c, dir / "design.rvx");
    io::Document doc;
    io::loadParameters((dir / "design.rvx").string(), doc, {'.', ""});
    constexpr int kSide = 1001;  // over the size that is drawn in bands
    model::TSealDesign banded = doc.design, whole = doc.design;
    render::Renderer inBands(banded), onePass(whole);
    onePass.setBands(false);
    raster::Bitmap a(kSide, kSide, raster::PixelFormat::Rgb555), b(kSide, kSide, raster::PixelFormat::Rgb555);
    ASSERT_EQ(inBands.preview(a, 1), onePass.preview(b, 1));
    const Difference d = compare(b, a);
    EXPECT_EQ(d.count, 0) << d.describe();
    EXPECT_EQ(inBands.overflows().size(), onePass.overflows().size());
    EXPECT_TRUE(banded == whole) << "the design a banded render leaves differs";
}

INSTANTIATE_TEST_SUITE_P(Golden, TwoBands, ::testing::ValuesIn(allCases()),
                         [](const auto& info) { return testName(info.param); });

// ---- whole outputs at full size --------------------------------------------

// 64-bit FNV-1a of a file's bytes, as hex: enough to tell that not one byte moved.
std::string digestOf(const std::string& bytes) {
    uint64_t h = 0xcbf29ce484222325ull;
    for (unsigned char c : bytes) h = (h ^ c) * 0x100000001b3ull;
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(h));
    return text;
}

constexpr int kFullSize = 2800;

// The largest seal bitmap and the files made from it. Its pixels are compared
// with a stored picture; the BMP and the JPEG byte for byte (through digests
// kept in full-size.txt); the PNG, whose layout may change, must decode to
// the BMP's pixels.
class FullSize : public ::testing::TestWithParam<GoldenCase> {};

TEST_P(FullSize, FilesStayByteForByteTheSame) {
    const GoldenCase& c = GetParam();
    const fs::path dir = scratchFolder("full-" + c.name);
    const fs::path rvx = dir / "design.rvx";
    writeDesign(c, rvx);
    const raster::Bitmap seal = raster::loadBmpFile(renderDesign(rvx, dir / "seal.bmp", kFullSize).string());
    EXPECT_TRUE(matchesGolden(c.name + "-2800", c.folder / "expected-2800.png", seal));

    const raster::Bitmap png = readPng(renderDesign(rvx, dir / "seal.png", kFullSize));
    const Difference d = compare(seal, png);
    EXPECT_TRUE(!d.sizeDiffers && d.count == 0) << "the PNG holds other pixels: " << d.describe();

    std::string digests;
    for (const char* file : {"seal.bmp", "seal.jpg"})
        digests += std::string(file) + " " + digestOf(bytesOf(renderDesign(rvx, dir / file, kFullSize))) + "\n";
    const fs::path stored = c.folder / "full-size.txt";
    if (updatingGoldens()) writeText(stored, digests);
    EXPECT_EQ(bytesOf(stored), digests) << "the files of " << c.name << " at " << kFullSize << " px changed";
}

// The seal a fresh window has, and a full one (the Cairo yardstick's scene).
std::vector<GoldenCase> fullSizeCases() {
    return {loadCase(fs::path(ORVEX_GOLDEN_CASES) / "startup"), loadCase(fs::path(ORVEX_GOLDEN_CASES) / "rich")};
}

INSTANTIATE_TEST_SUITE_P(FullSize, FullSize, ::testing::ValuesIn(fullSizeCases()),
                         [](const auto& info) { return testName(info.param); });

// ---- fonts the machine happens to have -----------------------------------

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
