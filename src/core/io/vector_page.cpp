/*
 * Turns placed traced seals into text for vector pages: millimetre numbers from integer
 * micrometres, path operators m, l, c and h, colour fractions and a matrix mapping millimetres to
 * points. The matrix flips y, so pages are written with y running down from the top edge.
 * flattenedContours turns the same paths into polylines by splitting each curve in halves until it
 * lies within a tolerance.
 */
#include "core/io/vector_page.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace orvex::io {

double PlacedSeal::mmPerUnit() const {
    // Without a trace, or with a zero side, the scale is 0.
    const int shorter = traced ? std::min(traced->width, traced->height) : 0;
    return shorter > 0 ? sideMm / shorter : 0;
}

// Micrometres as millimetres with at most three decimals and no trailing zeros: 1500 gives "1.5",
// 2000 gives "2", -250 gives "-0.25", or "-.25" with shortZero.
std::string mmText(int64_t um, bool shortZero) {
    const bool negative = um < 0;
    // Negating in unsigned arithmetic keeps the most negative int64 from overflowing.
    const uint64_t a = negative ? 0 - static_cast<uint64_t>(um) : static_cast<uint64_t>(um);
    std::string out = negative ? "-" : "";
    const uint64_t whole = a / 1000, part = a % 1000;
    // The whole part is dropped only for shortZero when it is 0 and a fraction follows.
    if (whole != 0 || part == 0 || !shortZero) out += std::to_string(whole);
    if (part != 0) {
        char digits[4] = {char('0' + part / 100), char('0' + part / 10 % 10), char('0' + part % 10), 0};
        std::string frac(digits);
        // Trailing zeros go: a part of 500 becomes "5"; since part is non-zero, a non-zero digit
        // always remains.
        frac.erase(frac.find_last_not_of('0') + 1);
        out += "." + frac;
    }
    if (out == "-0") out = "0";
    return out;
}


namespace {

std::string pointText(const PointD& p) { return mmNumber(p.x) + " " + mmNumber(p.y); }

}  // namespace

// seal.traced is dereferenced, so it must be set; points are consumed one per Move or Line and
// three per Curve.
void appendPathOperators(std::string& out, const PlacedSeal& seal) {
    const TracedSeal& t = *seal.traced;
    size_t p = 0;
    for (const TracedSeal::Op op : t.ops) {
        switch (op) {
            case TracedSeal::Op::Move: out += pointText(seal.toPage(t.points[p++])) + " m\n"; break;
            case TracedSeal::Op::Line: out += pointText(seal.toPage(t.points[p++])) + " l\n"; break;
            case TracedSeal::Op::Curve:
                out += pointText(seal.toPage(t.points[p])) + " " + pointText(seal.toPage(t.points[p + 1])) + " " +
                       pointText(seal.toPage(t.points[p + 2])) + " c\n";
                p += 3;
                break;
            case TracedSeal::Op::Close: out += "h\n"; break;
        }
    }
}

void appendPolylineOperators(std::string& out, const std::vector<PointD>& points, bool closed) {
    // The first point moves and the rest draw lines; an empty list writes nothing, though closed
    // still adds "h".
    for (size_t i = 0; i < points.size(); ++i) out += pointText(points[i]) + (i == 0 ? " m\n" : " l\n");
    if (closed) out += "h\n";
}

// Each channel divided by 255, so 128 comes out near 0.502.
std::string rgbFractions(TColor c) {
    return fixedText(colorRed(c) / 255.0, 4) + " " + fixedText(colorGreen(c) / 255.0, 4) + " " +
           fixedText(colorBlue(c) / 255.0, 4);
}

// Maps (x, y) to (kx, H - ky) with k the points per millimetre and H the page height in points,
// turning y-down millimetres into y-up points.
std::string millimetreMatrix(double pageHeightPt) {
    std::string m = fixedText(kPointsPerMm, 9);
    m.append(" 0 0 ").append(fixedText(-kPointsPerMm, 9)).append(" 0 ").append(fixedText(pageHeightPt, 6));
    return m;
}

namespace {

// A cubic Bezier flattened by halving until each piece's control points lie
// within the tolerance of its chord (the curve then lies within it too).
void flattenCurve(const PointD& p0, const PointD& p1, const PointD& p2, const PointD& p3, double tolerance,
                  std::vector<PointD>& out, int depth = 0) {
    // Perpendicular distance from p to the chord p0-p3, or plain distance to p0 when the chord has
    // no length.
    auto distance = [&](const PointD& p) {
        const double dx = p3.x - p0.x, dy = p3.y - p0.y, len = std::hypot(dx, dy);
        if (len < 1e-12) return std::hypot(p.x - p0.x, p.y - p0.y);
        return std::abs((p.x - p0.x) * dy - (p.y - p0.y) * dx) / len;
    };
    // Only the end point is added; the start is already the last point of out. Depth 16 caps a
    // curve at 65536 pieces.
    if (depth >= 16 || std::max(distance(p1), distance(p2)) <= tolerance) {
        out.push_back(p3);
        return;
    }
    auto mid = [](const PointD& a, const PointD& b) { return PointD{(a.x + b.x) / 2, (a.y + b.y) / 2}; };
    // De Casteljau split at t = 0.5: m lies on the curve, and the two halves together are exactly
    // the original.
    const PointD a = mid(p0, p1), b = mid(p1, p2), c = mid(p2, p3), ab = mid(a, b), bc = mid(b, c), m = mid(ab, bc);
    flattenCurve(p0, a, ab, m, tolerance, out, depth + 1);
    flattenCurve(m, bc, c, p3, tolerance, out, depth + 1);
}

}  // namespace

std::vector<std::vector<PointD>> flattenedContours(const PlacedSeal& seal, double toleranceMm) {
    std::vector<std::vector<PointD>> contours;
    if (!seal.traced) return contours;
    const TracedSeal& t = *seal.traced;
    // The tolerance is kept within kMinFlattenMm and kMaxFlattenMm, so a zero or huge request
    // cannot explode or collapse the output.
    const double tolerance = std::clamp(toleranceMm, kMinFlattenMm, kMaxFlattenMm);
    size_t p = 0;
    std::vector<PointD> current;
    auto finish = [&] {
        // The closing point repeats the first: a closed polyline says it once.
        if (current.size() > 1 && std::hypot(current.front().x - current.back().x,
                                             current.front().y - current.back().y) < 1e-9)
            current.pop_back();
        // A contour of fewer than two points is dropped.
        if (current.size() >= 2) contours.push_back(std::move(current));
        current.clear();
    };
    for (const TracedSeal::Op op : t.ops) {
        switch (op) {
            case TracedSeal::Op::Move:
                // A Move ends the contour before it even without a Close.
                finish();
                current.push_back(seal.toPage(t.points[p++]));
                break;
            case TracedSeal::Op::Line: current.push_back(seal.toPage(t.points[p++])); break;
            case TracedSeal::Op::Curve: {
                // A curve starts where the contour left off.
                const PointD start = current.empty() ? seal.toPage(t.points[p]) : current.back();
                flattenCurve(start, seal.toPage(t.points[p]), seal.toPage(t.points[p + 1]), seal.toPage(t.points[p + 2]),
                             tolerance, current);
                p += 3;
                break;
            }
            case TracedSeal::Op::Close: finish(); break;
        }
    }
    // A contour left open at the end of the ops is still kept.
    finish();
    return contours;
}

}  // namespace orvex::io
