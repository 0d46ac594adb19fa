// orvex-cli's output for seal makers, tried through the real binary: the new
// formats by extension, --dpi, the maker options, and the sheet page.
#include <gtest/gtest.h>

#include "cli_folder.h"
#include "cli_run.h"

#include <unistd.h>

#include <png.h>

#include <cmath>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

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
// 1000 px seal bitmap. Its center picture is smoothed before tracing (the
// bitmap keeps the picture's pixel steps), so the rings outside it are held
// to the closer match.
TEST_F(ExportCli, TracedDesignLiesOnTheSealBitmap) {
    if (!orvex::io::testing::requireTool("rsvg-convert")) return;
    ASSERT_EQ(run("render '" + path("seal.svg") + "'").status, 0);
    ASSERT_EQ(run("render --size 1000 '" + path("seal.bmp") + "'").status, 0);
    auto back = orvex::io::testing::rasteriseFile(path("seal.svg"), 1000);
    ASSERT_EQ(back.width(), 1000);
    const auto bitmap = orvex::raster::loadBmpFile(path("seal.bmp"));
    orvex::raster::Bitmap ink(1000, 1000, orvex::raster::PixelFormat::Mono1);
    for (int y = 0; y < 1000; ++y)
        for (int x = 0; x < 1000; ++x)
            if (bitmap.pixel(x, y) != orvex::clWhite) ink.setPixel(x, y, orvex::clBlack);
    EXPECT_GE(orvex::io::testing::inkOverlap(back, ink), 0.85);
    // The start-up picture fills the seal up to its border lines (18.3 mm from
    // the centre: 458 px at 25 px per mm).
    for (int y = 0; y < 1000; ++y)
        for (int x = 0; x < 1000; ++x)
            if (std::hypot(x + 0.5 - 500, y + 0.5 - 500) < 450) {
                back.setPixel(x, y, orvex::clWhite);
                ink.setPixel(x, y, orvex::clWhite);
            }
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
    ASSERT_EQ(run("render --dpi 600 '" + path("seal.png") + "'").status, 0);
    const std::string png = text("seal.png");
    const size_t phys = png.find("pHYs");
    ASSERT_NE(phys, std::string::npos);
    auto be32 = [&](size_t at) {
        return uint32_t(uint8_t(png[at])) << 24 | uint32_t(uint8_t(png[at + 1])) << 16 |
               uint32_t(uint8_t(png[at + 2])) << 8 | uint8_t(png[at + 3]);
    };
    EXPECT_EQ(be32(phys + 4), 23622u);  // 600 dpi, not 600.075
    EXPECT_EQ(be32(phys + 8), 23622u);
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
        "plate x.png a.rvx",                       // a plate is a vector page
        "plate x.pdf",                             // no seal
        "plate --plate 0x10 x.pdf a.rvx",
        "plate --plate 200 x.pdf a.rvx",
        "plate x.pdf a.rvx:0",                     // copies 1..1000
        "plate --keep-outer-paper x.pdf a.rvx",    // a plate's negative keeps it anyway
        "plate --dpi 300 x.pdf a.rvx",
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

// A plate past its limits is refused before it is drawn, naming the limit;
// a seal file that cannot be read is named once.
TEST_F(ExportCli, PlateLimitsAndMissingSeals) {
    ASSERT_EQ(run("new '" + path("a.rvx") + "'").status, 0);
    const CliRun many = run("plate --plate 2000x2000 '" + path("many.pdf") + "' '" + path("a.rvx") + ":1000'" +
                            " '" + path("a.rvx") + ":1000' '" + path("a.rvx") + ":1000' '" + path("a.rvx") +
                            ":1000' '" + path("a.rvx") + ":1000' '" + path("a.rvx") + ":1'");
    EXPECT_EQ(many.status, 1);
    EXPECT_NE(many.output.find("many.pdf: На пластине 5001 оттисков, а можно не больше 5000"), std::string::npos)
        << many.output;
    const CliRun large = run("plate --plate 2000x2000 --flatten 0.0005 '" + path("large.dxf") + "' '" +
                             path("a.rvx") + ":300'");
    EXPECT_EQ(large.status, 1);
    EXPECT_NE(large.output.find("large.dxf: Файл пластины вышел бы около "), std::string::npos) << large.output;
    EXPECT_NE(large.output.find("а можно не больше 128 МБ"), std::string::npos) << large.output;
    EXPECT_FALSE(fs::exists(path("many.pdf")));
    EXPECT_FALSE(fs::exists(path("large.dxf")));

    const CliRun missing = run("plate '" + path("p.pdf") + "' '" + path("missing.rvx") + ":2'");
    EXPECT_EQ(missing.status, 1);
    const std::string name = "missing.rvx";
    const size_t first = missing.output.find(name);
    ASSERT_NE(first, std::string::npos) << missing.output;
    EXPECT_EQ(missing.output.find(name, first + 1), std::string::npos) << missing.output;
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

// Twelve seals of three designs (a 40 mm circle, a 30 x 18 mm rectangle, a
// 42 mm seal with a picture rim) on a 200 x 150 mm plate: ezdxf finds each
// cut line where orvex-cli says it put the copy, none overlapping, all on the
// plate; Ghostscript draws the PDF's cut lines at the same places.
TEST_F(ExportCli, PlateOfTwelveSeals) {
    using namespace orvex::io::testing;
    if (!requireEzdxf() || !requireTool("gs")) return;
    ASSERT_EQ(run("new '" + path("a.rvx") + "'").status, 0);
    ASSERT_EQ(run("set '" + path("a.rvx") + "' '" + path("b.rvx") +
                  "' outline.outlineKind=5 outline.outlineRadiusX=15 outline.outlineRadiusY=9")
                  .status,
              0);
    ASSERT_EQ(run("set '" + path("a.rvx") + "' '" + path("c.rvx") +
                  "' border.pictureBorder=1 outline.formSizeMm=42 outline.outlineRadius=20")
                  .status,
              0);
    const std::string seals = " '" + path("a.rvx") + ":4' '" + path("b.rvx") + ":4' '" + path("c.rvx") + ":4'";
    const CliRun dxfRun = run("plate --plate 200x150 '" + path("plate.dxf") + "'" + seals);
    ASSERT_EQ(dxfRun.status, 0) << dxfRun.output;
    const CliRun pdfRun = run("plate --plate 200x150 '" + path("plate.pdf") + "'" + seals);
    ASSERT_EQ(pdfRun.status, 0) << pdfRun.output;
    EXPECT_EQ(pdfRun.output, dxfRun.output);

    // The printed centres, from the plate's top-left corner.
    struct Centre {
        double x, y;
    };
    std::vector<Centre> centres;
    std::istringstream lines(dxfRun.output);
    std::string line;
    std::getline(lines, line);  // the heading
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        std::string name, copy, x, y;
        words >> name >> copy >> x >> y;
        centres.push_back({cNumber(x), cNumber(y)});
    }
    ASSERT_EQ(centres.size(), 12u);

    std::vector<DxfFacts::Entity> cuts;
    int marks = 0, engraved = 0;
    for (const auto& e : readDxf(path("plate.dxf")).entities) {
        if (e.layer == "CUT") cuts.push_back(e);
        marks += e.layer == "MARKS";
        engraved += e.layer == "ENGRAVE";
    }
    ASSERT_EQ(cuts.size(), 12u);
    EXPECT_EQ(marks, 12);  // a cross of two strokes and a circle in each corner
    EXPECT_GT(engraved, 12);
    for (size_t i = 0; i < cuts.size(); ++i) {
        const auto& c = cuts[i];
        EXPECT_TRUE(c.closed);
        // DXF's y runs upwards from the plate's bottom edge.
        EXPECT_NEAR((c.x0 + c.x1) / 2, centres[i].x, 0.05) << i;
        EXPECT_NEAR(150 - (c.y0 + c.y1) / 2, centres[i].y, 0.05) << i;
        EXPECT_GE(c.x0, 6 - 0.05);
        EXPECT_GE(c.y0, 6 - 0.05);
        EXPECT_LE(c.x1, 200 - 6 + 0.05);
        EXPECT_LE(c.y1, 150 - 6 + 0.05);
        for (size_t j = 0; j < i; ++j) {
            const auto& d = cuts[j];
            const bool apart = c.x0 >= d.x1 + 3 - 0.05 || d.x0 >= c.x1 + 3 - 0.05 || c.y0 >= d.y1 + 3 - 0.05 ||
                               d.y0 >= c.y1 + 3 - 0.05;
            EXPECT_TRUE(apart) << i << " overlaps " << j;
        }
    }

    // The PDF drawn at 10 px per mm: each cut line crosses the row through its
    // centre at its box's left and right edge.
    const std::string png = path("plate.png");
    ASSERT_EQ(std::system(("gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=png16m -r254 -o '" + png + "' '" +
                           path("plate.pdf") + "'")
                              .c_str()),
              0);
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_file(&image, png.c_str()));
    image.format = PNG_FORMAT_RGB;
    std::vector<uint8_t> px(PNG_IMAGE_SIZE(image));
    ASSERT_TRUE(png_image_finish_read(&image, nullptr, px.data(), 0, nullptr));
    ASSERT_EQ(image.width, 2000u);
    auto redNear = [&](double xMm, double yMm) {
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -2; dx <= 2; ++dx) {
                const int x = static_cast<int>(xMm * 10) + dx, y = static_cast<int>(yMm * 10) + dy;
                if (x < 0 || y < 0 || x >= 2000 || y >= 1500) continue;
                const uint8_t* p = px.data() + (static_cast<size_t>(y) * 2000 + x) * 3;
                if (p[0] > 150 && p[1] < 120 && p[2] < 120) return true;
            }
        return false;
    };
    for (size_t i = 0; i < cuts.size(); ++i) {
        EXPECT_TRUE(redNear(cuts[i].x0, centres[i].y)) << i;
        EXPECT_TRUE(redNear(cuts[i].x1, centres[i].y)) << i;
    }

    // Too many for the plate: refused, saying how many fit.
    const CliRun full = run("plate --plate 100x100 '" + path("full.pdf") + "' '" + path("a.rvx") + ":40'");
    EXPECT_EQ(full.status, 1);
    EXPECT_NE(full.output.find("помещается 4 из 40"), std::string::npos) << full.output;
    EXPECT_FALSE(fs::exists(path("full.pdf")));
}

}  // namespace

