// The center pictures stage: up to five masks, each sized from the free disc
// inside the rings drawn so far (or from its own size), painted in its own
// colour at its offset. Later pictures cover earlier ones; white is clear.
#include <algorithm>
#include <utility>
#include <vector>

#include "core/geometry/units.h"
#include "core/raster/canvas.h"
#include "core/render/pictures.h"
#include "core/render/renderer.h"

namespace orvex::render {

namespace {
// Copies the mask's non-white pixels as one encoded value into a target of the Row type, clipped
// to the target's columns and its drawTop..drawBottom rows. The row member pointer lets one loop
// serve each pixel format; white mask pixels leave the target untouched.
template <typename Row>
void paintRows(const raster::Bitmap& mask, raster::Bitmap& target, int x0, int y0, Row* (raster::Bitmap::*row)(int),
               Row value) {
    const uint32_t paper = mask.encode(clWhite);
    // A negative x0 skips the mask columns left of the target: x0 = -3 starts at mask column 3.
    const int left = std::max(0, -x0), right = std::min(mask.width(), target.width() - x0);
    const int top = std::max(0, target.drawTop() - y0), bottom = std::min(mask.height(), target.drawBottom() - y0);
    for (int y = top; y < bottom; ++y) {
        Row* out = (target.*row)(y0 + y) + x0;
        for (int x = left; x < right; ++x)
            if (mask.raw(x, y) != paper) out[x] = value;
    }
}
}  // namespace

void paintMask(const raster::Bitmap& mask, raster::Bitmap& target, int x, int y, TColor colour) {
    // The colour is encoded once in the target's format; a format outside the three cases paints
    // nothing.
    const uint32_t v = target.encode(colour);
    switch (target.format()) {
        case raster::PixelFormat::Mono1:
            paintRows<uint8_t>(mask, target, x, y, &raster::Bitmap::row8, static_cast<uint8_t>(v));
            break;
        case raster::PixelFormat::Rgb555:
            paintRows<uint16_t>(mask, target, x, y, &raster::Bitmap::row16, static_cast<uint16_t>(v));
            break;
        case raster::PixelFormat::Rgb32:
            paintRows<uint32_t>(mask, target, x, y, &raster::Bitmap::row32, v);
            break;
    }
}

namespace {

// Source range [first, last] of destination index i for a stretch from n to m.
inline void sourceRange(int64_t i, int64_t n, int64_t m, int64_t& first, int64_t& last) {
    // When shrinking, the range holds every j with floor(j*m/n) == i, i.e. ceil(i*n/m) to
    // ceil((i+1)*n/m) - 1. For n = 5 and m = 2, i = 0 takes sources 0..2 and i = 1 takes 3..4.
    // When growing, each destination takes one source, floor(i*n/m): for n = 2 and m = 5 that is
    // 0,0,0,1,1.
    if (m < n) {  // shrinking: every source index that lands on i
        first = (i * n + m - 1) / m;
        last = ((i + 1) * n + m - 1) / m - 1;
    } else {
        first = last = i * n / m;
    }
}

// Destination range of the source run [a, b] for a stretch from n to m.
inline void destRange(int64_t a, int64_t b, int64_t n, int64_t m, int64_t& first, int64_t& last) {
    // This is the inverse of sourceRange. When growing it gives every i whose floor(i*n/m) falls
    // in [a, b]: for n = 2, m = 5, source run [1, 1] gives destinations 3..4.
    if (m < n) {
        first = a * m / n;
        last = b * m / n;
    } else {
        first = (a * m + n - 1) / n;
        last = ((b + 1) * m + n - 1) / n - 1;
    }
}

template <typename Row>
void fillSpans(Row* row, const std::vector<std::pair<int, int>>& spans, Row value) {
    // Spans are inclusive, hence b + 1.
    for (const auto& [a, b] : spans) std::fill(row + a, row + b + 1, value);
}

}  // namespace

// Each target row ORs the ink of every source row mapped onto it, so thin strokes survive
// shrinking. Runs of inked source columns become clipped target spans, which are filled directly.
void paintStretchedMask(const raster::Bitmap& mask, int w, int h, raster::Bitmap& target, int x0, int y0,
                        TColor colour) {
    const int sw = mask.width(), sh = mask.height();
    // Any empty size paints nothing.
    if (w <= 0 || h <= 0 || sw <= 0 || sh <= 0) return;
    const uint32_t paper = mask.encode(clWhite);
    const uint32_t value = target.encode(colour);
    std::vector<uint8_t> inkColumns(static_cast<size_t>(sw));
    std::vector<std::pair<int, int>> spans;  // target columns, clipped, inclusive
    // The -1 sentinels force the first row to compute its spans.
    int64_t cachedFirst = -1, cachedLast = -1;

    const int rowBegin = static_cast<int>(std::max<int64_t>(0, int64_t(target.drawTop()) - y0));
    const int rowEnd = static_cast<int>(std::min<int64_t>(h, int64_t(target.drawBottom()) - y0));
    // Only rows between the target's drawTop and drawBottom are visited.
    for (int i = rowBegin; i < rowEnd; ++i) {
        int64_t first, last;
        sourceRange(i, sh, h, first, last);
        // Consecutive target rows often share a source range, most of all when growing; they reuse
        // the previous spans.
        if (first != cachedFirst || last != cachedLast) {
            cachedFirst = first;
            cachedLast = last;
            std::fill(inkColumns.begin(), inkColumns.end(), 0);
            // The j < sh bound keeps the last range inside the mask.
            for (int64_t j = first; j <= last && j < sh; ++j)
                for (int u = 0; u < sw; ++u) inkColumns[static_cast<size_t>(u)] |= mask.raw(u, static_cast<int>(j)) != paper;
            spans.clear();
            for (int u = 0; u < sw;) {
                if (!inkColumns[static_cast<size_t>(u)]) {
                    ++u;
                    continue;
                }
                int v = u;
                while (v + 1 < sw && inkColumns[static_cast<size_t>(v) + 1]) ++v;
                int64_t a, b;
                destRange(u, v, sw, w, a, b);
                // Clipping to the target can empty a span, and such a span is dropped.
                a = std::max<int64_t>(a + x0, 0);
                b = std::min<int64_t>(b + x0, int64_t(target.width()) - 1);
                if (a <= b) spans.emplace_back(static_cast<int>(a), static_cast<int>(b));
                u = v + 1;
            }
        }
        const int y = y0 + i;
        switch (target.format()) {
            case raster::PixelFormat::Mono1: fillSpans(target.row8(y), spans, static_cast<uint8_t>(value)); break;
            case raster::PixelFormat::Rgb555: fillSpans(target.row16(y), spans, static_cast<uint16_t>(value)); break;
            case raster::PixelFormat::Rgb32: fillSpans(target.row32(y), spans, value); break;
        }
    }
}

namespace {
// Sides above 2^24 are refused before being narrowed to int.
constexpr int64_t kMaxPictureSide = int64_t(1) << 24;
}  // namespace

// Auto-sized pictures scale the room's diameter by the percentages, and others scale the bitmap's
// own size. The result is centred on the image centre and shifted by the offset converted from
// millimetres. For example, a diameter of 1000 px at 50% height gives h = 500.
std::optional<PlacedPicture> placePicture(const model::TCenterPicture& p, double roomMm, int32_t centerX,
                                          int32_t centerY, int32_t s, int32_t form) {
    int64_t w, h;
    if (p.autoSize) {
        const int64_t diameter = geometry::mmtop(s, roomMm * 2, form);
        h = diameter * p.heightPercent / 100;
        w = diameter * p.widthPercent / 100;
    } else {
        h = int64_t(p.bitmap.height()) * p.heightPercent / 100;
        w = int64_t(p.bitmap.width()) * p.widthPercent / 100;
    }
    // No room left, or a negative percentage: nothing to paint. Absurd
    // percentages typed by hand are refused before they overflow.
    if (w <= 0 || h <= 0 || p.bitmap.empty()) return std::nullopt;
    if (w > kMaxPictureSide || h > kMaxPictureSide) return std::nullopt;
    // The top-left corner is the centre minus half the size, moved by the offset.
    return PlacedPicture{geometry::pixelAt(centerX - w / 2, geometry::mmtop(s, p.offsetX, form)),
                         geometry::pixelAt(centerY - h / 2, geometry::mmtop(s, p.offsetY, form)), static_cast<int>(w),
                         static_cast<int>(h)};
}

void Renderer::putpicture(raster::Bitmap& target) {
    model::TSealDesign& d = design_;
    int enabled = 0;
    for (const auto& p : d.centerPictures) enabled += p.enabled != 0;
    // The progress counter only gets the progress target when renderFull is 1.
    counter_.start(d.renderFull == 1 ? progress_ : nullptr, ctx_.stageCaption, enabled);

    const int32_t s = ctx_.imageMinSide;
    const int32_t form = d.outline.formSizeMm;
    // Pictures are painted in index order, so a later one covers an earlier one where their ink
    // overlaps.
    for (int k = 1; k <= model::kCenterPictureCount; ++k) {
        const model::TCenterPicture& p = d.centerPictures[k];
        if (!p.enabled) continue;
        // The tick comes before placement, so a picture that turns out to have no size still
        // advances the progress.
        counter_.tick();
        const std::optional<PlacedPicture> at = placePicture(p, d.innerRadius - ctx_.runningRadius, ctx_.imageCenterX,
                                                             ctx_.imageCenterY, s, form);
        if (!at) continue;
        // A picture colour of 0 is replaced by the design's ink colour when that is nonzero.
        const TColor paint = (p.color == 0 && d.inkColor != 0) ? d.inkColor : p.color;
        paintStretchedMask(p.bitmap, at->w, at->h, target, at->x, at->y, paint);
    }
}

}  // namespace orvex::render
