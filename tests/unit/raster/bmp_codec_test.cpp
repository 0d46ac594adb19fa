/*
 * Tests the BMP reader and writer. decodeBmp and loadBmpFile are run against the bmpsuite corpus,
 * where installed, and against small files that BmpFixture writes field by field, so each test can
 * break a single field. Corpus files are checked by size, by families that must decode to
 * identical pixels, by quantised files that must stay within one step of rgb24, and by a fixed
 * verdict for each questionable or bad file. Refusals are matched by a piece of the orvex::Error
 * message, which must start with "Bitmap image is ". Encoding tests pin encodeBmp's header and
 * padding and its round trips, compare writeBmp's streamed output with encodeBmp, and check that
 * saveBmpFile replaces a target only when the whole save succeeds.
 */
#include "core/raster/bmp_codec.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "core/base/error.h"
#include "core/raster/bmp_codec_p.h"
#include "support/corpus.h"

namespace orvex::raster {
namespace {

namespace fs = std::filesystem;

// ---- helpers --------------------------------------------------------------

std::string suitePath(const std::string& name) {
    // Names such as "g/pal8" are a subfolder and a file stem under the corpus folder; ".bmp" is
    // appended.
    return (orvex::testing::corpusFolder("bmpsuite") / (name + ".bmp")).string();
}

// Tests that read the BMP suite; skipped where it is not installed.
class BmpSuite : public ::testing::Test {
protected:
    // Skips the test, rather than failing it, when the bmpsuite corpus is not installed.
    void SetUp() override { ORVEX_SKIP_WITHOUT_CORPUS("bmpsuite"); }
};
template <typename Case>
class BmpSuiteCase : public ::testing::TestWithParam<Case> {
protected:
    // The same skip for parameterised corpus tests; Case is the table row type that each suite
    // passes in.
    void SetUp() override { ORVEX_SKIP_WITHOUT_CORPUS("bmpsuite"); }
};

// If the file cannot be opened, the stream iterators read nothing and the result is an empty
// vector.
std::vector<uint8_t> readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Decodes a corpus file through the file-loading path, so file errors surface as exceptions in the
// test.
Bitmap loadSuite(const std::string& name) { return loadBmpFile(suitePath(name)); }

// GoogleTest names allow letters, digits and underscores only.
std::string testName(std::string name) {
    // Every character that is not a letter or digit becomes '_'. For example, "g/pal8-0" becomes
    // "g_pal8_0".
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
}

// Reads a little-endian 16-bit value. b.at throws std::out_of_range past the end, so a short
// buffer fails the test instead of reading beyond it.
uint32_t get16(const std::vector<uint8_t>& b, size_t at) { return b.at(at) | (b.at(at + 1) << 8); }
// Builds a 32-bit value from two little-endian halves, low half first.
uint32_t get32(const std::vector<uint8_t>& b, size_t at) { return get16(b, at) | (get16(b, at + 2) << 16); }
// Writes v little-endian into four existing bytes; it never grows the vector.
void set32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b.at(at + i) = static_cast<uint8_t>(v >> (8 * i));
}

// Where two bitmaps first differ, for failure messages; empty when equal.
std::string firstDifference(const Bitmap& a, const Bitmap& b) {
    // A size mismatch is reported first, so the pixel loop only runs on bitmaps of equal size.
    if (a.width() != b.width() || a.height() != b.height())
        return "size " + std::to_string(a.width()) + "x" + std::to_string(a.height()) + " vs " +
               std::to_string(b.width()) + "x" + std::to_string(b.height());
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y)) {
                char text[96];
                // Pixels are compared as whole TColor values and printed as six hex digits; only
                // the first differing pixel, in row order, is reported.
                std::snprintf(text, sizeof text, "pixel (%d,%d): %06X vs %06X", x, y,
                              static_cast<unsigned>(a.pixel(x, y)), static_cast<unsigned>(b.pixel(x, y)));
                return text;
            }
    return {};
}

// Returns the absolute difference of one byte of the two colours. Channel 0 is the lowest byte,
// which QuantisedFile pairs with levels[0], red.
int channelDistance(TColor a, TColor b, int channel) {
    const int shift = 8 * channel;
    return std::abs(((a >> shift) & 0xFF) - ((b >> shift) & 0xFF));
}

// Builds small BMP files field by field, so each test shows the one thing it breaks.
struct BmpFixture {
    // The default of 40 selects the full info-header layout; 12 selects the short layout with
    // 16-bit width, height, planes and bit count.
    uint32_t headerSize = 40;
    int32_t width = 1;
    int32_t height = 1;
    uint16_t planes = 1;
    uint16_t bitCount = 24;
    uint32_t compression = 0;
    uint32_t colorsUsed = 0;
    std::vector<TColor> palette;          // 3-byte entries after a 12-byte header, 4-byte otherwise
    std::vector<uint32_t> masks;          // after a 40-byte header, inside a larger one
    std::optional<uint32_t> pixelOffset;  // default: right after the colour table
    std::vector<uint8_t> pixels;          // everything from the pixel offset on

    // Writes the 14-byte file header with the file size and pixel offset as zeros, then the info
    // header, the masks, the colour table and the pixels. The two zeroed fields are patched once
    // their values are known.
    std::vector<uint8_t> bytes() const {
        std::vector<uint8_t> out{'B', 'M'};
        auto p16 = [&](uint32_t v) {
            out.push_back(static_cast<uint8_t>(v));
            out.push_back(static_cast<uint8_t>(v >> 8));
        };
        auto p32 = [&](uint32_t v) {
            p16(v);
            p16(v >> 16);
        };
        p32(0);  // file size, filled in below
        p32(0);
        p32(0);  // pixel offset, filled in below
        p32(headerSize);
        // In the 12-byte layout, width and height are cut to 16 bits, so a negative or large value
        // is stored truncated.
        if (headerSize == 12) {
            p16(static_cast<uint32_t>(width));
            p16(static_cast<uint32_t>(height));
            p16(planes);
            p16(bitCount);
        } else {
            p32(static_cast<uint32_t>(width));
            p32(static_cast<uint32_t>(height));
            p16(planes);
            p16(bitCount);
            p32(compression);
            p32(0);  // image size: 0 is allowed and common
            p32(0);
            p32(0);
            p32(colorsUsed);
            p32(0);
            // Only masks that fit between byte 40 and headerSize go inside the header. A 56-byte
            // header holds four and a 124-byte header holds all of them, while a 40-byte header
            // holds none here.
            for (size_t i = 0; i < masks.size() && 40 + 4 * i + 4 <= headerSize; ++i) p32(masks[i]);
            // This resize pads larger headers with zeros. It also cuts the fields back for headers
            // shorter than 40: a 16-byte header then ends right after the bit count.
            out.resize(14 + headerSize, 0);
            // A 40-byte header has no room for masks, so they follow it directly, before any
            // colour table.
            if (headerSize == 40)
                for (uint32_t m : masks) p32(m);
        }
        // Each entry is written blue, green, red, then a zero fourth byte, except after a 12-byte
        // header, where entries are three bytes.
        for (TColor c : palette) {
            out.push_back(static_cast<uint8_t>(colorBlue(c)));
            out.push_back(static_cast<uint8_t>(colorGreen(c)));
            out.push_back(static_cast<uint8_t>(colorRed(c)));
            if (headerSize != 12) out.push_back(0);
        }
        // By default the pixels start right after the table. A larger explicit offset pads with
        // zeros first. A smaller one, such as 20, is only written into the header, which lets a
        // test point the offset into the header.
        const uint32_t offset = pixelOffset.value_or(static_cast<uint32_t>(out.size()));
        if (offset > out.size()) out.resize(offset, 0);
        set32(out, 10, offset);
        out.insert(out.end(), pixels.begin(), pixels.end());
        // bfSize is patched last, so it counts the pixel bytes too.
        set32(out, 2, static_cast<uint32_t>(out.size()));
        return out;
    }
};

// Sixteen distinct, non-black palette colours, so indexes can be read back from pixels.
std::vector<TColor> testPalette(int count = 16) {
    // For i from 0 to 15, red runs 10 to 235 and blue runs 200 to 95, with green fixed at 100. All
    // entries differ, and none is black or white. More than 16 entries would exceed the hex digits
    // that indexes() can print.
    std::vector<TColor> p;
    for (int i = 0; i < count; ++i) p.push_back(makeColor(10 + 15 * i, 100, 200 - 7 * i));
    return p;
}

// The picture as palette indexes in hex, rows top to bottom joined by '/'; '#' is black.
std::string indexes(const Bitmap& b, const std::vector<TColor>& palette) {
    // Each pixel is looked up in the palette and the first match's index is used; a colour that is
    // neither in the palette nor black prints as '?'.
    std::string s;
    for (int y = 0; y < b.height(); ++y) {
        if (y) s += '/';
        for (int x = 0; x < b.width(); ++x) {
            const auto it = std::find(palette.begin(), palette.end(), b.pixel(x, y));
            s += it != palette.end() ? "0123456789ABCDEF"[it - palette.begin()] : b.pixel(x, y) == clBlack ? '#' : '?';
        }
    }
    return s;
}