namespace {

class ProofCli : public CliFolderTest {
protected:
    ProofCli() : CliFolderTest("proof-cli") {}
    // The page's text as pdftotext gives it back, and how many pages it has.
    std::pair<std::string, std::string> read(const std::string& name) const {
        const auto [s1, text] = orvex::io::testing::runCommand("pdftotext -enc UTF-8 '" + path(name) + "' -");
        const auto [s2, info] = orvex::io::testing::runCommand("pdfinfo '" + path(name) + "'");
        EXPECT_EQ(s1 | s2, 0) << text << info;
        return {text, info};
    }
};

// The proof of a design: the shop from the setting unless --shop names it,
// the order and the client from the command line, today's date.
TEST_F(ProofCli, ProofOfADesign) {
    if (!orvex::io::testing::requireTool("pdftotext") || !orvex::io::testing::requireTool("pdfinfo")) return;
    ASSERT_EQ(run("new '" + path("d.rvx") + "'").status, 0);
    const std::string design = " '" + path("d.rvx") + "' ";
    const CliRun r = runShell("ORVEX_SHOP_NAME='Штамп у дома' '" ORVEX_CLI "' proof" + design + "'" + path("p.pdf") +
                              "' --order 17 --client 'ИП Петров'");
    ASSERT_EQ(r.status, 0) << r.output;
    char today[16];
    const std::time_t now = std::time(nullptr);
    std::strftime(today, sizeof today, "%d.%m.%Y", std::localtime(&now));
    const auto [text, info] = read("p.pdf");
    for (const std::string& said : std::vector<std::string>{"Макет для согласования", "Штамп у дома", "Заказ № 17",
                                                             "ИП Петров", "Ø 38 мм", today,
                                                             "Макет согласован: ________ (подпись, дата)"})
        EXPECT_NE(text.find(said), std::string::npos) << said << "\n" << text;
    EXPECT_EQ(text.find("Шаблон"), std::string::npos) << "a plain design has no template:\n" << text;
    EXPECT_NE(info.find("Pages:"), std::string::npos);

    const CliRun shop = runShell("ORVEX_SHOP_NAME='Штамп у дома' '" ORVEX_CLI "' proof" + design + "'" +
                                 path("s.pdf") + "' --shop 'Печати на Ленина'");
    ASSERT_EQ(shop.status, 0) << shop.output;
    const std::string shopText = read("s.pdf").first;
    EXPECT_NE(shopText.find("Печати на Ленина"), std::string::npos) << shopText;
    EXPECT_EQ(shopText.find("Штамп у дома"), std::string::npos) << shopText;

    for (const std::string& args : std::vector<std::string>{"proof" + design + "'" + path("x.png") + "'", "proof" + design,
                                   "proof" + design + "'" + path("x.pdf") + "' --order"}) {
        const CliRun bad = run(args);
        EXPECT_EQ(bad.status, 2) << args << "\n" << bad.output;
    }
    EXPECT_FALSE(fs::exists(path("x.png")) || fs::exists(path("x.pdf")));

    // A ring text too long for its ring is said, as render says it.
    ASSERT_EQ(run("set" + design + "'" + path("long.rvx") + "' 'upperText=" + std::string(90, 'W') + "'").status, 0);
    const CliRun squeezed = run("proof '" + path("long.rvx") + "' '" + path("long.pdf") + "'");
    EXPECT_EQ(squeezed.status, 0) << squeezed.output;
    EXPECT_NE(squeezed.output.find("long.rvx: Верхняя строка 1 не помещается"), std::string::npos) << squeezed.output;
}

// batch --proof: a proof per row made, named by the output's pattern, with
// the template's name and the row's values.
TEST_F(ProofCli, BatchWritesAProofPerRow) {
    if (!orvex::io::testing::requireTool("pdftotext") || !orvex::io::testing::requireTool("pdfinfo")) return;
    {
        std::ofstream f(path("clients.csv"));
        f << "Название;ИНН;Город;ОГРН\n"
             "РОМАШКА;7707083893;Тверь;1027700132195\n"
             "ЛЮТИК;500100732259;Тула\n";  // a cell short: neither its output nor its proof
    }
    const CliRun r = run("batch 'Печать организации' '" + path("clients.csv") + "' '" + path("out") +
                         "/{ИНН}.png' --size 300 --proof '" + path("proofs") + "/{ИНН}.pdf' --shop 'Штамп у дома'");
    EXPECT_EQ(r.status, 1) << r.output;
    ASSERT_TRUE(fs::exists(path("out/7707083893.png"))) << r.output;
    ASSERT_TRUE(fs::exists(path("proofs/7707083893.pdf"))) << r.output;
    EXPECT_FALSE(fs::exists(path("proofs/500100732259.pdf")));
    const std::string text = read("proofs/7707083893.pdf").first;
    for (const char* said : {"Печать организации", "РОМАШКА", "7707083893", "Тверь", "1027700132195", "Штамп у дома",
                             "Макет согласован"})
        EXPECT_NE(text.find(said), std::string::npos) << said << "\n" << text;

    const CliRun png = run("batch 'Печать организации' '" + path("clients.csv") + "' '" + path("o") +
                           "/{ИНН}.png' --proof '" + path("p") + "/{ИНН}.png'");
    EXPECT_EQ(png.status, 2) << png.output;
    const CliRun lacking = run("batch 'Печать организации' '" + path("clients.csv") + "' '" + path("o") +
                               "/{ИНН}.png' --proof '" + path("p") + "/{Клиент}.pdf'");
    EXPECT_EQ(lacking.status, 1) << lacking.output;
    EXPECT_NE(lacking.output.find("«Клиент»"), std::string::npos) << lacking.output;
    EXPECT_FALSE(fs::exists(path("o")) || fs::exists(path("p")));
}

}  // namespace
