// Bands along the outline. A band is one or two solid lines with a gap, or a
// ring of one picture repeated along the outline; it lies at an inward
// distance (start offset) from the outline. The first band of a render (start
// offset 0) also measures the room inside the outline into radiusLimit, and
// every band but the inversion band adds its width to runningRadius so the
// stages stack inwards.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/base/numbers.h"
#include "core/geometry/units.h"
#include "core/model/outline_kind.h"
#include "core/raster/canvas.h"
#include "core/render/renderer.h"

namespace orvex::render {

using geometry::SegmentPath;
using model::TOutlineSegment;

namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;
// Sample angles of the elliptic picture ring: indices -1 .. kMaxRingAngles + 1.
constexpr int kMaxRingAngles = 100000;
// A picture ring of more cells than this (a 2800 px seal has about a million)
// comes only from absurd sizes in a stored file; it is skipped rather than
// left to run for minutes.
constexpr int64_t kMaxRingCells = 100'000'000;
// Elliptic rings longer than this (mm) are not sampled, for the same reason.
constexpr double kMaxRingLength = 1e5;

double segLength(const TOutlineSegment& s) { return std::hypot(s.x2 - s.x1, s.y2 - s.y1); }


// lineit's own integer interpolation: a + t * (b - a) div n, per coordinate.
inline int32_t lerpDiv(int32_t a, int32_t b, int64_t t, int64_t n) {
    return static_cast<int32_t>(a + truncDiv(t * (int64_t(b) - a), n));
}

}  // namespace

int32_t Renderer::px(double mm) const { return geometry::mmtop(bandS_, mm, design_.outline.formSizeMm); }

void Renderer::prepareInkMask(const raster::Bitmap& picture) {
    const int w = picture.width(), h = picture.height();
    inkMask_.assign(static_cast<size_t>(w) * h, 0);
    const uint32_t white = picture.encode(clWhite);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) inkMask_[static_cast<size_t>(y) * w + x] = picture.raw(x, y) != white;
}

void Renderer::prepareStrips(int32_t depth) {
    stripSide0_.resize(static_cast<size_t>(depth) + 1);
    stripSide1_.resize(static_cast<size_t>(depth) + 1);
    stripInked_.resize(static_cast<size_t>(depth));
}

void Renderer::lineit(const raster::Bitmap& picture, int32_t pictureCount, double firstWidth, double secondWidth,
                      double startOffset, double gap, raster::Bitmap& target, TColor colour, bool usePictures,
                      const model::TPictureRingSettings& settings, bool noAdvance) {
    const model::TOutline& o = design_.outline;
    if (startOffset != 0 && startOffset + gap + firstWidth + secondWidth > ctx_.radiusLimit) return;
    if (colour == 0) colour = design_.inkColor;
    if (usePictures && firstWidth == 0) return;
    if (!usePictures && firstWidth == 0 && secondWidth == 0 && gap == 0) return;

    bandCx_ = target.width() / 2;
    bandCy_ = target.height() / 2;
    bandS_ = 2 * std::min(bandCx_, bandCy_);

    if (startOffset == 0) {
        ctx_.radiusLimit = o.outlineRadiusX < o.outlineRadiusY ? o.outlineRadiusX : o.outlineRadiusY;
        if (model::hasSides(o.outlineKind)) measureRoomInside();
    }

    const bool segments = model::hasSides(o.outlineKind);
    const bool analytic = o.outlineKind == model::kOutlineEllipse || o.outlineKind == model::kOutlineCircle;
    if (usePictures) {
        if (segments)
            pictureRingOnSegments(picture, pictureCount, firstWidth, startOffset, target, colour, settings.uniform,
                                  settings.eachSide);
        else if (analytic)
            pictureRingOnEllipse(picture, pictureCount, firstWidth, startOffset, target, colour);
    } else {
        if (segments)
            lineRingsOnSegments(firstWidth, secondWidth, startOffset, gap, target, colour, settings.uniform);
        else if (analytic)
            lineRingsOnEllipse(firstWidth, secondWidth, startOffset, gap, target, colour);
    }

    if (!noAdvance) ctx_.runningRadius += usePictures ? firstWidth : firstWidth + secondWidth + gap;
}

