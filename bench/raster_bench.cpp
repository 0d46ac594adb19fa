// Speed of the canvas primitives at the seal's full size (2800 px, Rgb555).
#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <vector>

#include "core/raster/canvas.h"

namespace {

using namespace orvex;
using namespace orvex::raster;

constexpr int kSide = 2800;

// Picture-ring cells as the renderer produces them: a picture wrapped around
// a ring, one quad per picture pixel with its corners on a polar grid, drawn
// row by row of the picture. Four rings of 10000 cells spread over the seal;
// cells come out 1-3 px wide and tall, some as slivers or single points.
std::vector<std::array<Point, 4>> ringCells() {
    std::vector<std::array<Point, 4>> cells;
    const double centre = kSide / 2.0, twoPi = 6.283185307179586;
    const struct {
        double radius, step;
        int rows, columns;
    } rings[] = {{1300, 2.6, 4, 2500}, {1000, 2.0, 4, 2500}, {700, 1.5, 5, 2000}, {400, 1.2, 4, 2500}};
    auto at = [&](double r, double t) {
        return Point{static_cast<int>(std::lround(centre + r * std::cos(t))),
                     static_cast<int>(std::lround(centre + r * std::sin(t)))};
    };
    for (const auto& ring : rings)
        for (int row = 0; row < ring.rows; ++row) {
            const double r0 = ring.radius - row * ring.step, r1 = r0 - ring.step;
            for (int col = 0; col < ring.columns; ++col) {
                const double t0 = twoPi * col / ring.columns, t1 = twoPi * (col + 1) / ring.columns;
                cells.push_back({at(r0, t0), at(r0, t1), at(r1, t1), at(r1, t0)});
            }
        }
    return cells;
}

void BM_FillPolygonRingCells(benchmark::State& state) {
    Bitmap bitmap(kSide, kSide, PixelFormat::Rgb555);
    const auto cells = ringCells();
    int turn = 0;
    for (auto _ : state) {
        const TColor color = (turn++ & 1) ? clBlack : makeColor(200, 30, 40);
        for (const auto& cell : cells) fillPolygon(bitmap, cell.data(), 4, color);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(cells.size()));
    state.counters["per_polygon"] =
        benchmark::Counter(static_cast<double>(cells.size()),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FillPolygonRingCells)->Unit(benchmark::kMillisecond);

// A 360-gon across the whole seal: the general scanline path.
void BM_FillPolygonLarge(benchmark::State& state) {
    Bitmap bitmap(kSide, kSide, PixelFormat::Rgb555);
    std::vector<Point> pts;
    for (int i = 0; i < 360; ++i) {
        const double t = 6.283185307179586 * i / 360;
        pts.push_back({static_cast<int>(std::lround(1400 + 1330 * std::cos(t))),
                       static_cast<int>(std::lround(1400 + 1330 * std::sin(t)))});
    }
    int turn = 0;
    for (auto _ : state) {
        fillPolygon(bitmap, pts.data(), static_cast<int>(pts.size()), (turn++ & 1) ? clBlack : clWhite);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_FillPolygonLarge)->Unit(benchmark::kMillisecond);

void BM_FillEllipse2660(benchmark::State& state) {
    Bitmap bitmap(kSide, kSide, PixelFormat::Rgb555);
    int turn = 0;
    for (auto _ : state) {
        fillEllipse(bitmap, 70, 70, 70 + 2660, 70 + 2660, (turn++ & 1) ? clBlack : makeColor(0, 0, 200));
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_FillEllipse2660)->Unit(benchmark::kMillisecond);

void BM_StretchBlackOnWhite2800To200(benchmark::State& state) {
    Bitmap src(kSide, kSide, PixelFormat::Rgb555);
    for (int r = 1330; r > 100; r -= 90) {
        fillEllipse(src, 1400 - r, 1400 - r, 1400 + r, 1400 + r, clBlack);
        fillEllipse(src, 1400 - r + 3, 1400 - r + 3, 1400 + r - 3, 1400 + r - 3, clWhite);
    }
    Bitmap dst(200, 200, PixelFormat::Rgb555);
    for (auto _ : state) {
        stretchBlackOnWhite(src, 0, 0, kSide, kSide, dst, 0, 0, 200, 200);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_StretchBlackOnWhite2800To200)->Unit(benchmark::kMillisecond);

void BM_FloodFillWhite2800(benchmark::State& state) {
    Bitmap bitmap(kSide, kSide, PixelFormat::Rgb555);
    int turn = 0;
    for (auto _ : state) {
        // Alternating colours: each pass refills the whole bitmap.
        floodFill(bitmap, 1400, 1400, (turn++ & 1) ? clWhite : clBlack);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_FloodFillWhite2800)->Unit(benchmark::kMillisecond);

}  // namespace
