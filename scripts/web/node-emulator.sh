#!/usr/bin/env bash
# Runs a program built by Debian's emscripten 3.1.6 under this machine's node.
# Used three ways: as CMake's CMAKE_CROSSCOMPILING_EMULATOR (try_run checks),
# as EM_NODE_JS (emcc's own JS optimizer, and the #! line of the programs an
# autoconf configure compiles and runs), and by hand for a test program.
#
# - emcmake adds --experimental-wasm-threads to the emulator; node 20 refuses
#   the flag with exit 9, and CMake then reads the 9 as the program's answer
#   (a SIZEOF_SIZE_T of 9). Threads are not used here, so the flag goes.
# - node 20's built-in fetch() makes the 3.1.6 loader try to fetch a local
#   .wasm by path, which fails; without fetch it reads the file instead.
# - the optimizer needs acorn, which Debian keeps in /usr/share/nodejs.
set -euo pipefail

export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"

args=()
for a in "$@"; do
  case "$a" in
    --experimental-wasm-threads | --experimental-wasm-bulk-memory) ;;
    *) args+=("$a") ;;
  esac
done

exec node --no-experimental-fetch "${args[@]}"