// The room inside a segment outline: the nearest of its points sampled about
// every millimetre, both ends of every segment included.
void Renderer::measureRoomInside() {
    const model::TOutline& o = design_.outline;
    const int n = std::clamp(o.segmentCount, 0, model::kMaxSegments);
    geometry::getline(o.outlineSegments.data(), n, false, 0.0, offsetPathB_);
    for (int k = 1; k <= n; ++k) {
        const TOutlineSegment& s = offsetPathB_[static_cast<size_t>(k)];
        // Segments shorter than half a millimetre round to no steps; their two
        // ends still count.
        // A side kilometres long comes only from a damaged file: it gets no
        // more than a million samples.
        const int32_t steps = std::clamp<int32_t>(roundEven(segLength(s)), 1, 1'000'000);
        // The squared distance is a parabola in j: the nearest sample is one
        // of the ends or next to the foot of the perpendicular from the centre.
        const double ex = s.x2 - s.x1, ey = s.y2 - s.y1, along = ex * ex + ey * ey;
        double foot = along > 0 ? -(s.x1 * ex + s.y1 * ey) / along * steps : 0;
        if (!std::isfinite(foot)) foot = 0;
        const int32_t nearest = static_cast<int32_t>(std::lround(std::clamp(foot, 0.0, double(steps))));
        auto measure = [&](int32_t j) {
            if (j < 0 || j > steps) return;
            const double x = s.x1 + (s.x2 - s.x1) * j / steps, y = s.y1 + (s.y2 - s.y1) * j / steps;
            const double dist = std::sqrt(x * x + y * y);
            if (dist < ctx_.radiusLimit) ctx_.radiusLimit = dist;
        };
        measure(0);
        for (int32_t j = nearest - 1; j <= nearest + 1; ++j) measure(j);
        measure(steps);
    }
}

void Renderer::lineRingsOnSegments(double firstWidth, double secondWidth, double startOffset, double gap,
                                   raster::Bitmap& target, TColor colour, bool uniform) {
    const model::TOutline& o = design_.outline;
    const int n = std::clamp(o.segmentCount, 0, model::kMaxSegments);
    SegmentPath& a = offsetPathA_;
    SegmentPath& b = offsetPathB_;
    auto fillSides = [&] {
        for (int k = 1; k <= n; ++k) {
            const TOutlineSegment &sa = a[static_cast<size_t>(k)], &sb = b[static_cast<size_t>(k)];
            geometry::poly(sb.x1, sb.y1, sb.x2, sb.y2, sa.x2, sa.y2, sa.x1, sa.y1, target, bandCx_, bandCy_,
                           o.formSizeMm, colour);
        }
    };
    geometry::getline(o.outlineSegments.data(), n, false, startOffset, a);  // outer edge of line 1
    geometry::getline(a.data(), n, !uniform, firstWidth, b);                 // its inner edge
    if (firstWidth > 0) fillSides();
    geometry::getline(b.data(), n, !uniform, gap, a);
    geometry::getline(a.data(), n, !uniform, secondWidth, b);
    if (secondWidth > 0) fillSides();
}

void Renderer::lineRingsOnEllipse(double firstWidth, double secondWidth, double startOffset, double gap,
                                  raster::Bitmap& target, TColor colour) {
    const model::TOutline& o = design_.outline;
    double rx, ry;
    if (o.outlineKind == model::kOutlineCircle) {
        rx = ry = o.outlineRadius - startOffset;
    } else {
        rx = o.outlineRadiusX - startOffset;
        ry = o.outlineRadiusY - startOffset;
    }
    // Each fill covers the whole inside of its ellipse: drawing from the
    // outside in, the white fills cut the lines out of the colour fills.
    auto ring = [&](TColor c) {
        const int32_t w = px(rx), h = px(ry);
        raster::fillEllipse(target, geometry::pixelAt(bandCx_, -int64_t(w)), geometry::pixelAt(bandCy_, -int64_t(h)),
                            geometry::pixelAt(bandCx_, w), geometry::pixelAt(bandCy_, h), c);
    };
    if (firstWidth > 0) ring(colour);
    rx -= firstWidth;
    ry -= firstWidth;
    ring(clWhite);
    rx -= gap;
    ry -= gap;
    if (secondWidth > 0) ring(colour);
    rx -= secondWidth;
    ry -= secondWidth;
    ring(clWhite);
}

