// Output for seal makers: a rich seal of 2800 px traced and written as a
// vector file must take <= 300 ms (target for SVG, PDF and EPS alike); the
// one-bit TIFF and the negative inside the outline are measured beside them.
#include <benchmark/benchmark.h>

#include "bench_designs.h"
#include "core/io/seal_picture.h"
#include "core/render/renderer.h"

namespace {

using namespace orvex;

// Renders the rich design once, on first use, into a 2800 px Rgb555 bitmap. The function-local
// static lets every benchmark here share that one seal, so its render time never enters their
// timings.
const raster::Bitmap& richSeal2800() {
    static const raster::Bitmap seal = [] {
        model::TSealDesign design = bench::richDesign(false, false);
        render::Renderer renderer(design);
        raster::Bitmap b(2800, 2800, raster::PixelFormat::Rgb555);
        renderer.preview(b, 1);
        return b;
    }();
    return seal;
}

// The picture is built once outside the loop, so each iteration times only encoding the shared
// seal into the given kind. DoNotOptimize keeps the encoded result from being thrown away unused.
void exportAs(benchmark::State& state, io::PictureKind kind, io::MakerOptions maker = {}) {
    const io::SealPicture picture{richSeal2800(), 40, clBlack, maker};
    for (auto _ : state) benchmark::DoNotOptimize(io::encodeSealPicture(kind, picture));
}

void BM_TraceRich2800(benchmark::State& state) {
    // The ink mask is made once, before the loop, so this case times tracing alone and not
    // building the mask.
    const raster::Bitmap mask = io::inkMask(richSeal2800(), 128);
    for (auto _ : state) benchmark::DoNotOptimize(io::traceMask(mask, {}));
}
void BM_SvgRich2800(benchmark::State& state) { exportAs(state, io::PictureKind::Svg); }
void BM_PdfRich2800(benchmark::State& state) { exportAs(state, io::PictureKind::Pdf); }
void BM_EpsRich2800(benchmark::State& state) { exportAs(state, io::PictureKind::Eps); }
void BM_SvgMirrorNegativeRich2800(benchmark::State& state) {
    io::MakerOptions maker;
    // The chained assignment turns on mirror, negative and keepOuterPaper together. The case can
    // then be set beside the plain SVG case to show what the maker options add.
    maker.mirror = maker.negative = maker.keepOuterPaper = true;
    exportAs(state, io::PictureKind::Svg, maker);
}
// Times makerMask on its own, with negative and keepOuterPaper and no encoding.
void BM_NegativeInsideOutline2800(benchmark::State& state) {
    io::MakerOptions maker;
    maker.negative = maker.keepOuterPaper = true;
    for (auto _ : state) benchmark::DoNotOptimize(io::makerMask(richSeal2800(), maker));
}
void BM_TiffRich2800(benchmark::State& state) { exportAs(state, io::PictureKind::Tiff); }

}  // namespace

// Every case reports in milliseconds, the unit of the 300 ms target.
BENCHMARK(BM_TraceRich2800)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SvgRich2800)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PdfRich2800)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EpsRich2800)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SvgMirrorNegativeRich2800)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NegativeInsideOutline2800)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TiffRich2800)->Unit(benchmark::kMillisecond);
