#!/usr/bin/env bash
# Set up, build the designer and the command line (not the tests and
# benchmarks), then start the designer.
set -euo pipefail
cd "$(dirname "$0")"

./scripts/deps.sh
./scripts/build.sh --target orvex orvex-cli

if [ -x build/bin/orvex ] && { [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; }; then
  exec build/bin/orvex "$@"
fi

# No desktop to show the window on: render the start-up seal with the command line.
build/bin/orvex-cli render seal.png
echo "No display found for the designer window; rendered the start-up seal to $(pwd)/seal.png"
echo "Start the window on a desktop with build/bin/orvex, or use build/bin/orvex-cli (see --help)."
