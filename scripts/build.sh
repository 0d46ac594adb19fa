#!/usr/bin/env bash
# Configure and build into build/ (Release). Arguments -D... go to CMake;
# `--target A B ...` builds only those targets (default: everything).
set -euo pipefail
cd "$(dirname "$0")/.."
config=() targets=()
while [ $# -gt 0 ]; do
  case "$1" in
    --target) shift; while [ $# -gt 0 ] && [[ "$1" != -* ]]; do targets+=("$1"); shift; done ;;
    *) config+=("$1"); shift ;;
  esac
done
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release "${config[@]}" >/dev/null
if [ ${#targets[@]} -gt 0 ]; then
  cmake --build build -j "$(nproc)" --target "${targets[@]}"
else
  cmake --build build -j "$(nproc)"
fi
