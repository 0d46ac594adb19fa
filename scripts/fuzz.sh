#!/usr/bin/env bash
# Builds the libFuzzer targets with clang in build-fuzz/ and runs each for
# SECONDS (default 30), all at once. Seeds: the parameter files and design
# recipes the unit tests write into build/fuzz-seeds, the shared BMP and RTF corpora, and every
# kept regression. Fails on the first finding of any target; its input is
# left in build-fuzz/findings/ to be kept under tests/fuzz/regressions/ with
# the fix. Does nothing, successfully, when clang is not installed.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-30}"

cxx=$(command -v clang++ || command -v clang++-14 || true)
cc=$(command -v clang || command -v clang-14 || true)
if [ -z "$cxx" ] || [ -z "$cc" ]; then
  echo "fuzz: clang is not installed; the fuzz targets are skipped"
  exit 0
fi

targets=(bmp rtf parameters_roundtrip parameters_render parameters_write)
cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER="$cxx" -DCMAKE_C_COMPILER="$cc" \
      -DORVEX_BUILD_FUZZ=ON -DORVEX_BUILD_APP=OFF -DORVEX_BUILD_BENCH=OFF -DORVEX_BUILD_TESTS=ON >/dev/null
cmake --build build-fuzz -j "$(nproc)" --target "${targets[@]/#/fuzz_}" >/dev/null

testdata="$(cd .. && pwd)/shared/testdata"
seeds_of() {
  case "$1" in
    bmp) echo "$testdata/bmpsuite/g $testdata/bmpsuite/b $testdata/bmpsuite/q" ;;
    rtf) echo "$testdata/rtf" ;;
    parameters_write) echo "build/fuzz-seeds/parameters_write" ;;
    parameters_*) echo "build/fuzz-seeds/parameters" ;;
  esac
}

# The tests' own font set, when the test build has made it.
if [ -f build/tests/fonts.conf ]; then export FONTCONFIG_FILE="$PWD/build/tests/fonts.conf"; fi

mkdir -p build-fuzz/findings
pids=()
for t in "${targets[@]}"; do
  corpus="build-fuzz/corpus/$t"
  mkdir -p "$corpus"
  seeds=()
  for s in $(seeds_of "$t") "tests/fuzz/regressions/$t"; do
    [ -d "$s" ] && seeds+=("$s")
  done
  build-fuzz/bin/fuzz_"$t" -max_total_time="$seconds" -timeout=60 -max_len=65536 -print_final_stats=1 \
      -artifact_prefix="build-fuzz/findings/$t-" "$corpus" "${seeds[@]}" >"build-fuzz/$t.log" 2>&1 &
  pids+=($!)
done

failed=0
for i in "${!targets[@]}"; do
  t="${targets[$i]}"
  if wait "${pids[$i]}"; then
    runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "build-fuzz/$t.log" | grep -o '[0-9]*$' || echo "?")
    echo "fuzz $t: $runs runs, no finding"
  else
    failed=1
    echo "fuzz $t: FINDING (build-fuzz/$t.log; input in build-fuzz/findings/)"
    tail -n 30 "build-fuzz/$t.log"
  fi
done
exit "$failed"
