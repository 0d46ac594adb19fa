#include "core/geometry/outline.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>

#include "core/model/outline_kind.h"

namespace orvex::geometry {

using model::TOutline;

void buildRegularPolygon(TOutline& outline, int startIndex) {
    const int n = std::clamp(outline.polygonCornerCount, 1, model::kMaxSegments);
    const double r = outline.outlineRadius;
    auto vertex = [&](int j, double& x, double& y) {
        double a = j * 2.0 * std::numbers::pi / n - std::numbers::pi / 2.0;
        x = r * std::cos(a);
        y = r * std::sin(a);
    };
    for (int i = 0; i < n; ++i) {
        auto& s = outline.outlineSegments[static_cast<size_t>(i) + 1];
        vertex(i - startIndex, s.x1, s.y1);
        vertex(i - startIndex + 1, s.x2, s.y2);
    }
    outline.segmentCount = n;
}

void buildRectangle(TOutline& outline) {
    const double a = outline.outlineRadiusX, b = outline.outlineRadiusY;
    auto& seg = outline.outlineSegments;
    seg[1] = {-a, -b, a, -b};
    seg[2] = {a, -b, a, b};
    seg[3] = {a, b, -a, b};
    seg[4] = {-a, b, -a, -b};
    outline.segmentCount = 4;
}

bool outlineReady(const TOutline& o) {
    if (o.outlineSet == 0 && o.outlineKind > model::kOutlinePolyline) return false;
    if (o.outlineKind == model::kOutlinePolyline &&
        ((o.polylineDrawing == 1 && o.segmentCount == 1) || o.segmentCount == 0))
        return false;
    return true;
}

namespace {
constexpr double kStep = 0.01;          // mm between samples
constexpr long kMaxSamples = 2000000;  // per segment
}  // namespace

double freeRadius(const TOutline& o, double current) {
    switch (o.outlineKind) {
        case model::kOutlineCircle: return o.outlineRadius;
        case model::kOutlineEllipse:
            return o.outlineRadiusX >= o.outlineRadiusY ? o.outlineRadiusY : o.outlineRadiusX;
        case model::kOutlinePolyline:
        case model::kOutlinePolygon:
        case model::kOutlineRectangle: break;
        default: return current;
    }
    const int n = std::clamp(o.segmentCount, 0, model::kMaxSegments);
    double m = -1;
    for (int k = 1; k <= n; ++k) {
        const auto& s = o.outlineSegments[static_cast<size_t>(k)];
        const double dx = s.x2 - s.x1, dy = s.y2 - s.y1;
        const double len = std::sqrt(dx * dx + dy * dy);
        if (!(len > 1e-9)) {
            // A zero-length segment has no direction to sample along; it still
            // is a point of the outline.
            const double d = s.x1 * s.x1 + s.y1 * s.y1;
            if (std::isfinite(d) && (m == -1 || d < m)) m = d;
            continue;
        }
        // Samples every 0.01 mm from 0.01 after the start, up to the first one
        // within 0.01 of the end (at least one sample, as a repeat loop takes),
        // and no more than two million. The squared distance is a parabola
        // along the segment, so the nearest sample sits next to the foot of
        // the perpendicular from the centre: only those are measured.
        const double roughCount = std::ceil(len / kStep) - 1;
        long count = roughCount >= kMaxSamples ? kMaxSamples : std::max(1L, static_cast<long>(roughCount));
        while (count > 1 && count * kStep >= len) --count;
        while (count < kMaxSamples && (count + 1) * kStep < len) ++count;
        count = std::min(count, kMaxSamples);
        double foot = -(s.x1 * dx + s.y1 * dy) / len;  // mm from the start
        if (!std::isfinite(foot)) foot = 0;
        const long nearest = std::clamp(std::lround(std::clamp(foot / kStep, 0.0, double(count))), 1L, count);
        for (long i = std::max(1L, nearest - 1); i <= std::min(count, nearest + 1); ++i) {
            const double t = i * kStep;
            const double px = s.x1 + dx * t / len, py = s.y1 + dy * t / len;
            const double d = px * px + py * py;
            if (std::isfinite(d) && (m == -1 || d < m)) m = d;
        }
    }
    return m < 0 ? current : std::sqrt(m);
}

bool outlineDrawable(const TOutline& o) {
    if (!outlineReady(o)) return false;
    auto positive = [](double v) { return v > 0 && std::isfinite(v); };
    switch (o.outlineKind) {
        case model::kOutlineCircle:
        case model::kOutlinePolygon: return positive(o.outlineRadius);
        case model::kOutlineEllipse:
        case model::kOutlineRectangle: return positive(o.outlineRadiusX) && positive(o.outlineRadiusY);
        case model::kOutlinePolyline: {
            const int n = std::clamp(o.segmentCount - (o.polylineOpenSegment ? 1 : 0), 0, model::kMaxSegments);
            for (int k = 1; k <= n; ++k) {
                const model::TOutlineSegment& s = o.outlineSegments[static_cast<size_t>(k)];
                if (positive(std::hypot(s.x2 - s.x1, s.y2 - s.y1))) return true;
            }
            return false;
        }
        default: return false;
    }
}

std::vector<PointD> outlineContour(const TOutline& o, double outwardMm, double toleranceMm) {
    std::vector<PointD> out;
    if (!outlineReady(o) || !std::isfinite(outwardMm)) return out;
    if (o.outlineKind == model::kOutlineCircle || o.outlineKind == model::kOutlineEllipse) {
        const bool circle = o.outlineKind == model::kOutlineCircle;
        const double rx = (circle ? o.outlineRadius : o.outlineRadiusX) + outwardMm;
        const double ry = (circle ? o.outlineRadius : o.outlineRadiusY) + outwardMm;
        if (!(rx > 0 && ry > 0) || !std::isfinite(rx + ry)) return out;
        // A chord of angle a strays r (1 - cos(a / 2)) from the circle of r.
        const double r = std::max(rx, ry);
        const double tolerance = std::clamp(toleranceMm, 1e-4, r);
        const double step = 2 * std::acos(1 - tolerance / r);
        // A multiple of four, so the extremes of both axes are corners.
        const int n = 4 * static_cast<int>(std::clamp(std::ceil(std::numbers::pi / 2 / step), 4.0, 25000.0));
        out.reserve(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i) {
            const double a = 2 * std::numbers::pi * i / n;
            out.push_back({rx * std::cos(a), ry * std::sin(a)});
        }
        return out;
    }
    if (!model::hasSides(o.outlineKind)) return out;
    const int n = std::clamp(o.segmentCount, 0, model::kMaxSegments);
    if (n == 0) return out;
    auto path = std::make_unique<SegmentPath>();
    getline(o.outlineSegments.data(), n, false, -outwardMm, *path);
    for (int k = 1; k <= n; ++k) {
        const model::TOutlineSegment& s = (*path)[static_cast<size_t>(k)];
        out.push_back({s.x1, s.y1});
    }
    // An open polyline is closed from its last end to its first start.
    const model::TOutlineSegment &first = (*path)[1], &last = (*path)[static_cast<size_t>(n)];
    if (std::abs(last.x2 - first.x1) + std::abs(last.y2 - first.y1) > 1e-4) out.push_back({last.x2, last.y2});
    if (out.size() < 3) out.clear();
    return out;
}

std::vector<PointD> offsetPolygon(const std::vector<PointD>& polygon, double outward) {
    std::vector<PointD> p;
    for (const PointD& q : polygon)
        if (p.empty() || std::hypot(q.x - p.back().x, q.y - p.back().y) > 1e-9) p.push_back(q);
    while (p.size() > 1 && std::hypot(p.front().x - p.back().x, p.front().y - p.back().y) <= 1e-9) p.pop_back();
    if (p.size() < 3 || outward == 0) return p;
    double area2 = 0;  // twice the signed area: its sign says which side is out
    for (size_t i = 0; i < p.size(); ++i) {
        const PointD &a = p[i], &b = p[(i + 1) % p.size()];
        area2 += a.x * b.y - b.x * a.y;
    }
    const double side = area2 > 0 ? 1 : -1;
    auto normal = [&](const PointD& a, const PointD& b) {
        const double len = std::hypot(b.x - a.x, b.y - a.y);
        return PointD{side * (b.y - a.y) / len, -side * (b.x - a.x) / len};
    };
    std::vector<PointD> out(p.size());
    for (size_t i = 0; i < p.size(); ++i) {
        const PointD& prev = p[(i + p.size() - 1) % p.size()];
        const PointD &here = p[i], &next = p[(i + 1) % p.size()];
        const PointD n1 = normal(prev, here), n2 = normal(here, next);
        // The mitre: the point outward from both sides; a reversal (a spike)
        // keeps the plain offset of the side before it.
        const double d = 1 + n1.x * n2.x + n1.y * n2.y;
        const PointD m = d > 1e-6 ? PointD{(n1.x + n2.x) / d, (n1.y + n2.y) / d} : n1;
        out[i] = {here.x + outward * m.x, here.y + outward * m.y};
    }
    return out;
}

}  // namespace orvex::geometry
