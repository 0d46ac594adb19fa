// Picture files: whatever layout the PNG writer picks, the file decodes to the
// bitmap's own pixels; the writers stream into any FILE* and report a full disk.
#include "core/io/picture_export.h"

#include <gtest/gtest.h>

#include <functional>

#include <cstdio>
#include <string>
#include <vector>

#include "../../support/png_pixels.h"
#include "core/base/error.h"

namespace orvex::io {
namespace {

using raster::Bitmap;
using raster::PixelFormat;

using testing::decodePng;
using Decoded = testing::PngPixels;

// "" when every decoded pixel is the bitmap's colour, with alpha 0 exactly on
// pure white when the paper is transparent.
std::string firstDifference(const Decoded& d, const Bitmap& b, bool transparent) {
    if (d.width != b.width() || d.height != b.height()) return "size differs";
    for (int y = 0; y < b.height(); ++y)
        for (int x = 0; x < b.width(); ++x) {
            const TColor c = b.pixel(x, y);
            const uint8_t* p = d.at(x, y);
            const int alpha = transparent && c == clWhite ? 0 : 255;
            if (p[0] != colorRed(c) || p[1] != colorGreen(c) || p[2] != colorBlue(c) || p[3] != alpha)
                return "pixel " + std::to_string(x) + "," + std::to_string(y);
        }
    return "";
}

struct PngCase {
    const char* name;
    int width, height;
    PixelFormat format;
    int colours;  // distinct colours painted besides white paper
    int bitDepth, colourType;
};

// A bitmap of paper with `colours` inks in stripes of varying width, so every
// row has runs and no two rows are alike. The inks are multiples of 16 in each
// channel, which a 16-bit bitmap keeps apart.
Bitmap painted(int width, int height, PixelFormat format, int colours) {
    Bitmap b(width, height, format);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const int k = (x / 3 + y * 5 + x * y / 7) % (colours + 1);
            if (k > 0) b.setPixel(x, y, makeColor(k % 16 * 16, k / 16 % 16 * 16, k / 256 * 16));
        }
    return b;
}

class PngPixels : public ::testing::TestWithParam<PngCase> {};

TEST_P(PngPixels, DecodeToTheBitmapOpaqueAndWithClearPaper) {
    const PngCase& c = GetParam();
    const Bitmap b = painted(c.width, c.height, c.format, c.colours);
    for (bool transparent : {false, true}) {
        SCOPED_TRACE(transparent ? "transparent paper" : "opaque");
        const Decoded d = decodePng(encodePng(b, {.transparentPaper = transparent}));
        EXPECT_EQ(d.bitDepth, c.bitDepth);
        EXPECT_EQ(d.colourType, c.colourType == PNG_COLOR_TYPE_RGB && transparent ? PNG_COLOR_TYPE_RGBA : c.colourType);
        EXPECT_EQ(firstDifference(d, b, transparent), "");
    }
}

const PngCase kPngCases[] = {
    {"seal_black_on_white", 301, 40, PixelFormat::Rgb555, 1, 1, PNG_COLOR_TYPE_PALETTE},
    {"mono_odd_width", 13, 9, PixelFormat::Mono1, 1, 1, PNG_COLOR_TYPE_PALETTE},
    {"single_pixel", 1, 1, PixelFormat::Rgb555, 0, 1, PNG_COLOR_TYPE_PALETTE},
    {"three_inks", 37, 21, PixelFormat::Rgb555, 3, 2, PNG_COLOR_TYPE_PALETTE},
    {"fifteen_inks", 45, 30, PixelFormat::Rgb32, 15, 4, PNG_COLOR_TYPE_PALETTE},
    {"sixteen_inks_need_a_byte", 64, 33, PixelFormat::Rgb555, 16, 8, PNG_COLOR_TYPE_PALETTE},
    {"full_palette", 255, 40, PixelFormat::Rgb32, 255, 8, PNG_COLOR_TYPE_PALETTE},
    {"one_colour_too_many", 257, 40, PixelFormat::Rgb32, 256, 8, PNG_COLOR_TYPE_RGB},
    {"retouched_shades_16bit", 400, 90, PixelFormat::Rgb555, 300, 8, PNG_COLOR_TYPE_RGB},
};

INSTANTIATE_TEST_SUITE_P(PictureExport, PngPixels, ::testing::ValuesIn(kPngCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PictureExport, AllInkWithoutPaperStillDecodes) {
    Bitmap b(20, 20, PixelFormat::Rgb555);
    b.fill(clBlack);
    EXPECT_EQ(firstDifference(decodePng(encodePng(b, {.transparentPaper = true})), b, true), "");
}

TEST(PictureExport, ResolutionIsRecorded) {
    const Bitmap b(10, 10, PixelFormat::Rgb555);
    const std::vector<uint8_t> png = encodePng(b, {.dpi = 600});
    const std::string text(png.begin(), png.end());
    const size_t at = text.find("pHYs");
    ASSERT_NE(at, std::string::npos);
    EXPECT_EQ(png[at + 4] << 24 | png[at + 5] << 16 | png[at + 6] << 8 | png[at + 7], 23622);  // pixels per metre
    EXPECT_EQ(png[at + 12], 1);                                                                // unit: metre
    const std::vector<uint8_t> jpeg = encodeJpeg(b, {.dpi = 600});
    ASSERT_GT(jpeg.size(), 18u);
    EXPECT_EQ(std::string(jpeg.begin() + 6, jpeg.begin() + 11), std::string("JFIF\0", 5));
    EXPECT_EQ(jpeg[13], 1);                     // dots per inch
    EXPECT_EQ(jpeg[14] << 8 | jpeg[15], 600);  // horizontal density
    EXPECT_EQ(encodePng(b).size() + 21, png.size()) << "no pHYs chunk without a resolution";
}

TEST(PictureExport, EveryWriterReportsAFullDisk) {
    const Bitmap b = painted(600, 600, PixelFormat::Rgb555, 300);  // hundreds of kilobytes in either format
    using Writer = std::function<void(std::FILE*, const Bitmap&)>;
    const Writer writers[] = {[](std::FILE* f, const Bitmap& p) { writePng(f, p); },
                              [](std::FILE* f, const Bitmap& p) { writeJpeg(f, p); }};
    for (const Writer& write : writers) {
        std::FILE* full = std::fopen("/dev/full", "wb");
        if (!full) GTEST_SKIP() << "no /dev/full";
        try {
            write(full, b);
            ADD_FAILURE() << "no exception";
        } catch (const IoError& e) {
            EXPECT_STREQ(e.what(), "Disk full");
        }
        std::fclose(full);
    }
}

TEST(PictureExport, EmptyPicturesAreRefused) {
    EXPECT_THROW(encodePng(Bitmap()), Error);
    EXPECT_THROW(encodeJpeg(Bitmap()), Error);
}

}  // namespace
}  // namespace orvex::io
