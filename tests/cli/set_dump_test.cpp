// set and dump through the real binary: each edit changes exactly the entry
// its key names (and the controls that show it), nothing else.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "cli_folder.h"
#include "cli_run.h"
#include "core/base/files.h"
#include "core/form/form.h"
#include "core/io/byte_stream.h"
#include "core/io/parameters.h"
#include "core/io/picture_export.h"
#include "core/model/startup_design.h"
#include "core/raster/bmp_codec.h"
#include "json_flat.h"

namespace {

namespace fs = std::filesystem;

// Each test gets a fresh start.rvx from the new command. It also gets p.bmp, an 8×6 picture with
// exactly two black pixels, which is why the picture edits expect inkPixels "2".
class SetDump : public CliFolderTest {
protected:
    SetDump() : CliFolderTest("set-dump") {}
    void SetUp() override {
        CliFolderTest::SetUp();
        // An ASSERT in SetUp stops the test before its body when new fails.
        ASSERT_EQ(run("new '" + path("start.rvx") + "'", dir_).status, 0);
        orvex::raster::Bitmap pic(8, 6, orvex::raster::PixelFormat::Rgb32);
        pic.fill(orvex::clWhite);
        pic.setPixel(3, 3, orvex::clBlack);
        pic.setPixel(4, 3, orvex::clBlack);
        orvex::raster::saveBmpFile(path("p.bmp"), pic, 24);
    }
    // Uses EXPECT rather than ASSERT, since gtest's ASSERT macros only work in functions returning
    // void. Output that is not valid JSON makes jsonLeaves throw, which fails the test.
    JsonLeaves dump(const std::string& file) const {
        const CliRun r = run("dump '" + path(file) + "'");
        EXPECT_EQ(r.status, 0) << r.output;
        return jsonLeaves(r.output);
    }
};

// KEY=VALUE, the dump entry it must change (arrays from 0) and its new value,
// and the other entries that may follow it: the controls showing the field
// and the values its handler derives.
struct EditCase {
    // Used both as the gtest parameter name and as the output file name, so it may hold only
    // letters, digits and underscores.
    const char* name;
    std::string edit;
    // entry uses dump keys, which count from 0, while the edit counts from 1: ringLines.2 in the
    // edit is ringLines.1 in the dump.
    std::string entry, value;
    // Keys that may change together with entry. Any change outside follows plus entry, or a listed
    // key that does not change, fails the test.
    std::vector<std::string> follows;
};

class SetChangesOneEntry : public SetDump, public testing::WithParamInterface<EditCase> {};

TEST_P(SetChangesOneEntry, AndNothingElse) {
    const EditCase& c = GetParam();
    const std::string out = std::string(c.name) + ".rvx";
    // Bare file names are used here, with dir_ passed to run.
    const CliRun r = run("set start.rvx '" + out + "' '" + c.edit + "'", dir_);
    ASSERT_EQ(r.status, 0) << r.output;
    const JsonLeaves before = dump("start.rvx"), after = dump(out);
    // at() throws on a missing key, so presence is asserted first.
    ASSERT_TRUE(after.count(c.entry)) << c.entry;
    EXPECT_EQ(after.at(c.entry), c.value);
    std::set<std::string> changed;
    // A key counts as changed if it is new or holds a different value.
    for (const auto& [key, value] : after)
        if (!before.count(key) || before.at(key) != value) changed.insert(key);
    // Keys that vanished count as changed too. Together with the loop above, this is the symmetric
    // difference of the two dumps.
    for (const auto& [key, value] : before)
        if (!after.count(key)) changed.insert(key);
    std::set<std::string> expected(c.follows.begin(), c.follows.end());
    expected.insert(c.entry);
    EXPECT_EQ(changed, expected);
}

// Worked values in the cases below: colours typed as #RRGGBB are stored with red in the low byte,
// so #FF8000 becomes 0x0080FF = 33023, #00FF00 becomes 65280, and #0000FF becomes 16711680.
// Out-of-range values are clamped rather than refused: charHeightPercent 0 becomes 1,
// borderLine1Thickness -3 becomes 0, resolution 9000 becomes 2800, and ringMmPerPt 0 reads back as
// 0.1.
const EditCase kEdits[] = {
    // Ring lines: the current line 1 shows its value in the panel; lines 2 and
    // 50 are edited on their panel, which then switches back.
    {"line1_number", "ringLines.1.topOffset=0.5", "ringLines.0.topOffset", "0.5", {"controls.texts.LabeledEdit1"}},
    {"line2_integer", "ringLines.2.charWidthPercent=150", "ringLines.1.charWidthPercent", "150", {}},
    {"line2_integer_clamped", "ringLines.2.charHeightPercent=0", "ringLines.1.charHeightPercent", "1", {}},
    {"line50_flag", "ringLines.50.inverted=1", "ringLines.49.inverted", "1", {}},
    {"line2_colour_rgb", "ringLines.2.underlineColor=#FF8000", "ringLines.1.underlineColor", "33023", {}},
    {"line50_choice", "ringLines.50.linePlacement=2", "ringLines.49.linePlacement", "2", {}},
    {"line2_star", "ringLines.2.starKind=5", "ringLines.1.starKind", "5", {}},
    {"line50_picture", "ringLines.50.underlinePicture=@p.bmp",
     "ringLines.49.underlinePicture.inkPixels", "2",
     {"ringLines.49.underlinePicture.width", "ringLines.49.underlinePicture.height"}},
    // Center pictures: 1 is shown, 5 is switched to and back.
    {"picture1_flag", "centerPictures.1.enabled=0", "centerPictures.0.enabled", "0", {"controls.flags.CheckBox12"}},
    {"picture5_number", "centerPictures.5.offsetX=2.5", "centerPictures.4.offsetX", "2.5", {}},
    {"picture5_integer", "centerPictures.5.widthPercent=-5", "centerPictures.4.widthPercent", "-5", {}},
    {"picture5_colour", "centerPictures.5.color=255", "centerPictures.4.color", "255", {}},
    {"picture5_picture", "centerPictures.5.bitmap=@p.bmp",
     "centerPictures.4.bitmap.inkPixels", "2",
     {"centerPictures.4.bitmap.width", "centerPictures.4.bitmap.height", "centerPictures.4.heightPercent"}},
    // Border.
    {"border_number", "border.borderGap=0.75", "border.borderGap", "0.75", {"controls.texts.Edit3"}},
    {"border_number_clamped", "border.borderLine1Thickness=-3", "border.borderLine1Thickness", "0",
     {"controls.texts.Edit1"}},
    {"border_integer", "border.pictureBorderCount=12", "border.pictureBorderCount", "12",
     {"controls.texts.Edit5", "controls.numbers.UpDown5"}},
    {"border_flag", "border.pictureBorder=1", "border.pictureBorder", "1", {"controls.flags.CheckBox1"}},
    {"border_colour", "border.borderColor=#00FF00", "border.borderColor", "65280",
     {"controls.numbers.Panel3.Color", "controls.numbers.Panel3.Font.Color"}},
    // Outline: the circle's radius typed, the mirrors follow.
    {"outline_radius", "outline.outlineRadius=15", "outline.outlineRadius", "15",
     {"outline.outlineRadiusX", "outline.outlineRadiusY", "outline.outlineRadiusPx", "outline.outlineRadiusXPx",
      "outline.outlineRadiusYPx", "controls.texts.Edit6", "controls.texts.Edit7"}},
    {"outline_radius_x", "outline.outlineRadiusX=15", "outline.outlineRadiusX", "15",
     {"outline.outlineRadius", "outline.outlineRadiusY", "outline.outlineRadiusPx", "outline.outlineRadiusXPx",
      "outline.outlineRadiusYPx", "controls.texts.Edit6", "controls.texts.Edit7"}},
    {"outline_frame", "outline.formSizeMm=60", "outline.formSizeMm", "60", {"controls.numbers.SpinEdit1"}},
    // Retouch settings.
    {"retouch_integer", "retouch.tolerance=7", "retouch.tolerance", "7",
     {"controls.texts.Edit18", "controls.numbers.UpDown41"}},
    {"retouch_thousands", "retouch.lineCount=2500", "retouch.lineCount", "2500",
     {"controls.texts.Edit17", "controls.numbers.UpDown40"}},
    {"retouch_clamped", "retouch.resolution=9000", "retouch.resolution", "2800",
     {"controls.texts.Edit13", "controls.numbers.UpDown22"}},
    // Design-wide.
    {"design_number_echoed", "ringMmPerPt=0", "ringMmPerPt", "0.1",
     {"controls.texts.Edit11", "controls.texts.Edit12"}},
    {"design_flag", "splitBySides=1", "splitBySides", "1", {"controls.flags.CheckBox10"}},
    {"design_trackbar", "pictureBrightness=200", "pictureBrightness", "200", {"controls.numbers.TrackBar1"}},
    {"design_ink", "inkColor=#0000FF", "inkColor", "16711680", {"controls.numbers.TrackBar4"}},
    {"design_choice", "retouchMode=0", "retouchMode", "0",
     {"controls.flags.SpeedButton28", "controls.flags.SpeedButton29"}},
    // An empty editor gets its first run, in Arial 15 pt.
    {"design_text", "lowerText=ОГРН 1", "lowerText.text", "ОГРН 1",
     {"lowerText.runs", "lowerText.runs.0.start", "lowerText.runs.0.length", "lowerText.runs.0.fontName",
      "lowerText.runs.0.sizePt", "lowerText.runs.0.bold", "lowerText.runs.0.italic", "lowerText.runs.0.underline",
      "lowerText.runs.0.strikeOut", "lowerText.runs.0.color", "lowerText.runs.0.charset"}},
    {"sheet_number", "sheet.placementXCm=5", "sheet.placementXCm", "5", {"controls.texts.LabeledEdit20"}},
};

// Each case's name field becomes the test name, so names must be unique.
INSTANTIATE_TEST_SUITE_P(EveryKindAndScope, SetChangesOneEntry, testing::ValuesIn(kEdits),
                         [](const testing::TestParamInfo<EditCase>& i) { return std::string(i.param.name); });

// Edits that cannot be applied: exit 2, the key named, no output file.
struct RefusedCase {
    // Names the test case; it must be unique and consist of letters, digits and underscores.
    const char* name;
    std::string edit;
    // A substring that must appear in the output. For the "unknown" cases it covers only the start
    // of the listed keys.
    std::string says;
};

class SetRefuses : public SetDump, public testing::WithParamInterface<RefusedCase> {};

TEST_P(SetRefuses, NamingTheKey) {
    const RefusedCase& c = GetParam();
    // Absolute paths are used here, so no working folder is passed.
    const CliRun r = run("set '" + path("start.rvx") + "' '" + path("refused.rvx") + "' '" + c.edit + "'");
    EXPECT_EQ(r.status, 2) << r.output;
    EXPECT_NE(r.output.find(c.says), std::string::npos) << r.output;
    // A refused edit must leave no output file behind.
    EXPECT_FALSE(fs::exists(path("refused.rvx")));
}

// The messages spell out the ranges: ringLines 1..50, centerPictures 1..5, linePlacement 0..2,
// pictureBrightness 0..254, outlineKind 1..5 and formSizeMm 1..200. 16777216 is 2^24, one above
// 0xFFFFFF.
const RefusedCase kRefused[] = {
    {"not_stored", "border.pictureBorderImage=@nothing.bmp", "border.pictureBorderImage: is not stored in a design file"},
    {"computed", "outline.segmentCount=3", "outline.segmentCount: is worked out by the program"},
    {"unknown_lists_siblings", "border.borderGapp=1", "the keys under border are: border.pictureBorder,"},
    {"unknown_under_index", "ringLines.7.nonsense=1", "ringLines.7.topOffset"},
    {"unknown_top", "nonsense=1", "the keys are: outline, border, ringLines,"},
    {"index_range", "centerPictures.6.enabled=1", "centerPictures.6.enabled: the index counts from 1 to 5"},
    {"index_zero", "ringLines.0.topOffset=1", "ringLines.0.topOffset: the index counts from 1 to 50"},
    {"choice_range", "ringLines.3.linePlacement=3", "ringLines.3.linePlacement: takes a whole number from 0 to 2"},
    {"trackbar_range", "pictureBrightness=255", "pictureBrightness: takes a whole number from 0 to 254"},
    {"hex_integer", "retouch.tolerance=0x10", "retouch.tolerance: '0x10' is not a whole decimal number"},
    {"fraction_for_integer", "border.pictureBorderCount=1.5", "border.pictureBorderCount: '1.5' is not a whole"},
    {"comma_decimal", "border.borderGap=0,5", "border.borderGap: '0,5' is not a number"},
    {"flag_two", "splitBySides=2", "splitBySides: '2' is not 0 or 1"},
    {"colour_range", "border.borderColor=16777216", "border.borderColor: '16777216' is not a colour"},
    {"colour_short_hex", "border.borderColor=#FFF", "border.borderColor: '#FFF' is not a colour"},
    {"segments_for_circle", "outline.outlineSegments=[[0,0,1,1]]", "outline.outlineSegments: only a polyline"},
    {"corners_for_circle", "outline.polygonCornerCount=6", "outline.polygonCornerCount: only a regular polygon"},
    {"kind_range", "outline.outlineKind=6", "outline.outlineKind: takes a whole number from 1 to 5"},
    {"frame_range", "outline.formSizeMm=0", "outline.formSizeMm: takes a whole number from 1 to 200"},
};

INSTANTIATE_TEST_SUITE_P(Cases, SetRefuses, testing::ValuesIn(kRefused),
                         [](const testing::TestParamInfo<RefusedCase>& i) { return std::string(i.param.name); });

// The edits apply in order, so the outlineKind=1 given first already governs the radius edit after
// it, which is refused with exit 2.
TEST_F(SetDump, RadiusOfAPolylineIsRefused) {
    const CliRun r = run("set '" + path("start.rvx") + "' '" + path("x.rvx") +
                         "' outline.outlineKind=1 outline.outlineRadiusX=3");
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.output.find("outline.outlineRadiusX: a polyline is drawn from outline.outlineSegments"),
              std::string::npos)
        << r.output;
}