void Renderer::pictureRingOnSegments(const raster::Bitmap& picture, int32_t count, double width,
                                     double startOffset, raster::Bitmap& target, TColor colour, bool uniform,
                                     bool eachSide) {
    const model::TOutline& o = design_.outline;
    const int n = std::clamp(o.segmentCount, 0, model::kMaxSegments);
    SegmentPath& inner = offsetPathA_;
    SegmentPath& outer = offsetPathB_;
    geometry::getline(o.outlineSegments.data(), n, false, width + startOffset, inner);
    geometry::getline(inner.data(), n, !uniform, -width, outer);

    const int32_t depth = px(width);  // P cells across the ring
    double total = 0;                 // T, mm along the outer edge
    for (int k = 1; k <= n; ++k) total += segLength(outer[static_cast<size_t>(k)]);
    counter_.start(design_.renderFull == 1 ? progress_ : nullptr, ctx_.stageCaption,
                   int64_t(px(total * 1.5)) * depth);

    const int wp = picture.width(), hp = picture.height();
    if (wp <= 0 || hp <= 0 || depth <= 0) return;  // nothing to sample
    if (!eachSide && !(total > 0)) return;          // no length to share the copies over
    if (counter_.total() > kMaxRingCells || !std::isfinite(total)) return;
    prepareInkMask(picture);
    raster::PolygonBrush brush(target, colour);

    // Source row of each cell row: row 0 sits on the inner edge and takes the
    // picture's bottom row, so the pictures stand with their tops outwards.
    cellRows_.resize(static_cast<size_t>(depth));
    for (int32_t j = 0; j < depth; ++j) cellRows_[static_cast<size_t>(j)] = int32_t(int64_t(hp) * (depth - j - 1) / depth);
    prepareStrips(depth);

    for (int k = 1; k <= n; ++k) {
        const TOutlineSegment& a = inner[static_cast<size_t>(k)];
        const TOutlineSegment& b = outer[static_cast<size_t>(k)];
        const double sideLength = segLength(b);
        const int32_t cells = px(sideLength * 1.5);  // M cells along the side
        auto pix = [&](double x, double y) {
            return raster::Point{geometry::pixelAt(bandCx_, px(x)), geometry::pixelAt(bandCy_, px(y))};
        };
        const raster::Point a1 = pix(a.x1, a.y1), a2 = pix(a.x2, a.y2);
        const raster::Point b1 = pix(b.x1, b.y1), b2 = pix(b.x2, b.y2);
        const int64_t copies = eachSide ? count : roundEven64(sideLength / total * count);
        const int64_t span = int64_t(wp) * copies - 1;
        for (int32_t i = 0; i < cells; ++i) {
            int64_t u = truncMod(truncDiv(span * i, cells), wp);
            if (u < 0) u += wp;  // a negative count must not read outside the picture
            const uint8_t* maskColumn = inkMask_.data() + u;
            const raster::Point ai{lerpDiv(a1.x, a2.x, i, cells), lerpDiv(a1.y, a2.y, i, cells)};
            const raster::Point ai1{lerpDiv(a1.x, a2.x, i + 1, cells), lerpDiv(a1.y, a2.y, i + 1, cells)};
            const raster::Point bi{lerpDiv(b1.x, b2.x, i, cells), lerpDiv(b1.y, b2.y, i, cells)};
            const raster::Point bi1{lerpDiv(b1.x, b2.x, i + 1, cells), lerpDiv(b1.y, b2.y, i + 1, cells)};
            // Every cell of the column lies between its corners: a column
            // outside the rows this band draws is passed over.
            if (std::max({ai.y, ai1.y, bi.y, bi1.y}) < target.drawTop() ||
                std::min({ai.y, ai1.y, bi.y, bi1.y}) >= target.drawBottom()) {
                counter_.add(depth);
                continue;
            }
            // Cell j is the quadrilateral (ai..bi at j, ai1..bi1 at j, ai1..bi1 at
            // j + 1, ai..bi at j + 1): as a strip, its first side runs from ai1
            // to bi1 and its second from ai to bi, which gives the same edges.
            raster::Point* side0 = stripSide0_.data();
            raster::Point* side1 = stripSide1_.data();
            uint8_t* inked = stripInked_.data();
            for (int32_t j = 0; j <= depth; ++j) {
                side0[j] = {lerpDiv(ai1.x, bi1.x, j, depth), lerpDiv(ai1.y, bi1.y, j, depth)};
                side1[j] = {lerpDiv(ai.x, bi.x, j, depth), lerpDiv(ai.y, bi.y, j, depth)};
                if (j == depth) break;
                counter_.tick();
                inked[j] = maskColumn[static_cast<size_t>(cellRows_[static_cast<size_t>(j)]) * wp];
            }
            brush.fillStrip(side0, side1, inked, depth);
        }
    }
}