// Runs decodeBmp and returns the message of the orvex::Error it throws, or "" when it loads.
std::string decodeError(const std::vector<uint8_t>& bytes) {
    // Only orvex::Error is caught, so any other exception escapes and fails the calling test.
    try {
        decodeBmp(bytes);
    } catch (const Error& e) {
        return e.what();
    }
    return {};
}

class TempDir {
public:
    // The folder name under the system temporary folder joins two random_device draws, so parallel
    // test runs do not share a folder.
    TempDir() {
        std::random_device rd;
        path_ = fs::temp_directory_path() / ("orvex_bmp_test_" + std::to_string(rd()) + std::to_string(rd()));
        fs::create_directories(path_);
    }
    ~TempDir() {
        // The error_code overload keeps remove_all from throwing in the destructor when cleanup
        // fails.
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    std::string file(const std::string& name) const { return (path_ / name).string(); }
    std::set<std::string> entries() const {
        std::set<std::string> names;
        // Lists only the names of direct children. Tests use it to prove that no temporary files
        // were left behind.
        for (const auto& e : fs::directory_iterator(path_)) names.insert(e.path().filename().string());
        return names;
    }

private:
    fs::path path_;
};

// ---- the BMP suite: good files --------------------------------------------

struct SuiteSize {
    const char* name;
    int width;
    int height;
};
// Lets GoogleTest print a case by its file name instead of by its raw bytes.
void PrintTo(const SuiteSize& c, std::ostream* os) { *os << c.name; }

// Every file of the suite's "g" folder with the size it must load at. The narrow pal8w files are
// 124 to 126 wide and pal8nonsquare is 32 tall.
const SuiteSize kGoodFiles[] = {
    {"g/pal1", 127, 64},         {"g/pal1bg", 127, 64},       {"g/pal1wb", 127, 64},
    {"g/pal4", 127, 64},         {"g/pal4gs", 127, 64},       {"g/pal4rle", 127, 64},
    {"g/pal8", 127, 64},         {"g/pal8-0", 127, 64},       {"g/pal8gs", 127, 64},
    {"g/pal8nonsquare", 127, 32}, {"g/pal8os2", 127, 64},     {"g/pal8rle", 127, 64},
    {"g/pal8topdown", 127, 64},  {"g/pal8v4", 127, 64},       {"g/pal8v5", 127, 64},
    {"g/pal8w124", 124, 61},     {"g/pal8w125", 125, 62},     {"g/pal8w126", 126, 63},
    {"g/rgb16", 127, 64},        {"g/rgb16-565", 127, 64},    {"g/rgb16-565pal", 127, 64},
    {"g/rgb16bfdef", 127, 64},   {"g/rgb24", 127, 64},        {"g/rgb24pal", 127, 64},
    {"g/rgb32", 127, 64},        {"g/rgb32bf", 127, 64},      {"g/rgb32bfdef", 127, 64},
};

class GoodSuiteFile : public BmpSuiteCase<SuiteSize> {};

TEST_P(GoodSuiteFile, LoadsAtItsSize) {
    const Bitmap b = loadSuite(GetParam().name);
    EXPECT_EQ(b.width(), GetParam().width);
    EXPECT_EQ(b.height(), GetParam().height);
    // Every good file decodes to Rgb32, whatever depth it is stored in.
    EXPECT_EQ(b.format(), PixelFormat::Rgb32);
}

// Test names come from testName, so "g/pal1" runs as BmpSuite/GoodSuiteFile.LoadsAtItsSize/g_pal1.
INSTANTIATE_TEST_SUITE_P(BmpSuite, GoodSuiteFile, ::testing::ValuesIn(kGoodFiles),
                         [](const auto& info) { return testName(info.param.name); });

TEST_F(BmpSuite, EveryGoodFileIsInTheTable) {
    // Every file in the folder must appear in kGoodFiles, so new suite files fail here until they
    // are listed. A listed file missing from the folder fails in LoadsAtItsSize instead.
    for (const auto& e : fs::directory_iterator(orvex::testing::corpusFolder("bmpsuite") / "g")) {
        const std::string name = "g/" + e.path().stem().string();
        EXPECT_TRUE(std::any_of(std::begin(kGoodFiles), std::end(kGoodFiles),
                                [&](const SuiteSize& s) { return name == s.name; }))
            << name;
    }
}

// Files that store the same picture with the same colours in different ways
// must decode to the same pixels as the first of their group.
struct Family {
    const char* reference;
    std::vector<const char*> members;
};
void PrintTo(const Family& c, std::ostream* os) { *os << c.reference; }

// Each reference must decode pixel for pixel the same as every member. Members come from both the
// g and q folders and differ in header kind, row order, compression, table size or mask layout.
const Family kFamilies[] = {
    {"g/pal1", {"g/pal1wb"}},  // black-first and white-first tables
    {"g/pal4", {"g/pal4rle"}},
    {"g/pal8",
     {"g/pal8-0", "g/pal8topdown", "g/pal8v4", "g/pal8v5", "g/pal8os2", "g/pal8rle", "q/pal8offs", "q/pal8os2-sz",
      "q/pal8os2-hs", "q/pal8os2sp", "q/pal8os2v2", "q/pal8os2v2-16", "q/pal8os2v2-sz", "q/pal8os2v2-40sz",
      "q/pal8oversizepal"}},
    {"g/rgb24",
     {"g/rgb24pal", "g/rgb32", "g/rgb32bf", "g/rgb32bfdef", "q/rgb24largepal", "q/rgb24prof", "q/rgb24lprof",
      "q/rgb32fakealpha", "q/rgb32-xbgr", "q/rgb32h52"}},
    {"g/rgb16", {"g/rgb16bfdef", "q/rgb16faketrns", "q/rgba16-5551"}},
    {"g/rgb16-565", {"g/rgb16-565pal"}},
    {"q/rgba32-1", {"q/rgba32-2", "q/rgba32abf", "q/rgba32h56"}},  // 8-bit channels, alpha placed differently
};

class SuiteFamily : public BmpSuiteCase<Family> {};

TEST_P(SuiteFamily, MembersDecodeToTheSamePixels) {
    const Bitmap reference = loadSuite(GetParam().reference);
    // An empty string from firstDifference means equal; otherwise the failure shows the member and
    // the size or first pixel that differs.
    for (const char* member : GetParam().members) EXPECT_EQ(firstDifference(reference, loadSuite(member)), "") << member;
}

INSTANTIATE_TEST_SUITE_P(BmpSuite, SuiteFamily, ::testing::ValuesIn(kFamilies),
                         [](const auto& info) { return testName(info.param.reference); });

// Files quantised from the true-colour picture stay within one quantisation
// step of it per channel: a channel with n levels has steps of 255 / (n - 1).
struct Quantised {
    const char* name;
    int levels[3];  // red, green, blue
};
void PrintTo(const Quantised& c, std::ostream* os) { *os << c.name; }

// Per-channel level counts. rgb16 has 32 levels per channel, which gives a tolerance of 255 / 31 =
// 8, while pal8's 6 red levels give 51.
const Quantised kQuantised[] = {
    {"g/rgb16", {32, 32, 32}},
    {"g/rgb16-565", {32, 64, 32}},
    {"g/pal8", {6, 7, 6}},  // its 252 colours are a 6 x 7 x 6 cube
    {"q/rgb16-3103", {8, 1024, 8}},
    {"q/rgb32-111110", {2048, 2048, 1024}},
    {"q/rgb32-7187", {128, 1 << 18, 128}},
};

class QuantisedFile : public BmpSuiteCase<Quantised> {};

TEST_P(QuantisedFile, StaysWithinOneStepOfTrueColour) {
    // Each file is compared with rgb24, which is taken as the true-colour picture.
    const Bitmap truth = loadSuite("g/rgb24");
    const Bitmap b = loadSuite(GetParam().name);
    ASSERT_EQ(b.width(), truth.width());
    ASSERT_EQ(b.height(), truth.height());
    for (int channel = 0; channel < 3; ++channel) {
        // Channels wider than 8 bits lose their low bits by truncation: off by one at most.
        const int tolerance = std::max(1, 255 / (GetParam().levels[channel] - 1));
        int worst = 0;
        for (int y = 0; y < b.height(); ++y)
            for (int x = 0; x < b.width(); ++x)
                worst = std::max(worst, channelDistance(b.pixel(x, y), truth.pixel(x, y), channel));
        EXPECT_LE(worst, tolerance) << "channel " << channel;
    }
}

INSTANTIATE_TEST_SUITE_P(BmpSuite, QuantisedFile, ::testing::ValuesIn(kQuantised),
                         [](const auto& info) { return testName(info.param.name); });

TEST_F(BmpSuite, TrueColourCornersMatchTheStoredBytes) {
    // rgb24: 127 x 64, rows of 127 * 3 bytes padded to 384, the bottom row first at offset 54,
    // each pixel stored blue, green, red.
    const std::vector<uint8_t> bytes = readBytes(suitePath("g/rgb24"));
    const Bitmap b = decodeBmp(bytes);
    // Rows are stored bottom-up, so row y from the top sits at stored row 63 - y. Each row is 127
    // * 3 = 381 bytes padded to 384, and makeColor takes the stored bytes in red, green, blue
    // order from offsets +2, +1 and +0.
    auto stored = [&](int x, int y) {
        const size_t at = 54 + size_t(63 - y) * 384 + size_t(x) * 3;
        return makeColor(bytes.at(at + 2), bytes.at(at + 1), bytes.at(at));
    };
    // Checks the four corners against the raw bytes.
    for (auto [x, y] : {std::pair{0, 0}, {126, 0}, {0, 63}, {126, 63}}) EXPECT_EQ(b.pixel(x, y), stored(x, y));
    // The same four, pinned, so a reader and this test cannot agree on a wrong row order.
    EXPECT_EQ(b.pixel(0, 0), makeColor(0xFF, 0x00, 0x00));
    EXPECT_EQ(b.pixel(126, 0), makeColor(0x9F, 0x9F, 0xBD));
    EXPECT_EQ(b.pixel(0, 63), makeColor(0x00, 0x00, 0x00));
    EXPECT_EQ(b.pixel(126, 63), makeColor(0x60, 0x60, 0x7E));
}

TEST_F(BmpSuite, SixteenBitWhiteReachesFullBrightness) {
    for (const char* name : {"g/rgb16", "g/rgb16-565"}) {
        const Bitmap b = loadSuite(name);
        int brightest = 0;
        for (int y = 0; y < b.height(); ++y)
            for (int x = 0; x < b.width(); ++x)
                brightest = std::max({brightest, colorRed(b.pixel(x, y)), colorGreen(b.pixel(x, y)),
                                      colorBlue(b.pixel(x, y))});
        // Full-scale 5- and 6-bit channels must widen to 255. A plain shift would stop at 248 for
        // 31 << 3.
        EXPECT_EQ(brightest, 255) << name;
    }
}

TEST_F(BmpSuite, NarrowFilesAreTheTopLeftOfTheFullPicture) {
    // Widths 124..126 with 127 cover all four row paddings.
    const Bitmap full = loadSuite("g/pal8");
    // With 8-bit pixels, widths 124, 125, 126 and 127 leave 0, 3, 2 and 1 padding bytes per row.
    // Every pixel of a narrow file must equal the pal8 pixel at the same coordinates.
    for (const char* name : {"g/pal8w124", "g/pal8w125", "g/pal8w126"}) {
        const Bitmap b = loadSuite(name);
        int differences = 0;
        for (int y = 0; y < b.height(); ++y)
            for (int x = 0; x < b.width(); ++x) differences += b.pixel(x, y) != full.pixel(x, y);
        EXPECT_EQ(differences, 0) << name;
    }
}

TEST_F(BmpSuite, GreyFilesAreGrey) {
    for (const char* name : {"g/pal4gs", "g/pal8gs"}) {
        const Bitmap b = loadSuite(name);
        for (int y = 0; y < b.height(); ++y)
            for (int x = 0; x < b.width(); ++x) {
                const TColor c = b.pixel(x, y);
                // ASSERT stops at the first non-grey pixel, so a bad file gives one failure
                // instead of one per pixel.
                ASSERT_TRUE(colorRed(c) == colorGreen(c) && colorGreen(c) == colorBlue(c)) << name << " " << x << "," << y;
            }
    }
}

TEST_F(BmpSuite, RecolouredFilesMapColourForColour) {
    // Same indexes, other table: every colour of one must correspond to exactly one of the other.
    for (auto [plain, coloured] : {std::pair{"g/pal1", "g/pal1bg"}, {"q/pal2", "q/pal2color"}}) {
        const Bitmap a = loadSuite(plain);
        const Bitmap b = loadSuite(coloured);
        std::map<TColor, TColor> forward, backward;
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x) {
                const TColor ca = a.pixel(x, y), cb = b.pixel(x, y);
                EXPECT_EQ(forward.emplace(ca, cb).first->second, cb) << coloured;
                EXPECT_EQ(backward.emplace(cb, ca).first->second, ca) << coloured;
            }
        // pal1 has 2 distinct colours and pal2 has 4.
        EXPECT_EQ(forward.size(), plain == std::string("g/pal1") ? 2u : 4u) << plain;
    }
}

