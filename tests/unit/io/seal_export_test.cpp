// Seal makers' output: vector pages of true size that draw back onto the
// bitmap they were traced from, raster resolutions, the one-bit TIFF, and
// mirror and negative changing the file only.
#include <gtest/gtest.h>
#include <tiffio.h>
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "core/base/error.h"
#include "core/base/files.h"
#include "core/io/maker_options.h"
#include "core/io/picture_export.h"
#include "core/io/seal_picture.h"
#include "core/io/startup_picture.h"
#include "core/io/tiff_export.h"
#include "core/io/vector_export.h"
#include "core/raster/bmp_codec.h"
#include "core/raster/canvas.h"
#include "core/render/renderer.h"
#include "core/retouch/transforms.h"
#include "export_tools.h"

namespace orvex::io {
namespace {

namespace fs = std::filesystem;
using namespace orvex::io::testing;

constexpr int kSide = 1000;
constexpr double kSealMm = 40;  // the start-up design's form size

// The start-up seal as "Создать" makes it at 1000 px, rendered once.
const raster::Bitmap& startupSeal() {
    static const raster::Bitmap seal = [] {
        model::TSealDesign design = startupDesign(".");
        render::Renderer renderer(design);
        raster::Bitmap b(kSide, kSide, raster::PixelFormat::Rgb555);
        renderer.preview(b, 1);
        return b;
    }();
    return seal;
}

class SealExport : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("orvex-export-" + std::to_string(getpid()) + "-" +
                std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    // The start-up seal written as name; its path.
    fs::path save(const std::string& name, const MakerOptions& maker = {}) {
        const fs::path path = dir_ / name;
        saveSealPicture(path.string(), {startupSeal(), kSealMm, clBlack, maker});
        return path;
    }
    raster::Bitmap drawnBack(const fs::path& file) {
        const std::string tool = file.extension() == ".svg" ? "rsvg-convert" : "pdftoppm";
        if (!requireTool(tool)) return {};
        raster::Bitmap back = rasteriseFile(file, kSide);
        EXPECT_FALSE(back.empty()) << tool << " could not draw " << file;
        return back;
    }

    fs::path dir_;
};

// ---- vector pages -------------------------------------------------------

struct VectorCase {
    const char* extension;
    const char* tool;  // what draws it back; empty: not drawn back here
};

class VectorPage : public SealExport, public ::testing::WithParamInterface<VectorCase> {};
// What the tests can draw back: SVG through librsvg, PDF through poppler.
class DrawnBack : public VectorPage {};

TEST_P(VectorPage, HasTheDesignsSizeInMillimetres) {
    const fs::path file = save(std::string("seal") + GetParam().extension);
    const std::vector<uint8_t> bytes = readFile(file.string(), 1 << 26);
    const PageMm page = pageSizeMm(std::string(bytes.begin(), bytes.end()));
    EXPECT_NEAR(page.width, kSealMm, 0.01);
    EXPECT_NEAR(page.height, kSealMm, 0.01);
}

TEST_P(DrawnBack, CoversTheBitmapsInk) {
    if (!requireTool(GetParam().tool)) return;
    const raster::Bitmap back = drawnBack(save(std::string("seal") + GetParam().extension));
    ASSERT_EQ(back.width(), kSide);
    const raster::Bitmap ink = inkMask(startupSeal(), 128);
    EXPECT_GE(inkOverlap(back, ink), 0.97);
}

TEST_P(DrawnBack, MirroredIsTheMirroredBitmap) {
    if (!requireTool(GetParam().tool)) return;
    MakerOptions maker;
    maker.mirror = true;
    const raster::Bitmap back = drawnBack(save(std::string("mirror") + GetParam().extension, maker));
    ASSERT_EQ(back.width(), kSide);
    raster::Bitmap mirrored = startupSeal();
    retouch::mirror(mirrored);
    EXPECT_GE(inkOverlap(back, inkMask(mirrored, 128)), 0.97);
    // The seal's text is not symmetric: the unmirrored bitmap does not match.
    EXPECT_LT(inkOverlap(back, inkMask(startupSeal(), 128)), 0.9);
}

auto extensionName = [](const auto& info) { return std::string(info.param.extension + 1); };
INSTANTIATE_TEST_SUITE_P(Formats, VectorPage,
                         ::testing::Values(VectorCase{".svg", "rsvg-convert"}, VectorCase{".pdf", "pdftoppm"},
                                           VectorCase{".eps", ""}),
                         extensionName);
INSTANTIATE_TEST_SUITE_P(Formats, DrawnBack,
                         ::testing::Values(VectorCase{".svg", "rsvg-convert"}, VectorCase{".pdf", "pdftoppm"}),
                         extensionName);

TEST_F(SealExport, PdfPaperIsWhiteSvgPaperIsClear) {
    const std::string svg = [&] {
        const auto b = readFile(save("seal.svg").string(), 1 << 26);
        return std::string(b.begin(), b.end());
    }();
    EXPECT_EQ(svg.find("<rect"), std::string::npos);  // nothing painted under the ink
    if (!requireTool("pdftoppm")) return;
    const fs::path pdf = save("seal.pdf");
    ASSERT_EQ(std::system(("pdftoppm -png -singlefile -r 10 '" + pdf.string() + "' '" + pdf.string() + "'").c_str()), 0);
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_file(&image, (pdf.string() + ".png").c_str()));
    image.format = PNG_FORMAT_RGB;
    std::vector<uint8_t> px(PNG_IMAGE_SIZE(image));
    ASSERT_TRUE(png_image_finish_read(&image, nullptr, px.data(), 0, nullptr));
    EXPECT_EQ(px[0], 255);  // the corner, outside the seal
}

TEST_F(SealExport, InkTakesTheGivenColour) {
    const TColor red = makeColor(200, 16, 32);
    const raster::Bitmap& seal = startupSeal();
    const auto bytes = encodeSealPicture(PictureKind::Svg, {seal, kSealMm, red});
    EXPECT_NE(std::string(bytes.begin(), bytes.end()).find("fill=\"#c81020\""), std::string::npos);
}

TEST_F(SealExport, EpsBoundingBoxIsThePage) {
    const auto bytes = readFile(save("seal.eps").string(), 1 << 26);
    const std::string text(bytes.begin(), bytes.end());
    EXPECT_EQ(text.rfind("%!PS-Adobe-3.0 EPSF-3.0", 0), 0u);
    EXPECT_NE(text.find("%%BoundingBox: 0 0 114 114"), std::string::npos);
}

// ---- the seal drawn along its curves at another size --------------------

TEST(RedrawTraced, TwiceTheSizeKeepsTheInk) {
    const raster::Bitmap& seal = startupSeal();
    const raster::Bitmap big = redrawTraced(seal, 2 * kSide, 128, {}, makeColor(0, 0, 255));
    ASSERT_EQ(big.width(), 2 * kSide);
    EXPECT_EQ(big.format(), raster::PixelFormat::Rgb555);
    raster::Bitmap halved(kSide, kSide, raster::PixelFormat::Mono1);
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x)
            if (big.pixel(2 * x, 2 * y) != clWhite) halved.setPixel(x, y, clBlack);
    EXPECT_GE(inkOverlap(halved, inkMask(seal, 128)), 0.95);
    EXPECT_EQ(dominantInk(big, 128), makeColor(0, 0, 255));
}

