// Logos from the formats people have: each read as the picture it shows.
#include "core/io/picture_import.h"

#include <gtest/gtest.h>
#include <jpeglib.h>
#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

#include "core/base/error.h"
#include "core/io/byte_stream.h"
#include "core/model/design_limits.h"
#include "core/io/picture_export.h"
#include "core/io/picture_import_fit.h"
#include "core/raster/bmp_codec.h"
#include "export_tools.h"

namespace orvex::io {

using model::PictureSize;
using model::fitPicture;
using model::fitFilePictures;
using model::kMaxPicturePixels;
using model::kMaxFilePixels;
using model::kFilePictureCount;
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

// Flat 16 x 16 blocks (whole JPEG blocks, whatever the sampling) of a red,
// a blue, a dark grey that takes black ink, an orange and the paper.
raster::Bitmap inkSample() {
    const TColor blocks[] = {makeColor(220, 0, 0), makeColor(0, 0, 200), makeColor(60, 60, 60),
                             makeColor(250, 180, 40), clWhite};
    raster::Bitmap b(16 * 5, 16, raster::PixelFormat::Rgb32);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < b.width(); ++x) b.setPixel(x, y, blocks[x / 16]);
    return b;
}

// A CMYK JPEG written by libjpeg: `stored` CMYK or YCCK, with or without
// Adobe's marker; with it the inks are written inverted, as Photoshop does.
std::vector<uint8_t> cmykJpeg(const raster::Bitmap& rgb, J_COLOR_SPACE stored, bool adobe) {
    jpeg_compress_struct info{};
    jpeg_error_mgr err{};
    info.err = jpeg_std_error(&err);
    jpeg_create_compress(&info);
    unsigned char* out = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &out, &size);
    info.image_width = JDIMENSION(rgb.width());
    info.image_height = JDIMENSION(rgb.height());
    info.input_components = 4;
    info.in_color_space = JCS_CMYK;
    jpeg_set_defaults(&info);
    jpeg_set_colorspace(&info, stored);
    info.write_Adobe_marker = adobe ? TRUE : FALSE;
    jpeg_set_quality(&info, 100, TRUE);
    jpeg_start_compress(&info, TRUE);
    std::vector<uint8_t> row(static_cast<size_t>(rgb.width()) * 4);
    for (int y = 0; y < rgb.height(); ++y) {
        for (int x = 0; x < rgb.width(); ++x) {
            const TColor c = rgb.pixel(x, y);
            const int light[3] = {colorRed(c), colorGreen(c), colorBlue(c)};
            const int k = std::max({light[0], light[1], light[2]});  // the light black ink leaves
            uint8_t* p = row.data() + 4 * x;
            for (int i = 0; i < 3; ++i) p[i] = uint8_t(k == 0 ? 0 : 255 - (light[i] * 255 + k / 2) / k);
            p[3] = uint8_t(255 - k);
            if (adobe)
                for (int i = 0; i < 4; ++i) p[i] = uint8_t(255 - p[i]);
        }
        JSAMPROW r = row.data();
        jpeg_write_scanlines(&info, &r, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::vector<uint8_t> bytes(out, out + size);
    std::free(out);
    return bytes;
}

void expectBlocksNear(const raster::Bitmap& read, const raster::Bitmap& original, int tolerance, const std::string& name) {
    ASSERT_EQ(read.width(), original.width()) << name;
    ASSERT_EQ(read.height(), original.height()) << name;
    for (int x = 8; x < original.width(); x += 16) {
        const TColor want = original.pixel(x, 8), got = read.pixel(x, 8);
        EXPECT_NEAR(colorRed(got), colorRed(want), tolerance) << name << " block " << x / 16;
        EXPECT_NEAR(colorGreen(got), colorGreen(want), tolerance) << name << " block " << x / 16;
        EXPECT_NEAR(colorBlue(got), colorBlue(want), tolerance) << name << " block " << x / 16;
    }
}

// Logos from print shops: CMYK, inverted under Adobe's marker, or YCCK.
TEST(PictureImport, CmykJpegsReadAsTheColoursTheyPrint) {
    const raster::Bitmap original = inkSample();
    const struct {
        const char* name;
        std::vector<uint8_t> file;
    } cases[] = {
        {"cmyk", cmykJpeg(original, JCS_CMYK, false)},
        {"adobe cmyk", cmykJpeg(original, JCS_CMYK, true)},
        {"adobe ycck", cmykJpeg(original, JCS_YCCK, true)},
    };
    for (const auto& c : cases) expectBlocksNear(decodePicture(c.file), original, 6, c.name);

    // As ImageMagick saves one (inverted, under Adobe's marker).
    if (!testing::requireTool("convert")) return;
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("orvex-cmyk-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    std::filesystem::create_directories(dir);
    testing::writeBytes(dir / "logo.png", encodePng(original));
    const std::string command = "convert '" + (dir / "logo.png").string() + "' -colorspace CMYK -quality 95 '" +
                                (dir / "logo.jpg").string() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0);
    expectBlocksNear(loadPictureFile((dir / "logo.jpg").string()), original, 12, "imagemagick");
    std::filesystem::remove_all(dir);
}

// A CMYK photo over the limit is brought down as it is read, like an RGB one.
TEST(PictureImport, LargeCmykJpegIsBroughtDownInItsColours) {
    raster::Bitmap photo(4000, 3000, raster::PixelFormat::Rgb32);
    photo.fill(makeColor(220, 0, 0));
    const PictureFile read = decodePictureFile(cmykJpeg(photo, JCS_CMYK, true));
    EXPECT_EQ(read.note, "рисунок уменьшен до 3344 × 2508 точек");
    const TColor got = read.picture.pixel(1000, 1000);
    EXPECT_NEAR(colorRed(got), 220, 6);
    EXPECT_NEAR(colorGreen(got), 0, 6);
    EXPECT_NEAR(colorBlue(got), 0, 6);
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

// ---- pictures larger than a design file holds ---------------------------

struct FitCase {
    const char* name;
    PictureSize from, to;
};

class FitPicture : public ::testing::TestWithParam<FitCase> {};

// The largest size of the same proportions within the limit: one pixel more
// on the leading side would pass it.
TEST_P(FitPicture, LargestOfItsProportionsWithinTheLimit) {
    const FitCase& c = GetParam();
    const PictureSize got = fitPicture(c.from);
    EXPECT_EQ(got, c.to);
    EXPECT_LE(got.pixels(), kMaxPicturePixels);
    if (got != c.from) {
        const bool wide = c.from.width >= c.from.height;
        const int64_t lead = (wide ? got.width : got.height) + 1;
        const int64_t along = wide ? c.from.width : c.from.height, across = wide ? c.from.height : c.from.width;
        const int64_t follow = std::max<int64_t>(1, std::llround(double(across) * double(lead) / double(along)));
        EXPECT_GT(lead * follow, kMaxPicturePixels);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Limits, FitPicture,
    ::testing::Values(FitCase{"Logo2897", {2897, 2897}, {2896, 2896}}, FitCase{"Photo4000x3000", {4000, 3000}, {3344, 2508}},
                    FitCase{"Portrait3000x4000", {3000, 4000}, {2508, 3344}},
                    FitCase{"ExactlyAtTheLimit", {4096, 2048}, {4096, 2048}},
                    FitCase{"OnePixelOver", {4097, 2048}, {4096, 2048}}, FitCase{"Largest", {10000, 10000}, {2896, 2896}},
                    FitCase{"Strip", {10000, 838}, {10000, 838}}, FitCase{"Thin", {10000, 840}, {9994, 839}}),
    [](const ::testing::TestParamInfo<FitCase>& info) { return info.param.name; });

// Five pictures of 2800 px (with the rest one pixel each) share the file's
// pixels in proportion.
TEST(FitFilePictures, AllShrinkInProportionWhenTogetherTheyPassTheFile) {
    std::vector<PictureSize> sizes(kFilePictureCount, PictureSize{1, 1});
    for (int i = 0; i < 5; ++i) sizes[static_cast<size_t>(i)] = {2800, 2800};
    sizes[5] = {9000, 9000};
    const std::vector<PictureSize> fitted = fitFilePictures(sizes);
    int64_t total = 0;
    for (const PictureSize& s : fitted) total += s.pixels();
    EXPECT_LE(total, kMaxFilePixels);
    EXPECT_GT(total, kMaxFilePixels - 4 * 2800 * 6);  // little is wasted by rounding
    EXPECT_EQ(fitted[0], fitted[4]);
    EXPECT_LT(fitted[0].width, 2800);
    EXPECT_EQ(fitted[5].width, fitted[5].height);
    EXPECT_EQ(fitted[9], (PictureSize{1, 1}));
    // Within the limits nothing moves.
    sizes.assign(kFilePictureCount, PictureSize{700, 800});
    EXPECT_EQ(fitFilePictures(sizes), sizes);
}

// The box filter against the slow, obvious sum over covered areas.
TEST(BoxReducer, EachPixelIsTheMeanOfTheAreaItCovers) {
    std::mt19937 rng(3);
    for (const auto& [from, to] : {std::pair{PictureSize{37, 23}, PictureSize{16, 9}}, {{10, 10}, {3, 7}},
                                   {{5, 1}, {2, 1}}, {{64, 64}, {64, 13}}, {{9, 9}, {1, 1}}}) {
        std::vector<uint32_t> pixels(static_cast<size_t>(from.pixels()));
        for (uint32_t& p : pixels) p = rng() & 0xFFFFFF;
        for (const bool bottomUp : {false, true}) {
            BoxReducer reducer(from, to);
            for (int i = 0; i < from.height; ++i) {
                const int y = bottomUp ? from.height - 1 - i : i;
                reducer.row(y, pixels.data() + static_cast<size_t>(y) * from.width);
            }
            const raster::Bitmap out = reducer.finish();
            ASSERT_EQ(out.width(), to.width);
            ASSERT_EQ(out.height(), to.height);
            const double sx = double(from.width) / to.width, sy = double(from.height) / to.height;
            for (int ty = 0; ty < to.height; ++ty)
                for (int tx = 0; tx < to.width; ++tx) {
                    double sum[3] = {};
                    for (int y = 0; y < from.height; ++y)
                        for (int x = 0; x < from.width; ++x) {
                            const double ox = std::max(0.0, std::min(x + 1.0, (tx + 1) * sx) - std::max(double(x), tx * sx));
                            const double oy = std::max(0.0, std::min(y + 1.0, (ty + 1) * sy) - std::max(double(y), ty * sy));
                            const uint32_t c = pixels[static_cast<size_t>(y) * from.width + x];
                            for (int k = 0; k < 3; ++k) sum[k] += ox * oy * ((c >> (8 * k)) & 0xFF);
                        }
                    const TColor got = out.pixel(tx, ty);
                    const int channels[3] = {colorRed(got), colorGreen(got), colorBlue(got)};
                    for (int k = 0; k < 3; ++k)
                        ASSERT_NEAR(channels[k], sum[k] / (sx * sy), 0.5 + 1e-9) << tx << "," << ty << " channel " << k;
                }
        }
    }
}

// A 2897 x 2897 picture: a grid of coloured cells, so that rows or columns
// out of place change the result.
raster::Bitmap grid(int side) {
    raster::Bitmap b(side, side, raster::PixelFormat::Rgb32);
    for (int y = 0; y < side; ++y) {
        uint32_t* row = b.row32(y);
        for (int x = 0; x < side; ++x)
            row[x] = static_cast<uint32_t>(makeColor((x * 7) & 0xFF, (y * 5) & 0xFF, ((x / 13 + y / 11) % 2) * 255));
    }
    return b;
}

// The same picture as an Adam7-interlaced RGBA PNG.
std::vector<uint8_t> interlacedPng(const raster::Bitmap& b) {
    std::vector<uint8_t> out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_set_write_fn(
        png, &out,
        [](png_structp p, png_bytep data, size_t n) {
            auto* o = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(p));
            o->insert(o->end(), data, data + n);
        },
        nullptr);
    png_set_IHDR(png, info, png_uint_32(b.width()), png_uint_32(b.height()), 8, PNG_COLOR_TYPE_RGB_ALPHA,
                 PNG_INTERLACE_ADAM7, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_compression_level(png, 1);
    png_write_info(png, info);
    std::vector<uint8_t> rgba(static_cast<size_t>(b.width()) * b.height() * 4);
    std::vector<png_bytep> rows(static_cast<size_t>(b.height()));
    for (int y = 0; y < b.height(); ++y) {
        uint8_t* r = rgba.data() + static_cast<size_t>(y) * b.width() * 4;
        rows[static_cast<size_t>(y)] = r;
        for (int x = 0; x < b.width(); ++x) {
            const TColor c = b.pixel(x, y);
            r[4 * x] = uint8_t(colorRed(c)), r[4 * x + 1] = uint8_t(colorGreen(c)), r[4 * x + 2] = uint8_t(colorBlue(c));
            r[4 * x + 3] = 255;
        }
    }
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

// Every lossless reader brings the picture down to the same pixels, whatever
// order its rows come in, and says so.
TEST(PictureImport, PicturesPastTheLimitAreBroughtDownAsTheyAreRead) {
    const raster::Bitmap big = grid(2897);
    const PictureSize fitted{2896, 2896};
    BoxReducer reference({2897, 2897}, fitted);
    for (int y = 0; y < 2897; ++y) reference.row(y, big.row32(y));
    const raster::Bitmap expected = reference.finish();
    const struct {
        const char* name;
        std::vector<uint8_t> file;
    } cases[] = {{"bmp", raster::encodeBmp(big, 24)}, {"png", encodePng(big)}, {"interlaced png", interlacedPng(big)}};
    for (const auto& c : cases) {
        const PictureFile read = decodePictureFile(c.file);
        EXPECT_EQ(read.note, "рисунок уменьшен до 2896 × 2896 точек") << c.name;
        EXPECT_TRUE(read.picture == expected) << c.name;
    }
    // A photo keeps its proportions; a JPEG within the limit stays as it was.
    const raster::Bitmap photo(4000, 3000, raster::PixelFormat::Rgb32);
    const PictureFile jpeg = decodePictureFile(encodeJpeg(photo));
    EXPECT_EQ(jpeg.note, "рисунок уменьшен до 3344 × 2508 точек");
    EXPECT_EQ(jpeg.picture.pixel(1000, 1000), clWhite);
    EXPECT_EQ(decodePictureFile(encodeJpeg(raster::Bitmap(2896, 2896))).note, "");
}

// An 8-bit RLE BMP declaring width x height: one black run across the
// bottom row, the rest left to palette entry 0 (white).
std::vector<uint8_t> rleBmp(int32_t width, int32_t height) {
    ByteWriter w;
    const uint8_t pixels[] = {0, 2, 0, 0, 200, 1, 0, 1};  // delta to (0, 0), 200 black, end of bitmap
    w.u8('B'), w.u8('M'), w.u32(14 + 40 + 8 + sizeof pixels), w.u32(0), w.u32(14 + 40 + 8);
    w.u32(40), w.i32(width), w.i32(height), w.u8(1), w.u8(0), w.u8(8), w.u8(0), w.u32(1), w.u32(sizeof pixels);
    w.u32(0), w.u32(0), w.u32(2), w.u32(0);
    w.u32(0xFFFFFF), w.u32(0x000000);
    w.bytes(pixels, sizeof pixels);
    return std::move(w.data());
}

// A few bytes declaring a picture of the largest pixel count read at all:
// brought down without ever holding it; past the BMP reader's limits it is
// refused from the header.
TEST(PictureImport, CompressedBombsAreReadWithinTheirBudget) {
    const PictureFile read = decodePictureFile(rleBmp(10000, 10000));
    EXPECT_EQ(read.note, "рисунок уменьшен до 2896 × 2896 точек");
    EXPECT_EQ(read.picture.pixel(0, 0), clWhite);
    const TColor bottom = read.picture.pixel(0, 2895);
    EXPECT_LT(colorRed(bottom), 255);  // the black run, averaged into the last row
    EXPECT_EQ(read.picture.pixel(100, 2895), clWhite);
    EXPECT_THROW(decodePictureFile(rleBmp(32769, 100)), Error);
    EXPECT_THROW(decodePictureFile(rleBmp(10000, 10001)), Error);
}

}  // namespace
}  // namespace orvex::io
