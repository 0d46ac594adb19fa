// Parameter files: saving and loading a full design must feel instant
// (target: save + load <= 5 ms).
#include <benchmark/benchmark.h>

#include <cstdio>

#include "core/io/parameters.h"

namespace {

using namespace orvex;

// Starts from the startup document, with '.' as the decimal sign and "," between thousands. It
// then fills the upper, lower and center texts in a default CharStyle, so the saved design has
// text in every part.
io::Document fullDocument() {
    io::Document doc = io::startupDocument({'.', ","}, "/nonexistent");
    text::CharStyle style;
    doc.design.upperText.setPlain(U"ООО «РОМАШКА» * МОСКВА *\nТОРГОВЫЙ ДОМ\nАКЦИОНЕРНОЕ ОБЩЕСТВО", style);
    doc.design.lowerText.setPlain(U"ОГРН 1234567890123", style);
    doc.design.center.centerText.setPlain(U"Для\nдокументов\nN 1", style);
    return doc;
}

void BM_Write(benchmark::State& state) {
    const io::Document doc = fullDocument();
    // Only serialising to bytes is timed here.
    for (auto _ : state) benchmark::DoNotOptimize(io::writeParameters(doc.design, doc.controls));
}

// The bytes are written once, before the loop. Each iteration parses those same bytes into target,
// a copy of doc, so every read overwrites the same document.
void BM_Read(benchmark::State& state) {
    const io::Document doc = fullDocument();
    const auto bytes = io::writeParameters(doc.design, doc.controls);
    io::Document target = doc;
    for (auto _ : state) io::readParameters(bytes.data(), bytes.size(), target, {'.', ","});
}

// Each iteration saves to the same path and loads it back, so one iteration is the whole round
// trip that the 5 ms target covers. The file is removed once, after the loop.
void BM_SaveLoadFile(benchmark::State& state) {
    const io::Document doc = fullDocument();
    io::Document target = doc;
    const std::string path = "/tmp/orvex-bench.rvx";
    for (auto _ : state) {
        io::saveParameters(path, doc);
        io::loadParameters(path, target, {'.', ","});
    }
    std::remove(path.c_str());
}

}  // namespace

// Microseconds, because the cases are far below the millisecond range.
BENCHMARK(BM_Write)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Read)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SaveLoadFile)->Unit(benchmark::kMicrosecond);