// The window draws a triangle by clicks on the thumbnail; set gets the same
// corners in millimetres. Both designs render to the same pixels, and the
// rings inside the outline are drawn (the room inside is measured from radii
// the field handlers set).
TEST_F(SetDump, PolylineFromSetRendersAsTheWindowsDrawing) {
    using namespace orvex;
    // The same pair of separators is given to the Form below.
    io::Document drawn = io::startupDocument({'.', ","}, dir_.string());
    {
        // The Form works on drawn.design and drawn.controls, and the assertion after the block
        // checks that the clicks reached drawn.design.
        form::Form f(drawn.design, drawn.controls, {'.', ","});
        f.chooseKind(model::kOutlinePolyline);
        // 40 mm over 150 px: 15 px are 4 mm. Corners (-16, 12), (0, -16), (16, 12).
        const int corners[4][2] = {{15, 120}, {75, 15}, {135, 120}, {15, 120}};
        for (const auto& c : corners) {
            f.thumbnailMouseMove(c[0], c[1]);
            f.thumbnailMouseUp(false, c[0], c[1]);
        }
        // A last call passing true at the first corner. Three segments are then expected.
        f.thumbnailMouseUp(true, 15, 120);
    }
    ASSERT_EQ(drawn.design.outline.segmentCount, 3);
    io::saveParameters(path("drawn.rvx"), drawn);

    // Each segment is [x1, y1, x2, y2] in millimetres and holds the same corners as the clicks.
    // The whole edit is quoted as one word because it contains brackets and commas.
    const CliRun set = run("set '" + path("start.rvx") + "' '" + path("typed.rvx") +
                           "' outline.outlineKind=1 'outline.outlineSegments=[[-16,12,0,-16],[0,-16,16,12],[16,12,-16,12]]'");
    ASSERT_EQ(set.status, 0) << set.output;
    for (const char* name : {"drawn", "typed"})
        ASSERT_EQ(run("render --design '" + path(std::string(name) + ".rvx") + "' --size 400 '" +
                      path(std::string(name) + ".bmp") + "'")
                      .status,
                  0);
    const raster::Bitmap a = raster::loadBmpFile(path("drawn.bmp")), b = raster::loadBmpFile(path("typed.bmp"));
    ASSERT_EQ(a.width(), b.width());
    // differ counts every pixel that differs between the two renders. inkInside counts the
    // non-white pixels of the typed render inside a 79×79 box around (200, 230).
    int differ = 0, inkInside = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            differ += a.pixel(x, y) != b.pixel(x, y);
            // The middle of the triangle: the emblem and the center text.
            if (std::abs(x - 200) < 40 && std::abs(y - 230) < 40) inkInside += b.pixel(x, y) != clWhite;
        }
    EXPECT_EQ(differ, 0);
    EXPECT_GT(inkInside, 0);
    // Dump indices count from 0: outlineSegments.2.2 is the third segment's x2, and no fourth
    // segment may exist.
    const JsonLeaves j = dump("typed.rvx");
    EXPECT_EQ(j.at("outline.segmentCount"), "3");
    EXPECT_EQ(j.at("outline.outlineSegments.2.2"), "-16");
    EXPECT_FALSE(j.count("outline.outlineSegments.3.0"));
}

