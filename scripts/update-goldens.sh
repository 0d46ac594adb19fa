#!/usr/bin/env bash
# Renders every golden case again and stores the result as its expected
# picture (tests/golden/cases/*/expected.png, and for the cases rendered at
# full size expected-2800.png and full-size.txt). Run it when a change to the
# pictures is meant, look at the new pictures, and commit them with the change.
# Arguments are case names (folder names) to update only those.
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/build.sh -DORVEX_BUILD_TESTS=ON --target golden_render orvex-cli

filter='Golden/*:FullSize/*'
if [ $# -gt 0 ]; then
  filter=""
  for name in "$@"; do filter+="Golden/*/${name//-/_}:FullSize/*/${name//-/_}:"; done
fi
# The tests' own font configuration, as ctest gives it.
FONTCONFIG_FILE="$PWD/build/tests/fonts.conf" ORVEX_UPDATE_GOLDEN=1 \
  build/tests/golden_render --gtest_filter="$filter" --gtest_brief=1
git status --short tests/golden/cases
