/*
 * Turns a seal picture into a one-colour ink mask and applies a seal maker's negative and mirror
 * to it. inkMask sorts pixels into ink or paper by their darkest channel. applyMakerOptions then
 * inverts either the whole mask or only the seal's area, and mirrors last. That area comes from
 * sealArea, using a known outline placed by placeOutline or else the convex hull of the ink from
 * inkHull. makerPicture and colouredMask turn a mask back into a colour bitmap, and dominantInk
 * picks the colour to draw it in.
 */
#include "core/io/maker_options.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "core/base/error.h"
#include "core/geometry/outline.h"
#include "core/raster/canvas.h"

namespace orvex::io {

namespace {

// Masks hold one of these two byte values per pixel, read through row8.
constexpr uint8_t kInk = 0x00, kPaper = 0xFF;

// White is paper at every threshold: 256 makes every other colour ink.
bool isInk(TColor c, int threshold) {
    // White is excluded by name because its darkest channel, 255, is still below 256. At threshold
    // 128, (200,100,50) has minimum 50 and is ink, while (200,200,180) has minimum 180 and is
    // paper.
    return c != clWhite && std::min({colorRed(c), colorGreen(c), colorBlue(c)}) < threshold;
}

}  // namespace

// Monotone chain over the corners of each row's outermost ink pixels.
std::vector<geometry::PointD> inkHull(const raster::Bitmap& mask) {
    // Each row with ink adds the four corners of the cell span from its leftmost to its rightmost
    // ink pixel. For ink at x 2..5 in row 3, that is (2,3), (6,3), (2,4) and (6,4).
    std::vector<geometry::PointD> corners;
    for (int y = 0; y < mask.height(); ++y) {
        const uint8_t* row = mask.row8(y);
        const uint8_t* first = std::find(row, row + mask.width(), kInk);
        if (first == row + mask.width()) continue;
        const int left = static_cast<int>(first - row);
        // The scan back from the right edge stops at the latest at left, since that pixel is ink.
        int right = mask.width() - 1;
        while (row[right] != kInk) --right;
        for (const double cy : {double(y), double(y + 1)}) {
            corners.push_back({double(left), cy});
            corners.push_back({double(right + 1), cy});
        }
    }
    // Monotone chain needs the points sorted by x, then y. unique then drops the corners that
    // adjacent rows share.
    std::sort(corners.begin(), corners.end(),
              [](const geometry::PointD& a, const geometry::PointD& b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    corners.erase(std::unique(corners.begin(), corners.end()), corners.end());
    // Without ink, corners is empty and comes back as the empty hull; any ink row gives four
    // distinct corners.
    if (corners.size() < 3) return corners;
    // The cross product of OA and OB; a result of zero or less pops the middle point, so collinear
    // corners are dropped.
    auto cross = [](const geometry::PointD& o, const geometry::PointD& a, const geometry::PointD& b) {
        return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
    };
    // 2n slots hold both chains, since each chain has at most n points.
    std::vector<geometry::PointD> hull(2 * corners.size());
    size_t k = 0;
    for (const auto& p : corners) {
        while (k >= 2 && cross(hull[k - 2], hull[k - 1], p) <= 0) --k;
        hull[k++] = p;
    }
    // The second chain walks back from the next-to-last corner; lower keeps its pops from eating
    // into the first chain.
    for (size_t i = corners.size() - 1, lower = k + 1; i-- > 0;) {
        while (k >= lower && cross(hull[k - 2], hull[k - 1], corners[i]) <= 0) --k;
        hull[k++] = corners[i];
    }
    // The last point pushed repeats the first and is cut off.
    hull.resize(k - 1);
    return hull;
}


raster::Bitmap inkMask(const raster::Bitmap& picture, int inkThreshold) {
    raster::Bitmap mask(picture.width(), picture.height(), raster::PixelFormat::Mono1);
    const int w = picture.width();
    switch (picture.format()) {
        case raster::PixelFormat::Mono1:
            // A Mono1 picture is copied byte for byte; inkThreshold plays no part here.
            for (int y = 0; y < picture.height(); ++y) std::copy_n(picture.row8(y), w, mask.row8(y));
            break;
        case raster::PixelFormat::Rgb555: {
            // 32768 words, so the colour test runs once per possible colour.
            std::vector<uint8_t> table(32768);
            for (uint32_t v = 0; v < table.size(); ++v)
                table[v] = isInk(raster::from555(static_cast<uint16_t>(v)), inkThreshold) ? kInk : kPaper;
            for (int y = 0; y < picture.height(); ++y) {
                const uint16_t* src = picture.row16(y);
                uint8_t* dst = mask.row8(y);
                // Masking with 0x7FFF keeps the index within the 32768-entry table.
                for (int x = 0; x < w; ++x) dst[x] = table[src[x] & 0x7FFF];
            }
            break;
        }
        case raster::PixelFormat::Rgb32:
            for (int y = 0; y < picture.height(); ++y) {
                const uint32_t* src = picture.row32(y);
                uint8_t* dst = mask.row8(y);
                for (int x = 0; x < w; ++x) dst[x] = isInk(static_cast<TColor>(src[x]), inkThreshold) ? kInk : kPaper;
            }
            break;
    }
    return mask;
}

SealOutline sealOutlineOf(const model::TOutline& outline) {
    // The design's frame size becomes the span of the picture's shorter side.
    return {geometry::outlineContour(outline), static_cast<double>(outline.formSizeMm)};
}

std::vector<geometry::PointD> outlineInPixels(const raster::Bitmap& mask, const SealOutline& outline, bool mirrored) {
    // Without a known outline, the hull is taken in mask pixels and mirrored as x → width − x.
    if (outline.known()) return placeOutline(mask.width(), mask.height(), outline, mirrored);
    std::vector<geometry::PointD> hull = inkHull(mask);
    if (mirrored)
        for (geometry::PointD& p : hull) p.x = mask.width() - p.x;
    return hull;
}

std::vector<geometry::PointD> placeOutline(int width, int height, const SealOutline& outline, bool mirrored) {
    // As the renderer places the design: its centre at (w div 2, h div 2),
    // 2 * min(w div 2, h div 2) pixels to spanMm.
    const int cx = width / 2, cy = height / 2;
    // For a 600×400 picture, cx = 300 and cy = 200; with spanMm 40 the scale is 10 px per mm, so
    // the point (5,−3) mm lands at (350,170).
    const double scale = 2.0 * std::min(cx, cy) / outline.spanMm;
    std::vector<geometry::PointD> points;
    points.reserve(outline.pointsMm.size());
    for (const geometry::PointD& p : outline.pointsMm) {
        const double x = cx + p.x * scale;
        // When mirrored, 350 becomes 600 − 350 = 250.
        points.push_back({mirrored ? width - x : x, cy + p.y * scale});
    }
    return points;
}

std::vector<uint8_t> sealArea(const raster::Bitmap& mask, const SealOutline& outline) {
    const int w = mask.width(), h = mask.height();
    // The outline stays unmirrored because applyMakerOptions inverts before it mirrors.
    const std::vector<geometry::PointD> polygon = outlineInPixels(mask, outline, false);
    raster::Bitmap inside(w, h, raster::PixelFormat::Mono1);
    // With fewer than three points, inside stays empty and the area is the ink alone.
    if (polygon.size() >= 3) {
        // Far points are held where the polygon filler clips them.
        constexpr double kFar = 1 << 28;
        std::vector<raster::Point> points;
        points.reserve(polygon.size());
        for (const geometry::PointD& p : polygon)
            points.push_back({static_cast<int>(std::lround(std::clamp(p.x, -kFar, kFar))),
                              static_cast<int>(std::lround(std::clamp(p.y, -kFar, kFar)))});
        raster::fillPolygon(inside, points.data(), static_cast<int>(points.size()), clBlack);
    }
    std::vector<uint8_t> area(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y) {
        const uint8_t* ink = mask.row8(y);
        const uint8_t* in = inside.row8(y);
        uint8_t* out = area.data() + static_cast<size_t>(y) * w;
        // A pixel is 1 when it is ink or the filled polygon covers it.
        for (int x = 0; x < w; ++x) out[x] = ink[x] == kInk || in[x] == kInk;
    }
    return area;
}

void applyMakerOptions(raster::Bitmap& mask, const MakerOptions& options) {
    // Only Mono1 masks are accepted.
    if (mask.format() != raster::PixelFormat::Mono1) throw Error("An ink mask must have one bit per pixel");
    const int w = mask.width(), h = mask.height();
    // The negative first, on the seal as drawn (its outline is the design's,
    // unmirrored); mirroring the result is the same as the other way round.
    if (options.negative && !options.keepOuterPaper) {
        for (int y = 0; y < h; ++y)
            for (uint8_t* p = mask.row8(y); p != mask.row8(y) + w; ++p) *p = *p == kInk ? kPaper : kInk;
    } else if (options.negative) {
        // Only pixels inside the seal area flip, so paper outside the outline stays paper.
        const std::vector<uint8_t> area = sealArea(mask, options.outline);
        for (int y = 0; y < h; ++y) {
            uint8_t* p = mask.row8(y);
            const uint8_t* inside = area.data() + static_cast<size_t>(y) * w;
            for (int x = 0; x < w; ++x)
                if (inside[x]) p[x] = p[x] == kInk ? kPaper : kInk;
        }
    }
    // Mirroring comes after the negative, each row reversed in place.
    if (options.mirror)
        for (int y = 0; y < h; ++y) mask.mirrorRow(y);
}

raster::Bitmap makerMask(const raster::Bitmap& picture, const MakerOptions& options) {
    raster::Bitmap mask = inkMask(picture, options.inkThreshold);
    applyMakerOptions(mask, options);
    return mask;
}

raster::Bitmap makerPicture(const raster::Bitmap& picture, const MakerOptions& options, TColor ink) {
    // Without negative, the picture keeps its own colours; inkThreshold and keepOuterPaper are not
    // used.
    if (!options.negative) {
        raster::Bitmap copy = picture;
        if (options.mirror)
            for (int y = 0; y < copy.height(); ++y) copy.mirrorRow(y);
        return copy;
    }
    return colouredMask(makerMask(picture, options), ink, picture.format());
}

raster::Bitmap colouredMask(const raster::Bitmap& mask, TColor ink, raster::PixelFormat format) {
    // Only ink pixels are set; the rest stay as the Bitmap constructor leaves them.
    raster::Bitmap out(mask.width(), mask.height(), format);
    for (int y = 0; y < mask.height(); ++y) {
        const uint8_t* src = mask.row8(y);
        for (int x = 0; x < mask.width(); ++x)
            if (src[x] == kInk) out.setPixel(x, y, ink);
    }
    return out;
}

TColor dominantInk(const raster::Bitmap& picture, int inkThreshold) {
    // Pixels are counted per exact colour, and only those isInk accepts.
    std::unordered_map<TColor, int64_t> counts;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const TColor c = picture.pixel(x, y);
            if (isInk(c, inkThreshold)) ++counts[c];
        }
    TColor best = clBlack;
    int64_t most = 0;
    for (const auto& [colour, count] : counts)
        if (count > most || (count == most && colour < best)) {
            best = colour;
            most = count;
        }
    return best;
}

}  // namespace orvex::io
