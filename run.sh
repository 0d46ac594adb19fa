#!/usr/bin/env bash
# Set up, build, then start the designer.
set -euo pipefail
cd "$(dirname "$0")"

./scripts/deps.sh
./scripts/build.sh

if [ -x build/bin/orvex ]; then
  exec build/bin/orvex "$@"
fi

# Until the designer window exists: render the start-up seal with the command line.
if build/bin/orvex-cli render seal.png 2>/dev/null; then
  echo "Rendered the start-up seal to $(pwd)/seal.png"
else
  build/bin/orvex-cli --version
  echo "The designer window and the renderer are not built yet; orvex-cli is in build/bin/."
fi
