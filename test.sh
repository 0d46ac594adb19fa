#!/usr/bin/env bash
# Set up, build with tests, and run the whole suite. Non-zero on any failure.
# Ends with one line per suite (unit, golden, cli, gui, install), the total,
# and a line per fuzz target.
set -euo pipefail
cd "$(dirname "$0")"

./scripts/deps.sh
# CI sets ORVEX_WERROR=ON: a warning in our code fails the build there.
./scripts/build.sh -DORVEX_BUILD_TESTS=ON -DORVEX_WERROR="${ORVEX_WERROR:-OFF}"

# Widget tests run without a display; every test gets the tests' own font
# configuration from CTest (see tests/fonts).
export QT_QPA_PLATFORM=offscreen
mkdir -p build/Testing
log=build/Testing/test-sh.log
status=0
ctest --test-dir build --output-on-failure -j "$(nproc)" --timeout 600 | tee "$log" || status=$?
./scripts/test-summary.sh build "$log"

# Each fuzz target for about 30 s, from the seeds the tests above wrote; a line each.
./scripts/fuzz.sh 30 || status=1
exit "$status"
