// Retouching speed on the largest seal (2800 px, the start-up design rendered
// as "Создать" does). Targets on the 2-core reference machine: 10000 blur
// lines <= 150 ms, 10000 inaccuracy lines <= 100 ms, rotation by 30 degrees
// <= 80 ms, negative and mirror <= 20 ms each, flood fill of the outer paper
// <= 60 ms, an undo snapshot and its restore <= 30 ms together.
#include <benchmark/benchmark.h>

#include "core/model/startup_design.h"
#include "core/raster/canvas.h"
#include "core/render/renderer.h"
#include "core/retouch/correction.h"
#include "core/retouch/transforms.h"
#include "core/retouch/undo_store.h"

namespace {

using namespace orvex;

constexpr int kSide = 2800;

const raster::Bitmap& startupSeal() {
    static const raster::Bitmap seal = [] {
        model::TSealDesign design = model::makeStartupDesign();
        render::Renderer renderer(design);
        raster::Bitmap bitmap(kSide, kSide, raster::PixelFormat::Rgb555);
        renderer.preview(bitmap, 1);
        return bitmap;
    }();
    return seal;
}

// The start-up seal after a run of blur and inaccuracy toward opposite
// corners: more, shorter runs than a fresh render, so a harder case for undo.
const raster::Bitmap& agedSeal() {
    static const raster::Bitmap seal = [] {
        raster::Bitmap bitmap = startupSeal();
        retouch::Random random(1);
        retouch::Retoucher retoucher(random);
        retoucher.correctionRun(bitmap, {0, kSide - 1}, true, 10000);
        retoucher.correctionRun(bitmap, {kSide - 1, 0}, false, 10000);
        return bitmap;
    }();
    return seal;
}

// Runs op on a fresh copy of the seal each iteration; the copy is not timed.
template <class Op>
void onFreshSeal(benchmark::State& state, const raster::Bitmap& original, Op op) {
    raster::Bitmap seal = original;
    for (auto _ : state) {
        state.PauseTiming();
        seal = original;
        state.ResumeTiming();
        op(seal);
        benchmark::ClobberMemory();
    }
}

void correctionRun(benchmark::State& state, bool blur, raster::Point target) {
    retouch::Random random(12345);
    retouch::Retoucher retoucher(random);
    onFreshSeal(state, startupSeal(), [&](raster::Bitmap& seal) {
        retoucher.correctionRun(seal, target, blur, 10000);
    });
}

void BM_Blur10000Corner(benchmark::State& state) { correctionRun(state, true, {0, kSide - 1}); }
void BM_Blur10000Centre(benchmark::State& state) { correctionRun(state, true, {kSide / 2, kSide / 2}); }
void BM_Inaccuracy10000Corner(benchmark::State& state) { correctionRun(state, false, {kSide - 1, 0}); }
void BM_Inaccuracy10000Centre(benchmark::State& state) { correctionRun(state, false, {kSide / 2, kSide / 2}); }

void BM_Rotate30(benchmark::State& state) {
    raster::Bitmap scratch;
    onFreshSeal(state, startupSeal(), [&](raster::Bitmap& seal) { retouch::rotate(seal, 30, scratch); });
}

void BM_Negative(benchmark::State& state) {
    raster::Bitmap seal = startupSeal();
    for (auto _ : state) {
        retouch::negative(seal);
        benchmark::ClobberMemory();
    }
}

void BM_Mirror(benchmark::State& state) {
    raster::Bitmap seal = startupSeal();
    for (auto _ : state) {
        retouch::mirror(seal);
        benchmark::ClobberMemory();
    }
}

void BM_FloodFillOuterPaper(benchmark::State& state) {
    onFreshSeal(state, startupSeal(),
                [](raster::Bitmap& seal) { raster::floodFill(seal, 0, 0, makeColor(200, 30, 40)); });
}

void undoRoundTrip(benchmark::State& state, const raster::Bitmap& original) {
    retouch::UndoStore store;
    raster::Bitmap seal = original;
    for (auto _ : state) {
        store.push(seal);
        store.undo(seal);
        benchmark::ClobberMemory();
    }
}
void BM_UndoSnapshotAndRestore(benchmark::State& state) { undoRoundTrip(state, startupSeal()); }
void BM_UndoSnapshotAndRestoreAged(benchmark::State& state) { undoRoundTrip(state, agedSeal()); }

}  // namespace

BENCHMARK(BM_Blur10000Corner)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Blur10000Centre)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Inaccuracy10000Corner)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Inaccuracy10000Centre)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Rotate30)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Negative)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Mirror)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FloodFillOuterPaper)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UndoSnapshotAndRestore)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UndoSnapshotAndRestoreAged)->Unit(benchmark::kMillisecond);