TEST_F(BmpSuite, RleHolesTakeTheColourOfEntryZero) {
    // The "trns" and "cut" files leave pixels out with deltas and early line/bitmap ends;
    // every other pixel is the full picture's.
    for (auto [full, holey] : {std::pair{"g/pal8", "q/pal8rletrns"}, {"g/pal8", "q/pal8rlecut"},
                               {"g/pal4", "q/pal4rletrns"}, {"g/pal4", "q/pal4rlecut"}}) {
        const std::vector<uint8_t> bytes = readBytes(suitePath(holey));
        // The colour table is assumed to start at byte 54, after a 14-byte file header and a
        // 40-byte info header. Entries are stored blue, green, red, so bytes 56, 55 and 54 give
        // red, green and blue.
        const TColor entry0 = makeColor(bytes.at(56), bytes.at(55), bytes.at(54));  // table right after the header
        const Bitmap a = loadSuite(full);
        const Bitmap b = decodeBmp(bytes);
        int holes = 0, wrong = 0;
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x)
                if (b.pixel(x, y) != a.pixel(x, y)) (b.pixel(x, y) == entry0 ? holes : wrong)++;
        EXPECT_GT(holes, 0) << holey;
        EXPECT_EQ(wrong, 0) << holey;
    }
}

TEST_F(BmpSuite, IndexesPastTheTableAreBlack) {
    const Bitmap full = loadSuite("g/pal8");
    const Bitmap b = loadSuite("b/pal8badindex");
    int black = 0, wrong = 0;
    for (int y = 0; y < b.height(); ++y)
        for (int x = 0; x < b.width(); ++x)
            if (b.pixel(x, y) != full.pixel(x, y)) (b.pixel(x, y) == clBlack ? black : wrong)++;
    EXPECT_GT(black, 0);
    EXPECT_EQ(wrong, 0);
}

// ---- the BMP suite: questionable and bad files ----------------------------

// What the reader does with each file: "" when it loads (127 x 64), otherwise
// a piece of the orvex::Error message.
struct Verdict {
    const char* name;
    const char* refusal;
};
void PrintTo(const Verdict& c, std::ostream* os) { *os << c.name; }

// An empty refusal means the file must load at 127 x 64. Otherwise the refusal is a substring the
// Error message must contain, which ties the message wording to this table.
const Verdict kVerdicts[] = {
    {"q/pal1huffmsb", "not supported: OS/2 Huffman"},
    {"q/pal1p1", ""},
    {"q/pal2", ""},
    {"q/pal2color", ""},
    {"q/pal4rlecut", ""},
    {"q/pal4rletrns", ""},
    {"q/pal8offs", ""},
    {"q/pal8os2-hs", ""},
    {"q/pal8os2-sz", ""},
    {"q/pal8os2sp", ""},
    {"q/pal8os2v2", ""},
    {"q/pal8os2v2-16", ""},
    {"q/pal8os2v2-40sz", ""},
    {"q/pal8os2v2-sz", ""},
    {"q/pal8oversizepal", ""},
    {"q/pal8rlecut", ""},
    {"q/pal8rletrns", ""},
    {"q/rgb16-231", ""},
    {"q/rgb16-3103", ""},
    {"q/rgb16faketrns", ""},
    {"q/rgb24jpeg", "not supported: JPEG"},
    {"q/rgb24largepal", ""},
    {"q/rgb24lprof", ""},
    {"q/rgb24png", "not supported: PNG"},
    {"q/rgb24prof", ""},
    {"q/rgb24prof2", ""},
    {"q/rgb24rle24", "not supported: OS/2 24-bit RLE"},
    {"q/rgb32-111110", ""},
    {"q/rgb32-7187", ""},
    {"q/rgb32-xbgr", ""},
    {"q/rgb32fakealpha", ""},
    {"q/rgb32h52", ""},
    {"q/rgba16-1924", ""},
    {"q/rgba16-4444", ""},
    {"q/rgba16-5551", ""},
    {"q/rgba32-1", ""},
    {"q/rgba32-1010102", ""},
    {"q/rgba32-2", ""},
    {"q/rgba32-61754", ""},
    {"q/rgba32-81284", ""},
    {"q/rgba32abf", ""},
    {"q/rgba32h56", ""},
    {"q/rgba64", "not supported: 64 bits"},
    {"b/badbitcount", "30000 bits per pixel is not a valid depth"},
    {"b/badbitssize", ""},  // only biSizeImage is wrong; the pixels are all there
    {"b/baddens1", ""},
    {"b/baddens2", ""},
    {"b/badfilesize", ""},
    {"b/badheadersize", "unknown header size 66"},
    {"b/badpalettesize", "colour table claims"},
    {"b/badplanes", "colour planes"},
    {"b/badrle", "runs outside the image"},
    {"b/badrle4", "runs outside the image"},
    {"b/badrle4bis", "runs outside the image"},
    {"b/badrle4ter", "runs outside the image"},
    {"b/badrlebis", "runs outside the image"},
    {"b/badrleter", "runs outside the image"},
    {"b/badwidth", "width is -127"},
    {"b/pal8badindex", ""},
    {"b/reallybig", "too large: 3000000 x 2000000"},
    {"b/rgb16-880", "colour mask is empty"},
    {"b/rletopdown", "stored top-down"},
    {"b/shortfile", "pixel data is truncated"},
};

class OddSuiteFile : public BmpSuiteCase<Verdict> {};

