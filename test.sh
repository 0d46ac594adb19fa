#!/usr/bin/env bash
# Set up, build with tests, and run the whole suite. Non-zero on any failure.
set -euo pipefail
cd "$(dirname "$0")"

./scripts/deps.sh
./scripts/build.sh -DORVEX_BUILD_TESTS=ON

# Widget tests run without a display.
export QT_QPA_PLATFORM=offscreen
ctest --test-dir build --output-on-failure -j "$(nproc)" --timeout 600
