// Files built to hurt the reader and the renderer: picture bombs, a center
// text of tens of thousands of lines, numbers no drawing can use. Each is
// refused with its message or read and rendered; the files are also written
// to the build folder, where bench/hostile_files.sh measures time and memory.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>

#include "core/base/error.h"
#include "core/base/files.h"
#include "core/io/byte_stream.h"
#include "core/io/parameters.h"
#include "core/raster/bmp_codec.h"
#include "core/render/renderer.h"
#include "../bench/bench_designs.h"

namespace orvex::io {
namespace {

namespace fs = std::filesystem;
const form::NumberLocale kLocale{'.', ","};
constexpr int kPictureBlobs = model::kCenterPictureCount + model::kRingLineCount;

Document startup() { return startupDocument(kLocale, "/nonexistent"); }

text::CharStyle centerStyle(const Document& doc) {
    text::CharStyle style = doc.design.center.centerText.typingStyle();
    style.sizePt = 12;
    return style;
}

// An 8-bit RLE BMP that declares width x height and holds only the
// end-of-bitmap code: a few dozen bytes for any size.
std::vector<uint8_t> rleBomb(int32_t width, int32_t height) {
    ByteWriter w;
    w.u8('B');
    w.u8('M');
    w.u32(14 + 40 + 8 + 2);  // file size
    w.u32(0);
    w.u32(14 + 40 + 8);      // pixel offset
    w.u32(40);
    w.i32(width);
    w.i32(height);
    w.u8(1), w.u8(0);        // planes
    w.u8(8), w.u8(0);        // bits per pixel
    w.u32(1);                // RLE8
    w.u32(2);
    w.u32(0), w.u32(0);
    w.u32(2), w.u32(0);      // two colours
    w.u32(0x000000), w.u32(0xFFFFFF);
    w.u8(0), w.u8(1);        // end of bitmap
    return std::move(w.data());
}

// A written file with the first `count` picture blobs replaced.
std::vector<uint8_t> withPictures(const Document& doc, const std::vector<uint8_t>& picture, int count) {
    const std::vector<uint8_t> file = writeParameters(doc.design, doc.controls);
    ByteReader in(file.data(), file.size());
    const int32_t n = in.i32();
    in.skip(static_cast<size_t>(n + 5) * 32);
    ByteWriter out;
    out.bytes(file.data(), in.position());
    for (int i = 0; i < kPictureBlobs; ++i) {
        const uint32_t size = in.u32();
        const uint8_t* bytes = in.take(size);
        if (i < count) {
            out.u32(static_cast<uint32_t>(picture.size()));
            out.bytes(picture.data(), picture.size());
        } else {
            out.u32(size);
            out.bytes(bytes, size);
        }
    }
    out.bytes(file.data() + in.position(), in.left());
    return std::move(out.data());
}

void keep(const std::string& name, const std::vector<uint8_t>& bytes) {
    const fs::path dir = fs::path(ORVEX_FUZZ_SEEDS).parent_path() / "hostile";
    fs::create_directories(dir);
    writeFileAtomically((dir / name).string(), bytes);
}

Document farPolyline() {
    Document doc = startup();
    doc.design = bench::farPolyline(doc.design);
    return doc;
}

struct Hostile {
    std::string name;
    std::vector<uint8_t> (*make)();
    std::string message;  // "" when the file must read and render
};

std::vector<Hostile> hostileFiles() {
    return {
        // Past the limits in a few bytes: no file this program wrote, which
        // keeps a bit a pixel; nothing is decoded.
        {"Bomb55", [] { return withPictures(startup(), rleBomb(8192, 8192), kPictureBlobs); },
         "Файл параметров повреждён: рисунок 1 (8192 x 8192 точек) записан в 64 байтах"},
        {"BombTopDown", [] { return withPictures(startup(), rleBomb(8192, -8192), 1); },
         "Файл параметров повреждён: рисунок 1 (8192 x 8192 точек) записан в 64 байтах"},
        // Each picture within its own limit, together (with the start-up
        // design's own pictures) beyond the file's.
        {"ManyLargePictures", [] { return withPictures(startup(), rleBomb(2800, 2800), 5); },
         "Файл параметров повреждён: рисунок 1 (2800 x 2800 точек) записан в 64 байтах"},
        // Larger than any BMP is read at all.
        {"BombPastTheReader", [] { return withPictures(startup(), rleBomb(32769, 1), 3); }, "Bitmap image is not valid"},
        // A long strip within the pixels of a picture: read as it always was.
        {"LongStrip", [] { return withPictures(startup(), rleBomb(32768, 200), 1); }, ""},
        {"LargestPicture", [] { return withPictures(startup(), rleBomb(2800, 2800), 1); }, ""},
        {"FullPixelBudget", [] { return withPictures(startup(), rleBomb(2800, 2800), 4); }, ""},
        // 995 segments zigzagging a thousand kilometres across (about 32 KB):
        // its points are moved within reach of the frame at load.
        {"FarPolyline", [] { return writeParameters(farPolyline().design, farPolyline().controls); }, ""},
        {"CenterLines40000",
         [] {
             Document doc = startup();
             std::u32string text;
             for (int i = 0; i < 40000; ++i) text += U"Строка\n";
             doc.design.center.centerText.setPlain(text, centerStyle(doc));
             return writeParameters(doc.design, doc.controls);
         },
         ""},
    };
}

class HostileFile : public testing::TestWithParam<Hostile> {};

TEST_P(HostileFile, IsRefusedOrRendered) {
    const Hostile& h = GetParam();
    const std::vector<uint8_t> bytes = h.make();
    keep(h.name + ".rvx", bytes);
    const Document before = startup();
    Document doc = before;
    std::string message;
    try {
        readParameters(bytes.data(), bytes.size(), doc, kLocale);
    } catch (const Error& e) {
        message = e.what();
    }
    EXPECT_EQ(message, h.message);
    if (!message.empty()) {
        EXPECT_TRUE(doc == before);  // a refused file changes nothing
        return;
    }
    render::Renderer renderer(doc.design);
    raster::Bitmap target(250, 250, raster::PixelFormat::Rgb555);
    renderer.preview(target, 1);
}

INSTANTIATE_TEST_SUITE_P(Hostile, HostileFile, testing::ValuesIn(hostileFiles()),
                         [](const testing::TestParamInfo<Hostile>& info) { return info.param.name; });

TEST(Hostile, CenterTextOfManyLinesIsLaidOutWhole) {
    Document doc = startup();
    std::u32string text;
    for (int i = 0; i < 40000; ++i) text += i % 2 ? U"a\n" : U"\n";
    doc.design.center.centerText.setPlain(text, centerStyle(doc));
    render::Renderer renderer(doc.design);
    const auto lines = renderer.layoutCenterText();
    ASSERT_EQ(lines.size(), 40000u);
    EXPECT_EQ(lines[1].chars.size(), 1u);
    EXPECT_EQ(lines[0].chars.size(), 1u);  // an empty line holds the placeholder
}

// Numbers a damaged file can hold where glyph sizes are computed: every one
// renders (the sanitizer builds see any overflow) and draws no glyph larger
// than the picture.
struct Extreme {
    std::string name;
    double mmPerPt;
    int widthPercent;
    int heightPercent;
};

class ExtremeCenterText : public testing::TestWithParam<Extreme> {};

TEST_P(ExtremeCenterText, Renders) {
    Document doc = startup();
    doc.design.center.centerText.setPlain(U"Центр", centerStyle(doc));
    doc.design.center.centerMmPerPt = GetParam().mmPerPt;
    doc.design.center.centerCharWidthPercent = GetParam().widthPercent;
    doc.design.center.centerCharHeightPercent = GetParam().heightPercent;
    const std::vector<uint8_t> bytes = writeParameters(doc.design, doc.controls);
    keep("Overflow" + GetParam().name + ".rvx", bytes);
    Document read = startup();
    readParameters(bytes.data(), bytes.size(), read, kLocale);
    render::Renderer renderer(read.design);
    raster::Bitmap target(100, 100, raster::PixelFormat::Rgb555);
    renderer.preview(target, 1);
}

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr int kIntMax = std::numeric_limits<int>::max();
constexpr int kIntMin = std::numeric_limits<int>::min();
INSTANTIATE_TEST_SUITE_P(Hostile, ExtremeCenterText,
                         testing::Values(Extreme{"Infinite", kInf, 100, 100}, Extreme{"MinusInfinite", -kInf, 100, 100},
                                         Extreme{"NaN", std::nan(""), 100, 100}, Extreme{"Huge", 1e300, 100, 100},
                                         Extreme{"HugeWidth", 0.35, kIntMax, kIntMax},
                                         Extreme{"HugeAll", 1e18, kIntMax, kIntMin},
                                         Extreme{"NegativeWidth", 1e18, kIntMin, kIntMax}),
                         [](const testing::TestParamInfo<Extreme>& info) { return info.param.name; });

}  // namespace
}  // namespace orvex::io