// ---- raster resolution --------------------------------------------------

uint32_t be32(const uint8_t* p) { return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]; }
uint32_t le32(const uint8_t* p) { return uint32_t(p[3]) << 24 | uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0]; }

TEST_F(SealExport, RastersRecordTheirResolution) {
    // 1000 px over 40 mm: 635 dpi, 25000 pixels per metre.
    const raster::Bitmap& seal = startupSeal();
    const auto bmp = encodeSealPicture(PictureKind::Bmp16, {seal, kSealMm});
    EXPECT_EQ(le32(bmp.data() + 38), 25000u);
    EXPECT_EQ(le32(bmp.data() + 42), 25000u);
    EXPECT_EQ(raster::bmpPixelsPerMetre(bmp.data(), bmp.size()), 25000);

    const auto png = encodeSealPicture(PictureKind::Png, {seal, kSealMm});
    const std::string text(png.begin(), png.end());
    const size_t at = text.find("pHYs");
    ASSERT_NE(at, std::string::npos);
    EXPECT_EQ(be32(png.data() + at + 4), 25000u);
    EXPECT_EQ(be32(png.data() + at + 8), 25000u);
    EXPECT_EQ(png[at + 12], 1);  // unit: metre

    const auto jpg = encodeSealPicture(PictureKind::Jpeg, {seal, kSealMm});
    ASSERT_EQ(std::memcmp(jpg.data() + 6, "JFIF", 5), 0);
    EXPECT_EQ(jpg[13], 1);  // dots per inch
    EXPECT_EQ(jpg[14] << 8 | jpg[15], 635);
    EXPECT_EQ(jpg[16] << 8 | jpg[17], 635);
}