void Renderer::pictureRingOnEllipse(const raster::Bitmap& picture, int32_t count, double width,
                                    double startOffset, raster::Bitmap& target, TColor colour) {
    const model::TOutline& o = design_.outline;
    const double rx = o.outlineRadiusX - startOffset, ry = o.outlineRadiusY - startOffset;
    auto point = [&](double t, double& x, double& y) {
        x = rx * std::cos(t);
        y = ry * std::sin(t);
    };

    // Length of the ring, sampled every 0.01 rad.
    double total = 0;
    {
        double px0, py0, x, y;
        point(0, px0, py0);
        for (double t = 0.01; t < kTwoPi + 0.01; t += 0.01) {
            point(t, x, y);
            total += std::hypot(x - px0, y - py0);
            px0 = x;
            py0 = y;
        }
    }
    const int32_t depth = px(width);
    if (!(total > 0) || !(total < kMaxRingLength)) {
        counter_.start(nullptr, ctx_.stageCaption, 0);
        return;  // a ring of no length has nothing to carry
    }

    // Angles about one pixel of arc apart, starting at angle 0.
    // Collected as they come (a ring of a few thousand pixels needs a few
    // thousand), behind a slot for angle[-1].
    ringAngles_.assign(2, 0.0);  // angle[-1], angle[0] = 0
    const double step = kTwoPi / total / 100;
    int count0 = 0;
    {
        double acc = 0, prevX, prevY, x, y;
        point(0, prevX, prevY);
        for (double t = 0; t < kTwoPi + step && count0 < kMaxRingAngles - 1; t += step) {
            point(t, x, y);
            acc += std::hypot(x - prevX, y - prevY);
            prevX = x;
            prevY = y;
            if (bandS_ * acc / o.formSizeMm >= 1.0) {
                acc = 0;
                ringAngles_.push_back(t);  // angle[++count0]
                ++count0;
            }
        }
    }
    const int cellCount = count0 + 1;  // the closing angle 0 ends the last column
    ringAngles_.push_back(0);          // angle[cellCount]
    ringAngles_.push_back(0);          // angle[cellCount + 1], set below
    double* angle = ringAngles_.data() + 1;  // angle[-1] is valid
    angle[-1] = angle[cellCount - 1];
    angle[cellCount + 1] = angle[1];

    counter_.start(design_.renderFull == 1 ? progress_ : nullptr, ctx_.stageCaption, int64_t(cellCount) * depth);
    const int wp = picture.width(), hp = picture.height();
    if (wp <= 0 || hp <= 0 || depth <= 0) return;
    if (counter_.total() > kMaxRingCells) return;
    prepareInkMask(picture);
    raster::PolygonBrush brush(target, colour);

    const int32_t rxp = px(rx), ryp = px(ry);
    const int32_t cx = bandCx_, cy = bandCy_;
    cellRows_.resize(static_cast<size_t>(depth));
    for (int32_t j = 0; j < depth; ++j) cellRows_[static_cast<size_t>(j)] = int32_t(int64_t(hp) * j / depth);
    prepareStrips(depth);
    const int64_t span = int64_t(wp) * count - 1;
    // Each column needs the points at angle[c - 1] .. angle[c + 2] and the
    // normals through its two edges; walking the columns in order, one new
    // angle and one new normal come in per column (the column's second edge
    // is the next one's first).
    struct Unit {
        double c, s;
    };
    auto unit = [&](int k) { return Unit{std::cos(angle[k]), std::sin(angle[k])}; };
    Unit w[4] = {unit(-1), unit(0), unit(1), unit(2)};  // angle[c - 1] .. angle[c + 2]
    auto normal = [&](const Unit& a, const Unit& b) {
        const double phi = std::numbers::pi / 2 - geometry::geta(rxp * a.c, ryp * a.s, rxp * b.c, ryp * b.s);
        return Unit{std::cos(phi), std::sin(phi)};
    };
    // The normal through a column's first edge is the one through the
    // previous column's second edge, when that column was worked out.
    Unit nextNormal{};
    bool haveNext = false;
    for (int c = 0; c < cellCount; ++c) {
        if (c > 0) {
            w[0] = w[1];
            w[1] = w[2];
            w[2] = w[3];
            w[3] = unit(c + 2);
        }
        const double c0 = w[1].c, s0 = w[1].s, c1 = w[2].c, s1 = w[2].s;
        const double f0x = rxp * c0 + cx, f0y = ryp * s0 + cy, f1x = rxp * c1 + cx, f1y = ryp * s1 + cy;
        // The column's corners move along straight lines as j grows, so its
        // rows lie between those of its first and last corners (one pixel of
        // rounding either way): a column outside this band is passed over.
        // The normals are unit vectors, so no corner is more than depth rows
        // from the edge's ends: most columns of another band are passed over
        // before their normals are worked out.
        const double yFirst = std::min(f0y, f1y), yLast = std::max(f0y, f1y);
        if (yLast + depth + 1 < target.drawTop() || yFirst - depth - 1 >= target.drawBottom()) {
            counter_.add(depth);
            haveNext = false;
            continue;
        }
        const Unit n0 = haveNext ? nextNormal : normal(w[0], w[2]), n1 = normal(w[1], w[3]);
        nextNormal = n1;
        haveNext = true;
        const double n0x = n0.c, n0y = n0.s, n1x = n1.c, n1y = n1.s;
        int64_t u = truncMod(truncDiv(int64_t(c) * span, cellCount), wp);
        if (u < 0) u += wp;
        const uint8_t* maskColumn = inkMask_.data() + u;

        const raster::Point q0{roundEven(rxp * c0) + cx, roundEven(ryp * s0) + cy};
        const raster::Point q1{roundEven(rxp * c1) + cx, roundEven(ryp * s1) + cy};
        const double yDeep0 = std::min(f0y + depth * n0y, f1y + depth * n1y);
        const double yDeep1 = std::max(f0y + depth * n0y, f1y + depth * n1y);
        if (std::max(yLast, yDeep1) + 1 < target.drawTop() || std::min(yFirst, yDeep0) - 1 >= target.drawBottom()) {
            counter_.add(depth);
            continue;
        }
        // The column's cells share their edges: corners along the two sides.
        raster::Point* side0 = stripSide0_.data();
        raster::Point* side1 = stripSide1_.data();
        uint8_t* inked = stripInked_.data();
        side0[0] = q0;
        side1[0] = q1;
        auto corners = [&](auto round) {
            for (int32_t j = 0; j < depth; ++j) {
                counter_.tick();
                side0[j + 1] = {round(f0x + (j + 1) * n0x), round(f0y + (j + 1) * n0y)};
                side1[j + 1] = {round(f1x + (j + 1) * n1x), round(f1y + (j + 1) * n1y)};
                inked[j] = maskColumn[static_cast<size_t>(cellRows_[static_cast<size_t>(j)]) * wp];
            }
        };
        // The corners move along straight lines: where both ends of both
        // sides are well inside the int32 range, so is every corner between.
        auto safe = [](double v) { return std::abs(v) < double(1 << 30); };  // false for NaN
        const bool inRange = safe(f0x) && safe(f0y) && safe(f1x) && safe(f1y) && safe(f0x + depth * n0x) &&
                             safe(f0y + depth * n0y) && safe(f1x + depth * n1x) && safe(f1y + depth * n1y);
        if (inRange) corners([](double v) { return roundEvenInRange(v); });
        else corners([](double v) { return roundEven(v); });
        brush.fillStrip(side0, side1, inked, depth);
    }
}

}  // namespace orvex::render
