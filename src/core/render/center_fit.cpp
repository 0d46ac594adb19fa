// Whether the center text and the center pictures stay inside the room the
// rings leave them: the outline moved inwards past the innermost ring's ink. What is
// measured is ink, not boxes: a round emblem in its square box, or a line's
// empty cell above its capitals, fits where its ink does. Each line's glyphs
// are drawn again, in black, into a scratch bitmap of their own; a picture's
// ink is read from its mask. For each pixel row of ink, its leftmost and
// rightmost pixels must lie in the room.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
#include <utility>

#include "core/geometry/outline.h"
#include "core/geometry/units.h"
#include "core/render/pictures.h"
#include "core/render/renderer.h"

namespace orvex::render {

namespace {

using geometry::PointD;

// The room as a polygon in millimetres from the centre, y downwards.
struct Room {
    std::vector<PointD> polygon;

    bool contains(double x, double y) const {
        bool inside = false;
        for (size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
            const PointD& a = polygon[i];
            const PointD& b = polygon[j];
            if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x) inside = !inside;
        }
        return inside;
    }
    // The width of the room along the row at y, in the stretch that holds x
    // (0 when the row misses the room there).
    double widthAt(double y, double x) const {
        double left = -std::numeric_limits<double>::infinity(), right = std::numeric_limits<double>::infinity();
        for (size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
            const PointD& a = polygon[i];
            const PointD& b = polygon[j];
            if ((a.y > y) == (b.y > y)) continue;
            const double cross = (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x;
            if (cross <= x) left = std::max(left, cross);
            else right = std::min(right, cross);
        }
        return std::isfinite(left) && std::isfinite(right) && contains(x, y) ? right - left : 0.0;
    }
};

// The ink of one thing, row by row: the leftmost and rightmost pixel of each
// row that has any, in the seal's pixels.
struct InkRows {
    std::vector<int> ys, lefts, rights;
    void add(int y, int left, int right) {
        ys.push_back(y);
        lefts.push_back(left);
        rights.push_back(right);
    }
};

// The first and last ink pixel of a row, false when it has none. A
// one-colour bitmap is scanned eight pixels at a time (paper is 0xFF).
bool inkExtent(const raster::Bitmap& b, int y, int& first, int& last) {
    const int w = b.width();
    if (b.format() == raster::PixelFormat::Mono1) {
        const uint8_t* row = b.row8(y);
        int x = 0;
        for (uint64_t word; x + 8 <= w; x += 8) {
            std::memcpy(&word, row + x, 8);
            if (word != ~uint64_t(0)) break;
        }
        while (x < w && row[x] == 0xFF) ++x;
        if (x == w) return false;
        first = x;
        int r = w - 1;
        while (row[r] == 0xFF) --r;
        last = r;
        return true;
    }
    const uint32_t paper = b.encode(clWhite);
    first = -1;
    for (int x = 0; x < w; ++x)
        if (b.raw(x, y) != paper) {
            if (first < 0) first = x;
            last = x;
        }
    return first >= 0;
}

// Needed and available millimetres when some of the ink is out of the room,
// nothing otherwise.
std::optional<std::pair<double, double>> misfit(const InkRows& ink, const Room& room, int32_t cx, int32_t cy,
                                                double mmPerPixel) {
    if (ink.ys.empty()) return std::nullopt;
    const int left = *std::min_element(ink.lefts.begin(), ink.lefts.end());
    const int right = *std::max_element(ink.rights.begin(), ink.rights.end());
    auto mmX = [&](double px) { return (px - cx) * mmPerPixel; };
    auto mmY = [&](double px) { return (px - cy) * mmPerPixel; };
    bool out = false;
    double available = std::numeric_limits<double>::infinity();
    const double middle = mmX((left + right + 1) / 2.0);
    for (size_t i = 0; i < ink.ys.size(); ++i) {
        // A pixel is in when its centre is.
        const double y = mmY(ink.ys[i] + 0.5);
        if (!room.contains(mmX(ink.lefts[i] + 0.5), y) || !room.contains(mmX(ink.rights[i] + 0.5), y)) out = true;
        available = std::min(available, room.widthAt(y, middle));
    }
    if (!out) return std::nullopt;
    return std::pair{(right - left + 1) * mmPerPixel, available};
}

}  // namespace

void Renderer::checkCenterRoom() {
    const model::TSealDesign& d = design_;
    const int32_t s = ctx_.imageMinSide, form = d.outline.formSizeMm;
    if (s <= 0 || form <= 0) return;
    // The outline line is drawn inside the running radius and then gives its
    // width back (pictures sized to the room may cover it); ink that reaches
    // it touches the ring all the same.
    Room room{geometry::outlineContour(d.outline, -(ctx_.runningRadius + std::max(0.0, d.outlineLineThickness)), 0.02)};
    if (room.polygon.size() < 3) return;
    const double mmPerPixel = double(form) / s;
    const int32_t cx = ctx_.imageCenterX, cy = ctx_.imageCenterY;
    // In a convex room a box whose corners are in holds all its ink: the
    // common case is decided without drawing or reading any pixel. A
    // polyline may bend inwards, so there every ink row is looked at.
    const bool convex = d.outline.outlineKind != model::kOutlinePolyline;
    auto boxInside = [&](int64_t x0, int64_t y0, int64_t x1, int64_t y1) {
        if (!convex) return false;
        for (const int64_t x : {x0, x1})
            for (const int64_t y : {y0, y1})
                if (!room.contains((x - cx) * mmPerPixel, (y - cy) * mmPerPixel)) return false;
        return true;
    };
    auto report = [&](Overflow::Kind kind, int index, const InkRows& ink) {
        if (const auto m = misfit(ink, room, cx, cy, mmPerPixel))
            overflows_.push_back({index, false, false, m->first, m->second, kind});
    };

    // Pictures, as putpicture sizes and places them.
    for (int k = 1; k <= model::kCenterPictureCount; ++k) {
        const model::TCenterPicture& p = d.centerPictures[k];
        if (!p.enabled || p.bitmap.empty()) continue;
        const std::optional<PlacedPicture> at =
            placePicture(p, d.innerRadius - ctx_.runningRadius, cx, cy, s, form);
        if (!at) continue;
        const int64_t x = at->x, y = at->y, w = at->w, h = at->h;
        if (boxInside(x, y, x + w, y + h)) continue;
        const raster::Bitmap& mask = p.bitmap;
        const int sw = mask.width(), sh = mask.height();
        InkRows ink;
        for (int j = 0; j < sh; ++j) {
            int first = 0, last = 0;
            if (!inkExtent(mask, j, first, last)) continue;
            const int64_t top = j * h / sh, bottom = std::max(top, (j + 1) * h / sh - 1);
            const int64_t a = x + first * w / sw, b = x + std::max<int64_t>(first * w / sw, (last + 1) * w / sw - 1);
            ink.add(static_cast<int>(y + top), static_cast<int>(a), static_cast<int>(b));
            if (bottom != top) ink.add(static_cast<int>(y + bottom), static_cast<int>(a), static_cast<int>(b));
        }
        report(Overflow::Kind::CenterPicture, k, ink);
    }

    // Center lines, each drawn again as putcenlines draws it, into a bitmap
    // of its own a line's height above and below it.
    const model::TCenterText& c = d.center;
    const std::vector<CenterLine> lines = layoutCenterText();
    for (size_t k = 0; k < lines.size(); ++k) {
        const CenterLine& line = lines[k];
        bool visible = false;
        for (const TStyledChar& ch : line.chars) visible = visible || (ch.character != U' ' && ch.sizeMm > 0);
        if (!visible) continue;
        // Room for a glyph cell a line high and its baseline shift, at the
        // line's height percentage.
        const double scale = std::max(1.0, c.centerCharHeightPercent / 100.0);
        const int64_t lineHeight = std::max<int64_t>(geometry::mmtop(s, line.heightMm * scale, form), 4) + 2;
        const int64_t left = geometry::pixelAt(cx, geometry::mmtop(s, -line.widthMm / 2, form)) - lineHeight;
        const int64_t right = geometry::pixelAt(cx, geometry::mmtop(s, line.widthMm / 2, form)) + lineHeight;
        const int64_t baseline = geometry::pixelAt(cy, geometry::mmtop(s, line.bottomMm, form));
        const int64_t top = baseline - 2 * lineHeight, bottom = baseline + lineHeight;
        if (right <= left || bottom <= top || right - left > 100000 || bottom - top > 100000) continue;  // nothing to show
        if (boxInside(left, top, right, bottom)) continue;
        raster::Bitmap scratch(static_cast<int>(right - left), static_cast<int>(bottom - top), raster::PixelFormat::Mono1);
        putcenline(line, int64_t(cx) - left, int64_t(cy) - top, scratch, clBlack);
        InkRows ink;
        for (int yy = 0; yy < scratch.height(); ++yy) {
            int first = 0, last = 0;
            if (inkExtent(scratch, yy, first, last))
                ink.add(static_cast<int>(top + yy), static_cast<int>(left + first), static_cast<int>(left + last));
        }
        report(Overflow::Kind::CenterLine, static_cast<int>(k + 1), ink);
    }
}

}  // namespace orvex::render