// Pictures larger than a design file holds, through `set` into the file
// itself: each is brought down and said, the file then read by dump; or the
// whole edit is refused and the file keeps its bytes.
struct LargePicture {
    const char* name;
    void (*make)(const fs::path& dir);  // writes the pictures the edits name
    std::vector<std::string> edits;
    std::string said;  // on stderr, after "orvex-cli set: "
    // Whether set must succeed and write the file (exit 0) or refuse and leave it untouched (exit
    // 1).
    bool written;
};

void saveBytes(const fs::path& file, const std::vector<uint8_t>& bytes) {
    orvex::writeFileAtomically(file.string(), bytes);
}

// Squares are 64 px wide; a square is painted dark blue when its column plus its row is odd. For
// example, x = 64, y = 0 gives (1 + 0) % 2 = 1, so that square is painted, while (0, 0) is not.
orvex::raster::Bitmap checker(int width, int height) {
    orvex::raster::Bitmap b(width, height, orvex::raster::PixelFormat::Rgb32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if ((x / 64 + y / 64) % 2) b.row32(y)[x] = static_cast<uint32_t>(orvex::makeColor(20, 20, 120));
    return b;
}

class SetLargePicture : public SetDump, public testing::WithParamInterface<LargePicture> {};

TEST_P(SetLargePicture, IsBroughtDownOrRefusedWithNothingWritten) {
    const LargePicture& c = GetParam();
    c.make(dir_);
    // set reads and writes the same a.rvx, so a refusal must leave its earlier bytes in place.
    ASSERT_EQ(run("new a.rvx", dir_).status, 0);
    const std::vector<uint8_t> before = orvex::readFile(path("a.rvx"), 1 << 30);
    std::string edits;
    for (const std::string& e : c.edits) edits += " '" + e + "'";
    const CliRun r = run("set a.rvx a.rvx" + edits, dir_);
    // The message is checked for both outcomes: the reduction notice or the refusal.
    EXPECT_NE(r.output.find(c.said), std::string::npos) << r.output;
    if (c.written) {
        EXPECT_EQ(r.status, 0) << r.output;
        EXPECT_NE(r.output.find("orvex-cli set: "), std::string::npos) << r.output;
        const CliRun d = run("dump a.rvx", dir_);
        EXPECT_EQ(d.status, 0) << d.output.substr(0, 500);
        // Dumping the written file must not report a reduction again, so the stored picture
        // already fits.
        EXPECT_EQ(d.output.find("уменьшен"), std::string::npos);  // read back as written
    } else {
        EXPECT_EQ(r.status, 1) << r.output;
        EXPECT_EQ(orvex::readFile(path("a.rvx"), 1 << 30), before);
    }
}

// Worked limits: 2896 × 2896 = 8,386,816 and 3344 × 2508 = 8,386,752, so the 4:3 photo keeps its
// ratio and ends just under the square's pixel count. Five pictures of 2800² = 7,840,000 come to
// 39,200,000, above the 33554432 in the refusal, while four would come to 31,360,000, below it.
INSTANTIATE_TEST_SUITE_P(
    Limits, SetLargePicture,
    testing::Values(
        LargePicture{"Png2897",
                     [](const fs::path& dir) { saveBytes(dir / "logo.png", orvex::io::encodePng(checker(2897, 2897))); },
                     {"centerPictures.1.bitmap=@logo.png"},
                     "orvex-cli set: logo.png: рисунок уменьшен до 2896 × 2896 точек",
                     true},
        LargePicture{"Jpeg4000x3000",
                     [](const fs::path& dir) { saveBytes(dir / "photo.jpg", orvex::io::encodeJpeg(checker(4000, 3000))); },
                     {"ringLines.3.underlinePicture=@photo.jpg"},
                     "рисунок уменьшен до 3344 × 2508 точек",
                     true},
        LargePicture{"RleBmp10000",
                     [](const fs::path& dir) {
                         orvex::io::ByteWriter w;  // 8-bit RLE: the end-of-bitmap code alone
                         // The file header holds "BM", the total size 64 = 14 + 40 + 8 + 2 (file
                         // header, info header, two palette entries, data), a zero reserved field
                         // and the data offset 62.
                         w.u8('B'), w.u8('M'), w.u32(14 + 40 + 8 + 2), w.u32(0), w.u32(14 + 40 + 8);
                         // The info header claims 10000 × 10000 pixels at 8 bits with compression
                         // 1, while the pixel data is two bytes.
                         w.u32(40), w.i32(10000), w.i32(10000), w.u8(1), w.u8(0), w.u8(8), w.u8(0), w.u32(1);
                         w.u32(2), w.u32(0), w.u32(0), w.u32(2), w.u32(0), w.u32(0xFFFFFF), w.u32(0);
                         w.u8(0), w.u8(1);
                         // The 2896 × 2896 reduction expected for this file shows that the size is
                         // taken from the header, not from the two data bytes.
                         saveBytes(dir / "bomb.bmp", w.data());
                     },
                     {"centerPictures.2.bitmap=@bomb.bmp"},
                     "рисунок уменьшен до 2896 × 2896 точек",
                     true},
        LargePicture{"Five2800",
                     [](const fs::path& dir) { saveBytes(dir / "p.png", orvex::io::encodePng(checker(2800, 2800))); },
                     {"centerPictures.1.bitmap=@p.png", "centerPictures.2.bitmap=@p.png", "centerPictures.3.bitmap=@p.png",
                      "centerPictures.4.bitmap=@p.png", "centerPictures.5.bitmap=@p.png"},
                     "а во всех рисунках файла не больше 33554432",
                     false}),
    [](const testing::TestParamInfo<LargePicture>& info) { return info.param.name; });

// A 2:1 logo opened by set is drawn 2:1; the edits apply in their order, so
// a percentage given after the picture is the one kept.
TEST_F(SetDump, PictureKeepsItsProportionsUnlessALaterEditSaysOtherwise) {
    // A 40×20 picture, so its height is half its width.
    orvex::raster::Bitmap wide(40, 20, orvex::raster::PixelFormat::Rgb32);
    wide.fill(orvex::clBlack);
    saveBytes(path("wide.png"), orvex::io::encodePng(wide));
    const struct {
        const char* name;
        std::string edits;
        std::string width, height;
    } cases[] = {
        {"picture", "centerPictures.1.bitmap=@wide.png", "90", "45"},
        {"then a height", "centerPictures.1.bitmap=@wide.png centerPictures.1.heightPercent=70", "90", "70"},
        {"a smaller box first", "centerPictures.1.widthPercent=60 centerPictures.1.heightPercent=60 "
                                "centerPictures.1.bitmap=@wide.png", "60", "30"},
        {"on another picture's panel", "centerPictures.3.bitmap=@wide.png", "90", "90"},
    };
    for (const auto& c : cases) {
        // Each run starts again from start.rvx, so the cases do not build on one another; out.rvx
        // keeps only the last case.
        const CliRun r = run("set start.rvx out.rvx " + c.edits, dir_);
        ASSERT_EQ(r.status, 0) << c.name << ": " << r.output;
        const JsonLeaves after = dump("out.rvx");
        // The picture fits the width already set and halves it for the height: 90 → 45 by default,
        // and 60 → 30 after the box was first set to 60×60.
        EXPECT_EQ(after.at("centerPictures.0.widthPercent"), c.width) << c.name;
        EXPECT_EQ(after.at("centerPictures.0.heightPercent"), c.height) << c.name;
        EXPECT_EQ(after.at("controls.texts.LabeledEdit12"), c.height) << c.name;  // the panel shows picture 1
    }
    // out.rvx holds the last case, where picture 3 took the 2:1 logo: 90 wide, so 45 high.
    EXPECT_EQ(dump("out.rvx").at("centerPictures.2.heightPercent"), "45");
}

}  // namespace
