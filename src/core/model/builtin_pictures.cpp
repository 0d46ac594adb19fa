#include "core/model/builtin_pictures.h"

#include <cmath>
#include <algorithm>
#include <numbers>

namespace orvex::model {

namespace {

constexpr double kPi = std::numbers::pi;

bool insidePolygon(const double (*pts)[2], int n, double x, double y) {
    bool inside = false;
    for (int i = 0, j = n - 1; i < n; j = i++) {
        double yi = pts[i][1], yj = pts[j][1];
        if ((yi > y) != (yj > y)) {
            double xc = pts[i][0] + (y - yi) * (pts[j][0] - pts[i][0]) / (yj - yi);
            if (x < xc) inside = !inside;
        }
    }
    return inside;
}

// The emblem as a shape function on coordinates relative to its centre.
class Emblem {
public:
    Emblem() {
        for (int i = 0; i < 10; ++i) {
            double r = (i % 2 == 0) ? 36.0 : 14.2;
            double a = -kPi / 2 + i * kPi / 5;
            star_[i][0] = r * std::cos(a);
            star_[i][1] = r * std::sin(a);
        }
    }

    bool ink(double x, double y) const {
        double r = std::hypot(x, y);
        if (r >= 58.6 && r <= 62.0) return true;   // outer rim
        if (r >= 54.6 && r <= 55.8) return true;   // inner rim
        if (leaf(x, y)) return true;
        if (r <= 40.5 && r >= 39.4) return true;   // ring around the star
        if (insidePolygon(star_, 10, x, y)) {
            return !(r <= 6.5 && r >= 4.2);          // a white ring in the star's heart
        }
        return false;
    }

private:
    // A wreath of 28 leaves between the rims and the star's ring.
    static bool leaf(double x, double y) {
        constexpr int kLeaves = 28;
        constexpr double kRadius = 47.5;
        double a = std::atan2(y, x);
        double step = 2 * kPi / kLeaves;
        double k = std::round(a / step);
        for (double kk : {k - 1, k, k + 1}) {
            double c = kk * step;
            double lx = x - kRadius * std::cos(c), ly = y - kRadius * std::sin(c);
            // Leaf axis: along the circle, tilted outward by 35 degrees.
            double t = c + kPi / 2 + 0.61;
            double u = lx * std::cos(t) + ly * std::sin(t);
            double v = -lx * std::sin(t) + ly * std::cos(t);
            if ((u * u) / (5.2 * 5.2) + (v * v) / (2.1 * 2.1) <= 1.0) return true;
        }
        return false;
    }

    double star_[10][2];
};

}  // namespace

namespace {
raster::Bitmap drawEmblem() {
    constexpr int kSize = 125;
    constexpr int kSub = 4;  // 4 x 4 samples per pixel; ink where half of them are
    raster::Bitmap b(kSize, kSize, raster::PixelFormat::Mono1);
    Emblem emblem;
    const double centre = kSize / 2.0;
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            int hits = 0;
            for (int sy = 0; sy < kSub; ++sy)
                for (int sx = 0; sx < kSub; ++sx)
                    hits += emblem.ink(x + (sx + 0.5) / kSub - centre, y + (sy + 0.5) / kSub - centre);
            if (hits * 2 >= kSub * kSub) b.setPixel(x, y, clBlack);
        }
    }
    return b;
}
}  // namespace

raster::Bitmap builtinEmblem() {
    static const raster::Bitmap emblem = drawEmblem();  // drawn once, supersampled
    return emblem;
}

raster::Bitmap builtinTriangle() {
    constexpr int kW = 50, kH = 20;
    raster::Bitmap b(kW, kH, raster::PixelFormat::Mono1);
    for (int y = 0; y < kH; ++y) {
        double half = (y + 1) * (kW / 2.0) / kH;  // the bottom row spans the full width
        for (int x = 0; x < kW; ++x)
            if (std::fabs(x + 0.5 - kW / 2.0) <= std::max(half, 1.0)) b.setPixel(x, y, clBlack);
    }
    return b;
}

}  // namespace orvex::model
