// One glyph at a time: size from millimetres, stretch, rotation, anchor and
// alignment, then the font engine draws it in one colour without
// anti-aliasing. Advances for layout come from the same measurement.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/base/numbers.h"
#include "core/render/glyph_geometry.h"
#include "core/render/renderer.h"
#include "core/text/font_engine.h"

namespace orvex::render {

namespace {

text::FontRequest requestOf(const TStyledChar& ch) { return {ch.fontName, ch.bold != 0, ch.italic != 0, ch.charset}; }

}  // namespace

GlyphCell glyphCell(double hf, int tw, int th, int widthPercent, int heightPercent) {
    // A damaged file can make hf anything, infinite included; sizes saturate at
    // 2^31 pixels, where the products with any percentage still fit in 64 bits.
    static constexpr int64_t kLimit = int64_t(1) << 31;
    auto saturated = [](double v) { return std::clamp(roundEven64(v), -kLimit, kLimit); };
    const int64_t h0 = saturated(hf);
    const int64_t w0 = th > 0 ? saturated(tw * hf / th) : 0;  // no height: no advance
    return {w0 * widthPercent / 100, h0 * heightPercent / 100};
}

GlyphOrigin glyphOrigin(int alignment, double theta, int64_t w, int64_t h, int x, int y, double k) {
    const double st = std::sin(theta), ct = std::cos(theta);
    const double hw = w / 2.0, hh = h / 2.0;
    int64_t dx = 0, dy = 0;
    switch (alignment) {
        case 0:
            dx = roundEven64(-double(h) * st - hw * ct);
            dy = -roundEven64(double(h) * ct - hw * st);
            break;
        case 1:
            dx = -roundEven64(hw * ct);
            dy = roundEven64(hw * st);
            break;
        case 2:
            dx = roundEven64(-hh * st - hw * ct);
            dy = -roundEven64(hh * ct - hw * st);
            break;
        default: break;
    }
    return {x + dx + roundEven64(-double(h) * k * st), y + dy - roundEven64(double(h) * k * ct)};
}

double Renderer::getcharl(const TStyledChar& ch, int widthPercent) {
    const text::CharMeasure m = fonts().measure(requestOf(ch), ch.character);
    if (m.height <= 0) return 0;  // a character without height has no advance
    return m.width * ch.sizeMm / m.height * widthPercent / 100;
}

// How far the font engine moves a glyph drawn 0.2 degrees off upright, as a
// fraction of the cell height; every glyph is drawn rotated, so the shift is
// taken back in putchar.
void Renderer::calibrate(const TStyledChar& ch) {
    text::FontRequest plain{ch.fontName, false, false, ch.charset};
    calibrationImage_.resize(30, 30);
    auto firstInk = [&](int tenths) {
        calibrationImage_.fillWhite();
        fonts().draw(calibrationImage_, plain, U'0', false, false, 30, 30, tenths, 0, 0, clBlack);
        for (int row = 0; row < 30; ++row)
            if (calibrationImage_.pixel(15, row) != clWhite) return row;
        return 30;
    };
    const int t1 = firstInk(0), t2 = firstInk(2);
    baselineRatio_ = std::abs(t1 - t2) / 30.0;
}

void Renderer::putchar(const TStyledChar& ch, int alignment, double theta, int widthPercent, int heightPercent, int x,
                       int y, bool lowerLine, bool inverted, int s, raster::Bitmap& target) {
    if (ch.fontName != ctx_.lastGlyphFont) {
        calibrate(ch);
        ctx_.lastGlyphFont = ch.fontName;
    }
    TColor colour = ch.color;
    if (colour == 0 || static_cast<uint32_t>(colour) == 0x80000000u) colour = design_.inkColor;
    if (lowerLine) {
        theta += std::numbers::pi;
        if (alignment == 0) alignment = 1;
        else if (alignment == 1) alignment = 0;
    }
    const text::FontRequest font = requestOf(ch);
    const double hf = static_cast<double>(s) / design_.outline.formSizeMm * ch.sizeMm;
    const text::CharMeasure m = fonts().measure(font, ch.character);
    const GlyphCell cell = glyphCell(hf, m.width, m.height, widthPercent, heightPercent);
    const int64_t w = cell.w, h = cell.h;
    if (w <= 0 || h <= 0 || w > 1'000'000 || h > 1'000'000) return;  // nothing visible, or absurd
    if (inverted) colour = clWhite;
    const GlyphOrigin origin = glyphOrigin(alignment, theta, w, h, x, y, baselineRatio_);
    const int64_t x0 = origin.x, y0 = origin.y;
    const int64_t e = roundEven64(theta * 1800 / std::numbers::pi);
    if (x0 < INT32_MIN / 2 || x0 > INT32_MAX / 2 || y0 < INT32_MIN / 2 || y0 > INT32_MAX / 2) return;
    fonts().draw(target, font, ch.character, ch.underline, ch.strikeOut, static_cast<int>(h), static_cast<int>(w),
                 static_cast<int>(e + 1), static_cast<int>(x0), static_cast<int>(y0), colour);
}

}  // namespace orvex::render