// A file that loads must have no refusal and the full size. A file that throws Error must have a
// refusal found in the message, and the message must start with "Bitmap image is ". Other
// exception types escape and fail the test.
TEST_P(OddSuiteFile, LoadsOrIsRefusedAsDecided) {
    const std::string refusal = GetParam().refusal;
    try {
        const Bitmap b = loadSuite(GetParam().name);
        EXPECT_EQ(refusal, "") << "loaded although it should be refused";
        EXPECT_EQ(b.width(), 127);
        EXPECT_EQ(b.height(), 64);
    } catch (const Error& e) {
        EXPECT_NE(refusal, "") << "refused: " << e.what();
        EXPECT_NE(std::string(e.what()).find(refusal), std::string::npos) << e.what();
        EXPECT_EQ(std::string(e.what()).rfind("Bitmap image is ", 0), 0u) << e.what();
    }
}

INSTANTIATE_TEST_SUITE_P(BmpSuite, OddSuiteFile, ::testing::ValuesIn(kVerdicts),
                         [](const auto& info) { return testName(info.param.name); });

// As with the good files, every file in the q and b folders must have a verdict, so unlisted
// additions fail here.
TEST_F(BmpSuite, EveryQuestionableAndBadFileHasAVerdict) {
    for (const char* folder : {"q", "b"})
        for (const auto& e : fs::directory_iterator(orvex::testing::corpusFolder("bmpsuite") / folder)) {
            const std::string name = std::string(folder) + "/" + e.path().stem().string();
            EXPECT_TRUE(std::any_of(std::begin(kVerdicts), std::end(kVerdicts),
                                    [&](const Verdict& v) { return name == v.name; }))
                << name;
        }
}

// ---- decoding features on hand-built files --------------------------------

TEST(BmpDecode, BottomUpAndTopDownRowsLandTheSameWay) {
    BmpFixture f;
    f.width = 1;
    f.height = 2;
    // Each row is 3 bytes plus 1 padding byte: blue, green, red = 0, 0, 255 (red) first, then 0,
    // 255, 0 (green). With a positive height the first stored row is the bottom, y = 1.
    f.pixels = {0, 0, 255, 0, 0, 255, 0, 0};  // red row, then green row, each padded to 4 bytes
    const Bitmap bottomUp = decodeBmp(f.bytes());
    EXPECT_EQ(bottomUp.pixel(0, 1), makeColor(255, 0, 0));
    EXPECT_EQ(bottomUp.pixel(0, 0), makeColor(0, 255, 0));
    // The same bytes with a negative height are top-down, so the first stored row becomes y = 0.
    f.height = -2;
    const Bitmap topDown = decodeBmp(f.bytes());
    EXPECT_EQ(topDown.pixel(0, 0), makeColor(255, 0, 0));
    EXPECT_EQ(topDown.pixel(0, 1), makeColor(0, 255, 0));
}

TEST(BmpDecode, PalettedDepthsReadPixelsFromTheHighBitsFirst) {
    const std::vector<TColor> palette = testPalette();
    struct Case {
        uint16_t bits;
        int width;
        std::vector<uint8_t> row;
        const char* picture;
    };
    // Pixels fill each byte from the high bits down. At 2 bits, 0b00011011 gives 0 1 2 3 and
    // 0b10010000 gives 2 1, with the rest of the byte ignored because the width is 6. Every row is
    // padded to 4 bytes.
    const Case cases[] = {
        {1, 10, {0b10110001, 0b01000000, 0, 0}, "1011000101"},
        {2, 6, {0b00011011, 0b10010000, 0, 0}, "012321"},
        {4, 5, {0x1F, 0xA2, 0x30, 0}, "1FA23"},
        {8, 3, {15, 0, 9, 0}, "F09"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bits);
        BmpFixture f;
        f.bitCount = c.bits;
        f.width = c.width;
        // The table gets 2, 4, 16 and 16 entries for 1, 2, 4 and 8 bits. The 8-bit case relies on
        // a short table ending where the pixels begin.
        f.palette.assign(palette.begin(), palette.begin() + (1 << std::min<int>(c.bits, 4)));
        f.pixels = c.row;
        EXPECT_EQ(indexes(decodeBmp(f.bytes()), palette), c.picture);
    }
}

TEST(BmpDecode, ColourTablesOfEveryHeaderKind) {
    const std::vector<TColor> palette = testPalette();
    // Covers header sizes from the 12-byte layout, with 3-byte entries, up to 124 bytes.
    // BmpFixture cuts a 16-byte header after the bit count.
    for (uint32_t headerSize : {12u, 16u, 40u, 64u, 108u, 124u}) {
        SCOPED_TRACE(headerSize);
        BmpFixture f;
        f.headerSize = headerSize;
        f.bitCount = 4;
        f.width = 4;
        f.palette = palette;  // colorsUsed 0: the full 16 entries, 3 bytes each in a 12-byte header
        // The bytes 0x0F and 0x7A give the four 4-bit indexes 0, F, 7 and A.
        f.pixels = {0x0F, 0x7A, 0, 0};
        EXPECT_EQ(indexes(decodeBmp(f.bytes()), palette), "0F7A");
    }
}

TEST(BmpDecode, ShortAndOversizedColourTables) {
    const std::vector<TColor> palette = testPalette();
    BmpFixture f;
    f.bitCount = 8;
    f.width = 4;
    // Index 200 is past every table below, so it always decodes black ('#').
    f.pixels = {0, 1, 2, 200};

    // With colorsUsed 2, indexes 2 and 200 fall past the table and decode black.
    f.colorsUsed = 2;
    f.palette = {palette[0], palette[1]};
    EXPECT_EQ(indexes(decodeBmp(f.bytes()), palette), "01##");

    // colorsUsed 0 promises 256 entries; the table ends where the pixels start.
    f.colorsUsed = 0;
    f.palette = {palette[0], palette[1], palette[2]};
    EXPECT_EQ(indexes(decodeBmp(f.bytes()), palette), "012#");

    // More entries than the depth can address, all present: the extra ones are skipped.
    f.colorsUsed = 300;
    f.palette.assign(300, palette[5]);
    f.palette[0] = palette[0];
    // An 8-bit pixel can only address the first 256 of the 300 entries. Indexes 1, 2 and 200 all
    // hit the copies of palette[5], giving "0555".
    EXPECT_EQ(indexes(decodeBmp(f.bytes()), palette), "0555");
}

struct MaskCase {
    const char* name;
    uint16_t bits;
    std::vector<uint32_t> masks;
    uint32_t pixel;
    TColor expected;
};
void PrintTo(const MaskCase& c, std::ostream* os) { *os << c.name; }

// Worked values: 0x0421 sets one unit in each 5-bit channel, and 1 widens to (1 << 3) | (1 >> 2) =
// 8. In 3_11_2, red is 0x40003FFD & 7 = 5 = 101b, which repeats to 10110110b = 0xB6. Green's 11
// bits are all set, giving 0xFF. Blue's two bits are 01, which repeat to 0x55. A 16-bit red keeps
// its top byte, 0x12.
const MaskCase kMaskCases[] = {
    {"rgb555_white", 16, {}, 0x7FFF, clWhite},
    {"rgb555_unused_top_bit", 16, {}, 0x8000, clBlack},
    {"rgb555_channels", 16, {}, 0x0421, makeColor(8, 8, 8)},
    {"bitfields_565_white", 16, {0xF800, 0x07E0, 0x001F}, 0xFFFF, clWhite},
    {"bitfields_565_low", 16, {0xF800, 0x07E0, 0x001F}, 0x0841, makeColor(8, 8, 8)},
    {"bitfields_one_bit", 16, {0x1, 0x2, 0x4}, 0x5, makeColor(255, 0, 255)},
    {"bitfields_3_11_2", 32, {0x7, 0x3FF8, 0xC0000000}, 0x40003FFD, makeColor(0xB6, 0xFF, 0x55)},
    {"bitfields_16_8_8", 32, {0xFFFF0000, 0xFF00, 0xFF}, 0x12345678, makeColor(0x12, 0x56, 0x78)},
    {"rgb32_ignores_fourth_byte", 32, {}, 0xAA102030, makeColor(0x10, 0x20, 0x30)},
};

class MaskDecode : public ::testing::TestWithParam<MaskCase> {};

TEST_P(MaskDecode, ChannelsWidenByBitReplication) {
    const MaskCase& c = GetParam();
    // At 40 bytes BmpFixture writes the masks after the header; at 56 and 124 bytes it writes them
    // inside it. All three must decode alike.
    for (uint32_t headerSize : {40u, 56u, 124u}) {  // masks after the header, or inside it
        SCOPED_TRACE(headerSize);
        BmpFixture f;
        f.headerSize = headerSize;
        f.bitCount = c.bits;
        // No masks means BI_RGB, the default layout; given masks use BI_BITFIELDS.
        f.compression = c.masks.empty() ? bmp::kRgb : bmp::kBitFields;
        f.masks = c.masks;
        // The pixel is written as four little-endian bytes. A 16-bit pixel uses the low two, and
        // the other two are the padding of its one-pixel row.
        for (int i = 0; i < 4; ++i) f.pixels.push_back(static_cast<uint8_t>(c.pixel >> (8 * i)));
        EXPECT_EQ(decodeBmp(f.bytes()).pixel(0, 0), c.expected);
    }
}

