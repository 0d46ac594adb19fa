// The center text: a block of horizontal lines centred on the seal centre,
// each line centred on its own width, drawn upright over the pictures.
#include <algorithm>

#include "core/geometry/units.h"
#include "core/render/renderer.h"

namespace orvex::render {

void Renderer::putcenlines(raster::Bitmap& target) {
    const model::TSealDesign& d = design_;
    const model::TCenterText& c = d.center;
    const int lines = lineCount(c.centerText);
    const int s = ctx_.imageMinSide;
    const int form = d.outline.formSizeMm;
    const double heightScale = c.centerCharHeightPercent / 100.0;

    // A '*' on line k takes the star of ring line k; after line 50 it stays a '*'.
    auto read = [&](int k) {
        readLine(c.centerText, k, c.centerMmPerPt, k <= model::kRingLineCount ? d.ringLines[k].starKind : 0,
                 upperChars);
        if (upperChars.empty()) upperChars.push_back(placeholderChar());
        double h = 0;
        for (const TStyledChar& ch : upperChars) h = std::max(h, ch.sizeMm);
        return h;
    };

    double sum = 0;
    for (int k = 1; k <= lines; ++k) sum += read(k);
    const double blockHeight = heightScale * (sum + (lines - 1) * c.centerLineSpacing);

    double y = 0;
    for (int k = 1; k <= lines; ++k) {
        design_.renderLineIndex = static_cast<uint8_t>(std::min(k, 255));
        y += heightScale * read(k);
        std::vector<double> advances;
        double width = 0;
        for (const TStyledChar& ch : upperChars) {
            advances.push_back(getcharl(ch, c.centerCharWidthPercent));
            width += advances.back();
        }
        width += (static_cast<double>(upperChars.size()) - 1) * c.centerCharSpacing;
        double x = 0;
        for (size_t i = 0; i < upperChars.size(); ++i) {
            x += advances[i] / 2;
            putchar(upperChars[i], 0, 0, c.centerCharWidthPercent, c.centerCharHeightPercent,
                    ctx_.imageCenterX + geometry::mmtop(s, x - width / 2, form),
                    ctx_.imageCenterY + geometry::mmtop(s, y - blockHeight / 2, form), false, false, s, target);
            x += advances[i] / 2 + c.centerCharSpacing;
        }
        y += c.centerLineSpacing;
    }
}

}  // namespace orvex::render
