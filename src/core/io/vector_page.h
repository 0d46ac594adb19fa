// A page of vector output in millimetres (y downwards, origin at the top-left
// corner): traced seals placed on it, cut lines around them and registration
// marks, written as SVG, PDF, EPS or DXF by writers that share this model.
// The ink is one layer ("ENGRAVE"), cut lines another ("CUT", a red hairline,
// no fill), marks a third ("MARKS"); the page itself is the medium, so nothing
// is painted under the ink unless `paper` asks for a white sheet.
#pragma once

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "core/base/color.h"
#include "core/base/number_text.h"
#include "core/geometry/path.h"
#include "core/geometry/units.h"
#include "core/io/seal_tracing.h"

namespace orvex::io {

using geometry::PointD;

// A traced seal on the page: the traced picture's shorter side spans sideMm
// and its top-left corner sits at (leftMm, topMm).
struct PlacedSeal {
    const TracedSeal* traced = nullptr;
    double leftMm = 0, topMm = 0, sideMm = 0;
    TColor ink = clBlack;

    double mmPerUnit() const;
    PointD toPage(const TracedSeal::Point& p) const { return {leftMm + p.x * mmPerUnit(), topMm + p.y * mmPerUnit()}; }
};

struct VectorPage {
    double widthMm = 0, heightMm = 0;
    std::vector<PlacedSeal> seals;
    std::vector<std::vector<PointD>> cutLines;  // closed polygons
    std::vector<std::vector<PointD>> marks;     // open strokes
    bool paper = false;                         // a white sheet under the ink
};

enum class DxfVersion { R12, R2000 };

struct VectorSettings {
    // DXF has no curves in a polyline: they are flattened so no chord strays
    // more than this from the curve.
    double flattenMm = 0.01;
    DxfVersion dxfVersion = DxfVersion::R2000;
};

constexpr double kMinFlattenMm = 0.0005;
constexpr double kMaxFlattenMm = 1.0;

// The layers, as every writer names them.
inline constexpr const char* kEngraveLayer = "ENGRAVE";
inline constexpr const char* kCutLayer = "CUT";
inline constexpr const char* kMarksLayer = "MARKS";

constexpr double kPointsPerMm = 72.0 / geometry::kMmPerInch;

std::vector<uint8_t> writeSvgPage(const VectorPage& page);
std::vector<uint8_t> writePdfPage(const VectorPage& page);
std::vector<uint8_t> writeEpsPage(const VectorPage& page);
std::vector<uint8_t> writeDxfPage(const VectorPage& page, const VectorSettings& settings);

// ---- shared by the writers ------------------------------------------------

// Millimetres as whole micrometres: every writer keeps 0.001 mm.
inline int64_t micrometres(double mm) { return static_cast<int64_t>(std::llround(mm * 1000)); }
// Micrometres as millimetres in the fewest digits ("12.5", "-0.02", "3");
// without the leading zero ("-.02") when shortZero.
std::string mmText(int64_t um, bool shortZero = false);
inline std::string mmNumber(double mm) { return mmText(micrometres(mm)); }
// A number in fixed notation, trailing zeros dropped.
inline std::string fixedText(double v, int decimals) { return formatFixed(v, decimals); }

// PDF and EPS draw alike: "x y m", "x y l", "x1 y1 x2 y2 x3 y3 c" and "h"
// (EPS defines the short names), in page millimetres once the matrix below
// is applied; colours as three fractions.
void appendPathOperators(std::string& out, const PlacedSeal& seal);
void appendPolylineOperators(std::string& out, const std::vector<PointD>& points, bool closed);
std::string rgbFractions(TColor c);
// The six numbers that map page millimetres (y downwards) onto points of a
// page pageHeightPt high (y upwards), flipping at its exact height.
std::string millimetreMatrix(double pageHeightPt);

// The closed contours of a placed seal in page millimetres, curves flattened
// to toleranceMm (for DXF and for measuring).
std::vector<std::vector<PointD>> flattenedContours(const PlacedSeal& seal, double toleranceMm);

// The red of cut lines.
constexpr TColor kCutColour = makeColor(255, 0, 0);

}  // namespace orvex::io
