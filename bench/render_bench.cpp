// Render speed: the live preview must re-render within a frame and a full
// seal well under a second. Targets on the 2-core reference machine:
// start-up design 140 px preview <= 0.5 ms, 2800 px <= 25 ms; a 1.5 mm border
// of 40 triangles at 2800 px <= 120 ms on the circle and on a hexagon; the
// far polyline of a damaged file at 250 px <= 100 ms.
#include <benchmark/benchmark.h>

#include "bench_designs.h"
#include "core/render/renderer.h"

namespace {

using namespace orvex;
using bench::pictureBorder;
using bench::richDesign;

void renderDesign(benchmark::State& state, model::TSealDesign design, int size, int value, bool bands = true) {
    render::Renderer renderer(design);
    renderer.setBands(bands);
    raster::Bitmap target(size, size, value ? raster::PixelFormat::Rgb555 : raster::PixelFormat::Rgb32);
    for (auto _ : state) {
        renderer.preview(target, value);
        benchmark::DoNotOptimize(target.row8(0));
    }
}

void BM_RichPreview140(benchmark::State& state) { renderDesign(state, richDesign(false, false), 140, 0); }
void BM_RichFull2800(benchmark::State& state) { renderDesign(state, richDesign(false, false), 2800, 1); }
// The same in one pass on one core: what drawing in two bands saves.
void BM_RichFull2800OnePass(benchmark::State& state) { renderDesign(state, richDesign(false, false), 2800, 1, false); }
void BM_RichHexagonSplit2800(benchmark::State& state) { renderDesign(state, richDesign(true, true), 2800, 1); }

void BM_StartupPreview140(benchmark::State& state) { renderDesign(state, model::makeStartupDesign(), 140, 0); }
void BM_StartupFull2800(benchmark::State& state) { renderDesign(state, model::makeStartupDesign(), 2800, 1); }
void BM_PictureBorderCircle2800(benchmark::State& state) { renderDesign(state, pictureBorder(false), 2800, 1); }
void BM_PictureBorderHexagon2800(benchmark::State& state) { renderDesign(state, pictureBorder(true), 2800, 1); }

}  // namespace

BENCHMARK(BM_StartupPreview140)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RichPreview140)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RichFull2800)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RichFull2800OnePass)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RichHexagonSplit2800)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StartupFull2800)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PictureBorderCircle2800)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PictureBorderHexagon2800)->Unit(benchmark::kMillisecond);

namespace {
void BM_StartupNoPicture2800(benchmark::State& state) {
    model::TSealDesign d = model::makeStartupDesign();
    d.centerPictures[1].enabled = 0;
    renderDesign(state, d, 2800, 1);
}
void BM_FarPolyline250(benchmark::State& state) {
    renderDesign(state, bench::farPolyline(model::makeStartupDesign()), 250, 1);
}
void BM_FillWhite2800(benchmark::State& state) {
    raster::Bitmap target(2800, 2800, raster::PixelFormat::Rgb555);
    for (auto _ : state) {
        target.fillWhite();
        benchmark::DoNotOptimize(target.row8(0));
    }
}
}  // namespace
BENCHMARK(BM_StartupNoPicture2800)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FarPolyline250)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FillWhite2800)->Unit(benchmark::kMillisecond);
