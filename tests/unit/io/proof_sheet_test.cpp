// The client's proof, read back as the client's reader and printer see it:
// poppler's pdfinfo and pdftotext for the page and its words, pdftoppm at
// 300 dpi for the true size of the seal on it.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "core/base/error.h"
#include "core/geometry/outline.h"
#include "core/io/batch.h"
#include "core/io/proof_sheet.h"
#include "core/io/seal_picture.h"
#include "core/io/startup_picture.h"
#include "core/raster/mask.h"
#include "core/render/renderer.h"
#include "export_tools.h"

namespace orvex::io {
namespace {

namespace fs = std::filesystem;
using namespace orvex::io::testing;

constexpr double kMmPerPixel300 = 25.4 / 300;

// A traced seal of one rectangle of ink, widthMm x heightMm, at (1, 1) mm in
// a picture whose shorter side spans sideMm.
TracedSeal inkRectangle(double widthMm, double heightMm, double sideMm) {
    TracedSeal t;
    t.width = t.height = 1000;
    const double u = 1000 / sideMm;
    t.ops = {TracedSeal::Op::Move, TracedSeal::Op::Line, TracedSeal::Op::Line, TracedSeal::Op::Line,
             TracedSeal::Op::Close};
    t.points = {{u, u}, {u * (1 + widthMm), u}, {u * (1 + widthMm), u * (1 + heightMm)}, {u, u * (1 + heightMm)}};
    return t;
}

bool overlaps(const ProofBox& a, const ProofBox& b, double gap) {
    return a.left < b.right() + gap && b.left < a.right() + gap && a.top < b.bottom() + gap && b.top < a.bottom() + gap;
}

// The enlargement is the largest that fits, beside the true-size seal or
// under it, never nearer to it than the clear margin, always on the page.
TEST(ProofLayout, EnlargesAsMuchAsThePageHolds) {
    struct Case {
        double w, h, side;
        int scale;
        bool beside;
    } const cases[] = {
        {10, 10, 12, 3, true},   // a small round seal
        {40, 40, 42, 3, true},   // the common 40 mm seal still takes 3:1
        {41, 41, 42, 2, true},
        {58, 22, 60, 2, false},  // a wide rectangle goes under
        {50, 15, 52, 3, false},
        {80, 80, 82, 0, false},  // large enough to read at 1:1
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h));
        const ProofLayout l = proofLayout(inkRectangle(c.w, c.h, c.side), c.side);
        EXPECT_NEAR(l.trueSize.width, c.w, 1e-6);
        EXPECT_NEAR(l.trueSize.height, c.h, 1e-6);
        EXPECT_EQ(l.scale, c.scale);
        if (c.scale == 0) continue;
        EXPECT_NEAR(l.enlarged.width, c.scale * c.w, 1e-6);
        EXPECT_EQ(l.enlarged.top == l.trueSize.top, c.beside);
        EXPECT_FALSE(overlaps(l.enlarged, l.trueSize, kProofClearMm));
        EXPECT_GE(l.enlarged.left, 20 - 1e-9);
        EXPECT_LE(l.enlarged.right(), kProofPageWidthMm - 20 + 1e-9);
    }
    EXPECT_THROW(proofLayout(inkRectangle(171, 10, 180), 180), Error);  // wider than the margins
    EXPECT_THROW(proofLayout(TracedSeal{}, 40), Error);                  // no ink at all
}

model::TSealDesign withOutline(uint8_t kind, double r, double rx, double ry, int formSize = 40) {
    model::TSealDesign d = startupDesign(".");
    d.outline.outlineKind = kind;
    d.outline.formSizeMm = formSize;
    d.outline.outlineRadius = r;
    d.outline.outlineRadiusX = rx;
    d.outline.outlineRadiusY = ry;
    if (kind == model::kOutlineRectangle) geometry::buildRectangle(d.outline);
    if (kind == model::kOutlinePolygon) geometry::buildRegularPolygon(d.outline, geometry::kTypedStartIndex);
    geometry::getradius(d);
    return d;
}

TEST(ProofText, SealSizeFollowsTheOutlineKind) {
    struct Case {
        model::TSealDesign design;
        const char* text;
    } const cases[] = {
        {withOutline(model::kOutlineCircle, 19, 0, 0), "Ø 38 мм"},
        {withOutline(model::kOutlineCircle, 19.25, 0, 0), "Ø 38,5 мм"},
        {withOutline(model::kOutlineEllipse, 0, 15, 15), "Ø 30 мм"},
        {withOutline(model::kOutlineEllipse, 0, 20, 10), "40 × 20 мм"},
        {withOutline(model::kOutlineRectangle, 0, 29, 11, 60), "58 × 22 мм"},
        {withOutline(model::kOutlinePolygon, 10, 0, 0), "17,3 × 15 мм"},  // a triangle, point up
        {withOutline(model::kOutlineNone, 0, 0, 0, 45), "45 × 45 мм"},
    };
    for (const Case& c : cases) EXPECT_EQ(sealSizeText(c.design), c.text);
}

