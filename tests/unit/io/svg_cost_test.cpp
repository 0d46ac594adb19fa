// SVG pictures are costed before librsvg draws them: a logo whose filters
// would take minutes is refused at once, an ordinary one drawn as before.
#include "core/io/svg_cost.h"

#include <gtest/gtest.h>

#include "core/base/error.h"
#include "core/io/picture_import.h"

namespace orvex::io {
namespace {

// Turns the markup into the byte vector that svgCost and decodePicture take.
std::vector<uint8_t> bytes(const std::string& s) { return {s.begin(), s.end()}; }

const std::string kHead = "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" "
                          "width=\"200\" height=\"200\" viewBox=\"0 0 200 200\">";
const std::string kBlur = "<filter id=\"f\"><feGaussianBlur stdDeviation=\"5\"/></filter>";

// Scatters n circles inside the 200-unit canvas. The modulo binds before the addition, so centres
// fall between 20 and 179; for example, i = 1 gives cx 57 and cy 73. The extra text carries the
// filter or class.
std::string circles(int n, int r, const std::string& extra) {
    std::string out;
    for (int i = 0; i < n; ++i)
        out += "<circle cx=\"" + std::to_string(20 + i * 37 % 160) + "\" cy=\"" + std::to_string(20 + i * 53 % 160) +
               "\" r=\"" + std::to_string(r) + "\" " + extra + "/>";
    return out;
}

// A logo as shops bring them: a few hundred paths and a soft shadow.
std::string ordinaryLogo() {
    // Has one blurred circle and 300 plain paths, a mix that must stay under both limits.
    std::string s = kHead + "<defs>" + kBlur + "</defs><g filter=\"url(#f)\"><circle cx=\"100\" cy=\"100\" r=\"90\"/></g>";
    for (int i = 0; i < 300; ++i)
        s += "<path d=\"M" + std::to_string(i % 180) + " 20 l10 0 c5 5 5 10 0 15 l-10 0 z\" fill=\"#123456\"/>";
    return s + "</svg>";
}

TEST(SvgCost, CostlyPicturesAreRefusedWhateverTheyHideBehind) {
    // g0 holds ten blurred circles, and each of levels g1 to g3 uses the level below ten times.
    // The single use of g3 therefore draws 1000 copies of g0, or 10,000 blurred circles, though
    // the text names only ten.
    std::string deepUse = kHead + "<defs>" + kBlur + "<g id=\"g0\">" + circles(10, 20, "filter=\"url(#f)\"") + "</g>";
    for (int level = 1; level < 4; ++level) {
        deepUse += "<g id=\"g" + std::to_string(level) + "\">";
        for (int i = 0; i < 10; ++i) deepUse += "<use xlink:href=\"#g" + std::to_string(level - 1) + "\"/>";
        deepUse += "</g>";
    }
    deepUse += "</defs><use xlink:href=\"#g3\"/></svg>";
    std::string nested = kHead;
    // Forty opacity groups, one inside another, around a single circle. The refusal is on the 512
    // МБ memory limit, not the 48 млн work limit.
    for (int i = 0; i < 40; ++i) nested += "<g opacity=\"0.9\">";
    nested += circles(1, 50, "");
    for (int i = 0; i < 40; ++i) nested += "</g>";
    nested += "</svg>";
    struct Case {
        const char* name;
        std::string svg;
        const char* refusal;  // nullptr: within the budget
    } cases[] = {
        {"an ordinary logo", ordinaryLogo(), nullptr},
        {"ten small blurred circles", kHead + "<defs>" + kBlur + "</defs>" + circles(10, 20, "filter=\"url(#f)\"") + "</svg>",
         nullptr},
        {"300 blurred circles", kHead + "<defs>" + kBlur + "</defs>" + circles(300, 20, "filter=\"url(#f)\"") + "</svg>",
         "а можно не больше 48 млн"},
        {"the filter from a style sheet",
         kHead + "<style>.b { filter: url(#f) }</style><defs>" + kBlur + "</defs>" + circles(300, 20, "class=\"b\"") +
             "</svg>",
         "а можно не больше 48 млн"},
        {"a thousand copies through <use>", deepUse, "а можно не больше 48 млн"},
        {"a blurred marker at every vertex",
         kHead + "<defs>" + kBlur + "<marker id=\"m\"><circle r=\"50\" filter=\"url(#f)\"/></marker></defs>" +
             "<polyline marker-mid=\"url(#m)\" points=\"" + [] {
                 // Builds 200 vertices, so marker-mid puts a blurred 50-unit marker at every inner
                 // vertex.
                 std::string p;
                 for (int i = 0; i < 200; ++i) p += std::to_string(i) + "," + std::to_string(i % 7) + " ";
                 return p;
             }() + "\"/></svg>",
         "а можно не больше 48 млн"},
        {"ten dilations", kHead + "<defs><filter id=\"d\"><feMorphology operator=\"dilate\" radius=\"1\"/></filter></defs>" +
                              circles(10, 50, "filter=\"url(#d)\"") + "</svg>",
         "а можно не больше 48 млн"},
        {"forty nested layers", nested, "а можно не больше 512 МБ"},
        {"markup hidden in an entity",
         "<!DOCTYPE svg [<!ENTITY c \"<circle r='1'/>\">]>" + kHead + "&c;</svg>", "а можно не больше 48 млн"},
    };
    for (const Case& c : cases) {
        std::string said;
        try {
            // checkSvgCost throws Error when the cost is over a limit. Without a throw, said stays
            // empty and the case must be one within the budget.
            checkSvgCost(svgCost(bytes(c.svg), kSvgSide));
        } catch (const Error& e) {
            said = e.what();
        }
        if (!c.refusal) EXPECT_EQ(said, "") << c.name;
        else EXPECT_NE(said.find(c.refusal), std::string::npos) << c.name << ": " << said;
    }
}

// The cost follows the pixels drawn: what is refused at 2048 px passes at 256.
TEST(SvgCost, WorkFollowsTheCanvas) {
    const auto svg = bytes(kHead + "<defs>" + kBlur + "</defs>" + circles(300, 20, "filter=\"url(#f)\"") + "</svg>");
    EXPECT_GT(svgCost(svg, kSvgSide).work, kMaxSvgWork);
    EXPECT_LT(svgCost(svg, 256).work, kMaxSvgWork);
    // Work grows with the canvas area, so doubling the side from 512 to 1024 multiplies it by
    // about 4.
    EXPECT_NEAR(svgCost(svg, 1024).work / svgCost(svg, 512).work, 4, 0.5);
}

// Through the picture reader: the costly picture refused before drawing, the
// ordinary one drawn.
TEST(SvgCost, PictureReaderChecksFirst) {
    const auto costly = bytes(kHead + "<defs>" + kBlur + "</defs>" + circles(300, 20, "filter=\"url(#f)\"") + "</svg>");
    try {
        decodePicture(costly);
        FAIL() << "drawn";
    } catch (const Error& e) {
        // rfind at position 0 matches only when the message starts with this text.
        EXPECT_EQ(std::string(e.what()).rfind("Рисунок SVG слишком сложен", 0), 0u) << e.what();
    }
    const raster::Bitmap logo = decodePicture(bytes(ordinaryLogo()));
    // The ordinary logo passes the check and is drawn kSvgSide pixels wide.
    EXPECT_EQ(logo.width(), kSvgSide);
}

}  // namespace
}  // namespace orvex::io
