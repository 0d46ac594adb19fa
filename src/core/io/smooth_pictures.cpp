/*
 * Enlarges the design's pictures along their traced curves before the design is rendered for
 * tracing, so the vector output does not copy their pixel stairs. smoothingFactor picks a
 * whole-number scale, and smoothPicture traces the picture and rasterises it larger.
 * smoothPictures changes the design in place, so a caller keeps its own copy.
 */
#include "core/io/smooth_pictures.h"

#include <algorithm>

#include "core/io/seal_tracing.h"
#include "core/io/vector_export.h"

namespace orvex::io {

namespace {

// The enlarged longer side stays within about 4096 pixels, and no picture grows more than
// eightfold.
constexpr int kMaxSmoothSide = 4096;
constexpr int kMaxFactor = 8;

}  // namespace

int smoothingFactor(const raster::Bitmap& picture, int renderSide) {
    const int longer = std::max(picture.width(), picture.height());
    if (longer <= 0) return 1;
    // At most the whole render across, and never beyond the budget.
    const int wanted = std::max(1, renderSide / longer);
    // A 200 px picture in a 2800 px render wants 14, the budget allows 20, and the cap gives 8. A
    // 5000 px picture gets 1.
    return std::clamp(std::min(wanted, kMaxSmoothSide / longer), 1, kMaxFactor);
}

raster::Bitmap smoothPicture(const raster::Bitmap& picture, int factor) {
    // A factor of 1 or less, or an empty picture, returns the picture as it is.
    if (factor <= 1 || picture.empty()) return picture;
    const raster::Bitmap mask = picture.format() == raster::PixelFormat::Mono1
                                    ? picture
                                    : picture.converted(raster::PixelFormat::Mono1);
    TraceSettings settings;
    // turdsize 0 keeps every dot, which the tracer would otherwise drop as speckle.
    settings.turdsize = 0;  // a picture's single dots are meant
    const TracedSeal traced = traceMask(mask, settings);
    return rasteriseTraced(traced, picture.width() * factor, picture.height() * factor);
}

void smoothPictures(model::TSealDesign& d, int renderSide) {
    auto smooth = [&](raster::Bitmap& b) { b = smoothPicture(b, smoothingFactor(b, renderSide)); };
    // The picture slots are numbered from 1 up to the count, inclusive.
    for (int k = 1; k <= model::kCenterPictureCount; ++k) {
        model::TCenterPicture& p = d.centerPictures[k];
        if (p.enabled && p.autoSize) smooth(p.bitmap);
    }
    if (d.border.pictureBorder) smooth(d.border.pictureBorderImage);
    // An underline picture is smoothed only when that ring line draws its underline from pictures
    // with a positive thickness.
    for (int k = 1; k <= model::kRingLineCount; ++k)
        if (d.ringLines[k].underlineFromPictures && d.ringLines[k].underlineThickness > 0)
            smooth(d.underlinePictures[k]);
}

}  // namespace orvex::io
