#!/usr/bin/env bash
# Builds the browser edition into build-web/site/: the libraries (from
# Debian's source packages, scripts/web-deps.sh), the tools that compute the
# build-time tables (for this machine, so both editions get the same tables),
# the core and its C API as WebAssembly, and the page with its fonts.
# Nothing is downloaded from anywhere but Debian's archive.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
web=$root/build-web
jobs=${JOBS:-$(nproc)}

./scripts/web-deps.sh

# The table generators, built for this machine.
host=$web/host
cmake -S . -B "$host" -DCMAKE_BUILD_TYPE=Release -DORVEX_BUILD_TESTS=OFF -DORVEX_BUILD_BENCH=OFF \
      -DORVEX_BUILD_APP=OFF >/dev/null
cmake --build "$host" -j "$jobs" --target orvex_unit_ring_generator orvex_emblem_ink_generator >/dev/null

# The core and its C API.
export EM_NODE_JS=$root/scripts/web/node-emulator.sh
export NODE_PATH=/usr/share/nodejs
emcmake cmake -S . -B "$web/wasm" -DCMAKE_BUILD_TYPE=Release -DORVEX_WERROR="${ORVEX_WERROR:-OFF}" \
      -DORVEX_HOST_TOOLS="$host/tools" -DORVEX_WEB_DEPS="$web/deps" \
      -DCMAKE_CROSSCOMPILING_EMULATOR="$root/scripts/web/node-emulator.sh" >/dev/null
cmake --build "$web/wasm" -j "$jobs"

./scripts/web/assemble-site.sh "$web/wasm/module" "$web/site"
echo "build-web/site is ready: serve it with  python3 -m http.server -d build-web/site 8000"
