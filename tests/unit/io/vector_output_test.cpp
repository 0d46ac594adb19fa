// The vector files a stamp shop opens, checked with the programs it opens them
// in: Ghostscript measures where EPS and PDF put the ink, ezdxf (Debian's
// python3-ezdxf) reads the DXF, and the SVG's path data is read as text.
#include <gtest/gtest.h>
#include <unistd.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <regex>
#include <sstream>

#include "core/base/files.h"
#include "core/io/maker_options.h"
#include "core/io/seal_picture.h"
#include "core/io/picture_import.h"
#include "core/io/smooth_pictures.h"
#include "core/raster/mask.h"
#include "core/io/startup_picture.h"
#include "core/io/vector_export.h"
#include "core/render/renderer.h"
#include "export_tools.h"

namespace orvex::io {
namespace {

namespace fs = std::filesystem;
using namespace orvex::io::testing;

constexpr int kSide = 1400;
constexpr double kSealMm = 40;

struct Startup {
    model::TSealDesign design;
    raster::Bitmap seal;
};
const Startup& startup() {
    static const Startup s = [] {
        Startup out{startupDesign("."), raster::Bitmap(kSide, kSide, raster::PixelFormat::Rgb555)};
        model::TSealDesign d = out.design;
        render::Renderer renderer(d);
        renderer.preview(out.seal, 1);
        return out;
    }();
    return s;
}

struct Box {
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

// Ghostscript's own measure of the marks a file makes, in points from the
// page's bottom-left corner.
Box ghostscriptBox(const fs::path& file) {
    const auto [status, out] =
        runCommand("gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=bbox '" + file.string() + "'");
    EXPECT_EQ(status, 0) << out;
    std::smatch m;
    const std::regex hiRes(R"(%%HiResBoundingBox: ([-\d.]+) ([-\d.]+) ([-\d.]+) ([-\d.]+))");
    if (!std::regex_search(out, m, hiRes)) {
        ADD_FAILURE() << "no bounding box from gs: " << out;
        return {};
    }
    return {cNumber(m[1]), cNumber(m[2]), cNumber(m[3]), cNumber(m[4])};
}

// The ink's extent on a seal page, from the traced curves themselves.
Box inkBoxMm(const SealPicture& picture) {
    const TracedSeal traced = traceMask(makerMask(picture.bitmap, picture.maker), picture.trace);
    const PlacedSeal placed{&traced, 0, 0, picture.sizeMm, clBlack};
    Box b{1e9, 1e9, -1e9, -1e9};
    for (const auto& contour : flattenedContours(placed, 0.001))
        for (const PointD& p : contour) {
            b.x0 = std::min(b.x0, p.x), b.y0 = std::min(b.y0, p.y);
            b.x1 = std::max(b.x1, p.x), b.y1 = std::max(b.y1, p.y);
        }
    return b;
}

class VectorOutput : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("orvex-vector-" + std::to_string(getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    SealPicture picture() const {
        SealPicture p{startup().seal, kSealMm};
        p.maker.outline = sealOutlineOf(startup().design.outline);
        return p;
    }
    fs::path write(const std::string& name, const SealPicture& p) const {
        const fs::path path = dir_ / name;
        saveSealPicture(path.string(), p);
        return path;
    }

    fs::path dir_;
};

TEST_F(VectorOutput, EpsAndPdfPutTheInkWhereTheTracedCurvesAre) {
    if (!requireTool("gs")) return;
    const SealPicture p = picture();
    const Box eps = ghostscriptBox(write("seal.eps", p)), pdf = ghostscriptBox(write("seal.pdf", p));
    // Expected in points, y upwards from the bottom of the 40 mm page.
    const Box ink = inkBoxMm(p);
    const double k = 72 / 25.4, h = kSealMm * k;
    const Box expected{ink.x0 * k, h - ink.y1 * k, ink.x1 * k, h - ink.y0 * k};
    const double tolerance = 0.01 * k;  // 0.01 mm
    for (const auto& [name, box] : {std::pair{"EPS", eps}, std::pair{"PDF", pdf}}) {
        EXPECT_NEAR(box.x0, expected.x0, tolerance) << name;
        EXPECT_NEAR(box.y0, expected.y0, tolerance) << name;
        EXPECT_NEAR(box.x1, expected.x1, tolerance) << name;
        EXPECT_NEAR(box.y1, expected.y1, tolerance) << name;
    }
    EXPECT_NEAR(eps.y0, pdf.y0, tolerance);
    EXPECT_NEAR(eps.y1, pdf.y1, tolerance);
}

// How opaque Ghostscript draws the page's top-left corner (outside the seal)
// on a transparent background: 0 where nothing is painted.
int cornerAlpha(const fs::path& file) {
    const fs::path png = file.string() + ".png";
    const auto [status, out] = runCommand("gs -q -dSAFER -dBATCH -dNOPAUSE -dEPSCrop -sDEVICE=pngalpha -r20 -o '" +
                                          png.string() + "' '" + file.string() + "'");
    EXPECT_EQ(status, 0) << out;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, png.string().c_str())) return -1;
    image.format = PNG_FORMAT_RGBA;
    std::vector<uint8_t> px(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, px.data(), 0, nullptr)) return -1;
    return px[3];
}

// The page is the medium: nothing is painted under the ink unless asked
// (Inkscape took a white square beside the seal as an object to engrave).
TEST_F(VectorOutput, PaperIsDrawnOnlyWhenAsked) {
    if (!requireTool("gs")) return;
    SealPicture p = picture();
    for (const char* name : {"seal.pdf", "seal.eps"}) {
        p.paper = false;
        EXPECT_EQ(cornerAlpha(write(name, p)), 0) << name;
        p.paper = true;
        EXPECT_EQ(cornerAlpha(write(name, p)), 255) << name;
    }
    p.paper = false;
    const auto svg = readFile(write("seal.svg", p).string(), 1 << 26);
    EXPECT_EQ(std::string(svg.begin(), svg.end()).find("<rect"), std::string::npos);
}

TEST_F(VectorOutput, SvgPathsAreRelativeToTheMicrometre) {
    const auto bytes = readFile(write("seal.svg", picture()).string(), 1 << 26);
    const std::string svg(bytes.begin(), bytes.end());
    EXPECT_NE(svg.find("width=\"40mm\" height=\"40mm\" viewBox=\"0 0 40 40\""), std::string::npos);
    const std::string head = "<path fill=\"#000000\" d=\"";
    const size_t at = svg.find(head);
    ASSERT_NE(at, std::string::npos);
    const size_t from = at + head.size();
    const std::string d = svg.substr(from, svg.find('"', from) - from);
    ASSERT_GT(d.size(), 1000u);
    // Relative commands only, and no number with more than three decimals.
    EXPECT_EQ(d.find_first_of("MLCZHV"), std::string::npos);
    int decimals = -1, most = 0;
    for (const char c : d) {
        if (c == '.') decimals = 0;
        else if (c >= '0' && c <= '9' && decimals >= 0) most = std::max(most, ++decimals);
        else decimals = -1;
    }
    EXPECT_EQ(most, 3);
    // Drawn back by rsvg-convert it is still the seal: DrawnBack.CoversTheBitmapsInk.
}

TEST_F(VectorOutput, CutLineFollowsTheOutline) {
    SealPicture p = picture();
    p.cutLine = true;
    const std::vector<PointD> line = cutLineOf(p);
    ASSERT_GE(line.size(), 16u);
    for (const PointD& q : line) ASSERT_NEAR(std::hypot(q.x - 20, q.y - 20), 19, 0.011);  // the 19 mm circle
    p.cutOffsetMm = 1;
    for (const PointD& q : cutLineOf(p)) ASSERT_NEAR(std::hypot(q.x - 20, q.y - 20), 20, 0.02);
    // A bare bitmap: the hull of its ink, which reaches the outer line's edge.
    p.cutOffsetMm = 0;
    p.maker.outline = {};
    for (const PointD& q : cutLineOf(p)) ASSERT_NEAR(std::hypot(q.x - 20, q.y - 20), 19, 0.08);
    // Each format puts it on a layer of its own.
    p.maker.outline = sealOutlineOf(startup().design.outline);
    for (const char* name : {"cut.svg", "cut.eps", "cut.pdf"}) {
        const auto bytes = readFile(write(name, p).string(), 1 << 26);
        const std::string text(bytes.begin(), bytes.end());
        const std::string mark = fs::path(name).extension() == ".svg" ? "inkscape:label=\"CUT\""
                                 : fs::path(name).extension() == ".pdf" ? "/Name (CUT)"
                                                                        : "0 setlinewidth";
        EXPECT_NE(text.find(mark), std::string::npos) << name;
    }
}

TEST_F(VectorOutput, DxfReadsBackInMillimetresWithClosedContours) {
    if (!requireEzdxf()) return;
    SealPicture p = picture();
    p.cutLine = true;
    const Box ink = inkBoxMm(p);
    for (const auto& [version, name, entity] :
         {std::tuple{DxfVersion::R2000, "AC1015", "LWPOLYLINE"}, std::tuple{DxfVersion::R12, "AC1009", "POLYLINE"}}) {
        p.vector.dxfVersion = version;
        const DxfFacts dxf = readDxf(write(std::string("seal-") + name + ".dxf", p));
        EXPECT_EQ(dxf.version, name);
        if (version == DxfVersion::R2000) {
            EXPECT_EQ(dxf.insunits, 4);
        }
        EXPECT_NEAR(dxf.extMaxX, kSealMm, 0.05);
        EXPECT_NEAR(dxf.extMaxY, kSealMm, 0.05);
        // Every entity a closed polyline, on the two layers.
        int engrave = 0, cut = 0;
        Box inkBox{1e9, 1e9, -1e9, -1e9};
        for (const DxfFacts::Entity& e : dxf.entities) {
            EXPECT_EQ(e.type, entity);
            EXPECT_TRUE(e.closed);
            if (e.layer == "ENGRAVE") {
                ++engrave;
                inkBox.x0 = std::min(inkBox.x0, e.x0), inkBox.y0 = std::min(inkBox.y0, e.y0);
                inkBox.x1 = std::max(inkBox.x1, e.x1), inkBox.y1 = std::max(inkBox.y1, e.y1);
            } else {
                EXPECT_EQ(e.layer, "CUT");
                ++cut;
                // The cut line on the 19 mm circle of the outline.
                for (const double v : {e.x0, e.y0, e.x1, e.y1}) EXPECT_NEAR(std::abs(v - 20), 19, 0.011);
            }
        }
        EXPECT_GT(engrave, 10);
        EXPECT_EQ(cut, 1);
        // The ink where the curves are (y upwards in DXF).
        EXPECT_NEAR(inkBox.x0, ink.x0, 0.02);
        EXPECT_NEAR(inkBox.y0, kSealMm - ink.y1, 0.02);
        EXPECT_NEAR(inkBox.x1, ink.x1, 0.02);
        EXPECT_NEAR(inkBox.y1, kSealMm - ink.y0, 0.02);
    }
}

// The steps of a contour: resampled every 0.01 mm along its length, the most
// any point lies off the chord between the points 0.25 mm (about one picture
// pixel) before and after it. A smooth curve of radius r gives 0.25² / 2r; a
// staircase of pixels of side a gives about a / 3.
double stepSizeMm(const std::vector<PointD>& contour) {
    std::vector<PointD> even;
    constexpr double kStep = 0.01;
    double carried = 0;
    for (size_t i = 0; i < contour.size(); ++i) {
        const PointD &a = contour[i], &b = contour[(i + 1) % contour.size()];
        const double len = std::hypot(b.x - a.x, b.y - a.y);
        double t = carried;
        for (; t < len; t += kStep) even.push_back({a.x + (b.x - a.x) * t / len, a.y + (b.y - a.y) * t / len});
        carried = t - len;
    }
    constexpr size_t k = 25;
    double most = 0;
    const size_t n = even.size();
    for (size_t i = 0; n > 2 * k && i < n; ++i) {
        const PointD &a = even[(i + n - k) % n], &b = even[(i + k) % n], &p = even[i];
        const double len = std::hypot(b.x - a.x, b.y - a.y);
        if (len > 0) most = std::max(most, std::abs((p.x - a.x) * (b.y - a.y) - (p.y - a.y) * (b.x - a.x)) / len);
    }
    return most;
}

// A round picture in the centre (a 125 px disc, drawn 25 mm across: 0.25 mm
// a picture pixel), traced as the vector outputs trace a design.
raster::Bitmap pixelDisc() {
    raster::Bitmap disc(125, 125, raster::PixelFormat::Mono1);
    for (int y = 0; y < 125; ++y)
        for (int x = 0; x < 125; ++x)
            if (std::hypot(x + 0.5 - 62.5, y + 0.5 - 62.5) < 50) disc.row8(y)[x] = 0;
    return disc;
}

double tracedDiscStepMm(const raster::Bitmap& disc, bool smooth) {
    model::TSealDesign design = startupDesign(".");
    design.centerPictures[1].bitmap = disc;
    constexpr int side = 2800;
    if (smooth) smoothPictures(design, side);
    render::Renderer renderer(design);
    raster::Bitmap seal(side, side, raster::PixelFormat::Rgb555);
    renderer.preview(seal, 1);
    const TracedSeal traced = traceMask(inkMask(seal, 128), {});
    const PlacedSeal placed{&traced, 0, 0, kSealMm, clBlack};
    // The disc is the contour about 12.7 mm from the centre.
    for (const auto& contour : flattenedContours(placed, 0.001)) {
        double lo = 1e9, hi = 0;
        for (const PointD& q : contour) {
            const double r = std::hypot(q.x - 20, q.y - 20);
            lo = std::min(lo, r), hi = std::max(hi, r);
        }
        if (lo > 12 && hi < 13.5) return stepSizeMm(contour);
    }
    ADD_FAILURE() << "no disc traced";
    return 1e9;
}

TEST(SmoothPictures, TracedPicturesHaveNoPixelStairs) {
    const double stairs = tracedDiscStepMm(pixelDisc(), false), smooth = tracedDiscStepMm(pixelDisc(), true);
    std::printf("step size: raw pixels %.3f mm, smoothed %.3f mm\n", stairs, smooth);
    EXPECT_GT(stairs, 0.05);  // what the tracing of raw pixels gives
    EXPECT_LE(smooth, 0.05);
}

// An SVG logo is drawn at the size it has in a 2800 px render: its edge is
// smooth without any smoothing of pixels.
TEST(SmoothPictures, SvgLogoHasNoStairs) {
    const std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 125 125\">"
                            "<circle cx=\"62.5\" cy=\"62.5\" r=\"50\" fill=\"#203080\"/></svg>";
    const raster::Bitmap drawn = decodePicture(std::vector<uint8_t>(svg.begin(), svg.end()));
    const raster::Bitmap logo = raster::uncolor(drawn, 128, clBlack, raster::PixelFormat::Mono1);  // as the form does
    EXPECT_LE(tracedDiscStepMm(logo, true), 0.05);
}

TEST(SmoothPictures, FactorKeepsTheBudget) {
    const raster::Bitmap emblem(125, 125, raster::PixelFormat::Mono1), big(3000, 20, raster::PixelFormat::Mono1);
    EXPECT_EQ(smoothingFactor(emblem, 2800), 8);
    EXPECT_EQ(smoothingFactor(emblem, 300), 2);
    EXPECT_EQ(smoothingFactor(big, 2800), 1);
    EXPECT_EQ(smoothingFactor(raster::Bitmap(), 2800), 1);
    const raster::Bitmap smoothed = smoothPicture(emblem, 4);
    EXPECT_EQ(smoothed.width(), 500);
    EXPECT_EQ(smoothed.format(), raster::PixelFormat::Mono1);
}

TEST(Flattening, StaysWithinTheToleranceOfTheCurve) {
    // A quarter circle as one Bezier curve; its points lie within 0.03 % of r.
    TracedSeal t;
    t.width = t.height = 100;
    const double r = 100, c = 0.5523 * r;
    t.ops = {TracedSeal::Op::Move, TracedSeal::Op::Curve, TracedSeal::Op::Close};
    t.points = {{r, 0}, {r, c}, {c, r}, {0, r}};
    const PlacedSeal placed{&t, 0, 0, 100, clBlack};
    for (const double tolerance : {0.5, 0.01, 0.001}) {
        const auto contours = flattenedContours(placed, tolerance);
        ASSERT_EQ(contours.size(), 1u);
        const auto& pts = contours.front();
        EXPECT_GT(pts.size(), 2u);
        // Every chord's midpoint stays within the tolerance of the circle.
        for (size_t i = 1; i < pts.size(); ++i) {
            const double mx = (pts[i - 1].x + pts[i].x) / 2, my = (pts[i - 1].y + pts[i].y) / 2;
            EXPECT_LT(r - std::hypot(mx, my), tolerance + 0.03) << tolerance;
        }
    }
}

TEST(NumberText, MicrometresInTheFewestDigits) {
    const std::pair<int64_t, const char*> cases[] = {{0, "0"},       {1500, "1.5"},   {-20, "-0.02"}, {40000, "40"},
                                                     {-1, "-0.001"}, {123456, "123.456"}, {-1000, "-1"}};
    for (const auto& [um, text] : cases) EXPECT_EQ(mmText(um), text) << um;
    EXPECT_EQ(mmText(-20, true), "-.02");
    EXPECT_EQ(mmText(500, true), ".5");
    EXPECT_EQ(mmText(0, true), "0");
}

}  // namespace
}  // namespace orvex::io