// A BMP written while the seal is still being drawn: each row once its band
// is marked (bottom band first, as the file begins with it), the same bytes
// as a save of the finished seal; a drawing that fails leaves the old file.
TEST_F(SealExport, SealWrittenAsBandsFinishIsTheSameFile) {
    const raster::Bitmap& seal = startupSeal();
    auto readBytes = [](const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return std::vector<char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    };
    const int h = seal.height(), w = seal.width();
    // The half the file begins with (the bottom of a BMP, the top of a JPEG) first.
    auto halves = [&](bool bottomFirst) {
        const std::pair<int, int> top{0, h / 2}, bottom{h / 2, h};
        return bottomFirst ? std::pair{bottom, top} : std::pair{top, bottom};
    };
    for (const char* ext : {"bmp", "png", "jpg"}) {
        const PictureKind kind = pictureKindOf(std::string("x.") + ext);
        const bool bottomFirst = writtenBottomFirst(kind);
        const auto [first, second] = halves(bottomFirst);
        const fs::path out = dir_ / (std::string("streamed.") + ext);
        // "Drawn" band by band: a row's pixels appear only just before its band is marked.
        raster::Bitmap drawn(w, h, seal.format());
        raster::RowsReady ready(bottomFirst);
        SealPicture picture{drawn, kSealMm};
        picture.rowsReady = &ready;
        std::thread drawing([&] {
            for (const auto& [from, to] : {first, second}) {
                raster::copyRect(seal, 0, from, w, to - from, drawn, 0, from);
                ready.markDone(from, to);
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
        });
        saveSealPicture(out.string(), picture);
        drawing.join();
        const fs::path direct = dir_ / (std::string("direct.") + ext);
        saveSealPicture(direct.string(), {seal, kSealMm});
        EXPECT_EQ(readBytes(out), readBytes(direct)) << ext;

        // The second band never comes: the save gives up and the file is as it was.
        const std::vector<char> before = readBytes(direct);
        raster::RowsReady failing(bottomFirst);
        SealPicture failed{seal, kSealMm};
        failed.rowsReady = &failing;
        std::thread failingDrawing([&] {
            failing.markDone(first.first, first.second);
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            failing.fail();
        });
        EXPECT_THROW(saveSealPicture(direct.string(), failed), Error) << ext;
        failingDrawing.join();
        EXPECT_EQ(readBytes(direct), before) << ext;
    }
    for (const auto& entry : fs::directory_iterator(dir_))
        EXPECT_EQ(entry.path().filename().string().rfind(".orvex-save", 0), std::string::npos) << entry.path();
}

TEST(SizeForDpi, TrueSizeInPixels) {
    EXPECT_EQ(sizeForDpi(600, 40), 945);   // 944.88
    EXPECT_EQ(sizeForDpi(2400, 40), 3780);
    EXPECT_EQ(sizeForDpi(1, 1), 1);        // never below one pixel
    EXPECT_EQ(tracingSize(40), 2800);
    EXPECT_EQ(tracingSize(10), 2800);
    EXPECT_EQ(tracingSize(200), 6000);
}

// ---- one-bit TIFF -------------------------------------------------------

TEST_F(SealExport, TiffIsOneBitGroup4AtTrueSize) {
    const fs::path file = save("seal.tif");
    TIFF* tif = TIFFOpen(file.string().c_str(), "r");
    ASSERT_NE(tif, nullptr);
    uint32_t w = 0, h = 0;
    uint16_t bits = 0, samples = 0, compression = 0, photometric = 0, unit = 0;
    float xres = 0, yres = 0;
    TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &w);
    TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &h);
    TIFFGetField(tif, TIFFTAG_BITSPERSAMPLE, &bits);
    TIFFGetField(tif, TIFFTAG_SAMPLESPERPIXEL, &samples);
    TIFFGetField(tif, TIFFTAG_COMPRESSION, &compression);
    TIFFGetField(tif, TIFFTAG_PHOTOMETRIC, &photometric);
    TIFFGetField(tif, TIFFTAG_RESOLUTIONUNIT, &unit);
    TIFFGetField(tif, TIFFTAG_XRESOLUTION, &xres);
    TIFFGetField(tif, TIFFTAG_YRESOLUTION, &yres);
    EXPECT_EQ(w, static_cast<uint32_t>(kSide));
    EXPECT_EQ(h, static_cast<uint32_t>(kSide));
    EXPECT_EQ(bits, 1);
    EXPECT_EQ(samples, 1);
    EXPECT_EQ(compression, COMPRESSION_CCITTFAX4);
    EXPECT_EQ(photometric, PHOTOMETRIC_MINISWHITE);
    EXPECT_EQ(unit, RESUNIT_INCH);
    EXPECT_NEAR(xres, kSide / (kSealMm / 25.4), 0.01);
    EXPECT_NEAR(yres, kSide / (kSealMm / 25.4), 0.01);

    // Every pixel reads back as the ink mask.
    const raster::Bitmap ink = inkMask(startupSeal(), 128);
    std::vector<uint8_t> row(static_cast<size_t>(TIFFScanlineSize(tif)));
    int64_t differ = 0;
    for (uint32_t y = 0; y < h; ++y) {
        ASSERT_EQ(TIFFReadScanline(tif, row.data(), y, 0), 1);
        for (uint32_t x = 0; x < w; ++x) {
            const bool tiffInk = (row[x / 8] >> (7 - x % 8)) & 1;
            differ += tiffInk != (ink.row8(static_cast<int>(y))[x] == 0);
        }
    }
    TIFFClose(tif);
    EXPECT_EQ(differ, 0);
}

