// The center text: a block of horizontal lines centred on the seal centre,
// each line centred on its own width, drawn upright over the pictures.
#include <algorithm>

#include "core/geometry/units.h"
#include "core/render/renderer.h"

namespace orvex::render {

std::vector<Renderer::CenterLine> Renderer::layoutCenterText() {
    const model::TSealDesign& d = design_;
    const model::TCenterText& c = d.center;
    const auto paragraphs = c.centerText.paragraphs();
    const int lines = lineCount(paragraphs);
    const double heightScale = c.centerCharHeightPercent / 100.0;
    std::vector<CenterLine> out(static_cast<size_t>(lines));

    // A '*' on line k takes the star of ring line k; after line 50 it stays a '*'.
    double sum = 0;
    for (int k = 1; k <= lines; ++k) {
        CenterLine& line = out[static_cast<size_t>(k - 1)];
        const int starKind = k <= model::kRingLineCount ? d.ringLines[k].starKind : 0;
        readLine(c.centerText, paragraphs, k, c.centerMmPerPt, starKind, line.chars);
        if (line.chars.empty()) line.chars.push_back(placeholderChar());
        for (const TStyledChar& ch : line.chars) line.heightMm = std::max(line.heightMm, ch.sizeMm);
        sum += line.heightMm;
    }
    // The block height scales the spacings too, the layout below does not:
    // with a height percentage other than 100 the block sits a little off centre.
    const double blockHeight = heightScale * (sum + (lines - 1) * c.centerLineSpacing);
    double y = 0;
    for (CenterLine& line : out) {
        y += heightScale * line.heightMm;
        line.bottomMm = y - blockHeight / 2;
        line.advances.clear();
        line.widthMm = 0;
        for (const TStyledChar& ch : line.chars) {
            line.advances.push_back(getcharl(ch, c.centerCharWidthPercent));
            line.widthMm += line.advances.back();
        }
        line.widthMm += (static_cast<double>(line.chars.size()) - 1) * c.centerCharSpacing;
        y += c.centerLineSpacing;
    }
    return out;
}

void Renderer::putcenline(const CenterLine& line, int64_t centerX, int64_t centerY, raster::Bitmap& target,
                          std::optional<TColor> colour) {
    const model::TCenterText& c = design_.center;
    const int s = ctx_.imageMinSide;
    const int form = design_.outline.formSizeMm;
    double x = 0;
    for (size_t i = 0; i < line.chars.size(); ++i) {
        x += line.advances[i] / 2;
        TStyledChar ch = line.chars[i];
        if (colour) ch.color = *colour;
        putchar(ch, 0, 0, c.centerCharWidthPercent, c.centerCharHeightPercent,
                geometry::pixelAt(centerX, geometry::mmtop(s, x - line.widthMm / 2, form)),
                geometry::pixelAt(centerY, geometry::mmtop(s, line.bottomMm, form)), false, false, s, target);
        x += line.advances[i] / 2 + c.centerCharSpacing;
    }
}

void Renderer::putcenlines(raster::Bitmap& target) {
    const std::vector<CenterLine> lines = layoutCenterText();
    for (size_t k = 0; k < lines.size(); ++k) {
        design_.renderLineIndex = static_cast<uint8_t>(std::min<size_t>(k + 1, 255));
        putcenline(lines[k], ctx_.imageCenterX, ctx_.imageCenterY, target);
    }
}

}  // namespace orvex::render
