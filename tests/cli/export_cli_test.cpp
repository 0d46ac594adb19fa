// orvex-cli's output for seal makers, tried through the real binary: the new
// formats by extension, --dpi, the maker options, and the sheet page.
#include <gtest/gtest.h>

#include "cli_folder.h"
#include "cli_run.h"

#include <unistd.h>

#include <filesystem>
#include <string>

#include "core/base/files.h"
#include "core/raster/bmp_codec.h"
#include "../unit/io/export_tools.h"

namespace {

namespace fs = std::filesystem;
using orvex::io::testing::pageSizeMm;

class ExportCli : public CliFolderTest {
protected:
    ExportCli() : CliFolderTest("export-cli") {}
    std::string text(const std::string& name) const {
        const auto b = orvex::readFile(path(name), 1 << 26);
        return std::string(b.begin(), b.end());
    }
};

TEST_F(ExportCli, VectorFilesHaveTheSealsPage) {
    for (const char* name : {"seal.svg", "seal.pdf", "seal.eps"}) {
        const CliRun r = run("render --size 800 '" + path(name) + "'");
        ASSERT_EQ(r.status, 0) << name << "\n" << r.output;
        const auto page = pageSizeMm(text(name));
        EXPECT_NEAR(page.width, 40, 0.01) << name;
        EXPECT_NEAR(page.height, 40, 0.01) << name;
    }
}

// The default trace of a design (2800 px) drawn back at 1000 px lies on the
// 1000 px seal bitmap.
TEST_F(ExportCli, TracedDesignLiesOnTheSealBitmap) {
    if (!orvex::io::testing::requireTool("rsvg-convert")) return;
    ASSERT_EQ(run("render '" + path("seal.svg") + "'").status, 0);
    ASSERT_EQ(run("render --size 1000 '" + path("seal.bmp") + "'").status, 0);
    const auto back = orvex::io::testing::rasteriseFile(path("seal.svg"), 1000);
    ASSERT_EQ(back.width(), 1000);
    const auto bitmap = orvex::raster::loadBmpFile(path("seal.bmp"));
    orvex::raster::Bitmap ink(1000, 1000, orvex::raster::PixelFormat::Mono1);
    for (int y = 0; y < 1000; ++y)
        for (int x = 0; x < 1000; ++x)
            if (bitmap.pixel(x, y) != orvex::clWhite) ink.setPixel(x, y, orvex::clBlack);
    EXPECT_GE(orvex::io::testing::inkOverlap(back, ink), 0.9);
}

TEST_F(ExportCli, DpiSetsTheSizeAndTheRecordedResolution) {
    ASSERT_EQ(run("render --dpi 600 '" + path("seal.bmp") + "'").status, 0);
    const auto bytes = orvex::readFile(path("seal.bmp"), 1 << 26);
    const auto seal = orvex::raster::decodeBmp(bytes);
    EXPECT_EQ(seal.width(), 945);  // 600 dpi over 40 mm
    // 600 dpi as asked (23622 px/m), not as 945 whole pixels round it (23625).
    EXPECT_EQ(orvex::raster::bmpPixelsPerMetre(bytes.data(), bytes.size()), 23622);
    ASSERT_EQ(run("render --dpi 2400 --mirror --negative --keep-outer-paper '" + path("seal.tif") + "'").status, 0);
    EXPECT_GT(fs::file_size(path("seal.tif")), 100u);
    ASSERT_EQ(run("render --dpi 1200 '" + path("seal.jpg") + "'").status, 0);
    const auto jpeg = orvex::readFile(path("seal.jpg"), 1 << 26);
    ASSERT_GT(jpeg.size(), 18u);  // JFIF: units 1 (dpi) at byte 13, X density at 14
    EXPECT_EQ(jpeg[13], 1);
    EXPECT_EQ(jpeg[14] * 256 + jpeg[15], 1200);
}

// A retouched seal keeps its true size: the density orvex wrote into its BMP.
TEST_F(ExportCli, RetouchReadsTheTrueSizeFromTheBmp) {
    ASSERT_EQ(run("render --size 500 '" + path("seal.bmp") + "'").status, 0);
    ASSERT_EQ(run("retouch '" + path("seal.bmp") + "' '" + path("r.svg") + "' --seed 7 rotate:10").status, 0);
    EXPECT_NEAR(pageSizeMm(text("r.svg")).width, 40, 0.01);
    ASSERT_EQ(run("retouch '" + path("seal.bmp") + "' '" + path("r.pdf") + "' --form-size 30 mirror").status, 0);
    EXPECT_NEAR(pageSizeMm(text("r.pdf")).width, 30, 0.01);
    // --dpi redraws the retouched seal along its curves.
    ASSERT_EQ(run("retouch '" + path("seal.bmp") + "' '" + path("big.bmp") + "' --dpi 1270 --trace-corners 0.5").status,
              0);
    EXPECT_EQ(orvex::raster::loadBmpFile(path("big.bmp")).width(), 2000);
}

TEST_F(ExportCli, SheetIsATrueSizePdfPage) {
    ASSERT_EQ(run("new '" + path("d.rvx") + "'").status, 0);
    ASSERT_EQ(run("set '" + path("d.rvx") + "' '" + path("e.rvx") + "' sheet.sheetWidthCm=14.8 sheet.sheetHeightCm=21").status,
              0);
    const CliRun r = run("sheet --design '" + path("e.rvx") + "' --size 1000 '" + path("sheet.pdf") + "'");
    ASSERT_EQ(r.status, 0) << r.output;
    const auto page = pageSizeMm(text("sheet.pdf"));
    EXPECT_NEAR(page.width, 148, 0.01);
    EXPECT_NEAR(page.height, 210, 0.01);
    ASSERT_EQ(run("render --size 400 '" + path("seal.bmp") + "'").status, 0);
    ASSERT_EQ(run("sheet --seal '" + path("seal.bmp") + "' '" + path("s2.pdf") + "'").status, 0);
    EXPECT_NEAR(pageSizeMm(text("s2.pdf")).width, 210, 0.01);
}

TEST_F(ExportCli, HelpListsTheMakersOptions) {
    for (const char* command : {"render", "retouch"}) {
        const std::string help = run(std::string(command) + " --help").output;
        for (const char* option : {"--dpi", "--mirror", "--negative", "--keep-outer-paper", "--ink-threshold",
                                   "--trace-corners", "--trace-speckle", "--trace-tolerance", ".svg", ".tif"})
            EXPECT_NE(help.find(option), std::string::npos) << command << " " << option;
    }
    EXPECT_NE(run("sheet --help").output.find("--trace-corners"), std::string::npos);
    EXPECT_NE(run("--help").output.find("orvex-cli sheet"), std::string::npos);
}

TEST_F(ExportCli, UsageErrorsExitTwoAndWriteNothing) {
    const char* cases[] = {
        "render --dpi 600 x.svg",                  // a vector page has no dpi
        "render --dpi 0 x.png",
        "render --dpi 600 --size 900 x.png",       // two sizes
        "render --dpi 7000 x.tif",                 // beyond 10000 px
        "render --keep-outer-paper x.png",         // needs --negative
        "render --trace-corners 2 x.svg",          // beyond 4/3
        "render --trace-speckle -1 x.svg",
        "render --trace-corners 1 x.png",          // tracing needs a vector output
        "render --ink-threshold 0 x.tif",
        "render x.gif",
        "render --cut-line x.png",                 // a cut line is a vector
        "render --paper x.dxf",                    // DXF has no paper
        "render --bits 1 x.png",                   // bits are BMP's
        "render --bits 8 x.bmp",
        "render --flatten 0 x.dxf",
        "render --dxf-version R14 x.dxf",
        "render --flatten 0.1 x.svg",              // flattening is DXF's
        "render --cut-offset 11 x.svg",
        "sheet x.png",                             // the sheet is a PDF
        "sheet",
    };
    for (const char* args : cases) {
        const CliRun r = run(args, dir_);
        EXPECT_EQ(r.status, 2) << args << "\n" << r.output;
        EXPECT_FALSE(r.output.empty()) << args;
    }
    EXPECT_TRUE(fs::is_empty(dir_));
}

// The aged-seal laser command: redrawn at 1200 dpi, mirrored, negative
// inside the seal. The 1-bit BMP is the same mask as the TIFF, readable here.
TEST_F(ExportCli, LaserNegativeOfAnAgedSeal) {
    ASSERT_EQ(run("render --size 1000 '" + path("seal.bmp") + "'").status, 0);
    const std::string laser = " --seed 3 --dpi 1200 --mirror --negative --keep-outer-paper auto";
    ASSERT_EQ(run("retouch '" + path("seal.bmp") + "' '" + path("laser.tif") + "'" + laser).status, 0);
    EXPECT_GT(fs::file_size(path("laser.tif")), 20000u);  // an all-paper or all-ink TIFF is a few hundred bytes
    const CliRun r = run("retouch '" + path("seal.bmp") + "' '" + path("laser.bmp") + "'" + laser);
    ASSERT_EQ(r.status, 0) << r.output;
    const auto bytes = orvex::readFile(path("laser.bmp"), 1 << 26);
    EXPECT_EQ(bytes[28], 1);  // bits per pixel
    EXPECT_EQ(orvex::raster::bmpPixelsPerMetre(bytes.data(), bytes.size()), 47244);  // 1200 dpi
    const auto mask = orvex::raster::decodeBmp(bytes);
    ASSERT_EQ(mask.width(), 1890);
    int64_t ink = 0;
    for (int y = 0; y < mask.height(); ++y)
        for (int x = 0; x < mask.width(); ++x) ink += mask.pixel(x, y) != orvex::clWhite;
    const double share = double(ink) / (double(mask.width()) * mask.height());
    // Inside the 38 mm circle most paper became ink; outside nothing did.
    EXPECT_GT(share, 0.5);
    EXPECT_LT(share, 0.7854 * 0.95 * 0.95);
    EXPECT_EQ(mask.pixel(0, 0), orvex::clWhite);
}

TEST_F(ExportCli, BmpBitsFollowTheDpiUnlessAsked) {
    struct Case {
        const char* options;
        int bits;
    } cases[] = {{"--size 400", 16}, {"--dpi 300", 1}, {"--dpi 300 --bits 16", 16}, {"--size 400 --bits 1", 1}};
    for (const Case& c : cases) {
        ASSERT_EQ(run(std::string("render ") + c.options + " '" + path("b.bmp") + "'").status, 0) << c.options;
        EXPECT_EQ(orvex::readFile(path("b.bmp"), 1 << 26)[28], c.bits) << c.options;
    }
}

TEST_F(ExportCli, DxfWithACutLine) {
    const CliRun r = run("render --cut-line --cut-offset 0.5 --dxf-version R12 '" + path("seal.dxf") + "'");
    ASSERT_EQ(r.status, 0) << r.output;
    const std::string dxf = text("seal.dxf");
    EXPECT_NE(dxf.find("AC1009"), std::string::npos);
    EXPECT_NE(dxf.find("\nCUT\n"), std::string::npos);
    EXPECT_NE(dxf.find("\nENGRAVE\n"), std::string::npos);
}

}  // namespace
