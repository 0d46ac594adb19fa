/*
 * Turns an outline into a shape class and a bounding size, lists the mount sizes for each shape,
 * and converts sizes to and from text. sizeText and parseSealSize both go through oneSide. Round
 * and other shapes carry one number, while ovals and rectangles carry a width and height joined by
 * a times mark. Parsed sizes must lie within kMinSealSideMm..kMaxSealSideMm.
 */
#include "core/geometry/seal_size.h"

#include <algorithm>
#include <cmath>

#include "core/base/number_text.h"
#include "core/geometry/outline.h"

namespace orvex::geometry {

SealShape sealShape(const model::TOutline& o) {
    switch (o.outlineKind) {
        case model::kOutlineCircle: return SealShape::Round;
        // An ellipse counts as round only when its two radii are exactly equal.
        case model::kOutlineEllipse: return o.outlineRadiusX == o.outlineRadiusY ? SealShape::Round : SealShape::Oval;
        case model::kOutlineRectangle: return SealShape::Rectangle;
        default: return SealShape::Other;
    }
}

SealSize sealSize(const model::TOutline& o) {
    const std::vector<PointD> contour = outlineContour(o);
    if (contour.empty()) return {};
    // The extent is the contour's bounding box. Example: points (-20, -10) and (20, 10) give 40 ×
    // 20.
    double x0 = contour[0].x, x1 = x0, y0 = contour[0].y, y1 = y0;
    for (const PointD& p : contour) {
        x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
    }
    return {x1 - x0, y1 - y0};
}

std::vector<SealSize> mountSizes(SealShape shape) {
    switch (shape) {
        case SealShape::Round: return {{30, 30}, {40, 40}, {42, 42}, {45, 45}};
        case SealShape::Oval: return {{30, 20}, {44, 28}, {55, 35}};
        case SealShape::Rectangle: return {{38, 14}, {47, 18}, {58, 22}, {64, 26}, {70, 30}};
        case SealShape::Other: break;
    }
    return {};
}

namespace {

std::string tenths(double mm, char decimal) {
    // Rounds to tenths before formatting. Example: 40.04 becomes 400.4, then 400, then 40.0.
    std::string s = formatFixed(std::round(mm * 10) / 10, 1);
    if (decimal != '.') std::replace(s.begin(), s.end(), '.', decimal);
    return s;
}

bool oneSide(SealShape shape) { return shape == SealShape::Round || shape == SealShape::Other; }

// The marks people put between width and height: x, X, the Cyrillic х and Х
// (the same key on a Russian layout), ×, *.
size_t timesMark(const std::string& s, size_t& length) {
    static const char* const marks[] = {"\xC3\x97", "\xD1\x85", "\xD0\xA5", "x", "X", "*"};
    // Marks are tried in list order, not by position in the text. length receives the mark's byte
    // length so the caller can skip all of it.
    for (const char* m : marks) {
        const size_t at = s.find(m);
        if (at != std::string::npos) {
            length = std::char_traits<char>::length(m);
            return at;
        }
    }
    return std::string::npos;
}

}  // namespace

std::string sizeText(SealSize size, SealShape shape, char decimal) {
    // One-sided shapes print their larger side.
    if (oneSide(shape)) return tenths(std::max(size.width, size.height), decimal);
    return tenths(size.width, decimal) + "\xC3\x97" + tenths(size.height, decimal);
}

std::optional<SealSize> parseSealSize(const std::string& text, SealShape shape, std::string* why) {
    auto fail = [&](const std::string& message) -> std::optional<SealSize> {
        if (why) *why = message;
        return std::nullopt;
    };
    const std::string example = oneSide(shape) ? "40" : "58x22";
    auto side = [&](std::string_view s, double& mm) {
        // A side must read as a decimal and be finite.
        return readDecimal(s, NumberLocale{}, mm) && std::isfinite(mm);
    };
    size_t length = 0;
    const size_t at = timesMark(text, length);
    SealSize size;
    if (at == std::string::npos) {
        double mm = 0;
        if (!side(text, mm)) return fail("размер «" + text + "» не читается: нужно число миллиметров, например " + example);
        // A lone number is refused for ovals and rectangles, which need both sides.
        if (!oneSide(shape)) return fail("у этой печати две стороны: нужно ШИРИНАxВЫСОТА, например " + example);
        size = {mm, mm};
    } else {
        double w = 0, h = 0;
        if (!side(std::string_view(text).substr(0, at), w) || !side(std::string_view(text).substr(at + length), h))
            return fail("размер «" + text + "» не читается: нужно ШИРИНАxВЫСОТА в миллиметрах, например " + example);
        // One-sided shapes accept WIDTHxHEIGHT only with equal sides, so "40x40" reads as 40.
        if (oneSide(shape) && w != h)
            return fail(shape == SealShape::Round ? "у круглой печати один размер, диаметр: например 40"
                                                  : "у этой печати один размер, большая сторона: например 40");
        size = {w, h};
    }
    // Both sides are checked, each against the whole range.
    for (double mm : {size.width, size.height})
        if (mm < kMinSealSideMm || mm > kMaxSealSideMm)
            return fail("размер печати от " + formatGeneral(kMinSealSideMm) + " до " + formatGeneral(kMaxSealSideMm) +
                        " мм");
    return size;
}

}  // namespace orvex::geometry
