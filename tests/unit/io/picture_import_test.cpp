// Logos from the formats people have: each read as the picture it shows.
#include "core/io/picture_import.h"

#include <gtest/gtest.h>

#include <string>

#include "core/base/error.h"
#include "core/io/picture_export.h"
#include "core/raster/bmp_codec.h"

namespace orvex::io {
namespace {

// A 40 x 30 picture: red left half, blue right half, a black dot at (5, 5).
raster::Bitmap sample() {
    raster::Bitmap b(40, 30, raster::PixelFormat::Rgb32);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x) b.setPixel(x, y, x < 20 ? makeColor(220, 0, 0) : makeColor(0, 0, 200));
    b.setPixel(5, 5, clBlack);
    return b;
}

std::vector<uint8_t> bytes(const std::string& s) { return {s.begin(), s.end()}; }

TEST(PictureImport, BmpPngAndJpegReadAsTheirPixels) {
    const raster::Bitmap original = sample();
    struct Case {
        const char* name;
        std::vector<uint8_t> file;
        int tolerance;  // per channel: JPEG is lossy
    } cases[] = {
        {"bmp", raster::encodeBmp(original, 24), 0},
        {"png", encodePng(original), 0},
        {"jpeg", encodeJpeg(original, {false, 100, 0}), 40},
    };
    for (const Case& c : cases) {
        const raster::Bitmap read = decodePicture(c.file);
        ASSERT_EQ(read.width(), 40) << c.name;
        ASSERT_EQ(read.height(), 30) << c.name;
        for (const auto& [x, y] : {std::pair{15, 20}, {30, 20}, {5, 5}}) {
            if (c.tolerance > 0 && x == 5) continue;  // JPEG blurs a single dot into its colours
            const TColor want = original.pixel(x, y), got = read.pixel(x, y);
            EXPECT_NEAR(colorRed(got), colorRed(want), c.tolerance) << c.name << " " << x << "," << y;
            EXPECT_NEAR(colorBlue(got), colorBlue(want), c.tolerance) << c.name << " " << x << "," << y;
        }
    }
}

TEST(PictureImport, TransparentPngIsPaperWhereClear) {
    raster::Bitmap b(4, 1, raster::PixelFormat::Rgb32);
    b.fill(clWhite);
    b.setPixel(0, 0, makeColor(0, 0, 255));
    const raster::Bitmap read = decodePicture(encodePng(b, {true, 90, 0}));  // white written clear
    EXPECT_EQ(read.pixel(3, 0), clWhite);
    EXPECT_EQ(read.pixel(0, 0), makeColor(0, 0, 255));
}

TEST(PictureImport, SvgIsDrawnAtTheAskedSideOnWhite) {
    const std::string svg =
        "<?xml version=\"1.0\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"200\" height=\"100\">"
        "<rect x=\"0\" y=\"0\" width=\"100\" height=\"100\" fill=\"#000080\"/></svg>";
    const raster::Bitmap read = decodePicture(bytes(svg), 400);
    ASSERT_EQ(read.width(), 400);  // the longer side; the aspect kept
    ASSERT_EQ(read.height(), 200);
    EXPECT_EQ(read.pixel(100, 100), makeColor(0, 0, 128));
    EXPECT_EQ(read.pixel(300, 100), clWhite);
    // Only a viewBox: drawn square.
    const std::string boxOnly = "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 10 10\">"
                                "<circle cx=\"5\" cy=\"5\" r=\"4\"/></svg>";
    const raster::Bitmap square = decodePicture(bytes(boxOnly), 64);
    EXPECT_EQ(square.width(), square.height());
}

TEST(PictureImport, OtherFilesAreRefused) {
    const std::string cases[] = {
        "", "GIF89a", "hello", "<html><svg></svg></html>",
        std::string("\x89PNG\r\n\x1a\n", 8) + "truncated",  // a PNG cut short
        "\xFF\xD8\xFF\xE0 broken",                          // a JPEG cut short
        "<svg xmlns=\"http://www.w3.org/2000/svg\"><unclosed",
    };
    for (const std::string& c : cases) EXPECT_THROW(decodePicture(bytes(c)), Error) << c;
}

TEST(PictureImport, PicturesOverTheBudgetAreRefusedBeforeTheirPixels) {
    // A PNG whose header says 20000 x 20000: refused from its header alone.
    raster::Bitmap small(1, 1, raster::PixelFormat::Rgb32);
    std::vector<uint8_t> png = encodePng(small);
    // IHDR width and height sit at bytes 16..23; the CRC no longer matches,
    // which the header check reaches only after the size.
    for (const int at : {16, 20}) {
        png[static_cast<size_t>(at)] = 0;
        png[static_cast<size_t>(at) + 1] = 0;
        png[static_cast<size_t>(at) + 2] = 0x4E;
        png[static_cast<size_t>(at) + 3] = 0x20;
    }
    EXPECT_THROW(decodePicture(png), Error);
}

}  // namespace
}  // namespace orvex::io