// The ink of a one-bit TIFF and its recorded resolution.
struct TiffInk {
    raster::Bitmap mask;
    float xres = 0, yres = 0;
};
TiffInk readTiff(const std::vector<uint8_t>& bytes, const fs::path& scratch) {
    writeBytes(scratch, bytes);
    TiffInk out;
    TIFF* tif = TIFFOpen(scratch.string().c_str(), "r");
    if (!tif) return out;
    uint32_t w = 0, h = 0;
    TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &w);
    TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &h);
    TIFFGetField(tif, TIFFTAG_XRESOLUTION, &out.xres);
    TIFFGetField(tif, TIFFTAG_YRESOLUTION, &out.yres);
    out.mask = raster::Bitmap(static_cast<int>(w), static_cast<int>(h), raster::PixelFormat::Mono1);
    std::vector<uint8_t> row(static_cast<size_t>(TIFFScanlineSize(tif)));
    for (uint32_t y = 0; y < h; ++y) {
        if (TIFFReadScanline(tif, row.data(), y, 0) != 1) break;
        for (uint32_t x = 0; x < w; ++x)
            if ((row[x / 8] >> (7 - x % 8)) & 1) out.mask.row8(static_cast<int>(y))[x] = 0x00;
    }
    TIFFClose(tif);
    return out;
}

double inkShare(const raster::Bitmap& mask) {
    int64_t ink = 0;
    for (int y = 0; y < mask.height(); ++y)
        for (int x = 0; x < mask.width(); ++x) ink += mask.row8(y)[x] == 0;
    return static_cast<double>(ink) / (static_cast<double>(mask.width()) * mask.height());
}

// A seal bitmap written at another dpi is redrawn along its curves; the
// redrawn picture is ink or paper, and stays so through the maker's options.
TEST_F(SealExport, RedrawnSealKeepsItsInk) {
    const double share = inkShare(inkMask(startupSeal(), 128));
    ASSERT_GT(share, 0.05);
    for (const bool negative : {false, true}) {
        SealPicture picture{startupSeal(), kSealMm};
        picture.redrawDpi = 1200;
        picture.maker.negative = negative;
        const TiffInk tiff = readTiff(encodeSealPicture(PictureKind::Tiff, picture), dir_ / "redrawn.tif");
        ASSERT_EQ(tiff.mask.width(), sizeForDpi(1200, kSealMm));
        EXPECT_NEAR(inkShare(tiff.mask), negative ? 1 - share : share, 0.01) << "negative " << negative;
        EXPECT_FLOAT_EQ(tiff.xres, 1200);
        EXPECT_FLOAT_EQ(tiff.yres, 1200);
    }
}

// ---- mirror and negative ------------------------------------------------

