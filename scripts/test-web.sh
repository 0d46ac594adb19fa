#!/usr/bin/env bash
# The browser edition's tests: the module under node (goldens against the
# desktop's renders, files against orvex-cli), then the page end to end in
# Debian's Chromium. Needs ./test.sh (the desktop's build and goldens) and
# ./scripts/build-web.sh first.
set -euo pipefail
cd "$(dirname "$0")/.."
export NODE_PATH=/usr/share/nodejs
node --no-experimental-fetch --test web/tests/
if [ -f web/e2e/package.json ]; then
  ./web/e2e/run.sh
fi