TEST(ProofText, DateIsDayMonthYear) {
    std::tm day{};
    day.tm_year = 2026 - 1900, day.tm_mon = 2, day.tm_mday = 5, day.tm_hour = 12;
    EXPECT_EQ(proofDate(std::mktime(&day)), "05.03.2026");
}

// Each row's proof is named by the output's rules, checked as the output's
// name is: columns the header lacks, names another row (or the output) has.
TEST(BatchProof, NamedByTheOutputsRules) {
    EXPECT_THROW(BatchPlanner({"ИНН"}, {}, "out/{ИНН}.png", {}, "proofs/{Город}.pdf"), Error);
    BatchPlanner planner({"ИНН", "Город"}, {}, "out/{ИНН}.png", {}, "proofs/{Город}.pdf");
    BatchJob job;
    BatchProblem problem;
    ASSERT_TRUE(planner.plan({2, {"7707", "Тверь/Центр"}}, job, problem));
    EXPECT_EQ(job.output, "out/7707.png");
    EXPECT_EQ(job.proof, "proofs/Тверь_Центр.pdf");
    EXPECT_FALSE(planner.plan({3, {"7708", "Тверь/Центр"}}, job, problem));
    EXPECT_NE(problem.message.find("«proofs/Тверь_Центр.pdf» уже у строки 2"), std::string::npos) << problem.message;
    ASSERT_TRUE(planner.plan({4, {"7708", "Тула"}}, job, problem)) << problem.message;  // line 3 took no name
    BatchPlanner same({"ИНН"}, {}, "{ИНН}.pdf", {}, "{ИНН}.pdf");
    EXPECT_FALSE(same.plan({2, {"1"}}, job, problem));
    BatchPlanner none({"ИНН"}, {}, "{ИНН}.pdf");
    ASSERT_TRUE(none.plan({2, {"1"}}, job, problem));
    EXPECT_EQ(job.proof, "");
}

// A grey page from pdftoppm: ink where darker than mid-grey.
struct Grey {
    int width = 0, height = 0;
    std::string pixels;
    bool ink(int x, int y) const { return static_cast<unsigned char>(pixels[static_cast<size_t>(y) * width + x]) < 128; }
};
Grey readPgm(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::string magic;
    int maxValue = 0;
    Grey g;
    in >> magic >> g.width >> g.height >> maxValue;
    in.get();
    g.pixels.resize(static_cast<size_t>(g.width) * g.height);
    in.read(g.pixels.data(), static_cast<std::streamsize>(g.pixels.size()));
    if (magic != "P5" || !in) return {};
    return g;
}

// The ink's extent in millimetres within a box of the page (millimetres).
struct Extent {
    double width = 0, height = 0;
};
Extent inkExtentMm(const Grey& g, const ProofBox& box) {
    const int x0 = std::max(0, static_cast<int>(box.left / kMmPerPixel300));
    const int y0 = std::max(0, static_cast<int>(box.top / kMmPerPixel300));
    const int x1 = std::min(g.width, static_cast<int>(box.right() / kMmPerPixel300));
    const int y1 = std::min(g.height, static_cast<int>(box.bottom() / kMmPerPixel300));
    int left = x1, right = -1, top = y1, bottom = -1;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            if (g.ink(x, y)) left = std::min(left, x), right = std::max(right, x), top = std::min(top, y), bottom = y;
    if (right < 0) return {};
    return {(right - left + 1) * kMmPerPixel300, (bottom - top + 1) * kMmPerPixel300};
}

ProofBox widened(const ProofBox& b, double by) { return {b.left - by, b.top - by, b.width + 2 * by, b.height + 2 * by}; }

struct Made {
    fs::path folder;
    fs::path pdf;
    ProofLayout layout;
};

// The design's proof as orvex-cli writes it: rendered at the tracing size,
// traced with the default settings.
Made makeProof(const model::TSealDesign& design, const ProofFields& fields, const std::string& name) {
    char folder[] = "/tmp/orvex-proof-XXXXXX";
    EXPECT_NE(mkdtemp(folder), nullptr);
    model::TSealDesign drawn = design;
    const int side = tracingSize(design.outline.formSizeMm);
    raster::Bitmap seal(side, side, raster::PixelFormat::Rgb555);
    render::Renderer renderer(drawn);
    EXPECT_TRUE(renderer.preview(seal, 1));
    const TracedSeal traced = traceMask(inkMask(seal, MakerOptions{}.inkThreshold), TraceSettings{});
    Made m{folder, fs::path(folder) / (name + ".pdf"), proofLayout(traced, design.outline.formSizeMm)};
    writeBytes(m.pdf, encodeProofSheet(design, traced, fields));
    return m;
}