TEST_F(SealExport, MirroredRasterEqualsTheMirroredBitmap) {
    MakerOptions maker;
    maker.mirror = true;
    const raster::Bitmap before = startupSeal();
    const raster::Bitmap back = raster::loadBmpFile(save("mirror.bmp", maker).string());
    raster::Bitmap mirrored = startupSeal();
    retouch::mirror(mirrored);
    EXPECT_EQ(back.converted(raster::PixelFormat::Rgb555), mirrored);
    EXPECT_EQ(startupSeal(), before);  // the seal bitmap itself is untouched
}

// Distance of a pixel centre from the seal's centre, in millimetres.
double radiusMm(int x, int y) {
    const double c = kSide / 2.0, mmPerPx = kSealMm / kSide;
    return std::hypot(x + 0.5 - c, y + 0.5 - c) * mmPerPx;
}

TEST_F(SealExport, NegativeInvertsInkInsideTheOutlineOnly) {
    MakerOptions maker;
    maker.negative = true;
    maker.keepOuterPaper = true;
    const raster::Bitmap ink = inkMask(startupSeal(), 128);
    const raster::Bitmap negative = makerMask(startupSeal(), maker);
    // The start-up seal's outer line runs at 19 mm.
    int64_t inside = 0, outside = 0;
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            const double r = radiusMm(x, y);
            const bool wasInk = ink.row8(y)[x] == 0, isInk = negative.row8(y)[x] == 0;
            if (r < 18.5) {
                ASSERT_NE(isInk, wasInk) << x << "," << y;
                ++inside;
            } else if (r > 19.6) {
                ASSERT_FALSE(isInk) << x << "," << y;
                ++outside;
            }
        }
    EXPECT_GT(inside, 0);
    EXPECT_GT(outside, 0);

    maker.keepOuterPaper = false;
    const raster::Bitmap whole = makerMask(startupSeal(), maker);
    for (int y = 0; y < kSide; y += 7)
        for (int x = 0; x < kSide; x += 7) ASSERT_NE(whole.row8(y)[x], ink.row8(y)[x]);
}

TEST_F(SealExport, NegativeSvgDrawsBackInverted) {
    if (!requireTool("rsvg-convert")) return;
    MakerOptions maker;
    maker.negative = true;
    maker.keepOuterPaper = true;
    const raster::Bitmap back = drawnBack(save("negative.svg", maker));
    ASSERT_EQ(back.width(), kSide);
    EXPECT_GE(inkOverlap(back, makerMask(startupSeal(), maker)), 0.97);
    EXPECT_EQ(back.row8(0)[0], 0xFF);  // the corner stays paper
}

// A ring with a pinhole in it, as a rotation leaves: the outside must not
// leak in through the gap, and the whole ring's area is the seal's.
TEST(SealArea, BareBitmapTakesTheHullOfItsInk) {
    constexpr int n = 101;
    raster::Bitmap mask(n, n, raster::PixelFormat::Mono1);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            const double r = std::hypot(x - 50.0, y - 50.0);
            if (r >= 40 && r < 42 && !(y == 50 && x > 80)) mask.setPixel(x, y, clBlack);  // gap on the right
        }
    const std::vector<uint8_t> area = sealArea(mask, {});
    EXPECT_EQ(area[50 * n + 50], 1);       // centre
    EXPECT_EQ(area[50 * n + 89], 1);       // inside, next to the ring
    EXPECT_EQ(area[50 * n + 51 + 40], 1);  // the ring itself
    EXPECT_EQ(area[50 * n + 88], 1);       // the gap
    EXPECT_EQ(area[50 * n + 95], 0);       // just outside
    EXPECT_EQ(area[0], 0);
}

// The start-up design with its rim made of 40 pictures: the paper between the
// teeth is inside the seal.
const raster::Bitmap& pictureRimSeal(model::TSealDesign* designOut = nullptr) {
    static model::TSealDesign design = [] {
        model::TSealDesign d = startupDesign(".");
        d.border.pictureBorder = 1;
        return d;
    }();
    static const raster::Bitmap seal = [] {
        model::TSealDesign d = design;
        render::Renderer renderer(d);
        raster::Bitmap b(kSide, kSide, raster::PixelFormat::Rgb555);
        renderer.preview(b, 1);
        return b;
    }();
    if (designOut) *designOut = design;
    return seal;
}