INSTANTIATE_TEST_SUITE_P(BmpDecode, MaskDecode, ::testing::ValuesIn(kMaskCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(BmpDecode, MasksInsideALargeHeaderAreIgnoredWithoutBitFields) {
    BmpFixture f;
    f.headerSize = 124;
    f.bitCount = 32;
    f.masks = {0xFF, 0xFF00, 0xFF0000, 0};  // would swap red and blue if honoured
    f.pixels = {0x30, 0x20, 0x10, 0};
    // Compression stays BI_RGB, so the default 32-bit layout applies: bytes blue, green, red,
    // unused.
    EXPECT_EQ(decodeBmp(f.bytes()).pixel(0, 0), makeColor(0x10, 0x20, 0x30));
}

TEST(BmpDecode, AlphaBitFieldsReadFourMasksAfterTheHeader) {
    BmpFixture f;
    f.bitCount = 32;
    f.compression = bmp::kAlphaBitFields;
    f.masks = {0xFF00, 0xFF0000, 0xFF000000, 0xFF};
    f.pixels = {0x99, 0x10, 0x20, 0x30};
    // With a 40-byte header, four masks follow it. Red takes byte 1 (0x10), green byte 2 (0x20)
    // and blue byte 3 (0x30). The alpha byte, 0x99, does not appear in the colour.
    EXPECT_EQ(decodeBmp(f.bytes()).pixel(0, 0), makeColor(0x10, 0x20, 0x30));
}

TEST(BmpDecode, ScaleToByteRepeatsBits) {
    // For every width from 1 to 8, the scaled value must keep v in its top bits and rise strictly
    // with v. Widths 5 and 6 must match plain bit replication, and 0 and the maximum must map to 0
    // and 255.
    for (int bits = 1; bits <= 8; ++bits) {
        const uint32_t top = (1u << bits) - 1;
        int previous = -1;
        for (uint32_t v = 0; v <= top; ++v) {
            const int s = bmp::scaleToByte(v, bits);
            EXPECT_EQ(s >> (8 - bits), static_cast<int>(v)) << bits << " bits, v " << v;  // value on top
            EXPECT_GT(s, previous) << bits << " bits, v " << v;
            previous = s;
            if (bits == 5) {
                EXPECT_EQ(s, static_cast<int>((v << 3) | (v >> 2)));
            }
            if (bits == 6) {
                EXPECT_EQ(s, static_cast<int>((v << 2) | (v >> 4)));
            }
        }
        EXPECT_EQ(bmp::scaleToByte(0, bits), 0);
        EXPECT_EQ(bmp::scaleToByte(top, bits), 255);
    }
    // Wider than 8 bits keeps the top eight: 0x3FF >> 2 = 255 and 0x200 >> 2 = 128.
    EXPECT_EQ(bmp::scaleToByte(0x3FF, 10), 255);
    EXPECT_EQ(bmp::scaleToByte(0x200, 10), 128);
}

TEST(BmpDecode, ToleratesWrongSizeFieldsAndAMissingLastPadding) {
    BmpFixture f;
    f.width = 1;
    f.height = 2;
    // Each 1 x 1 row takes 3 bytes plus 1 padding byte; the final 0 padding is omitted, and that
    // must still load.
    f.pixels = {1, 2, 3, 0, 4, 5, 6};  // the last row's padding byte is left out
    std::vector<uint8_t> bytes = f.bytes();
    // Both size fields are set to values the pixel data contradicts, and decoding must ignore
    // them.
    set32(bytes, 2, 0xFFFFFFF0);  // bfSize
    set32(bytes, 34, 0x7FFFFFFF);  // biSizeImage
    const Bitmap b = decodeBmp(bytes);
    // The first stored row, bytes 1, 2, 3 read as blue, green, red, is the bottom row, so (0, 1)
    // is (3, 2, 1).
    EXPECT_EQ(b.pixel(0, 0), makeColor(6, 5, 4));
    EXPECT_EQ(b.pixel(0, 1), makeColor(3, 2, 1));
}

// ---- RLE ------------------------------------------------------------------

BmpFixture rleFixture(uint32_t compression, int width, int height, std::vector<uint8_t> stream) {
    // RLE4 gets 4 bits per pixel and RLE8 gets 8, always with the full 16-entry test palette.
    BmpFixture f;
    f.compression = compression;
    f.bitCount = compression == bmp::kRle4 ? 4 : 8;
    f.width = width;
    f.height = height;
    f.palette = testPalette();
    f.pixels = std::move(stream);
    return f;
}

TEST(BmpRle, Rle8RunsLiteralsDeltasAndHoles) {
    // Decoding starts at the bottom row, y = 2: "11" from the run, then "234" from the literal.
    // End of line moves to y = 1, where 5 lands at x = 0. The delta moves from x = 1 to x = 3 and
    // up to y = 0, where 7 lands. Pixels never written read index 0.
    const BmpFixture f = rleFixture(bmp::kRle8, 5, 3,
                                    {
                                        2, 1,              // run: 1 1
                                        0, 3, 2, 3, 4, 0,  // literal 2 3 4, padded to a word
                                        0, 0,              // end of line
                                        1, 5,              // 5
                                        0, 2, 2, 1,        // delta two right, one up
                                        1, 7,              // 7
                                        0, 1,              // end of bitmap
                                    });
    EXPECT_EQ(indexes(decodeBmp(f.bytes()), testPalette()), "00070/50000/11234");
}

TEST(BmpRle, Rle4AlternatesNibblesAndPadsLiteralsToWords) {
    // The bottom row gets the run of 3 that alternates nibbles 1 and 2, then the literal 2 3 4 5,
    // giving "1212345". The top row gets the 5-nibble literal 6789A, whose 3 bytes are padded with
    // one zero to an even length, then the run B C.
    const BmpFixture f = rleFixture(bmp::kRle4, 7, 2,
                                    {
                                        3, 0x12,                   // odd run: 1 2 1
                                        0, 4, 0x23, 0x45,          // literal 2 3 4 5
                                        0, 0,                      // end of line
                                        0, 5, 0x67, 0x89, 0xA0, 0,  // literal of 5 in 3 bytes, padded to 4
                                        2, 0xBC,                   // B C
                                        0, 1,
                                    });
    EXPECT_EQ(indexes(decodeBmp(f.bytes()), testPalette()), "6789ABC/1212345");
}

TEST(BmpRle, IndexesPastTheTableAreBlack) {
    // The table keeps only entries 0 and 1. The run of two 200s is past it, so those pixels decode
    // black.
    BmpFixture f = rleFixture(bmp::kRle8, 3, 1, {1, 1, 2, 200, 0, 1});
    f.palette.resize(2);
    EXPECT_EQ(indexes(decodeBmp(f.bytes()), testPalette()), "1##");
}

TEST(BmpRle, AStreamThatStopsAfterTheLastRowIsAccepted) {
    // Both streams fill both 4-pixel rows. Neither has an end-of-bitmap marker: the first simply
    // stops and the second ends with an end of line after the last row. Both must load.
    for (auto stream : {std::vector<uint8_t>{4, 1, 0, 0, 4, 2}, std::vector<uint8_t>{4, 1, 0, 0, 4, 2, 0, 0}}) {
        EXPECT_EQ(indexes(decodeBmp(rleFixture(bmp::kRle8, 4, 2, stream).bytes()), testPalette()), "2222/1111");
    }
}

TEST(BmpRle, StreamsLeavingTheImageOrTheDataAreRefused) {
    struct Case {
        const char* what;
        std::vector<uint8_t> stream;
        const char* refusal;
    };
    // Each case uses a 4 x 2 image. Delta past the top moves up 3 rows from the bottom of 2. The
    // other two "above the last row" cases use end-of-line codes to step past both rows before
    // writing or ending another line.
    const Case cases[] = {
        {"run past the row end", {5, 1, 0, 1}, "runs outside the image"},
        {"literal past the row end", {0, 5, 1, 1, 1, 1, 1, 0, 0, 1}, "runs outside the image"},
        {"delta past the right edge", {0, 2, 5, 0, 0, 1}, "runs outside the image"},
        {"delta past the top", {0, 2, 0, 3, 0, 1}, "runs outside the image"},
        {"pixels above the last row", {0, 0, 0, 0, 1, 1, 0, 1}, "runs outside the image"},
        {"line ends above the last row", {0, 0, 0, 0, 0, 0, 0, 1}, "runs outside the image"},
        {"no data at all", {}, "compressed pixel data is truncated"},
        {"ends after the first row", {4, 1}, "compressed pixel data is truncated"},
        {"ends inside a literal", {0, 4, 1, 1}, "compressed pixel data is truncated"},
        {"ends inside a delta", {0, 2, 1}, "compressed pixel data is truncated"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (uint32_t compression : {bmp::kRle8, bmp::kRle4}) {
            // The same stream bytes are decoded as RLE8 and as RLE4. Counts are pixels in both, so
            // every geometry case overruns the 4-pixel rows either way.
            const std::string message = decodeError(rleFixture(compression, 4, 2, c.stream).bytes());
            EXPECT_NE(message.find(c.refusal), std::string::npos) << message;
        }
    }
}

// ---- refused headers ------------------------------------------------------

TEST(BmpDecode, BrokenHeadersAreRefusedWithAReason) {
    using Fields = void (*)(BmpFixture&);
    using Bytes = void (*)(std::vector<uint8_t>&);
    struct Case {
        const char* what;
        // Applied to the BmpFixture before bytes() writes it.
        Fields fields;  // breakage of the header fields, or nullptr
        // Applied to the written bytes, for fields BmpFixture always computes itself.
        Bytes bytes;    // breakage of the written bytes, or nullptr
        const char* refusal;
    };
    // The 100000 x 100000 case is refused as too large, as the Bitmap constructor also refuses
    // that size. The size message for kMaxSealSide + 1 rows shows the limit it names.
    const Case cases[] = {
        {"wrong signature", nullptr, [](std::vector<uint8_t>& b) { b[0] = 'X'; }, "signature"},
        {"100000 x 100000", [](BmpFixture& f) { f.width = f.height = 100000; }, nullptr,
         "too large: 100000 x 100000"},
        {"the largest seal and one row more", [](BmpFixture& f) { f.width = kMaxSealSide, f.height = kMaxSealSide + 1; },
         nullptr, "too large: 10000 x 10001"},
        {"height of INT32_MIN", [](BmpFixture& f) { f.height = INT32_MIN; }, nullptr, "too large"},
        {"zero width", [](BmpFixture& f) { f.width = 0; }, nullptr, "width is 0"},
        {"negative width", [](BmpFixture& f) { f.width = -5; }, nullptr, "width is -5"},
        {"zero height", [](BmpFixture& f) { f.height = 0; }, nullptr, "height is 0"},
        {"7 bits per pixel", [](BmpFixture& f) { f.bitCount = 7; }, nullptr, "7 bits per pixel is not a valid depth"},
        {"two planes", [](BmpFixture& f) { f.planes = 2; }, nullptr, "colour planes"},
        {"header size 41", [](BmpFixture& f) { f.headerSize = 41; }, nullptr, "unknown header size 41"},
        {"header larger than the file", nullptr, [](std::vector<uint8_t>& b) { set32(b, 14, 124); },
         "header is truncated"},
        {"pixel offset past the end", nullptr, [](std::vector<uint8_t>& b) { set32(b, 10, 100000); },
         "points past the end"},
        {"pixel offset inside the header", [](BmpFixture& f) { f.pixelOffset = 20; }, nullptr,
         "points into the header"},
        {"pixels missing", [](BmpFixture& f) { f.height = 3; }, nullptr, "pixel data is truncated"},
        {"unknown compression", [](BmpFixture& f) { f.compression = 9; }, nullptr, "unknown compression method 9"},
        {"JPEG inside", [](BmpFixture& f) { f.compression = bmp::kJpeg; }, nullptr, "not supported: JPEG"},
        {"RLE8 at 24 bits", [](BmpFixture& f) { f.compression = bmp::kRle8; }, nullptr,
         "RLE8 compression with 24 bits"},
        {"RLE stored top-down", [](BmpFixture& f) { f = rleFixture(bmp::kRle8, 2, -2, {0, 1}); }, nullptr,
         "top-down"},
        {"bit fields at 24 bits", [](BmpFixture& f) { f.compression = bmp::kBitFields; }, nullptr,
         "bit-field masks with 24 bits"},
        {"8-bit without a colour table", [](BmpFixture& f) { f.bitCount = 8; }, nullptr, "colour table is missing"},
        {"colour table claiming more than the depth allows and the file holds",
         [](BmpFixture& f) {
             f.bitCount = 8;
             f.colorsUsed = 1000;
             f.palette = testPalette();
         },
         nullptr, "colour table claims 1000 entries"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The baseline is a valid 2 x 2, 24-bit file whose 6-byte rows are padded to 8, so 16
        // bytes fill it exactly. Raising the height to 3 needs 24 bytes and triggers "pixels
        // missing".
        BmpFixture f;
        f.width = 2;
        f.height = 2;
        f.pixels.assign(16, 0x80);
        if (c.fields) c.fields(f);
        std::vector<uint8_t> bytes = f.bytes();
        if (c.bytes) c.bytes(bytes);
        const std::string message = decodeError(bytes);
        EXPECT_NE(message.find(c.refusal), std::string::npos) << message;
        // Every refusal, whatever its reason, must start with this prefix.
        EXPECT_EQ(message.rfind("Bitmap image is ", 0), 0u) << message;
    }
}

TEST(BmpDecode, BadMasksAreRefused) {
    struct Case {
        const char* what;
        uint16_t bits;
        std::vector<uint32_t> masks;
        const char* refusal;
    };
    // All cases except the last are 16-bit. The last case gives only two masks after a 40-byte
    // header and no pixels, so the file ends inside the third mask.
    const Case cases[] = {
        {"no blue bits", 16, {0xFF00, 0xFF, 0}, "colour mask is empty"},
        {"green overlaps blue", 16, {0x7C00, 0x03E0, 0x03F0}, "masks overlap"},
        {"red in two pieces", 16, {0x0F0F, 0x00F0, 0xF000}, "not one run"},
        {"red above 16 bits", 16, {0x1F0000, 0x03E0, 0x001F}, "outside the pixel"},
        {"masks cut off by the end of the file", 32, {0xFF0000, 0xFF00}, "masks are truncated"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BmpFixture f;
        f.bitCount = c.bits;
        f.compression = bmp::kBitFields;
        f.masks = c.masks;
        // Pixels are added only when all three masks are present, so the truncated case really
        // ends after the second mask.
        if (c.masks.size() == 3) f.pixels = {0, 0, 0, 0};
        const std::string message = decodeError(f.bytes());
        EXPECT_NE(message.find(c.refusal), std::string::npos) << message;
    }
}

// Small valid files of several kinds, for truncation and mutation.
std::vector<std::vector<uint8_t>> smallValidFiles() {
    std::vector<std::vector<uint8_t>> files;
    // Each row holds 4 pixels of 3 bytes, which is 12 bytes and already a multiple of 4, so the 24
    // bytes are all pixel data.
    BmpFixture rgb;  // 4 pixels of 3 bytes: no row padding at all
    rgb.width = 4;
    rgb.height = 2;
    for (int i = 0; i < 24; ++i) rgb.pixels.push_back(static_cast<uint8_t>(i * 10));
    files.push_back(rgb.bytes());

    // The 12-byte header with 3-byte table entries; each 3-pixel 8-bit row is padded to 4 bytes.
    BmpFixture core;
    core.headerSize = 12;
    core.bitCount = 8;
    core.width = 3;
    core.height = 3;
    core.palette = testPalette();
    core.pixels = {0, 1, 2, 0, 3, 4, 5, 0, 6, 7, 8, 0};
    files.push_back(core.bytes());

    // Masks inside a 124-byte header, 5-6-5 layout, top-down rows of exactly 4 bytes.
    BmpFixture fields;
    fields.headerSize = 124;
    fields.bitCount = 16;
    fields.compression = bmp::kBitFields;
    fields.masks = {0xF800, 0x07E0, 0x001F};
    fields.width = 2;
    fields.height = -2;
    fields.pixels = {1, 2, 3, 4, 5, 6, 7, 8};
    files.push_back(fields.bytes());

    // The RLE8 stream is the one traced in Rle8RunsLiteralsDeltasAndHoles. The RLE4 stream is a
    // run of four, then a 3-nibble literal padded to two bytes.
    files.push_back(rleFixture(bmp::kRle8, 5, 3, {2, 1, 0, 3, 2, 3, 4, 0, 0, 0, 1, 5, 0, 2, 2, 1, 1, 7, 0, 1}).bytes());
    files.push_back(rleFixture(bmp::kRle4, 4, 2, {4, 0x12, 0, 0, 0, 3, 0x34, 0x50, 0, 1}).bytes());
    return files;
}

TEST(BmpDecode, EveryPrefixOfAFileLoadsWholeOrIsRefused) {
    for (const std::vector<uint8_t>& file : smallValidFiles()) {
        // Each prefix must either throw Error or decode to exactly the whole file's pixels. Any
        // other exception, or different pixels, fails.
        const Bitmap whole = decodeBmp(file);
        for (size_t length = 0; length < file.size(); ++length) {
            const std::vector<uint8_t> prefix(file.begin(), file.begin() + static_cast<ptrdiff_t>(length));
            try {
                const Bitmap b = decodeBmp(prefix);  // only a missing final padding or end marker may be tolerated
                EXPECT_EQ(firstDifference(b, whole), "") << "prefix of " << length << " of " << file.size();
            } catch (const Error&) {
            }
        }
    }
    // With no row padding and no end marker every byte is needed.
    const std::vector<uint8_t> rgb = smallValidFiles().front();
    // This file has no row padding and no end marker to drop, so every shorter length must throw.
    // The pointer-and-length overload is used here.
    for (size_t length = 0; length < rgb.size(); ++length)
        EXPECT_THROW(decodeBmp(rgb.data(), length), Error) << length;
    // A null pointer with zero length must be refused with Error, not read.
    EXPECT_THROW(decodeBmp(nullptr, 0), Error);
}

// Deterministic mutations of real files: only orvex::Error may come out, and
// whatever loads must stay inside the reader's limits.
TEST(BmpDecode, FuzzSmoke) {
    std::vector<std::vector<uint8_t>> seeds = smallValidFiles();
    // Real files add header kinds and compressions, where the suite is installed.
    if (orvex::testing::hasCorpus("bmpsuite"))
        for (const char* name : {"g/pal1", "g/pal4rle", "g/pal8rle", "g/pal8os2", "g/pal8v5", "g/rgb16-565",
                                 "g/rgb32bf", "q/rgba32abf", "q/pal8os2v2-16"})
            seeds.push_back(readBytes(suitePath(name)));
    // Boundary values that get written over header fields, from zero and the common header sizes
    // up to the signed and unsigned 16- and 32-bit limits.
    const uint32_t interesting[] = {0, 1, 2, 3, 4, 8, 12, 16, 40, 64, 124, 127, 255, 0x7FFF, 0x8000, 0xFFFF,
                                    0x7FFFFFFF, 0x80000000, 0xFFFFFFFF};
    // Byte offsets of the file size, pixel offset, header size, width, height, planes, bit count,
    // compression, image size and colours used. 54, 58 and 62 are the first words after a 40-byte
    // header, where masks or the colour table sit.
    const size_t fields[] = {2, 10, 14, 18, 22, 26, 28, 30, 34, 46, 54, 58, 62};

    // The fixed seed makes all 3000 rounds identical on every run, so a failure can be replayed by
    // its round number.
    std::mt19937 random(20240611);  // raw engine output only: identical on every platform
    int loaded = 0, refused = 0;
    for (int round = 0; round < 3000; ++round) {
        // Each round mutates a fresh copy of a seed, so a mutation never builds on an earlier one
        // and the copy is never empty before mutation.
        std::vector<uint8_t> bytes = seeds[random() % seeds.size()];
        const uint32_t kind = random() % 4;
        if (kind == 0) {  // scattered byte changes
            for (uint32_t n = 1 + random() % 4; n > 0; --n) bytes[random() % bytes.size()] = static_cast<uint8_t>(random());
        } else if (kind == 1) {  // one bit in the headers
            // Limited to the first 128 bytes, where the headers, masks and the start of the table
            // lie.
            const size_t at = random() % std::min<size_t>(bytes.size(), 128);
            bytes[at] ^= static_cast<uint8_t>(1u << (random() % 8));
        } else if (kind == 2) {  // truncation
            // The length is below the original size, so the result is always a proper prefix and
            // may be empty.
            bytes.resize(random() % bytes.size());
        } else {  // a header field overwritten with a boundary value
            const size_t at = fields[random() % std::size(fields)];
            const uint32_t value = interesting[random() % std::size(interesting)];
            // Writes the value little-endian and stops at the end of the file, so a field near the
            // end is only partly overwritten.
            for (size_t i = 0; i < 4 && at + i < bytes.size(); ++i) bytes[at + i] = static_cast<uint8_t>(value >> (8 * i));
        }
        try {
            const Bitmap b = decodeBmp(bytes);
            ++loaded;
            // Whatever loads must be at least 1 x 1 and within kMaxBmpSide and kMaxBmpPixels.
            // ASSERT stops the loop at the first bitmap outside these limits.
            ASSERT_TRUE(b.width() >= 1 && b.width() <= kMaxBmpSide && b.height() >= 1 && b.height() <= kMaxBmpSide &&
                        int64_t(b.width()) * b.height() <= kMaxBmpPixels)
                << "round " << round;
        } catch (const Error&) {
            ++refused;
        } catch (const std::exception& e) {
            FAIL() << "round " << round << ": " << e.what();
        }
    }
    EXPECT_GT(loaded, 0);  // the mutations are not all fatal, so decoding paths are exercised
    EXPECT_GT(refused, 0);
}

// ---- encoding -------------------------------------------------------------

struct HeaderCase {
    int bits;
    int width;
    uint32_t stride;
};
void PrintTo(const HeaderCase& c, std::ostream* os) { *os << c.bits << " bits, width " << c.width; }

// Rows are padded to 4 bytes. 1-bit rows up to 4 pixels take 1 byte and pad to 4. 16-bit width 3
// takes 6 bytes and pads to 8. 24-bit width 3 takes 9 bytes and pads to 12, and width 4 is exactly
// 12.
const HeaderCase kHeaderCases[] = {
    {1, 1, 4},  {1, 2, 4},  {1, 3, 4},  {1, 4, 4},  {16, 1, 4},  {16, 2, 4},
    {16, 3, 8}, {16, 4, 8}, {24, 1, 4}, {24, 2, 8}, {24, 3, 12}, {24, 4, 12},
};

class EncodedHeader : public ::testing::TestWithParam<HeaderCase> {};

TEST_P(EncodedHeader, FieldsAndPaddingAreWhatWindowsWrites) {
    const HeaderCase& c = GetParam();
    Bitmap b(c.width, 2);
    b.fill(clBlack);
    b.setPixel(0, 0, clWhite);  // top row starts white; it is stored last
    const std::vector<uint8_t> bytes = encodeBmp(b, c.bits);
    // Only 1-bit output carries a colour table, of two 4-byte entries, so the pixels start at 62
    // instead of 54.
    const uint32_t table = c.bits == 1 ? 8 : 0;
    const uint32_t offset = 54 + table;
    ASSERT_EQ(bytes.size(), offset + 2 * c.stride);
    EXPECT_EQ(bytes[0], 'B');
    EXPECT_EQ(bytes[1], 'M');
    EXPECT_EQ(get32(bytes, 2), bytes.size());  // bfSize
    EXPECT_EQ(get32(bytes, 6), 0u);            // reserved
    EXPECT_EQ(get32(bytes, 10), offset);       // bfOffBits
    EXPECT_EQ(get32(bytes, 14), 40u);          // biSize
    EXPECT_EQ(get32(bytes, 18), uint32_t(c.width));
    EXPECT_EQ(get32(bytes, 22), 2u);  // positive: bottom-up
    EXPECT_EQ(get16(bytes, 26), 1u);  // planes
    EXPECT_EQ(get16(bytes, 28), uint32_t(c.bits));
    EXPECT_EQ(get32(bytes, 30), 0u);  // BI_RGB
    EXPECT_EQ(get32(bytes, 34), 2 * c.stride);
    for (size_t at : {38, 42, 46, 50}) EXPECT_EQ(get32(bytes, at), 0u) << at;  // densities, colours used/important
    if (c.bits == 1) {
        EXPECT_EQ(get32(bytes, 54), 0x00000000u);  // entry 0 black
        EXPECT_EQ(get32(bytes, 58), 0x00FFFFFFu);  // entry 1 white
    }
    // Bytes per row that hold pixels: ceil(width * bits / 8). Everything from there up to the
    // stride must be zero.
    const uint32_t used = (uint32_t(c.width) * c.bits + 7) / 8;
    for (uint32_t row = 0; row < 2; ++row) {
        for (uint32_t i = used; i < c.stride; ++i) EXPECT_EQ(bytes[offset + row * c.stride + i], 0) << "padding";
    }
    // Bottom-up storage puts the all-black bottom row first. Its first byte is 0 at every depth,
    // including 1-bit, where index 0 is black.
    EXPECT_EQ(bytes[offset], 0) << "the bottom row, all black, comes first";
    EXPECT_NE(bytes[offset + c.stride], 0) << "the top row's white pixel comes last";
}

INSTANTIATE_TEST_SUITE_P(BmpEncode, EncodedHeader, ::testing::ValuesIn(kHeaderCases), [](const auto& info) {
    return "bits" + std::to_string(info.param.bits) + "_width" + std::to_string(info.param.width);
});

TEST(BmpEncode, OneBitRoundTripsBlackAndWhite) {
    // Widths around 8 and 32 cross byte and 4-byte row boundaries of the 1-bit rows.
    for (int width : {1, 7, 8, 9, 31, 32, 33}) {
        SCOPED_TRACE(width);
        Bitmap b(width, 5, PixelFormat::Mono1);
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < width; ++x)
                if ((x * 7 + y * 3) % 5 < 2) b.setPixel(x, y, clBlack);
        EXPECT_EQ(firstDifference(decodeBmp(encodeBmp(b, 1)), b), "");
    }
}

TEST(BmpEncode, OneBitMakesEveryNonWhitePixelBlack) {
    Bitmap b(4, 1);
    b.setPixel(0, 0, makeColor(254, 255, 255));
    b.setPixel(1, 0, makeColor(200, 10, 10));
    b.setPixel(3, 0, clBlack);
    // Index 2 was never set, so it stays the white of a new bitmap. Only exact white survives
    // 1-bit encoding.
    const Bitmap back = decodeBmp(encodeBmp(b, 1));
    EXPECT_EQ(back.pixel(0, 0), clBlack);
    EXPECT_EQ(back.pixel(1, 0), clBlack);
    EXPECT_EQ(back.pixel(2, 0), clWhite);
    EXPECT_EQ(back.pixel(3, 0), clBlack);
}

TEST(BmpEncode, SixteenBitKeepsEveryFiveFiveFiveWord) {
    // y * 256 + x runs from 0 to 32767, so each 15-bit word appears once with its top bit clear.
    Bitmap b(256, 128, PixelFormat::Rgb555);  // each of the 32768 words once
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 256; ++x) b.row16(y)[x] = static_cast<uint16_t>(y * 256 + x);
    // The decoded Rgb32 result is converted back to Rgb555 and must equal the original raw words
    // exactly.
    const Bitmap back = decodeBmp(encodeBmp(b, 16)).converted(PixelFormat::Rgb555);
    EXPECT_TRUE(back == b) << firstDifference(back, b);
}

TEST(BmpEncode, SixteenBitFromTrueColourKeepsTheTopFiveBits) {
    Bitmap b(1, 1);
    b.setPixel(0, 0, makeColor(0xFF, 0x84, 0x07));
    // Red 0xFF keeps 31 and widens back to 255. Green 0x84 >> 3 = 16, which widens to (16 << 3) |
    // (16 >> 2) = 0x84 again. Blue 0x07 >> 3 = 0.
    EXPECT_EQ(decodeBmp(encodeBmp(b, 16)).pixel(0, 0), makeColor(0xFF, 0x84, 0x00));
}

TEST(BmpEncode, TwentyFourBitRoundTripsExactly) {
    for (int width : {1, 2, 3, 4, 5, 77}) {
        SCOPED_TRACE(width);
        Bitmap b(width, 9);
        // Seeded by the width, so every run writes the same pixels. Widths 1 to 4 give 3 * width
        // mod 4 = 3, 2, 1 and 0, so every amount of 24-bit row padding occurs.
        std::mt19937 random(static_cast<uint32_t>(width));
        for (int y = 0; y < 9; ++y)
            for (int x = 0; x < width; ++x) b.setPixel(x, y, static_cast<TColor>(random() & 0xFFFFFF));
        EXPECT_TRUE(decodeBmp(encodeBmp(b, 24)) == b);
    }
}

TEST(BmpEncode, RefusesOtherDepthsAndEmptyBitmaps) {
    // Every depth except 1, 16 and 24 throws Error, as does a default-constructed, empty bitmap.
    for (int bits : {0, 2, 4, 8, 15, 32, -1}) EXPECT_THROW(encodeBmp(Bitmap(2, 2), bits), Error) << bits;
    EXPECT_THROW(encodeBmp(Bitmap(), 24), Error);
}

// ---- files ----------------------------------------------------------------

TEST(BmpFile, MissingFileIsReportedAsNotFound) {
    TempDir dir;
    try {
        loadBmpFile(dir.file("absent.bmp"));
        FAIL() << "no exception";
    } catch (const IoError& e) {
        // The message is compared in full, so any change to its wording must be matched here.
        EXPECT_STREQ(e.what(), "File not found");
    }
}

TEST(BmpFile, AFolderCannotBeOpened) {
    TempDir dir;
    // A folder whose name ends in .bmp must give an IoError instead of being read.
    fs::create_directory(dir.file("folder.bmp"));
    EXPECT_THROW(loadBmpFile(dir.file("folder.bmp")), IoError);
}

// Streamed bytes, read back from a temporary file.
std::vector<uint8_t> streamed(const Bitmap& b, int bits, int32_t pixelsPerMetre = 0) {
    std::FILE* f = std::tmpfile();
    // ftell right after writing gives the size of what writeBmp produced; the file is then rewound
    // and read back.
    writeBmp(f, b, bits, pixelsPerMetre);
    std::vector<uint8_t> bytes(static_cast<size_t>(std::ftell(f)));
    std::rewind(f);
    EXPECT_EQ(std::fread(bytes.data(), 1, bytes.size(), f), bytes.size());
    std::fclose(f);
    return bytes;
}

struct StreamCase {
    const char* name;
    int width, height;
    PixelFormat format;
    int bits;
};

class StreamedBmp : public ::testing::TestWithParam<StreamCase> {};

// The writer sends whole rows about 64 KiB at a time: tall pictures cross
// several chunks, a last chunk can hold a single row, a wide row fills one alone.
TEST_P(StreamedBmp, SameBytesAsEncodedInMemory) {
    const StreamCase& c = GetParam();
    Bitmap b(c.width, c.height, c.format);
    for (int y = 0; y < c.height; ++y)
        for (int x = 0; x < c.width; ++x)
            if ((x * 13 + y * 7) % 11 < 4) b.setPixel(x, y, makeColor(x * 5, y * 3, (x ^ y) & 255));
    EXPECT_EQ(streamed(b, c.bits), encodeBmp(b, c.bits));
}

// At 64 KiB per chunk, 700 x 2 = 1400-byte rows need several chunks for 150 rows. 2048 x 2 =
// 4096-byte rows fit sixteen to a chunk, which leaves the seventeenth row alone. 30000 x 3 =
// 90000-byte rows are larger than a chunk.
const StreamCase kStreamCases[] = {
    {"tiny_1bit", 3, 2, PixelFormat::Mono1, 1},
    {"seal_16bit_across_chunks", 700, 150, PixelFormat::Rgb555, 16},
    {"one_row_left_over_16bit", 2048, 17, PixelFormat::Rgb555, 16},
    {"rows_wider_than_a_chunk_24bit", 30000, 3, PixelFormat::Rgb32, 24},
    {"rgb32_as_16bit", 301, 230, PixelFormat::Rgb32, 16},
    {"odd_width_1bit", 1001, 90, PixelFormat::Rgb555, 1},
};

INSTANTIATE_TEST_SUITE_P(BmpEncode, StreamedBmp, ::testing::ValuesIn(kStreamCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(BmpEncode, ResolutionGoesIntoBothDensities) {
    const Bitmap b(4, 4);
    // 23622 pixels per metre must land unchanged in both the horizontal and the vertical density
    // field, and the streamed output must match.
    const std::vector<uint8_t> bytes = encodeBmp(b, 16, 23622);  // 600 dpi
    EXPECT_EQ(get32(bytes, 38), 23622u);
    EXPECT_EQ(get32(bytes, 42), 23622u);
    EXPECT_EQ(streamed(b, 16, 23622), bytes);
}

TEST(BmpEncode, StreamingIntoAFullDiskSaysSo) {
    // Writes to /dev/full fail for lack of space. Where the device does not exist, the test is
    // skipped.
    std::FILE* full = std::fopen("/dev/full", "wb");
    if (!full) GTEST_SKIP() << "no /dev/full";
    try {
        writeBmp(full, Bitmap(500, 500, PixelFormat::Rgb555), 16);
        ADD_FAILURE() << "no exception";
    } catch (const IoError& e) {
        // Running out of space must surface as an IoError with exactly this message.
        EXPECT_STREQ(e.what(), "Disk full");
    }
    std::fclose(full);
}

TEST(BmpFile, HugeFilesAreRefusedBeforeReading) {
    TempDir dir;
    { std::ofstream(dir.file("huge.bmp")).put('B'); }
    // The size check must refuse the file before its contents are read.
    fs::resize_file(dir.file("huge.bmp"), kMaxBmpFileBytes + 1);  // sparse: costs no disk space
    try {
        loadBmpFile(dir.file("huge.bmp"));
        FAIL() << "no exception";
    } catch (const IoError& e) {
        EXPECT_NE(std::string(e.what()).find("too large"), std::string::npos) << e.what();
    }
}

TEST(BmpFile, SaveReplacesTheTargetAndLeavesNothingElse) {
    TempDir dir;
    const std::string target = dir.file("seal.bmp");
    { std::ofstream(target) << "old contents"; }
    Bitmap b(3, 2);
    b.setPixel(1, 1, makeColor(10, 20, 30));
    // Overwrites an existing file. The reloaded pixels and the bytes on disk must both match, and
    // the folder must hold only the target afterwards.
    saveBmpFile(target, b, 24);
    EXPECT_TRUE(loadBmpFile(target) == b);
    EXPECT_EQ(readBytes(target), encodeBmp(b, 24));
    EXPECT_EQ(dir.entries(), std::set<std::string>{"seal.bmp"});
}

TEST(BmpFile, FailedSavesLeaveTheOldFileAndNoLeftovers) {
    TempDir dir;
    const std::string target = dir.file("seal.bmp");
    { std::ofstream(target) << "old contents"; }
    const Bitmap b(2, 2);

    // A missing parent folder gives an IoError, and the save must not create that folder.
    EXPECT_THROW(saveBmpFile(dir.file("no-such-folder/seal.bmp"), b, 24), IoError);
    EXPECT_FALSE(fs::exists(dir.file("no-such-folder")));

    // Depth 8 cannot be encoded; Error is thrown before any file is written.
    EXPECT_THROW(saveBmpFile(target, b, 8), Error);  // cannot be encoded: the disk is not touched

    // A folder in the way makes the final rename fail after the bytes were written.
    fs::create_directories(dir.file("taken.bmp/inside"));
    // A non-empty folder at the target path makes the last step fail after the data was written.
    // The folder and its contents must survive.
    EXPECT_THROW(saveBmpFile(dir.file("taken.bmp"), b, 24), IoError);
    EXPECT_TRUE(fs::is_directory(dir.file("taken.bmp/inside")));

    EXPECT_EQ(readBytes(target), (std::vector<uint8_t>{'o', 'l', 'd', ' ', 'c', 'o', 'n', 't', 'e', 'n', 't', 's'}));
    // Only the original file and the folder in the way remain: none of the three failed saves left
    // a temporary file behind.
    EXPECT_EQ(dir.entries(), (std::set<std::string>{"seal.bmp", "taken.bmp"}));
}

}  // namespace
}  // namespace orvex::raster
