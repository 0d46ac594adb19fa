// Build-time tool: draws the built-in center emblem, a five-pointed star in a
// double ring with a wreath of leaves, and prints it as a packed 1-bit table
// for builtin_pictures.cpp. Drawing it takes tens of milliseconds of sin, cos
// and atan2, which every start of the program would otherwise pay.
//   orvex_emblem_ink_generator OUT.inc
#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <numbers>

namespace {

constexpr double kPi = std::numbers::pi;
constexpr int kSize = 125;
constexpr int kSub = 4;  // 4 x 4 samples per pixel; ink where half of them are
constexpr int kRowBytes = (kSize + 7) / 8;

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

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: orvex_emblem_ink_generator OUT.inc\n", stderr);
        return 2;
    }
    std::FILE* out = std::fopen(argv[1], "w");
    if (!out) {
        std::perror(argv[1]);
        return 1;
    }
    std::fprintf(out, "// Made by orvex_emblem_ink_generator: %d rows of %d bytes, ink bits first pixel high.\n",
                 kSize, kRowBytes);
    const Emblem emblem;
    const double centre = kSize / 2.0;
    for (int y = 0; y < kSize; ++y) {
        unsigned char row[kRowBytes] = {};
        for (int x = 0; x < kSize; ++x) {
            int hits = 0;
            for (int sy = 0; sy < kSub; ++sy)
                for (int sx = 0; sx < kSub; ++sx)
                    hits += emblem.ink(x + (sx + 0.5) / kSub - centre, y + (sy + 0.5) / kSub - centre);
            if (hits * 2 >= kSub * kSub) row[x / 8] |= static_cast<unsigned char>(0x80 >> (x % 8));
        }
        std::fputc('{', out);
        for (int i = 0; i < kRowBytes; ++i) std::fprintf(out, "0x%02x%s", row[i], i + 1 < kRowBytes ? "," : "");
        std::fputs("},\n", out);
    }
    return std::fclose(out) == 0 ? 0 : 1;
}