TEST_F(SealExport, NegativeOfAPictureRimInvertsTheWholeSeal) {
    model::TSealDesign design;
    const raster::Bitmap& seal = pictureRimSeal(&design);
    const raster::Bitmap ink = inkMask(seal, 128);
    struct Case {
        const char* name;
        SealOutline outline;
        double insideMm;  // every pixel nearer the centre is inverted
    } cases[] = {
        {"design's outline", sealOutlineOf(design.outline), 18.95},
        // The hull of 40 teeth sags 19 (1 - cos(pi / 40)) = 0.06 mm between their tips.
        {"bare bitmap", {}, 18.9},
    };
    for (const Case& c : cases)
        for (const bool mirror : {false, true}) {
            MakerOptions maker;
            maker.negative = maker.keepOuterPaper = true;
            maker.mirror = mirror;
            maker.outline = c.outline;
            const raster::Bitmap negative = makerMask(seal, maker);
            int64_t kept = 0, inked = 0, inside = 0;
            for (int y = 0; y < kSide; ++y)
                for (int x = 0; x < kSide; ++x) {
                    const double r = radiusMm(x, y);
                    const int from = mirror ? kSide - 1 - x : x;
                    const bool wasInk = ink.row8(y)[from] == 0, isInk = negative.row8(y)[x] == 0;
                    if (r < c.insideMm) {
                        ++inside;
                        kept += isInk == wasInk;
                    } else if (r > 19.3) {
                        inked += isInk;
                    }
                }
            EXPECT_GT(inside, 0);
            EXPECT_EQ(kept, 0) << c.name << (mirror ? ", mirrored" : "") << ": pixels inside left as they were";
            EXPECT_EQ(inked, 0) << c.name << (mirror ? ", mirrored" : "") << ": outside ink";
        }
}

TEST(InkMask, DarkestChannelDecides) {
    raster::Bitmap picture(4, 1, raster::PixelFormat::Rgb32);
    picture.setPixel(0, 0, makeColor(255, 255, 0));    // yellow ink: a dark channel
    picture.setPixel(1, 0, makeColor(255, 200, 200));  // pale pink: paper at 128
    picture.setPixel(2, 0, makeColor(127, 127, 127));  // just below
    const raster::Bitmap mask = inkMask(picture, 128);
    EXPECT_EQ(mask.pixel(0, 0), clBlack);
    EXPECT_EQ(mask.pixel(1, 0), clWhite);
    EXPECT_EQ(mask.pixel(2, 0), clBlack);
    EXPECT_EQ(mask.pixel(3, 0), clWhite);
    EXPECT_EQ(inkMask(picture, 256).pixel(1, 0), clBlack);  // every colour but white
    EXPECT_EQ(inkMask(picture, 256).pixel(3, 0), clWhite);
}

// ---- the sheet ----------------------------------------------------------

TEST_F(SealExport, SheetPutsTheSealsCentreOnThePlacementPoint) {
    model::TSealDesign design = startupDesign(".");
    design.sheet.sheetWidthCm = 10;
    design.sheet.sheetHeightCm = 15;
    design.sheet.placementXCm = 3;
    design.sheet.placementYCm = 9;
    const TracedSeal traced = traceMask(inkMask(startupSeal(), 128), {});
    const fs::path file = dir_ / "sheet.pdf";
    writeBytes(file, encodeSheetPdf(traced, sheetPlacementOf(design), clBlack));
    const auto bytes = readFile(file.string(), 1 << 26);
    const PageMm page = pageSizeMm(std::string(bytes.begin(), bytes.end()));
    EXPECT_NEAR(page.width, 100, 0.01);
    EXPECT_NEAR(page.height, 150, 0.01);
    if (!requireTool("pdftoppm")) return;
    // 10 px per mm: the bounding box of the ink, centred on (30, 90) mm.
    ASSERT_EQ(std::system(("pdftoppm -png -singlefile -scale-to-x 1000 -scale-to-y 1500 '" + file.string() + "' '" +
                           file.string() + "'")
                              .c_str()),
              0);
    const raster::Bitmap drawn = readPngMask(file.string() + ".png");
    ASSERT_EQ(drawn.width(), 1000);
    const InkBox ink = inkBox(drawn);
    EXPECT_NEAR((ink.left + ink.right + 1) / 2.0, 300, 2);
    EXPECT_NEAR((ink.top + ink.bottom + 1) / 2.0, 900, 2);
    EXPECT_NEAR(ink.width(), 380, 6);  // the 19 mm outer line, 38 mm across
}

}  // namespace
}  // namespace orvex::io
