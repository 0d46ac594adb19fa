// The ring-lines stage: line k is paragraph k of the upper and of the lower
// text with ring-line record k; lines stack inwards from the border, each
// with its offsets, its text band and its underline, until radiusLimit.
#include <string>

#include "core/render/renderer.h"

namespace orvex::render {

void Renderer::putalllines(raster::Bitmap& target) {
    model::TSealDesign& d = design_;
    const auto upper = d.upperText.paragraphs(), lower = d.lowerText.paragraphs();
    const int lines = std::min(std::max(lineCount(upper), lineCount(lower)), model::kRingLineCount);
    for (int k = 1; k <= lines; ++k) {
        d.renderLineIndex = static_cast<uint8_t>(k);
        const model::TRingLine& r = d.ringLines[k];
        ctx_.runningRadius += r.topOffset;
        if (ctx_.runningRadius > ctx_.radiusLimit) return;

        readLine(d.upperText, upper, k, d.ringMmPerPt, r.starKind, upperChars);
        readLine(d.lowerText, lower, k, d.ringMmPerPt, r.starKind, lowerChars);
        if (upperChars.empty() && lowerChars.empty()) upperChars.push_back(placeholderChar());

        ctx_.stageCaption = "Наложение строки " + std::to_string(k) + ": ";
        circleit(r.linePlacement, r.inverted != 0, r.charWidthPercent, r.charHeightPercent, target);
        ctx_.runningRadius += r.bottomOffset;
        if (ctx_.runningRadius > ctx_.radiusLimit) return;
        if (r.underlineThickness > 0) {
            ctx_.stageCaption = "Наложение линии подчёркивания " + std::to_string(k) + ": ";
            lineit(d.underlinePictures[k], r.underlinePictureCount, r.underlineThickness, 0, ctx_.runningRadius, 0,
                   target, r.underlineColor, r.underlineFromPictures != 0, r.underlineSettings(), false);
        }
    }
}

}  // namespace orvex::render
