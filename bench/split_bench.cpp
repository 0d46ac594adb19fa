// Ring text split by sides: the grouping of words onto sides must stay a
// small fraction of the 20 ms budget for laying out one split ring line on
// the 2-core reference machine; 60 words on 12 sides is the sizing case.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "core/render/side_split.h"

namespace {

using namespace orvex;

std::vector<double> randomValues(int count, double low, double high, unsigned seed) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> value(low, high);
    std::vector<double> out(static_cast<std::size_t>(count));
    for (double& v : out) v = value(rng);
    return out;
}

// Word widths 3..25 mm on sides of 10..30 mm; args: words, sides.
void BM_BestGrouping(benchmark::State& state) {
    const std::vector<double> widths = randomValues(static_cast<int>(state.range(0)), 3.0, 25.0, 1u);
    const std::vector<double> sides = randomValues(static_cast<int>(state.range(1)), 10.0, 30.0, 2u);
    for (auto _ : state) benchmark::DoNotOptimize(render::bestGrouping(widths, sides));
}
BENCHMARK(BM_BestGrouping)->Args({60, 12})->Args({200, 12})->Args({1000, 12})->Unit(benchmark::kMicrosecond);

// A zero-length side makes huge score terms, the case where the search has
// to look for the exact bound of each state.
void BM_BestGroupingZeroSide(benchmark::State& state) {
    const std::vector<double> widths = randomValues(60, 3.0, 25.0, 1u);
    std::vector<double> sides = randomValues(12, 10.0, 30.0, 2u);
    sides[5] = 0.0;
    for (auto _ : state) benchmark::DoNotOptimize(render::bestGrouping(widths, sides));
}
BENCHMARK(BM_BestGroupingZeroSide)->Unit(benchmark::kMicrosecond);

// Everything this module does for one line: 60 upper words and 20 lower
// words of 1..8 letters on a 12-sided outline.
void BM_SplitLine(benchmark::State& state) {
    std::mt19937 rng(3u);
    std::uniform_int_distribution<int> letters(1, 8);
    const auto text = [&](int words, std::vector<bool>& isSpace, std::vector<double>& advances) {
        for (int w = 0; w < words; ++w) {
            if (w > 0) {
                isSpace.push_back(true);
                advances.push_back(1.2);
            }
            for (int k = letters(rng); k > 0; --k) {
                isSpace.push_back(false);
                advances.push_back(2.5);
            }
        }
    };
    std::vector<bool> upperSpace, lowerSpace;
    std::vector<double> upperAdvance, lowerAdvance;
    text(60, upperSpace, upperAdvance);
    text(20, lowerSpace, lowerAdvance);
    const std::vector<double> sides(12, 40.0);

    for (auto _ : state) {
        const auto upper = render::splitIntoWords(upperSpace, upperAdvance);
        const auto lower = render::splitIntoWords(lowerSpace, lowerAdvance);
        std::vector<double> upperWidths, lowerWidths;
        double wu = 0, wl = 0;
        for (const auto& w : upper) upperWidths.push_back(w.width), wu += w.width;
        for (const auto& w : lower) lowerWidths.push_back(w.width), wl += w.width;
        const int m = render::chooseSplitSide(sides, wu, wl, true, true);
        const std::vector<double> upperSides(sides.begin(), sides.begin() + m);
        const std::vector<double> lowerSides(sides.rbegin(), sides.rend() - m);
        benchmark::DoNotOptimize(render::bestGrouping(upperWidths, upperSides));
        benchmark::DoNotOptimize(render::bestGrouping(lowerWidths, lowerSides));
    }
}
BENCHMARK(BM_SplitLine)->Unit(benchmark::kMicrosecond);

}  // namespace