class ProofPage : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* tool : {"pdfinfo", "pdftotext", "pdftoppm"})
            if (!requireTool(tool)) GTEST_SKIP();
    }
    void TearDown() override {
        for (const fs::path& f : made_) fs::remove_all(f);
    }
    Made make(const model::TSealDesign& design, const ProofFields& fields, const std::string& name) {
        Made m = makeProof(design, fields, name);
        made_.push_back(m.folder);
        return m;
    }

private:
    std::vector<fs::path> made_;
};

// One A4 page that says everything the client signs, in searchable text.
TEST_F(ProofPage, HoldsTheTextsOnOneA4Page) {
    ProofFields fields;
    fields.shop = "ООО «Штамп-Сервис»";
    fields.date = "14.12.2026";
    fields.order = "A-1702";
    fields.client = "ИП Иванов Иван Иванович";
    fields.templateName = "Печать организации";
    fields.values = {{"Название", "ООО \"РОМАШКА\""}, {"ИНН", "7707083893"}, {"Город", "г. Тула,\nЦентр"}};
    const Made m = make(withOutline(model::kOutlineCircle, 19, 0, 0), fields, "texts");

    const auto [infoStatus, info] = runCommand("pdfinfo '" + m.pdf.string() + "'");
    ASSERT_EQ(infoStatus, 0) << info;
    EXPECT_TRUE(std::regex_search(info, std::regex(R"(\nPages: +1\n)"))) << info;
    EXPECT_TRUE(std::regex_search(info, std::regex(R"(\nPage size: +595.276 x 841.89 pts \(A4\))"))) << info;
    const auto [fontStatus, fonts] = runCommand("pdffonts '" + m.pdf.string() + "'");
    EXPECT_NE(fonts.find("LiberationSans"), std::string::npos) << fonts;
    EXPECT_EQ(fonts.find(" no "), std::string::npos) << "every font embedded:\n" << fonts;

    const auto [status, text] = runCommand("pdftotext -enc UTF-8 '" + m.pdf.string() + "' -");
    ASSERT_EQ(status, 0) << text;
    for (const char* said : {"Макет для согласования", "ООО «Штамп-Сервис»", "14.12.2026", "A-1702",
                             "ИП Иванов Иван Иванович", "Печать организации", "Название", "ООО \"РОМАШКА\"",
                             "7707083893", "г. Тула, Центр", "Ø 38 мм", "увеличено 3:1",
                             "Макет согласован: ________ (подпись, дата)"})
        EXPECT_NE(text.find(said), std::string::npos) << said << "\n" << text;
}

// Printed at 100 %, the true-size seal measures the design's size, and the
// enlargement as many times that; the size written beside it agrees.
TEST_F(ProofPage, TrueSizeSealMeasuresTheDesignsSize) {
    struct Case {
        model::TSealDesign design;
        const char* name;
        double width, height;
        const char* sizeText;
    } const cases[] = {
        {withOutline(model::kOutlineCircle, 19, 0, 0), "round", 38, 38, "Ø 38 мм"},
        {withOutline(model::kOutlineRectangle, 0, 29, 11, 60), "rectangle", 58, 22, "58 × 22 мм"},
    };
    ProofFields fields;
    fields.date = "01.01.2027";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(sealSizeText(c.design), c.sizeText);
        const Made m = make(c.design, fields, c.name);
        const fs::path page = m.folder / "page";
        const auto [status, out] =
            runCommand("pdftoppm -r 300 -gray -singlefile '" + m.pdf.string() + "' '" + page.string() + "'");
        ASSERT_EQ(status, 0) << out;
        const Grey g = readPgm(page.string() + ".pgm");
        ASSERT_GT(g.width, 0);
        // Everything within the clear margin round the seal is the seal's.
        const Extent one = inkExtentMm(g, widened(m.layout.trueSize, kProofClearMm - 0.5));
        EXPECT_NEAR(one.width, c.width, 0.1);
        EXPECT_NEAR(one.height, c.height, 0.1);
        ASSERT_GT(m.layout.scale, 0);
        const Extent big = inkExtentMm(g, widened(m.layout.enlarged, kProofClearMm - 0.5));
        EXPECT_NEAR(big.width, c.width * m.layout.scale, 0.1 * m.layout.scale);
        EXPECT_NEAR(big.height, c.height * m.layout.scale, 0.1 * m.layout.scale);
    }
}

}  // namespace
}  // namespace orvex::io
